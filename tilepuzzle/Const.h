#pragma once
#include <array>
#include <string>

// Fixed numbers of the tile puzzle.
struct Const {
    static constexpr int MAX_LEVEL = 60;
    static constexpr int LEVELS_PER_PAGE = 20;
    static constexpr float SCALED_TILE = 0.53f;  // scale of everything in the bottom area
    static inline const std::array<std::string, 4> WORLD_NAME = {"Beginner", "Advanced", "Master", "Expert"};
    static constexpr int WORLD_COUNT = static_cast<int>(std::tuple_size_v<decltype(WORLD_NAME)>);
};

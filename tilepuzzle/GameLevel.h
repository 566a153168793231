#pragma once
#include <string>

// One level: the board text and the pieces text (their formats are in LevelText.h).
struct GameLevel {
    std::string positions;
    std::string pieces;

    // "Levels/World_2/Level_17": the resource path of world 2, level 17.
    static std::string ResourcePath(int world, int level);
    static std::string MakeLevelPath(int world, int level);  // the level maker's working copy
};

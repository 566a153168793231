#pragma once
#include <array>
#include <string>

#include "platform/math/Vector.h"

// The toys on the trading table: what the item buttons offer and the opponent picks from.
namespace Toys {
enum class Kind { Dimple, Squishy, SlimeJar, Spinner, Cube, PopSquare, PopHeart, PopStar };

struct Toy {
    Kind kind;
    const char* name;
    float value;
};

inline constexpr std::array<Toy, 8> kAll{{
    {Kind::Dimple, "Simple Dimple", 0.5f},
    {Kind::Squishy, "Squishy", 1.0f},
    {Kind::SlimeJar, "Slime Jar", 1.5f},
    {Kind::Spinner, "Spinner", 1.5f},
    {Kind::Cube, "Fidget Cube", 2.0f},
    {Kind::PopSquare, "Pop-it Square", 2.0f},
    {Kind::PopHeart, "Pop-it Heart", 2.5f},
    {Kind::PopStar, "Pop-it Star", 3.0f},
}};
inline constexpr int kCount = static_cast<int>(kAll.size());

// A value as the table shows it: one decimal ("2.5", "3.0").
std::string format(float value);

// Where the n-th toy of a pile lies, from the pile's centre, in world units: two rows of four,
// then the next layer a little up and to the right over the first.
engine::Vec2 pileSlot(int n);
}  // namespace Toys

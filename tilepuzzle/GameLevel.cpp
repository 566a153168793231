/*
 * Builds the resource paths of a level from its plain, unpadded world and level numbers.
 */
#include "tilepuzzle/GameLevel.h"

std::string GameLevel::ResourcePath(int world, int level) {
    return "Levels/World_" + std::to_string(world) + "/Level_" + std::to_string(level);
}

std::string GameLevel::MakeLevelPath(int world, int level) {
    return "MakeLevels/World_" + std::to_string(world) + "/Level_" + std::to_string(level);
}

#pragma once

// Fills the build list with every scene of the game.
void registerGameScenes();
#include <string>
// The scene to start in: the opening scene, or the tile puzzle's level maker on world W, level L
// (makerWorld above 0) keeping its working copies in makerDir.
int firstScene(int makerWorld, int makerLevel, const std::string& makerDir);

#pragma once

// Fills the build list with every scene of the game.
void registerGameScenes();

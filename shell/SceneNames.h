#pragma once

// The build list: indexes and names that code loads by.
namespace SceneNames {
inline constexpr int kOpening = 0;
inline constexpr const char* Opening = "0. Splash";
inline constexpr int kHome = 1;
inline constexpr const char* Home = "1. Home";
inline constexpr int kWorlds = 2;
inline constexpr const char* Worlds = "2. Worlds";
inline constexpr int kLevelList = 3;
inline constexpr const char* LevelList = "3. Levels";
inline constexpr int kLevel = 4;
inline constexpr const char* Level = "4. Level";
inline constexpr int kLevelMaker = 5;
inline constexpr const char* LevelMaker = "5. Level Maker";
inline constexpr int kModeSelection = 6;  // also where the pop-it puzzle's back button leads
inline constexpr const char* ModeSelection = "1.1 Mode Selection";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Board = "FidgetBoard";
inline constexpr const char* Trading = "game";
inline constexpr const char* PopItPuzzle = "GamePlayPP";
}  // namespace SceneNames

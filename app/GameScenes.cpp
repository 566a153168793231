/*
 * Puts the scenes of each mode on the build list, hands PaintAhead a held-bytes counter for three
 * of the modes, and picks the scene to start in.
 */
#include "app/GameScenes.h"

#include "ads/AdsScenes.h"
#include "popit/Boards.h"
#include "popit/PopitScenes.h"
#include "popitpuzzle/PopitPuzzleScenes.h"
#include "popitpuzzle/Puzzles.h"
#include "shell/PaintAhead.h"
#include "shell/ShellScenes.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/MakeLevelController.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "trading/TradingPictures.h"
#include "trading/TradingScenes.h"

void registerGameScenes() {
    ShellScenes::Register();
    PopitScenes::Register();
    TilePuzzleScenes::Register();
    PopitPuzzleScenes::Register();
    AdsScenes::Register();
    TradingScenes::Register();
    // What the mode selection paints ahead for each mode, under one budget.
    PaintAhead::add("board selection", [] { return Boards::heldBytes(); });
    PaintAhead::add("pop-it puzzle", [] { return Puzzles::heldBytes(); });
    PaintAhead::add("trading", [] { return TradingPictures::heldBytes(); });
}

int firstScene(int makerWorld, int makerLevel, const std::string& makerDir) {
    // A world of 0 or less means the maker was not asked for, and the level and folder are
    // ignored. Otherwise both are stored before the scene is returned, so the maker finds them
    // once it loads.
    if (makerWorld <= 0) return SceneNames::kOpening;
    TilePuzzleScenes::SetMakerLevel(makerWorld, makerLevel);
    MakeLevelController::folder = makerDir;
    return SceneNames::kLevelMaker;
}

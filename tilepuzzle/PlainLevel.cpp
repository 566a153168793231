/*
 * Starts the chosen level from its resource file and, when the board reports completion, stops
 * play and shows the banner.
 */
#include "tilepuzzle/PlainLevel.h"

#include "platform/core/Log.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/TileRegion.h"
#include "tilepuzzle/Utils.h"

void PlainLevel::onFirstFrame() {
    GameState::canPlay = true;
    const std::string path = GameLevel::ResourcePath(GameState::chosenWorld, GameState::chosenLevel);
    LevelText::Result level = LevelText::LoadLevel(path);
    if (!level.ok()) {
        engine::Log::error("Level: " + level.message() + "; back to the level list");
        CUtils::LoadScene(SceneNames::kLevelList, false);
        return;
    }
    // Comes after the load check, so a level that fails to open returns early and leaves its count
    // alone.
    Utils::IncreaseNumMoves(GameState::chosenWorld, GameState::chosenLevel);
    if (tileRegion) tileRegion->Load(level.level->gameLevel);
}

void PlainLevel::OnComplete(int numTile) {
    (void)numTile;
    GameState::canPlay = false;
    if (completeBanner) completeBanner->setActive(true);
}

#include "tilepuzzle/TilePuzzleScenes.h"

#include "platform/core/Scenes.h"
#include "shell/Icons.h"
#include "shell/Look.h"
#include "shell/PictureBaker.h"
#include "shell/Pictures.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/HexPictures.h"
#include "tilepuzzle/TileLook.h"

namespace TilePuzzleScenes {

namespace {
// Each screen's pictures are painted on the picture thread while the screen before it shows (from
// its second frame, so that its first is not held up), and the tap that opens it finds them ready.
void bakeAheadOf(const std::string& shown) {
    if (shown == SceneNames::ModeSelection) {
        bakeIcon(Icon::Star, 96);
        bakeIcon(Icon::Star, 128);
        bakeHexFace(256, Look::Panel, true);
        bakeHexCluster(220);
    } else if (shown == SceneNames::Worlds) {
        bakeHexFace(200, Look::Mint);
        bakeHexFace(200, Look::Coral, true);
        bakeLockedFace(200);
    } else if (shown == SceneNames::LevelList) {
        TileLook::bake();
        bakeBubbleCells();
    }
}

bool isTileScene(const std::string& name) {
    return name == SceneNames::Worlds || name == SceneNames::LevelList || name == SceneNames::Level ||
           name == SceneNames::LevelMaker;
}
}  // namespace

void Register() {
    static const bool listening = [] {
        engine::Scenes::shown().add([](const std::string& name, int) { bakeAheadOf(name); });
        // Leaving the tile screens lets go of their pictures (the mode selection paints the first
        // screen's again, ahead of its tap).
        engine::Scenes::loaded().add([](const std::string& name, int) {
            if (isTileScene(name)) return;
            for (const char* prefix : {"hexface", "hexlocked", "bubblecell", "tile "}) PictureBaker::trim(prefix);
        });
        return true;
    }();
    (void)listening;
    engine::Scenes::set(SceneNames::kWorlds, SceneNames::Worlds, BuildWorlds);
    engine::Scenes::set(SceneNames::kLevelList, SceneNames::LevelList, BuildLevelList);
    engine::Scenes::set(SceneNames::kLevel, SceneNames::Level, BuildLevel);
    engine::Scenes::set(SceneNames::kLevelMaker, SceneNames::LevelMaker, BuildLevelMaker);
}

}  // namespace TilePuzzleScenes

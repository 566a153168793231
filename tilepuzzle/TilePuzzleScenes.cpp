#include "tilepuzzle/TilePuzzleScenes.h"

#include "platform/core/Scenes.h"
#include "shell/SceneNames.h"

namespace TilePuzzleScenes {

void Register() {
    engine::Scenes::set(SceneNames::kWorlds, SceneNames::Worlds, BuildWorlds);
    engine::Scenes::set(SceneNames::kLevelList, SceneNames::LevelList, BuildLevelList);
    engine::Scenes::set(SceneNames::kLevel, SceneNames::Level, BuildLevel);
    engine::Scenes::set(SceneNames::kLevelMaker, SceneNames::LevelMaker, BuildLevelMaker);
}

}  // namespace TilePuzzleScenes

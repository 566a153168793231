/*
 * A routine started on the first frame waits, then loads the home scene.
 */
#include "shell/SplashPanel.h"

#include "platform/core/Scenes.h"
#include "shell/SceneNames.h"

engine::Routine SplashPanel::changeScene() {
    co_await engine::seconds(3.0f);
    engine::Scenes::load(SceneNames::kHome);
}

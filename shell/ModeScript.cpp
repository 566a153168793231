#include "shell/ModeScript.h"

#include "platform/core/Scenes.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

void ModeScript::onFirstFrame() { SoundHandler::sceneWants(1); }
void ModeScript::popItMode() { engine::Scenes::load(SceneNames::MainMenu); }
void ModeScript::tradingMode() { engine::Scenes::load(SceneNames::Trading); }
void ModeScript::popItPuzzleMode() { engine::Scenes::load(SceneNames::PopItPuzzle); }
void ModeScript::BackToMain() { engine::Scenes::load(SceneNames::Home); }
void ModeScript::hexaMode() {}

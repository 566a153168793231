/*
 * Switches on the one board whose id is stored under Keys::Fidget and leads on to the next. goNext
 * stores the new id, but the board changes only when the scene is loaded again, as yeahNextNow
 * does, and onFirstFrame reads the id back. The static instance is set in onCreate because
 * FidgetManager looks it up in its first frame.
 */
#include "popit/GameManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/services/PrefStore.h"
#include "popit/Boards.h"
#include "popit/FidgetManager.h"
#include "shell/Keys.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

using namespace engine;

Ref<GameManager> GameManager::instance;

void GameManager::onCreate() {
    instance = this;
    if (nextBtn) nextBtn->setActive(false);
}

void GameManager::onFirstFrame() {
    for (auto& f : allFidgets)
        if (f) f->setActive(false);
    int id = Prefs::store().getInt(Keys::Fidget, 0);
    // An id outside the list, or an empty slot, leaves every board off.
    if (id >= 0 && static_cast<size_t>(id) < allFidgets.size() && allFidgets[static_cast<size_t>(id)])
        allFidgets[static_cast<size_t>(id)]->setActive(true);
    else
        Log::error("GameManager: no board " + std::to_string(id) + " to show");
    SoundHandler::sceneWants(0);
}

void GameManager::updateFidgetColor(int Id) {
    if (FidgetManager::instance) FidgetManager::instance->onColorChange(Id);
}

void GameManager::goHome() { Scenes::load(SceneNames::ModeSelection); }
void GameManager::goBack() { Scenes::load(SceneNames::MainMenu); }

// 44 gives 45 and 45 gives 0.
int GameManager::nextId(int id) { return id > 44 ? 0 : id + 1; }

void GameManager::goNext() {
    if (cpLoading) cpLoading->setActive(true);
    auto& store = Prefs::store();
    const int next = nextId(store.getInt(Keys::Fidget, 0));
    store.setInt(Keys::Fidget, next);
    Boards::warmBoard(next);  // made while the loading bar runs
}

void GameManager::yeahNextNow() { Scenes::load(Scenes::activeName()); }

void GameManager::checkNextBtn() {
    // PopDown2::delay sets the count to 2 once side B is finished.
    if (count == 2 && nextBtn) nextBtn->setActive(true);
}

#include "popit/MainMenu.h"

#include <cstdint>

#include "platform/core/Scenes.h"
#include "platform/services/PrefStore.h"
#include "popit/Boards.h"
#include "shell/AdHooks.h"
#include "shell/Keys.h"
#include "shell/RewardHandlers.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

using namespace engine;

Ref<MainMenu> MainMenu::instance;

namespace {
constexpr uint32_t kFreeMask = (1u << 0) | (1u << 1) | (1u << 30) | (1u << 31);
}

bool MainMenu::isFree(int id) { return id >= 0 && id < 32 && ((kFreeMask >> id) & 1u) != 0; }

void MainMenu::onCreate() {
    instance = this;
    // The ad manager hands the reward to whichever selection is live.
    RewardHandlers::Set(kReward, [] {
        if (MainMenu::instance) MainMenu::instance->rewardComplete();
    });
}

void MainMenu::onDestroy() {
    // A selection that is going takes its handler along, unless a newer one has replaced it.
    if (!instance || instance.get() == this) RewardHandlers::Set(kReward, {});
}

void MainMenu::onFirstFrame() { SoundHandler::sceneWants(1); }

void MainMenu::selectFidget(int ID) {
    if (btnSound) btnSound->play();
    num = ID;
    auto& store = Prefs::store();
    if (isFree(ID) || store.getInt(Keys::lock(ID), 0) == 2) {
        if (loading) loading->setActive(true);
        store.setInt(Keys::Fidget, ID);
        Boards::warmBoard(ID);  // made while the loading bar runs
        return;
    }
    AdHooks::RewardVideo(kReward);
}

void MainMenu::rewardComplete() {
    Prefs::store().setInt(Keys::lock(num), 2);
    selectFidget(num);
}

void MainMenu::goHome() {
    AdHooks::Interstitial();
    Scenes::load(SceneNames::kHome);
}

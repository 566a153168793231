/*
 * Keeps the mode's progress as integers in the preference store, behind static getters and setters
 * that need no instance. onCreate() writes the starting values once, guarded by the presence of
 * the firsttime key. resetall() rewrites most of them, removes that key and reloads the scene.
 * Levels count from zero.
 */
#include "trading/gamemanager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/input/Input.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Settings.h"
#include "shell/Keys.h"

using namespace engine;

Ref<gamemanager> gamemanager::instance;

namespace {
PrefStore& store() { return Prefs::store(); }
void reloadActive() { Scenes::load(Scenes::activeIndex()); }
}  // namespace

void gamemanager::onCreate() {
    instance = this;
    devShortcuts = Settings::getBool(kShortcutsSetting, false);
    onstartfirsttime();
}

void gamemanager::onFrame() {
    if (!devShortcuts) return;
    if (Input::keyDown(Key::A)) resetall();
    if (Input::keyDown(Key::N)) {
        // Stored before the reload, because UiManager reads the level for its label on its first
        // frame.
        setLevel(getLevel() + 1);
        reloadActive();
    }
}

void gamemanager::onstartfirsttime() {
    // Only the key's presence counts: the value stored under it below is 0.
    if (store().hasKey(Keys::firsttime)) return;
    store().setInt(Keys::count, 1);
    store().setInt(Keys::coin, 0);
    store().setInt(Keys::level, 0);
    store().setInt(Keys::playerCounter, 0);
    store().setInt(Keys::firsttime, 0);
    store().setInt(Keys::pourcentage, 0);
    store().setInt(Keys::activSkin, 0);
    store().setInt(Keys::skin(0), 1);
    // Skin 0 starts at 1 and skins 1 to 8 at 0.
    for (int i = 1; i <= 8; ++i) store().setInt(Keys::skin(i), 0);
}

void gamemanager::resetall() {
    store().setInt(Keys::count, 1);
    store().setInt(Keys::coin, 0);
    // With the key gone, the next onstartfirsttime() runs in full, which also zeroes
    // playerCounter, a value this method leaves alone.
    store().deleteKey(Keys::firsttime);
    store().setInt(Keys::pourcentage, 0);
    store().setInt(Keys::level, 0);
    store().setInt(Keys::skin(0), 1);
    store().setInt(Keys::activSkin, 0);
    for (int i = 1; i <= 8; ++i) store().setInt(Keys::skin(i), 0);
    reloadActive();
}

void gamemanager::instantiateLevel() {
    const int level = getLevel();
    // setLevel() has no upper limit, so the level can run past the list. With five entries, levels
    // 0 to 4 activate one and level 5 activates nothing.
    if (level >= 0 && static_cast<size_t>(level) < LevelsContenu.size() && LevelsContenu[static_cast<size_t>(level)])
        LevelsContenu[static_cast<size_t>(level)]->setActive(true);
    Log::info(std::to_string(LevelsContenu.size()));
    Log::info(std::to_string(level));
}

void gamemanager::LevelToLoad() {
    // Keys::Level is a different constant from the Keys::level behind getLevel(). Its value goes
    // straight to Scenes::load(), with 1 used when the key is absent.
    Scenes::load(store().hasKey(Keys::Level) ? store().getInt(Keys::Level) : 1);
}

int gamemanager::getLevel() { return store().getInt(Keys::level, 0); }
void gamemanager::setLevel(int nbr) { store().setInt(Keys::level, nbr); }
int gamemanager::getcountActive() { return store().getInt(Keys::count, 0); }
void gamemanager::setcountActive(int nbr) { store().setInt(Keys::count, nbr); }
int gamemanager::getplayerCounter() { return store().getInt(Keys::playerCounter, 0); }
void gamemanager::setplayerCounter(int nbr) { store().setInt(Keys::playerCounter, nbr); }
int gamemanager::getcoin() { return store().getInt(Keys::coin, 0); }
void gamemanager::setcoin(int nbr) { store().setInt(Keys::coin, nbr); }
// Neither the first-run writes nor resetall() touch this value, so it survives a reset and reads 0
// until it is first set.
int gamemanager::getMenuActive() { return store().getInt(Keys::menu, 0); }
void gamemanager::setMenuActive(int nbr) { store().setInt(Keys::menu, nbr); }
int gamemanager::getpourcentage() { return store().getInt(Keys::pourcentage, 0); }
void gamemanager::setpourcentage(int pourcentage) { store().setInt(Keys::pourcentage, pourcentage); }
int gamemanager::getactivSkin() { return store().getInt(Keys::activSkin, 0); }
void gamemanager::setactivSkin(int activSkin) { store().setInt(Keys::activSkin, activSkin); }
// numSkin is not range-checked; an index outside the seeded 0 to 8 reads 0 until something sets
// it.
int gamemanager::getskin(int numSkin) { return store().getInt(Keys::skin(numSkin), 0); }
void gamemanager::setskin(int numSkin, int active) { store().setInt(Keys::skin(numSkin), active); }

/*
 * Keeps one handler alive across scene loads and writes the sound setting. A duplicate fails the
 * check in onFirstFrame, so only the kept copy sets it to 1.
 */
#include "shell/PP_SoundHandler.h"

#include "shell/PersistentSingleton.h"

#include "platform/services/PrefStore.h"
#include "shell/Keys.h"

engine::Ref<PP_SoundHandler> PP_SoundHandler::instance;

void PP_SoundHandler::onCreate() {
    if (!claimPersistentInstance(instance, this)) return;
}

void PP_SoundHandler::onFirstFrame() {
    if (instance.get() == this) engine::Prefs::store().setInt(Keys::Sound, 1);
}

void PP_SoundHandler::mainMenuSoundSet(int num) { engine::Prefs::store().setInt(Keys::Sound, num); }

/*
 * Runs the menu music from two stored values: a state that starts or stops the source, and a
 * player setting that mutes it. The first frame sets the state to 1 and starts playback;
 * sceneWants later changes the state through mainMenuSoundSet.
 */
#include "shell/SoundHandler.h"

#include "shell/PersistentSingleton.h"

#include "platform/services/PrefStore.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"

engine::Ref<SoundHandler> SoundHandler::instance;

void SoundHandler::onCreate() {
    if (!claimPersistentInstance(instance, this)) return;
}

void SoundHandler::onFirstFrame() {
    // Another copy going on from here would reset the stored state and start its own source.
    if (instance.get() != this) return;
    engine::Prefs::store().setInt(Keys::Sound, 1);
    if (!mainMenuSound) return;
    mainMenuSound->setMute(!MusicEnabled());
    mainMenuSound->play();
}

bool SoundHandler::MusicEnabled() { return CPlayerPrefs::GetBool(Keys::music_enabled, true); }

void SoundHandler::SetMusicEnabled(bool enabled) {
    CPlayerPrefs::SetBool(Keys::music_enabled, enabled);
    if (instance && instance->mainMenuSound) instance->mainMenuSound->setMute(!enabled);
}

void SoundHandler::mainMenuSoundSet(int num) {
    engine::Prefs::store().setInt(Keys::Sound, num);
    // The state is already stored here, so it is kept even without a source.
    if (!mainMenuSound) return;
    if (engine::Prefs::store().getInt(Keys::Sound, 0) == 1) mainMenuSound->play();
    else mainMenuSound->stop();
}

void SoundHandler::sceneWants(int wanted) {
    if (!instance) return;
    if (engine::Prefs::store().getInt(Keys::Sound, 0) != wanted) instance->mainMenuSoundSet(wanted);
}

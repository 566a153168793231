#include "shell/SoundHandler.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "shell/Keys.h"

engine::Ref<SoundHandler> SoundHandler::instance;

void SoundHandler::onCreate() {
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
}

void SoundHandler::onFirstFrame() {
    if (instance.get() != this) return;
    engine::Prefs::store().setInt(Keys::Sound, 1);
    if (mainMenuSound) mainMenuSound->play();
}

void SoundHandler::mainMenuSoundSet(int num) {
    engine::Prefs::store().setInt(Keys::Sound, num);
    if (!mainMenuSound) return;
    if (engine::Prefs::store().getInt(Keys::Sound, 0) == 1) mainMenuSound->play();
    else mainMenuSound->stop();
}

void SoundHandler::sceneWants(int wanted) {
    if (!instance) return;
    if (engine::Prefs::store().getInt(Keys::Sound, 0) != wanted) instance->mainMenuSoundSet(wanted);
}

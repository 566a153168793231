#include "shell/PP_SoundHandler.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "shell/Keys.h"

engine::Ref<PP_SoundHandler> PP_SoundHandler::instance;

void PP_SoundHandler::onCreate() {
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
}

void PP_SoundHandler::onFirstFrame() {
    if (instance.get() == this) engine::Prefs::store().setInt(Keys::Sound, 1);
}

void PP_SoundHandler::mainMenuSoundSet(int num) { engine::Prefs::store().setInt(Keys::Sound, num); }

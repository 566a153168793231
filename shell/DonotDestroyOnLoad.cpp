#include "shell/DonotDestroyOnLoad.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

engine::Ref<DonotDestroyOnLoad> DonotDestroyOnLoad::instance;

void DonotDestroyOnLoad::onCreate() {
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
}

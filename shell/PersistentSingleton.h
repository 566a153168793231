#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

// The rule of the game's long-lived singletons: the first copy becomes `instance` and survives
// scene loads; a later copy (its scene loaded again) destroys its own object. True for the keeper.
template <class T>
bool claimPersistentInstance(engine::Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        engine::World::get().destroy(&self->object());
        return false;
    }
    instance = self;
    engine::World::get().keepAcrossLoads(&self->object());
    return true;
}

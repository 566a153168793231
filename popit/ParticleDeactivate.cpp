/*
 * Each enabling starts a routine that waits, then deactivates the object.
 */
#include "popit/ParticleDeactivate.h"

#include "platform/core/SceneObject.h"

void ParticleDeactivate::onEnable() { startRoutine(switchOff()); }

engine::Routine ParticleDeactivate::switchOff() {
    co_await engine::seconds(kSeconds);
    object().setActive(false);
}

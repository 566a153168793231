/*
 * Waits in a routine, then deactivates the object, which stays available for reuse.
 */
#include "popitpuzzle/PP_ParticleDeactivate2.h"

#include "platform/core/SceneObject.h"

engine::Routine PP_ParticleDeactivate2::switchOff() {
    co_await engine::seconds(kSeconds);
    object().setActive(false);
}

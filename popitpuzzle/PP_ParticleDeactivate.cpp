/*
 * Waits in a routine, then destroys the whole object, not just this component.
 */
#include "popitpuzzle/PP_ParticleDeactivate.h"

#include "platform/core/World.h"

engine::Routine PP_ParticleDeactivate::removeLater() {
    co_await engine::seconds(kSeconds);
    engine::World::get().destroy(&object());
}

/*
 * Applies the enabled state and hands routine work to the world's scheduler with this component as
 * owner. Enable hooks run from here once the component is created and its object is active;
 * otherwise only the flag changes.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !marked_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || marked_ || !created_ || !owner_->activeInHierarchy()) return;
    // enabledHookRan_ keeps the hooks paired. It changes before the hook runs, so an onEnable that
    // calls setEnabled(false) still gets its onDisable.
    if (on && !enabledHookRan_) {
        enabledHookRan_ = true;
        onEnable();
    } else if (!on && enabledHookRan_) {
        enabledHookRan_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine r) {
    // An inactive or destroyed object runs no routines.
    if (marked_ || !owner_ || !owner_->activeInHierarchy()) return 0;
    return World::get().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineId id) { World::get().routines().stop(id); }
void Component::stopAllRoutines() { World::get().routines().stopAll(this); }

// fn is taken by value so that it lives in the coroutine's frame through the wait.
static Routine invokeRoutine(float s, std::function<void()> fn) {
    co_await seconds(s);
    fn();
}

RoutineId Component::invokeAfter(float s, std::function<void()> fn) { return startRoutine(invokeRoutine(s, std::move(fn))); }

}  // namespace engine

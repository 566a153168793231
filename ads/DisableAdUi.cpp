/*
 * Each enable starts a coroutine that waits, then switches its object off.
 */
#include "ads/DisableAdUi.h"

#include "platform/core/SceneObject.h"

void DisableAdUi::onEnable() { startRoutine(hideLater()); }

engine::Routine DisableAdUi::hideLater() {
    co_await engine::seconds(0.95f);
    object().setActive(false);
}

/*
 * Keeps one replaceable function that finds the UI object at a canvas point, and reports no hit
 * while none is set.
 */
#include "platform/input/UiHitTest.h"

namespace engine {

UiHitTest::Provider& UiHitTest::provider() {
    static auto* p = new Provider();
    return *p;
}

void UiHitTest::setProvider(Provider p) { provider() = std::move(p); }
bool UiHitTest::hasProvider() { return static_cast<bool>(provider()); }
SceneObject* UiHitTest::hit(Vec2 canvasPoint) {
    auto& p = provider();
    return p ? p(canvasPoint) : nullptr;
}

}  // namespace engine

#include "platform/ui/UiSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/input/UiHitTest.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"

namespace engine {

namespace {

bool g_initialized = false;

// These run for every UI object on every pointer sample: they look at the components in place
// rather than collecting them.
bool letsRaysThrough(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const AlphaGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) return true;
    return false;
}

bool isTarget(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) return true;
    return false;
}

// Depth first in drawing order; every later hit is drawn above the earlier ones.
void walk(SceneObject& o, Vec2 p, const Rect& clip, SceneObject*& hit) {
    if (!o.activeSelf() || o.destroyed() || !o.hasUi() || letsRaysThrough(o)) return;
    Rect r = o.canvasRect();
    if (isTarget(o) && r.contains(p)) hit = &o;
    Rect inner = clip;
    if (auto* sv = o.getComponent<ScrollView>(); sv && sv->enabled()) {
        inner = intersectRects(clip, r);
        if (!inner.contains(p)) return;
    }
    for (auto& c : o.children()) walk(*c, p, inner, hit);
}

}  // namespace

SceneObject* UiSystem::hitTest(Vec2 p) {
    SceneObject* hit = nullptr;
    const Rect everywhere{-1e9f, -1e9f, 2e9f, 2e9f};
    static std::vector<Canvas*> canvases;  // kept between samples: no allocation once warm
    Canvas::inDrawOrder(canvases);
    for (Canvas* c : canvases) walk(c->object(), p, everywhere, hit);
    return hit;
}

void UiSystem::init() {
    if (g_initialized) return;
    g_initialized = true;
    UiHitTest::setProvider([](Vec2 p) { return hitTest(p); });
}

bool UiSystem::initialized() { return g_initialized; }

}  // namespace engine

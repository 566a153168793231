#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

void Canvas::apply() {
    SceneObject& o = object();
    UiRect& r = o.ui();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {kCanvasWidth, kCanvasHeight};
    o.transform.localScale = {scaleFactor, scaleFactor, scaleFactor};
}

Vec3 Canvas::canvasToWorld(Vec2 p) const {
    Vec3 local{p.x - kCanvasWidth * 0.5f, p.y - kCanvasHeight * 0.5f, 0};
    return object().transform.transformPoint(local);
}

Vec2 Canvas::worldToCanvas(Vec3 world) const {
    Vec3 local = object().transform.inverseTransformPoint(world);
    return {local.x + kCanvasWidth * 0.5f, local.y + kCanvasHeight * 0.5f};
}

std::vector<Canvas*> Canvas::inDrawOrder() {
    auto all = World::get().findObjectsOfType<Canvas>();  // creation order
    std::erase_if(all, [](Canvas* c) { return !c->enabled(); });
    std::stable_sort(all.begin(), all.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

}  // namespace engine

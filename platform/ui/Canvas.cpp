#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

namespace {
// Every canvas there is: a pointer's hit test asks for the canvases several times a frame, and a
// walk over all the world's components to find them costs milliseconds on a busy scene.
std::vector<Canvas*>& allCanvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { allCanvases().push_back(this); }
Canvas::Canvas(const Canvas& o) : Component(o), sortingOrder(o.sortingOrder), scaleFactor(o.scaleFactor) {
    allCanvases().push_back(this);
}
Canvas::~Canvas() { std::erase(allCanvases(), this); }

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
    std::vector<Canvas*> all;
    inDrawOrder(all);
    return all;
}

void Canvas::inDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : allCanvases())
        if (c->live() && c->enabled() && c->object().activeInHierarchy()) out.push_back(c);
    // Creation order first, as the world lists its components.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->creationIndex() < b->creationIndex(); });
    // Insertion sort keeps creation order among equals and needs no buffer of its own.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

}  // namespace engine

#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

// Marks the root of a UI tree: its object's rect becomes the whole 1080 x 1920 canvas (pivot at
// the centre) and its local scale maps canvas units to world units. Canvases draw and take the
// pointer in sortingOrder, then in creation order.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    float scaleFactor = 0.01f;  // world units per canvas unit

    Canvas();
    Canvas(const Canvas& o);
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    void onCreate() override { apply(); }
    // Puts the rect and scale in force; call again after changing scaleFactor.
    void apply();

    // Canvas point (origin lower-left, y up) to world and back, through the root's transform.
    Vec3 canvasToWorld(Vec2 canvasPoint) const;
    Vec2 worldToCanvas(Vec3 world) const;

    // Active canvases, in drawing order (the last one is on top).
    static std::vector<Canvas*> inDrawOrder();
    static void inDrawOrder(std::vector<Canvas*>& out);  // into a buffer the caller keeps
};

}  // namespace engine

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/math/Rect.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class SceneObject;

// A window onto a larger content object, moved by dragging. The view's own rect is the viewport:
// content outside it is not drawn and cannot be hit. Released content keeps its velocity, which
// decays; pulled past an end it stretches (rubber band) and springs back.
class ScrollView : public Component {
    ENGINE_COMPONENT(ScrollView)
public:
    Ref<SceneObject> content;  // a child of the view (or of a child with no offset or scale)
    bool horizontal = false;
    bool vertical = true;
    float elasticity = 0.1f;         // seconds the spring back takes; 0 stops hard at the ends
    bool inertia = true;
    float decelerationRate = 0.135f; // part of the velocity kept after one second
    Vec2 velocity;                   // canvas units a second
    Signal<Vec2> onValueChanged;     // the normalized position, whenever the content moved

    // 0..1 per axis: 0 shows the content's left / bottom end, 1 its right / top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 n);
    bool dragging() const { return dragging_; }
    Rect viewport() const;

    unsigned pointerEvents() const override { return kPointerDrag; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onFrame() override;
    void onDisable() override;

private:
    ScrollAxis axis(int i) const;  // 0 = x, 1 = y
    bool enabledAxis(int i) const { return i == 0 ? horizontal : vertical; }
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 p);

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previous_;
    bool havePrevious_ = false;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine

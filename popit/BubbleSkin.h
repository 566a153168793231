#pragma once
#include <climits>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"
#include "popit/PopDown2.h"

// What a bubble looks like: a shell seen on the face of the board and the same shell seen from its
// back, each a dome renderer whose height follows the bubble's height scale (PopDown2). Pressed in
// from the face, it is a dimple there and a dome on the back. Only the side that faces the camera
// is drawn; while the board is turned away from facing the camera, in fewer triangles. Sits on the
// bubble's object, after its PopDown2.
class BubbleSkin : public engine::Component {
    ENGINE_COMPONENT(BubbleSkin)
public:
    engine::Ref<PopDown2> popDown;
    engine::Ref<engine::MeshRenderer> face;
    engine::Ref<engine::MeshRenderer> back;

    void setColor(engine::Color c);
    engine::Color color() const;
    int step() const { return step_; }  // the shell's height step as seen on the face

    void onEnable() override;
    void onFrame() override;

private:
    void showSides();
    void askAhead(int step);
    int step_ = INT_MIN;
    bool coarse_ = false, shapesCoarse_ = false;
};

#include "popit/BubbleSkin.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "popit/BubbleShapes.h"
#include "popit/PopDown2.h"

using namespace engine;

void BubbleSkin::setColor(Color c) {
    if (face) face->material().setColor(c);
    if (back) back->material().setColor(c);
}

Color BubbleSkin::color() const { return face ? face->drawMaterial().color() : Color::white(); }

void BubbleSkin::onEnable() {
    // Room for every step of a press, so that a press allocates nothing.
    for (MeshRenderer* r : {face.get(), back.get()})
        if (r) r->aheadMeshes.reserve(2 * BubbleShapes::kSteps);
}

void BubbleSkin::askAhead(int s) {
    // The steps still to come on the way to where the bubble is heading: their pictures are
    // painted while it moves, so that each step finds its own.
    const int target = !popDown ? s : popDown->pop ? -BubbleShapes::kSteps : popDown->pop2 ? BubbleShapes::kSteps : s;
    if (face) face->aheadMeshes.clear();
    if (back) back->aheadMeshes.clear();
    for (int k = s; k != target;) {
        k += target > k ? 1 : -1;
        if (face) face->aheadMeshes.push_back(BubbleShapes::dome(k));
        if (back) back->aheadMeshes.push_back(BubbleShapes::dome(-k));
    }
}

void BubbleSkin::onFrame() {
    showSides();
    if (popDown) {
        int s = BubbleShapes::stepFor(popDown->transform().localScale.y, popDown->end);
        if (s != step_ || coarse_ != shapesCoarse_) {
            step_ = s;
            shapesCoarse_ = coarse_;
            askAhead(s);
            // The fine shape stays the mesh (its picture is laid on the turning board); the coarse
            // one stands in while it has to be drawn as geometry.
            if (face) face->mesh = BubbleShapes::dome(s), face->coarseMesh = coarse_ ? BubbleShapes::dome(s, true) : nullptr;
            if (back) back->mesh = BubbleShapes::dome(-s), back->coarseMesh = coarse_ ? BubbleShapes::dome(-s, true) : nullptr;
        }
    }
}

namespace {
// The way the main camera looks, worked out once a frame.
Vec3 cameraForward() {
    static int64_t frame = -1;
    static Vec3 forward{0, 0, 1};
    if (frame != Time::frameCount()) {
        frame = Time::frameCount();
        if (Camera* cam = Camera::main()) forward = cam->transform().forward();
    }
    return forward;
}
}  // namespace

void BubbleSkin::showSides() {
    if (!face || !back) return;
    // The face looks along its object's -z; edge-on, both sides draw.
    Vec3 outward = face->transform().rotation() * Vec3{0, 0, -1};
    float towards = -Vec3::dot(outward, cameraForward());
    bool showFace = towards > -0.05f, showBack = towards < 0.05f;
    // Straight on (within about 3 degrees) the picture cache draws the fine shape.
    coarse_ = std::fabs(towards) < 0.9986f;
    if (face->enabled() != showFace) face->setEnabled(showFace);
    if (back->enabled() != showBack) back->setEnabled(showBack);
}

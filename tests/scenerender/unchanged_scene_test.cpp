#include <gtest/gtest.h>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/Motion.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullDevice.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRenderer.h"

using namespace engine;

namespace {

// Moves its object a little every frame, for as many frames as it is told.
struct Drifter : Component {
    ENGINE_COMPONENT(Drifter)
    int frames = 0;
    void onFrame() override {
        if (frames-- > 0) object().transform.localPosition.x += 0.01f;
    }
};

// Whole frames as the game runs them: step, then world and UI into a device that skips unchanged
// frames. Whatever moves must be drawn in every frame it moves, and a still screen in none.
class UnchangedScene : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        AnimSystem::ensure();
        SceneObject* c = World::get().create("Main Camera");
        c->tag = "MainCamera";
        c->transform.localPosition = {0, 0, -10};
        c->addComponent<Camera>();
        ball = World::get().create("Ball");
        auto* mr = ball->addComponent<MeshRenderer>();
        mr->mesh = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 3, 12));
        canvas = makeCanvas("Canvas");
        panel = makePanel(canvas, "Panel", UiPlace::center({200, 200}), Color::rgb(0xffaacc));
        label = makeText(canvas, "Label", "0", 60, Color::black(), HAlign::Center, UiPlace::center({400, 100}, {0, 300}));
        device.setSkipUnchanged(true);
    }
    void TearDown() override { World::reset(); }

    // Presented frames among the next n.
    int run(int n) {
        int presented = 0;
        for (int i = 0; i < n; ++i) {
            World::get().frame(Time::kFixedStep60);
            device.beginFrame(SceneRenderer::clearColor());
            SceneRenderer::draw(device);
            UiRenderer::draw(device);
            device.endFrame();
            presented += device.lastFramePresented();
        }
        return presented;
    }

    NullDevice device;
    SceneObject *ball = nullptr, *canvas = nullptr, *panel = nullptr, *label = nullptr;
};

}  // namespace

TEST_F(UnchangedScene, WhatMovesIsDrawnEveryFrameAndAStillScreenNever) {
    run(5);  // first frames: pictures made, layout settled
    EXPECT_EQ(run(10), 0);

    ball->addComponent<Drifter>()->frames = 20;  // a component moving a world object
    EXPECT_EQ(run(20), 20);
    EXPECT_LE(run(10), 1);  // the frame after the last step may still differ once
    EXPECT_EQ(run(10), 0);

    MotionArgs slow;
    slow.time = 0.5f;
    slow.ease = EaseType::Linear;
    Motion::moveBy(*panel, {0, 1, 0}, slow);  // a UI tween
    EXPECT_EQ(run(30), 30);
    run(5);
    EXPECT_EQ(run(10), 0);

    for (int i = 1; i <= 5; ++i) {  // text changed now and then
        label->getComponent<Text>()->text = std::to_string(i);
        EXPECT_EQ(run(1), 1) << i;
        EXPECT_EQ(run(3), 0) << i;
    }

    auto* ps = World::get().create("Burst")->addComponent<ParticleSystem>();  // particles, until they land
    ps->lifetime = 0.5f;
    EXPECT_EQ(run(25), 25);
    run(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(run(10), 0);

    panel->setActive(false);  // something goes away
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(run(5), 0);
}

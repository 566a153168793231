/*
 * Checks how a camera converts between screen, world and clip space, and which camera counts as
 * the main one. The first test takes screen points into the world and back for four poses,
 * compares them with the matrices and picking rays, then checks positions that can be worked out
 * by hand. The second changes tags, activity and lifetime step by step, so each expectation
 * depends on the state left by the lines above it.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
    }
    // The object has no parent, so the local pose set here is also the world pose the tests
    // compare against.
    Camera* camera(const char* name, Vec3 pos, Quat rot = {}) {
        auto* o = World::get().create(name);
        o->transform.localPosition = pos;
        o->transform.localRotation = rot;
        return o->addComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenWorldRoundTripForBothKinds) {
    struct Row {
        const char* name;
        bool ortho;
        Vec3 pos;
        Quat rot;
    };
    const Row rows[] = {
        {"orthographic, straight", true, {0, 0, -10}, {}},
        {"orthographic, turned", true, {3, -2, 4}, Quat::euler(20, -35, 10)},
        {"perspective, straight", false, {0, 0, -10}, {}},
        {"perspective, turned", false, {-1, 5, 2}, Quat::euler(-15, 60, 5)},
    };
    const Vec3 screens[] = {{540, 960, 10}, {0, 0, 2}, {1080, 1920, 7.5f}, {100, 1500, 0.5f}, {900, 300, 50}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fixture has run SetUp only once for the whole test, so each row resets the world
        // itself to start with a single camera.
        SetUp();
        Camera* cam = camera("cam", r.pos, r.rot);
        cam->orthographic = r.ortho;
        cam->orthographicSize = 4;
        cam->fieldOfView = 50;
        for (Vec3 s : screens) {
            Vec3 world = cam->screenToWorldPoint(s);
            // z is the distance in front of the camera along its forward axis.
            EXPECT_NEAR(Vec3::dot(world - r.pos, cam->transform().forward()), s.z, 1e-3f);
            EXPECT_TRUE(approx(cam->worldToScreenPoint(world), s, 2e-2f));
            // The matrices agree with the point conversions (the renderer uses them).
            Vec3 v = cam->viewMatrix().transformPoint(world);
            Vec4 c = cam->projectionMatrix() * Vec4{v.x, v.y, v.z, 1};
            // Dividing by w gives -1 to 1 across the screen; adding 1 and scaling by half of 1080
            // x 1920 gives pixels, so 0 lands on 540 and 960.
            EXPECT_NEAR((c.x / c.w + 1) * 540, s.x, 2e-2f);
            EXPECT_NEAR((c.y / c.w + 1) * 960, s.y, 2e-2f);
            // The ray through the screen point passes through the world point.
            Ray ray = cam->screenPointToRay(s.xy());
            Vec3 off = world - ray.origin;
            // Removing the part of the offset that lies along the ray leaves its sideways
            // distance, zero for a point on the ray. This needs a unit direction.
            EXPECT_TRUE(approx(off - ray.direction * Vec3::dot(off, ray.direction), {0, 0, 0}, 2e-3f));
        }
        // Depth maps near to 0 and far to 1.
        Vec3 nearPoint = cam->screenToWorldPoint({200, 200, cam->nearClipPlane});
        Vec3 farPoint = cam->screenToWorldPoint({200, 200, cam->farClipPlane});
        for (auto [p, depth] : {std::pair{nearPoint, 0.0f}, std::pair{farPoint, 1.0f}}) {
            Vec3 v = cam->viewMatrix().transformPoint(p);
            Vec4 c = cam->projectionMatrix() * Vec4{v.x, v.y, v.z, 1};
            EXPECT_NEAR(c.z / c.w, depth, 1e-3f);
        }
    }

    // Known values: an orthographic size of 5 shows 10 world units from bottom to top.
    SetUp();
    Camera* cam = camera("cam", {0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    EXPECT_TRUE(approx(cam->worldToScreenPoint({0, 0, 0}), {540, 960, 10}));
    // Half the height is 5 and half the width 5 * kAspect, so this is the top right corner; the
    // depth is 3 - (-10) = 13.
    EXPECT_TRUE(approx(cam->worldToScreenPoint({5 * Camera::kAspect, 5, 3}), {1080, 1920, 13}, 1e-2f));
    cam->orthographic = false;
    cam->fieldOfView = 90;  // at distance 10 the top edge is 10 up
    EXPECT_TRUE(approx(cam->worldToScreenPoint({0, 10, 0}), {540, 1920, 10}, 1e-2f));
    Ray ray = cam->screenPointToRay({540, 960});
    EXPECT_TRUE(approx(ray.direction, {0, 0, 1}));
    EXPECT_NEAR(ray.origin.z, -10 + cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = camera("first", {});
    Camera* second = camera("second", {});
    EXPECT_EQ(Camera::main(), first);
    second->object().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
    second->object().setActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Active again before it is destroyed, so the null result below comes from the destruction and
    // not from inactivity.
    second->object().setActive(true);
    World::get().destroy(&second->object());
    EXPECT_EQ(Camera::main(), nullptr);  // marked: gone at once
    auto* copy = World::get().instantiate(first->object());
    copy->getComponent<Camera>()->setEnabled(true);
    EXPECT_EQ(Camera::main(), copy->getComponent<Camera>());
}

}  // namespace

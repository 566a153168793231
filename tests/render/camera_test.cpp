#include <gtest/gtest.h>

#include "platform/render/CameraView.h"

using namespace engine;

namespace {
constexpr float kAspect = 1080.0f / 1920.0f;

std::vector<std::pair<const char*, CameraView>> cameras() {
    Quat tilt = Quat::euler(20, -35, 10);
    return {
        {"ortho", CameraView::orthographic({0, 0, -10}, Quat::identity(), 5, kAspect, 0.3f, 100)},
        {"ortho turned", CameraView::orthographic({2, -1, -8}, tilt, 3.5f, kAspect, -5, 50)},
        {"perspective", CameraView::perspective({0, 0, -10}, Quat::identity(), 60, kAspect, 0.3f, 100)},
        {"perspective turned", CameraView::perspective({3, 4, -12}, tilt, 40, kAspect, 0.1f, 500)},
    };
}
}  // namespace

TEST(CameraView, ScreenAndWorldRoundTrip) {
    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-2.5f, 4, -1}, {0.2f, 0.3f, 20}};
    for (auto& [name, cam] : cameras()) {
        for (Vec3 p : points) {
            Vec3 s = worldToScreen(cam, p);
            EXPECT_TRUE(approx(screenToWorld(cam, s), p, 2e-3f)) << name << " " << p.x << "," << p.y << "," << p.z;
            // The ray through the point's screen position passes through the point.
            Ray r = screenRay(cam, {s.x, s.y});
            float t = Vec3::dot(p - r.origin, r.direction);
            EXPECT_TRUE(approx(r.at(t), p, 2e-3f)) << name;
            EXPECT_NEAR(r.direction.length(), 1, 1e-5);
        }
        for (Vec3 s : {Vec3{0, 0, 5}, Vec3{540, 960, 1}, Vec3{1080, 1920, 30}, Vec3{100, 1700, 0.5f}})
            EXPECT_TRUE(approx(worldToScreen(cam, screenToWorld(cam, s)), s, 5e-3f)) << name;
    }
}

TEST(CameraView, DepthIsDistanceAlongForwardAndYIsUp) {
    for (auto& [name, cam] : cameras()) {
        Vec3 pos = cam.position(), fwd = cam.forward();
        Vec3 s = worldToScreen(cam, pos + fwd * 7);
        EXPECT_NEAR(s.x, 540, 0.05) << name;   // straight ahead is the canvas centre
        EXPECT_NEAR(s.y, 960, 0.05) << name;
        EXPECT_NEAR(s.z, 7, 1e-3) << name;
        Ray r = screenRay(cam, {540, 960});
        EXPECT_TRUE(approx(r.direction, fwd, 1e-4f)) << name;
    }
    // An untilted camera: world up is screen up, world right is screen right.
    CameraView persp = CameraView::perspective({0, 0, -10}, Quat::identity(), 60, kAspect, 0.3f, 100);
    Vec3 up = worldToScreen(persp, {0, 1, 0}), right = worldToScreen(persp, {1, 0, 0});
    EXPECT_GT(up.y, 960);
    EXPECT_GT(right.x, 540);
    // Orthographic: 5 units half height fill the canvas height, farther is not smaller.
    CameraView ortho = CameraView::orthographic({0, 0, -10}, Quat::identity(), 5, kAspect, 0.3f, 100);
    EXPECT_NEAR(worldToScreen(ortho, {0, 5, 0}).y, 1920, 1e-2);
    EXPECT_NEAR(worldToScreen(ortho, {0, 5, 40}).y, 1920, 1e-2);
    EXPECT_NEAR(worldToScreen(ortho, {5 * kAspect, 0, 0}).x, 1080, 1e-2);
    // Perspective: 60 degrees of field at distance 10 puts y = 10 tan 30 at the top edge.
    EXPECT_NEAR(worldToScreen(persp, {0, 10 * std::tan(30 * kDeg2Rad), 0}).y, 1920, 0.05);
    EXPECT_LT(worldToScreen(persp, {0, 1, 10}).y, up.y);
}

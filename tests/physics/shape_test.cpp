#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/physics/ShapeTests.h"

using namespace engine;

namespace {

Obb box(Vec3 c, Vec3 half, Quat q = {}) {
    Obb b;
    b.center = c;
    b.half = half;
    b.axis[0] = q * Vec3::right();
    b.axis[1] = q * Vec3::up();
    b.axis[2] = q * Vec3::forward();
    return b;
}

// Cases where the world bounds overlap but the shapes may not: the exact test decides.
TEST(ShapeTests, ExactOverlapsWhereBoundsAlreadyOverlap) {
    Quat turned = Quat::euler(0, 0, 45);
    float diag = std::sqrt(2.0f);  // half diagonal of a square of half size 1
    Quat tilt = Quat::euler(20, 30, 10);
    struct Row {
        const char* name;
        Obb a, b;
        bool expected;
    };
    const Row boxes[] = {
        // Turned squares side by side along the diagonal: face to face, apart when the centres are
        // more than 2 apart along it.
        {"turned squares, apart", box({0, 0, 0}, {1, 1, 1}, turned), box({1.5f, 1.5f, 0}, {1, 1, 1}, turned), false},
        {"turned squares, overlapping", box({0, 0, 0}, {1, 1, 1}, turned), box({1.4f, 1.4f, 0}, {1, 1, 1}, turned), true},
        {"a corner short of a turned face", box({0, 0, 0}, {1, 1, 1}), box({1.9f, 1.9f, 0}, {1, 1, 1}, turned), false},
        {"a corner through a turned face", box({0, 0, 0}, {1, 1, 1}), box({1.6f, 1.6f, 0}, {1, 1, 1}, turned), true},
        // Crossed edges one above the other, the whole pair turned so that its bounds overlap:
        // only an edge-by-edge axis separates them.
        {"crossed edges, apart", box({0, 0, 0}, {1, 1, 1}, tilt * Quat::euler(45, 0, 0)),
         box(tilt * Vec3{0, 2 * diag + 0.1f, 0}, {1, 1, 1}, tilt * Quat::euler(0, 0, 45)), false},
        {"crossed edges, touching", box({0, 0, 0}, {1, 1, 1}, tilt * Quat::euler(45, 0, 0)),
         box(tilt * Vec3{0, 2 * diag - 0.1f, 0}, {1, 1, 1}, tilt * Quat::euler(0, 0, 45)), true},
        {"one inside the other", box({0, 0, 0}, {3, 3, 3}), box({0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, turned), true},
    };
    for (const Row& r : boxes) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(boundsOf(r.a).intersects(boundsOf(r.b)));
        EXPECT_EQ(overlaps(r.a, r.b), r.expected);
        EXPECT_EQ(overlaps(r.b, r.a), r.expected);
    }

    // A sphere off a box's corner: inside the bounds, outside the box.
    Obb unit = box({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(overlaps(Sphere{{1.5f, 1.5f, 0}, 0.6f}, unit));
    EXPECT_TRUE(overlaps(Sphere{{1.4f, 1.4f, 0}, 0.6f}, unit));
    EXPECT_TRUE(overlaps(Sphere{{1.5f, 0, 0}, 0.5f}, unit));  // touching counts
    EXPECT_TRUE(overlaps(Sphere{{0, 0, 0}, 0.1f}, unit));     // deep inside
    EXPECT_FALSE(overlaps(Sphere{{0, 0, 0}, 1}, Sphere{{2.01f, 0, 0}, 1}));
    EXPECT_TRUE(overlaps(Sphere{{0, 0, 0}, 1}, Sphere{{2, 0, 0}, 1}));
}

}  // namespace

/*
 * Pins down the conventions and limits of the math helpers: rotation direction, clamping at the
 * ends of a range, and a matrix inverse that undoes its transform.
 */
#include <gtest/gtest.h>

#include "platform/math/Matrix.h"

using namespace engine;

TEST(Math, EulerRoundTripAndRotation) {
    struct Case { Vec3 euler; };
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{0, 180, 0}, Vec3{10, 270, 350}, Vec3{80, 10, 20}}) {
        Quat q = Quat::euler(e);
        // Compares rotations rather than angles, since different Euler triples can describe the
        // same rotation.
        EXPECT_TRUE(approx(Quat::euler(q.eulerAngles()), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
    }
    // y rotation of 90 degrees turns forward into right (left-handed, y up).
    EXPECT_TRUE(approx(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(approx(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up()));
}

TEST(Math, TowardsAndLerpClamp) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(moveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1, 0.3f), 1);
    // The distance is 5, so a step of 2.5 goes exactly halfway.
    EXPECT_TRUE(approx(Vec3::moveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), Vec3{1.5f, 2, 0}));
    // 180 degrees at 200 degrees a second: 0.9 s of steps at 60 fps arrives, never overshoots.
    Quat from = Quat::identity(), to = Quat::euler(0, 180, 0), q = from;
    int steps = 0;
    // Each step is 200 / 60 = 3.33 degrees, so 180 degrees take 54 steps; the cap of 1000 ends the
    // loop if the target is never reached.
    while (!approx(q, to) && steps < 1000) { q = Quat::rotateTowards(q, to, 200.0f / 60.0f); ++steps; }
    EXPECT_EQ(steps, 54);
    EXPECT_NEAR(Quat::angle(Quat::rotateTowards(from, to, 45), from), 45, 0.01);
}

TEST(Math, MatrixInverse) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 3, 4});
    Vec3 p{0.5f, -1, 7};
    EXPECT_TRUE(approx(m.inverse().transformPoint(m.transformPoint(p)), p, 1e-3f));
}

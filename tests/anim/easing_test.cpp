/*
 * Checks the easing curves by shape rather than by tables of values. The first test takes the end
 * points and clamping of every type, the second the symmetry within each in/out family, the third
 * the curves that overshoot. Each check is a plain call with a type and a progress, so no world is
 * stepped.
 */
#include <gtest/gtest.h>

#include "platform/anim/Easing.h"

using namespace engine;

namespace {
const EaseType kAll[] = {
    EaseType::Linear,    EaseType::InQuad,     EaseType::OutQuad,      EaseType::InOutQuad, EaseType::InCubic,
    EaseType::OutCubic,  EaseType::InOutCubic, EaseType::InSine,       EaseType::OutSine,   EaseType::InOutSine,
    EaseType::InExpo,    EaseType::OutExpo,    EaseType::InOutExpo,    EaseType::InBack,    EaseType::OutBack,
    EaseType::InOutBack, EaseType::InElastic,  EaseType::OutElastic,   EaseType::InOutElastic,
    EaseType::InBounce,  EaseType::OutBounce,  EaseType::InOutBounce,  EaseType::Spring,    EaseType::Punch,
};
// When kEaseTypeCount grows, the build stops here until kAll has as many entries, so the end-point
// test does not miss a new type.
static_assert(std::size(kAll) == kEaseTypeCount);
}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExceptPunchWhichReturns) {
    for (EaseType e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        float end = e == EaseType::Punch ? 0.0f : 1.0f;
        EXPECT_NEAR(ease(e, 0), 0, 1e-6);
        EXPECT_NEAR(ease(e, 1), end, 1e-6);
        // Outside 0..1 the progress is clamped.
        EXPECT_EQ(ease(e, -0.5f), ease(e, 0));
        EXPECT_EQ(ease(e, 1.5f), ease(e, 1));
    }
}

TEST(Easing, InCurvesMirrorOutCurvesAndInOutCurvesPassTheMiddle) {
    struct Family { EaseType in, out, inOut; };
    const Family families[] = {
        {EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad},
        {EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic},
        {EaseType::InSine, EaseType::OutSine, EaseType::InOutSine},
        {EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo},
        {EaseType::InBack, EaseType::OutBack, EaseType::InOutBack},
        {EaseType::InElastic, EaseType::OutElastic, EaseType::InOutElastic},
        {EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
            // An in curve is its out curve turned half round about (0.5, 0.5). For quad at t =
            // 0.25, out(0.75) is 0.9375, so in is 0.0625.
            EXPECT_NEAR(ease(f.in, t), 1 - ease(f.out, 1 - t), 1e-5);
            EXPECT_NEAR(ease(f.inOut, t), 1 - ease(f.inOut, 1 - t), 1e-5);
        }
        EXPECT_NEAR(ease(f.inOut, 0.5f), 0.5f, 1e-5);
        // The mirror check would still hold with in and out swapped; this line tells them apart.
        EXPECT_LT(ease(f.in, 0.25f), 0.25f);  // in curves start slow
    }
    EXPECT_FLOAT_EQ(ease(EaseType::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(ease(EaseType::OutQuad, 0.5f), 0.75f);
}

TEST(Easing, OvershootingCurvesLeaveTheRangeAndPunchKicksTowardsTheTarget) {
    auto peak = [](EaseType e) {
        // Starts below the values expected of a curve, so the result comes from the 101 samples
        // and not from this seed.
        float m = -10;
        for (int i = 0; i <= 100; ++i) m = std::max(m, ease(e, i / 100.0f));
        return m;
    };
    EXPECT_GT(peak(EaseType::OutBack), 1.05f);
    EXPECT_GT(peak(EaseType::OutElastic), 1.05f);
    EXPECT_GT(peak(EaseType::Spring), 1.0f);
    EXPECT_GT(peak(EaseType::Punch), 0.8f);
    EXPECT_LT(ease(EaseType::InBack, 0.2f), 0.0f);
    for (int i = 0; i <= 100; ++i) EXPECT_LE(ease(EaseType::OutBounce, i / 100.0f), 1.0f + 1e-6f);
}

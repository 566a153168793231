/*
 * Checks the UI's geometry maths as plain function calls, with no world or scene. Fill polygons
 * are judged three ways: by area, by sample points inside and outside, and by staying within the
 * rect. The scroll tests work on one axis at a time, with the view and the content given as
 * ranges. Y grows upwards throughout, so the larger y is the top.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiGeometry.h"

using namespace engine;

namespace {

bool inside(const std::vector<Vec2>& poly, Vec2 p) {
    // Even-odd rule: fine for the simple polygons a fill makes.
    bool in = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        // The strict comparison on both ends counts a corner shared by two edges once. A level
        // edge fails it, so the division never sees b.y equal to a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: a side for the straight fills, the starting side for the
    // radial one.
    int origin;
    bool clockwise;
    float amount;
    float areaShare;               // of the rect
    std::vector<Vec2> covered;     // points (as parts of the rect) inside the fill
    std::vector<Vec2> uncovered;   // ... and outside it
};

// A wide rect, so that a mix-up of width and height shows.
const Rect kRect{100, 50, 400, 200};

// For example {0.75, 0.75} becomes {400, 200}. The rect does not start at 0, so a forgotten offset
// shows as well.
Vec2 atShare(Vec2 s) { return {kRect.x + s.x * kRect.w, kRect.y + s.y * kRect.h}; }

}  // namespace

TEST(FillGeometry, CoversTheExpectedPartOfTheRect) {
    // The sweep is stretched to the rect's shape, not measured in true degrees: an eighth from the
    // right ends in the top-right corner although the rect is twice as wide as high. That triangle
    // is 200 x 100 / 2 = 10000, which is 0.125 of 80000. Sample points keep clear of the fill's
    // edge so that rounding cannot flip them.
    const FillCase cases[] = {
        {"horizontal half from the left", FillMethod::Horizontal, kFillLeft, true, 0.5f, 0.5f,
         {{0.1f, 0.5f}, {0.45f, 0.9f}}, {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        {"horizontal quarter from the right", FillMethod::Horizontal, kFillRight, true, 0.25f, 0.25f,
         {{0.9f, 0.5f}}, {{0.7f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical 0.3 from the bottom", FillMethod::Vertical, kFillBottom, true, 0.3f, 0.3f,
         {{0.5f, 0.1f}, {0.9f, 0.25f}}, {{0.5f, 0.35f}, {0.5f, 0.9f}}},
        {"vertical half from the top", FillMethod::Vertical, kFillTop, true, 0.5f, 0.5f,
         {{0.5f, 0.9f}}, {{0.5f, 0.4f}}},
        {"radial quarter from the top, clockwise: top-right quadrant", FillMethod::Radial360, kRadialTop, true,
         0.25f, 0.25f, {{0.75f, 0.75f}, {0.55f, 0.95f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {"radial quarter from the top, counter-clockwise: top-left", FillMethod::Radial360, kRadialTop, false,
         0.25f, 0.25f, {{0.25f, 0.75f}}, {{0.75f, 0.75f}, {0.25f, 0.25f}}},
        {"radial half from the bottom, clockwise: left half", FillMethod::Radial360, kRadialBottom, true, 0.5f,
         0.5f, {{0.25f, 0.2f}, {0.25f, 0.8f}}, {{0.75f, 0.2f}, {0.75f, 0.8f}}},
        {"radial 0.125 from the right reaches the corner", FillMethod::Radial360, kRadialRight, false, 0.125f,
         0.125f, {{0.9f, 0.6f}}, {{0.6f, 0.9f}, {0.9f, 0.4f}}},
        {"radial three quarters from the left, clockwise", FillMethod::Radial360, kRadialLeft, true, 0.75f, 0.75f,
         {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}}, {{0.25f, 0.25f}}},
        {"radial full", FillMethod::Radial360, kRadialTop, true, 1.0f, 1.0f, {{0.1f, 0.1f}, {0.9f, 0.9f}}, {}},
        {"amount past 1 is a full fill", FillMethod::Horizontal, kFillLeft, true, 3.0f, 1.0f, {{0.99f, 0.5f}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call takes the amount before the direction, the other way round from FillCase.
        auto poly = fillPolygon(kRect, c.method, c.origin, c.amount, c.clockwise);
        ASSERT_GE(poly.size(), 3u);
        // The area comes out positive for both sweep directions. Half a unit is a tight tolerance
        // on a rect of 80000.
        EXPECT_NEAR(polygonArea(poly), c.areaShare * kRect.w * kRect.h, 0.5f);
        for (Vec2 s : c.covered) EXPECT_TRUE(inside(poly, atShare(s))) << s.x << "," << s.y;
        for (Vec2 s : c.uncovered) EXPECT_FALSE(inside(poly, atShare(s))) << s.x << "," << s.y;
        for (Vec2 p : poly) {  // never outside the rect
            EXPECT_GE(p.x, kRect.x - 1e-3f);
            EXPECT_LE(p.x, kRect.x + kRect.w + 1e-3f);
            EXPECT_GE(p.y, kRect.y - 1e-3f);
            EXPECT_LE(p.y, kRect.y + kRect.h + 1e-3f);
        }
    }
}

TEST(FillGeometry, NothingToDrawAtZeroOrBelow) {
    EXPECT_TRUE(fillPolygon(kRect, FillMethod::Radial360, kRadialTop, 0).empty());
    EXPECT_TRUE(fillPolygon(kRect, FillMethod::Horizontal, kFillLeft, -1).empty());
    // A rect without width gives no polygon even at the full amount.
    EXPECT_TRUE(fillPolygon({0, 0, 0, 10}, FillMethod::Vertical, kFillBottom, 1).empty());
}

TEST(FillGeometry, RadialSweepGoesQuadrantByQuadrant) {
    // From the top, clockwise: top-right, bottom-right, bottom-left, top-left.
    const Rect r{0, 0, 200, 100};
    struct Case { int origin; bool clockwise; int quarters; int reached; Rect firstQuadrant; };
    // reached is the side where the sweep stands after that many full quarters, and firstQuadrant
    // the one it enters next. One quarter clockwise from the top stands at the right and goes on
    // into {100, 0, 100, 50}, the bottom-right. Four quarters come back to the start.
    const Case cases[] = {
        {kRadialTop, true, 0, kRadialTop, {100, 50, 100, 50}},
        {kRadialTop, true, 1, kRadialRight, {100, 0, 100, 50}},
        {kRadialTop, true, 2, kRadialBottom, {0, 0, 100, 50}},
        {kRadialTop, true, 3, kRadialLeft, {0, 50, 100, 50}},
        {kRadialTop, true, 4, kRadialTop, {100, 50, 100, 50}},
        {kRadialBottom, false, 1, kRadialRight, {100, 50, 100, 50}},
        {kRadialLeft, false, 1, kRadialBottom, {100, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        int o = radialOriginAfter(c.origin, c.quarters, c.clockwise);
        EXPECT_EQ(o, c.reached) << c.origin << " + " << c.quarters;
        EXPECT_EQ(radialQuadrant(r, o, c.clockwise), c.firstQuadrant) << c.origin << " + " << c.quarters;
    }
}

TEST(FillGeometry, RadialAreaGrowsWithTheAmount) {
    float last = 0;
    // Ten steps to a quadrant, so the borders at 10, 20 and 30 are crossed and a jump or stall
    // there would fail.
    for (int i = 1; i <= 40; ++i) {
        float a = polygonArea(fillPolygon(kRect, FillMethod::Radial360, kRadialBottom, i / 40.0f));
        EXPECT_GT(a, last) << i;
        last = a;
    }
}

TEST(ScrollMath, OffsetBringsContentBackInRange) {
    // View 0..400; content 1000 long, pivot at its top.
    auto axis = [](float contentMin) {
        return ScrollAxis{0, 400, contentMin, contentMin + 1000, 1.0f};
    };
    // Content from -300 to 700 covers the whole view, so nothing has to move.
    EXPECT_FLOAT_EQ(scrollOffset(axis(-300)), 0);      // in range
    EXPECT_FLOAT_EQ(scrollOffset(axis(50)), -50);      // pulled up past its bottom end
    // The content's top is at 300 and has to rise 100 to meet the view's top at 400.
    EXPECT_FLOAT_EQ(scrollOffset(axis(-700)), 100);    // pulled down past its top end
    EXPECT_FLOAT_EQ(scrollNormalized(axis(-600)), 1);  // top end showing
    EXPECT_FLOAT_EQ(scrollNormalized(axis(0)), 0);     // bottom end showing
    // The content can travel 1000 - 400 = 600, and 300 of that is half.
    EXPECT_FLOAT_EQ(scrollNormalized(axis(-300)), 0.5f);
    // A quarter of 600 puts the content's bottom at -150, which is 450 up from -600.
    EXPECT_FLOAT_EQ(scrollMoveForNormalized(axis(-600), 0.25f), 450);

    // Content shorter than the view rests at its pivot side (the top here).
    ScrollAxis shortList{0, 400, -100, 100, 1.0f};
    // With the pivot at 1 the content's top goes from 100 to 400.
    EXPECT_FLOAT_EQ(scrollOffset(shortList), 300);
    ScrollAxis shortAtLeft{0, 400, 50, 250, 0.0f};
    EXPECT_FLOAT_EQ(scrollOffset(shortAtLeft), -50);
}

TEST(ScrollMath, RubberBandShowsLessThanThePullAndKeepsItsSign) {
    float prev = 0;
    // The pulls must stay in rising order, because each result is compared with the one before.
    for (float over : {10.0f, 50.0f, 200.0f, 1000.0f, 10000.0f}) {
        float shown = rubberBand(over, 400);
        EXPECT_GT(shown, prev);
        EXPECT_LT(shown, over);
        EXPECT_LT(shown, 400);
        EXPECT_FLOAT_EQ(rubberBand(-over, 400), -shown);
        prev = shown;
    }
    // A view without size shows no pull at all.
    EXPECT_EQ(rubberBand(100, 0), 0);
}

TEST(ScrollMath, SmoothDampSettlesWithoutOvershoot) {
    // v lives outside the loop because it carries the speed from one step to the next; resetting
    // it would restart the motion in each frame.
    float x = 0, v = 0;
    int frames = 0;
    // The frame limit turns a motion that never settles into a failed check instead of an endless
    // loop.
    while (std::fabs(100 - x) > 0.01f && frames < 1000) {
        float next = smoothDamp(x, 100, v, 0.1f, 1 / 60.0f);
        EXPECT_GE(next, x);
        EXPECT_LE(next, 100);
        x = next;
        ++frames;
    }
    EXPECT_LT(frames, 60);  // about smoothTime, well within a second
}

TEST(FitAspect, CentresThePictureAtItsAspect) {
    // The height is the limit: 200 x 200, with (400 - 200) / 2 = 100 left on either side.
    Rect r = fitAspect({0, 0, 400, 200}, 1.0f);
    EXPECT_EQ(r, (Rect{100, 0, 200, 200}));
    // Here the width is the limit: 100 x 50, with (300 - 50) / 2 = 125 below and above.
    r = fitAspect({0, 0, 100, 300}, 2.0f);
    EXPECT_EQ(r, (Rect{0, 125, 100, 50}));
}

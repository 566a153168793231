/*
 * Drives tweens on scene objects and checks where they are after an exact number of frames. Motion
 * starts a tween from a MotionArgs, each stepped frame moves it on, and the tests read the
 * transform, the number of tweens still running and counters raised by onComplete. Most
 * expectations check the frame before the end as well as the end itself, so a tween that is one
 * step early or late fails. Callbacks capture test locals by reference, so those locals must
 * outlive the frames that run them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim_fixture.h"
#include "platform/anim/Motion.h"
#include "platform/core/SceneObject.h"

using namespace engine;

namespace {

// Starts a glide from inside a frame, as input handlers do.
struct Glider : Component {
    ENGINE_COMPONENT(Glider)
    int arrivals = 0;
    // Stays -1 until the glide arrives, so an arrival that never happened cannot pass for a frame
    // number.
    int64_t arrivedOnFrame = -1;
    void onFirstFrame() override {
        MotionArgs a;
        a.speed = 10;
        a.onComplete = [this] {
            ++arrivals;
            arrivedOnFrame = Time::frameCount();
        };
        Motion::moveTo(object(), {0, 5, 0}, a);
    }
};

// Has no behaviour: valueTo needs a component to tie the tween to, since it changes no transform
// of its own.
struct Owner : Component {
    ENGINE_COMPONENT(Owner)
};

}  // namespace

TEST_F(AnimTest, MoveAtSpeedArrivesAfterDistanceOverSpeedAndCompletesOnce) {
    auto* o = World::get().create("piece");
    int done = 0;
    MotionArgs a;
    a.speed = 10;  // 5 units: 0.5 s
    a.onComplete = [&] { ++done; };
    Motion::moveTo(*o, {3, 4, 0}, a);
    // 29 frames are 0.483 s, one step short of the 0.5 s the move needs.
    frames(29);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Motion::count(*o), 1);
    EXPECT_GT(o->transform.position().x, 2.9f);  // the default ease arrives softly, nearly there
    EXPECT_LT(o->transform.position().x, 3.0f);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->transform.position(), Vec3(3, 4, 0));
    EXPECT_EQ(Motion::count(*o), 0);
    frames(60);
    EXPECT_EQ(done, 1);

    // Started during frame 1, it steps from frame 2: 30 frames later, on frame 31.
    World::reset();
    auto* g = World::get().create("glider")->addComponent<Glider>();
    frames(40);
    EXPECT_EQ(g->arrivals, 1);
    EXPECT_EQ(g->arrivedOnFrame, 31);
}

TEST_F(AnimTest, TimedScaleWaitsForItsDelayAndReadsItsStartThen) {
    auto* o = World::get().create("tile");
    int done = 0;
    MotionArgs a;
    a.time = 0.5f;
    a.delay = 0.25f;
    a.ease = EaseType::Linear;
    a.onComplete = [&] { ++done; };
    Motion::scaleTo(*o, 2.0f, a);
    frames(5);
    o->transform.localScale = Vec3::one() * 1.5f;  // changed while waiting: the tween starts here
    frames(9);                                    // frame 14: still inside the delay
    EXPECT_EQ(o->transform.localScale, Vec3::one() * 1.5f);
    frames(16);  // frame 30: 0.25 s into the scale
    // Half way from 1.5 to 2. Had the tween read its start when scaleTo was called, it would run
    // from 1 and stand at 1.5 here.
    EXPECT_NEAR(o->transform.localScale.x, 1.75f, 1e-3);
    frames(14);  // frame 44
    EXPECT_EQ(done, 0);
    frames(1);  // frame 45: 0.75 s
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->transform.localScale, Vec3::one() * 2.0f);
}

TEST_F(AnimTest, PingPongValueSwingsBetweenItsEndsForEverWithoutCompleting) {
    auto* owner = World::get().create("hint")->addComponent<Owner>();
    std::vector<float> seen;
    int done = 0;
    MotionArgs a;
    a.time = 0.6f;
    a.loop = LoopType::PingPong;
    a.ease = EaseType::Linear;
    a.onComplete = [&] { ++done; };
    Motion::valueTo(*owner, 0.2f, 0.65f, a, [&](float v) { seen.push_back(v); });
    frames(36);  // 0.6 s: at the top
    EXPECT_NEAR(seen.back(), 0.65f, 1e-3);
    frames(36);  // 1.2 s: back at the bottom
    EXPECT_NEAR(seen.back(), 0.2f, 1e-3);
    frames(600);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Motion::count(owner->object()), 1);
    int turns = 0;
    // Starts at 2 because a turn needs two differences, that is three values. The 672 frames hold
    // 18 whole swings of 36 frames and part of another, which gives 18 turns.
    for (size_t i = 2; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0.2f - 1e-5f);
        EXPECT_LE(seen[i], 0.65f + 1e-5f);
        // Differences of opposite sign give a negative product, so this counts changes of
        // direction. Two equal neighbours give 0 and count as no turn.
        if ((seen[i] - seen[i - 1]) * (seen[i - 1] - seen[i - 2]) < 0) ++turns;
    }
    EXPECT_GE(turns, 18);  // 12 s of 0.6 s swings
}

TEST_F(AnimTest, TweensOnDestroyedOrDeactivatedObjectsStopSilently) {
    auto& w = World::get();
    auto* gone = w.create("gone");
    auto* hidden = w.create("hidden");
    auto* owner = w.create("owner")->addComponent<Owner>();
    int calls = 0, updates = 0;
    MotionArgs a;
    a.time = 0.5f;
    a.onComplete = [&] { ++calls; };
    Motion::moveTo(*gone, {5, 0, 0}, a);
    Motion::moveTo(*hidden, {5, 0, 0}, a);
    Motion::valueTo(*owner, 0, 1, a, [&](float) { ++updates; });
    frames(10);
    w.destroy(gone);
    hidden->setActive(false);
    // This is the component valueTo was given, so the value tween has to end with it.
    w.destroy(owner);
    int updatesBefore = updates;
    frames(60);
    hidden->setActive(true);  // re-activation does not revive it
    Vec3 held = hidden->transform.position();
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(Motion::count(*hidden), 0);
    EXPECT_EQ(hidden->transform.position(), held);
    // Only 10 of the 30 frames ran before the object was switched off, so it must have stopped
    // short of the target.
    EXPECT_LT(held.x, 5.0f);

    // A world reset forgets running tweens.
    auto* o = w.create("o");
    Motion::moveTo(*o, {1, 0, 0}, a);
    // Only the callback counter is read after this, because o belonged to the world that is reset.
    World::reset();
    frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimTest, NewMoveReplacesTheRunningMoveOnlyAndCompletionsCanChain) {
    auto* o = World::get().create("piece");
    std::vector<std::string> log;
    MotionArgs first;
    first.time = 1;
    first.onComplete = [&] { log.push_back("first"); };
    Motion::moveTo(*o, {10, 0, 0}, first);
    MotionArgs grow;
    grow.time = 1;
    grow.onComplete = [&] { log.push_back("grow"); };
    Motion::scaleTo(*o, 3.0f, grow);
    frames(10);
    MotionArgs second;
    second.time = 0.25f;
    second.onComplete = [&] {
        log.push_back("second");
        MotionArgs back;
        back.time = 0.25f;
        back.name = "back";
        back.onComplete = [&] { log.push_back("back"); };
        Motion::moveBy(*o, {0, -1, 0}, back);  // from the arrival point
    };
    // Takes over from wherever the first move has got to after 10 frames. It replaces that move
    // but not the scale, which is a different kind of tween.
    Motion::moveTo(*o, {0, 2, 0}, second);
    EXPECT_EQ(Motion::count(*o), 2);  // the new move and the scale
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "back"}));
    // The chained move starts at (0, 2, 0), where the second one ended, and goes down by 1.
    EXPECT_EQ(o->transform.position(), Vec3(0, 1, 0));
    // Brings the total to 70 frames. The scale ends at frame 60, and so would the first move if it
    // were still alive, so its absence from the log shows it was dropped.
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "back", "grow"}));
}

TEST_F(AnimTest, StopByNameCountAnd2DModeKeepsDepth) {
    auto* o = World::get().create("o");
    o->transform.localPosition = {0, 0, -3};
    MotionArgs spin;
    spin.name = "spin";
    spin.loop = LoopType::Loop;
    Motion::rotateTo(*o, {0, 0, 90}, spin);
    MotionArgs glide;
    glide.speed = 5;
    glide.ease = EaseType::Linear;
    // Has to come before moveTo for the duration to be 1 s. With depth counted, the way from z -3
    // to z 7 would make the distance about 11.2 units, or 2.2 s at speed 5.
    Motion::setMode2D(true);
    Motion::moveTo(*o, {3, 4, 7}, glide);  // z ignored: 5 units in the plane, 1 s
    EXPECT_EQ(Motion::count(*o), 2);
    // Stopped before a single frame has run, so the rotation checked below is still the identity.
    Motion::stop(*o, "spin");
    EXPECT_EQ(Motion::count(*o), 1);
    frames(59);
    EXPECT_EQ(Motion::count(*o), 1);
    frames(1);
    EXPECT_EQ(o->transform.position(), Vec3(3, 4, -3));
    EXPECT_TRUE(approx(o->transform.localRotation, Quat{}));
    EXPECT_TRUE(Motion::mode2D());

    Motion::moveBy(*o, {1, 0, 0});
    Motion::scaleBy(*o, {2, 2, 2});
    // Without a name it stops both tweens just started, again before they have stepped, so
    // position and scale stay as they were.
    Motion::stop(*o);
    frames(120);
    EXPECT_EQ(o->transform.position(), Vec3(3, 4, -3));
    EXPECT_EQ(o->transform.localScale, Vec3::one());
}

TEST_F(AnimTest, PausedGameTimeFreezesEverythingButUnscaledTweens) {
    auto* frozen = World::get().create("frozen");
    auto* running = World::get().create("running");
    MotionArgs a;
    a.time = 0.5f;
    Motion::moveTo(*frozen, {1, 0, 0}, a);
    // The same arguments are reused, but the first move was started without this setting and
    // without the callback, so done counts the second move only.
    a.ignoreTimeScale = true;
    int done = 0;
    a.onComplete = [&] { ++done; };
    Motion::moveTo(*running, {1, 0, 0}, a);
    Time::setTimeScale(0);
    frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(frozen->transform.position(), Vec3::zero());
    Time::setTimeScale(1);
    // None of the frozen frames counted, so the first move still needs its full 30 frames.
    frames(30);
    EXPECT_EQ(frozen->transform.position(), Vec3(1, 0, 0));
}

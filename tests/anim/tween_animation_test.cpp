/*
 * Tests TweenAnimation, a component that holds its own settings and plays itself, and Tweens,
 * which finds such components by id or by object. The settings are filled in first; then play,
 * restart or autoplay starts the run, and frames moves it on. Pausing and finishing are kept
 * apart: play resumes a paused tween but leaves a finished one alone, and restart begins again in
 * both cases. The tests read transforms, an alpha value and completion counters after exact frame
 * counts.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/Fadeable.h"
#include "platform/anim/TweenAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

using namespace engine;

namespace {

// Stands in for something visible. A Fade animation on the same object reaches it through the
// Fadeable interface, so the tests can read the alpha it was last given.
struct Face : Component, Fadeable {
    ENGINE_COMPONENT(Face)
    float a = 1;
    void setAlpha(float v) override { a = v; }
    float alpha() const override { return a; }
};

// A linear move of x from 0 to 10 over 0.5 s (30 frames).
TweenAnimation* slide(SceneObject* o, const std::string& id, int* completions) {
    auto* t = o->addComponent<TweenAnimation>();
    t->to = {10, 0, 0};
    t->duration = 0.5f;
    t->ease = EaseType::Linear;
    // Keeps the tween still until the test plays it, so frame counts start at that call and not at
    // the first frame.
    t->autoplay = false;
    t->id = id;
    // The callback keeps the pointer, so the counter has to live as long as the tween can still
    // complete.
    if (completions) t->onComplete.add([completions] { ++*completions; });
    return t;
}

}  // namespace

TEST_F(AnimTest, LoopCountsAndYoyoDecideWhenAndWhereATweenEnds) {
    struct Case {
        int loops;
        TweenAnimation::LoopType type;
        int endFrame;  // -1: never ends
        float endX;
        int probeFrame;
        float probeX;
    };
    using L = TweenAnimation::LoopType;
    // One leg is 30 frames and 10 units, and under Yoyo every second leg runs backwards. With 2
    // loops, frame 40 is 10 frames into the way back: 10 - 10 * 10 / 30 = 6.667. An even number of
    // Yoyo legs therefore ends at 0 and an odd number at 10, while Restart ends at 10.
    const Case cases[] = {
        {1, L::Restart, 30, 10, 15, 5},
        {3, L::Restart, 90, 10, 45, 5},  // second cycle, half way
        {2, L::Yoyo, 60, 0, 40, 6.667f},  // on its way back
        {3, L::Yoyo, 90, 10, 75, 5},
        {-1, L::Yoyo, -1, 0, 66, 2.0f},
        {-1, L::Restart, -1, 0, 33, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == L::Yoyo ? " yoyo" : " restart"));
        // Drops the object of the case before, whose tween may be an endless one.
        World::reset();
        auto* o = World::get().create("o");
        int done = 0;
        auto* t = slide(o, "", &done);
        t->loops = c.loops;
        t->loopType = c.type;
        t->play();
        frames(c.probeFrame);
        EXPECT_NEAR(o->transform.localPosition.x, c.probeX, 0.01f);
        if (c.endFrame < 0) {
            frames(600);
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(t->isPlaying());
            continue;
        }
        // Goes to the frame just before the end, then one further, to pin completion to a single
        // frame. For the second case that is 90 - 1 - 45 = 44 frames, then 1.
        frames(c.endFrame - 1 - c.probeFrame);
        EXPECT_EQ(done, 0);
        frames(1);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t->isPlaying());
        EXPECT_EQ(o->transform.localPosition.x, c.endX);
        frames(120);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(o->transform.localPosition.x, c.endX);
    }
}

TEST_F(AnimTest, PlayRestartAndPauseByIdReachEveryAnimationWithThatId) {
    auto& w = World::get();
    auto* board = w.create("board");
    auto* button = w.create("button");
    int doneA = 0, doneB = 0, doneC = 0;
    auto* a = slide(board, "11", &doneA);
    auto* b = slide(button, "11", &doneB);
    auto* c = slide(button, "22", &doneC);

    EXPECT_EQ(Tweens::playById("11"), 2);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    EXPECT_FALSE(c->isPlaying());
    frames(15);
    EXPECT_EQ(Tweens::pauseById("11"), 2);
    frames(30);  // paused: they hold half way
    EXPECT_NEAR(board->transform.localPosition.x, 5, 0.01f);
    EXPECT_NEAR(button->transform.localPosition.x, 5, 0.01f);
    Tweens::playById("11");  // resumes where they stopped
    frames(15);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 1);
    Tweens::playById("11");  // finished tweens stay finished
    frames(30);
    EXPECT_EQ(doneA, 1);

    Tweens::restartById("11");  // back to the start at once, then the whole way again
    // Checked before any frame has run: the restart itself moves the object back.
    EXPECT_EQ(board->transform.localPosition.x, 0);
    frames(30);
    EXPECT_EQ(doneA, 2);
    EXPECT_EQ(doneB, 2);
    EXPECT_EQ(doneC, 0);

    // Scoped to one object: only the button's "22" moves; an unknown id reaches nothing.
    EXPECT_EQ(Tweens::restartById(*button, "22"), 1);
    EXPECT_EQ(Tweens::playById(*board, "22"), 0);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    frames(10);
    // The count is of animations on the object, so it includes the finished "11" as well as the
    // running "22".
    EXPECT_EQ(Tweens::pause(*button), 2);
    EXPECT_FALSE(c->isPlaying());
    // 10 frames were played before the pause, so 20 more complete it.
    c->play();
    frames(20);
    EXPECT_EQ(doneC, 1);
}

TEST_F(AnimTest, AutoplayRelativeFromFadeRewindAndHoldingWhileInactive) {
    auto& w = World::get();
    auto* o = w.create("o");
    o->transform.localPosition = {1, 1, 0};
    auto* up = o->addComponent<TweenAnimation>();
    up->relative = true;
    up->to = {0, 5, 0};  // from where it stands: (1, 1) to (1, 6)
    up->duration = 0.5f;
    up->ease = EaseType::Linear;

    auto* face = o->addComponent<Face>();
    auto* fade = o->addComponent<TweenAnimation>();
    fade->kind = TweenAnimation::Kind::Fade;
    fade->useFrom = true;
    // For a fade only x is used, as the alpha; y and z have no part in it.
    fade->from = {1, 0, 0};
    fade->to = {0, 0, 0};
    fade->duration = 0.5f;
    fade->ease = EaseType::Linear;
    // Differs from both ends of the fade, so the 1 seen after the first frame can only come from
    // the from value.
    face->a = 0.3f;

    frames(1);  // autoplay on the first frame sets the start value; steps from the next
    EXPECT_EQ(face->a, 1.0f);
    EXPECT_TRUE(up->isPlaying());
    frames(15);
    EXPECT_NEAR(face->a, 0.5f, 0.01f);
    EXPECT_NEAR(o->transform.localPosition.y, 3.5f, 0.01f);
    o->setActive(false);  // holds while inactive
    // Far more than the 15 frames left, so a tween that ran on while inactive would be at its end.
    frames(60);
    o->setActive(true);
    EXPECT_NEAR(o->transform.localPosition.y, 3.5f, 0.01f);
    frames(15);
    EXPECT_EQ(o->transform.localPosition, Vec3(1, 6, 0));
    EXPECT_EQ(face->a, 0.0f);
    EXPECT_TRUE(up->isComplete());

    up->restart();  // the same path again: offsets are from the first start
    frames(30);
    EXPECT_EQ(o->transform.localPosition, Vec3(1, 6, 0));
    // Unlike restart, this puts the object back at its first start and leaves it there without
    // playing.
    up->rewind();
    EXPECT_EQ(o->transform.localPosition, Vec3(1, 1, 0));
    frames(30);
    EXPECT_FALSE(up->isPlaying());
    EXPECT_EQ(o->transform.localPosition, Vec3(1, 1, 0));

    // A fade with nothing to fade says so and still runs out.
    auto* bare = w.create("bare")->addComponent<TweenAnimation>();
    bare->kind = TweenAnimation::Kind::Fade;
    bare->duration = 0.1f;
    bare->id = "ghost";
    int done = 0;
    bare->onComplete.add([&] { ++done; });
    // 0.1 s is 6 frames, and the first frame only starts the tween, so 10 leave some room.
    frames(10);
    EXPECT_TRUE(Log::contains("ghost"));
    EXPECT_EQ(done, 1);
}

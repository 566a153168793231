#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

using namespace engine;

namespace {

// Idle -> Show on "show", Show back to Idle when it has played; Idle -> Hide on "hide".
Animator* dialogAnimator(SceneObject* o) {
    auto* a = o->addComponent<Animator>();
    a->addState(0, "Idle", 1.0f, true);
    a->addState(0, "Show", 0.5f);
    a->addState(0, "Hide", 0.5f);
    a->addTransition(0, "Idle", "Show", AnimatorCondition::trigger("show"));
    a->addTransition(0, "Show", "Idle", AnimatorCondition::none(), 1.0f);
    a->addTransition(0, "Idle", "Hide", AnimatorCondition::trigger("hide"));
    return a;
}

}  // namespace

TEST_F(AnimTest, TriggersFireOneTransitionAndWaitUntilOneCanUseThem) {
    auto* a = dialogAnimator(World::get().create("dialog"));
    EXPECT_EQ(a->currentStateName(0), "Idle");
    a->setTrigger("show");
    a->setTrigger("show");  // set twice is set once
    frames(1);
    EXPECT_TRUE(a->isInState(0, "Show"));
    EXPECT_FALSE(a->isTriggerSet("show"));
    EXPECT_EQ(a->normalizedTime(0), 0.0f);

    a->setTrigger("hide");  // nothing leaves Show on "hide": it waits
    frames(29);             // 0.48 s into the 0.5 s state
    EXPECT_TRUE(a->isInState(0, "Show"));
    EXPECT_NEAR(a->normalizedTime(0), 29.0f / 30.0f, 1e-3);
    frames(1);  // Show has played: back to Idle, and the same step cannot fire "hide" too
    EXPECT_TRUE(a->isInState(0, "Idle"));
    EXPECT_TRUE(a->isTriggerSet("hide"));
    frames(1);
    EXPECT_TRUE(a->isInState(0, "Hide"));
    EXPECT_FALSE(a->isTriggerSet("hide"));
    frames(300);  // no way out of Hide: it rests at its end
    EXPECT_TRUE(a->isInState(0, "Hide"));
    EXPECT_EQ(a->normalizedTime(0), 1.0f);

    a->resetTrigger("show");
    a->setTrigger("show");
    a->resetTrigger("show");
    a->play("Idle");
    frames(90);
    EXPECT_TRUE(a->isInState(0, "Idle"));
    EXPECT_GT(a->normalizedTime(0), 1.4f);  // a looping state's time keeps counting

    a->setTrigger("open");  // nothing uses it: a log line, no effect
    EXPECT_TRUE(Log::contains("open"));
}

TEST_F(AnimTest, FlagsAnyStateTransitionsAndLayersRunSideBySide) {
    auto* o = World::get().create("fader");
    auto* a = o->addComponent<Animator>();
    a->addState(0, "Hidden", 0.2f);
    a->addState(0, "Shown", 0.2f);
    a->addTransition(0, "Hidden", "Shown", AnimatorCondition::flag("show", true));
    a->addTransition(0, "Shown", "Hidden", AnimatorCondition::flag("show", false));
    a->addState(1, "Idle", 1.0f, true);
    a->addState(1, "ScreenFader_Out", 0.37f);
    a->addState(1, "ScreenFader_In", 0.37f);
    a->addTransition(1, "*", "ScreenFader_Out", AnimatorCondition::trigger("fade_out"));
    a->addTransition(1, "", "ScreenFader_In", AnimatorCondition::trigger("fade_in"));
    a->addTransition(1, "ScreenFader_In", "Idle", AnimatorCondition::none(), 1.0f);

    a->setBool("show", true);
    a->setTrigger("fade_out");
    frames(1);
    EXPECT_EQ(a->currentStateName(0), "Shown");
    EXPECT_EQ(a->currentStateName(1), "ScreenFader_Out");
    frames(60);  // flags hold: no flapping back
    EXPECT_EQ(a->currentStateName(0), "Shown");
    EXPECT_EQ(a->currentStateName(1), "ScreenFader_Out");

    a->setBool("show", false);
    a->setTrigger("fade_in");
    frames(1);
    EXPECT_EQ(a->currentStateName(0), "Hidden");
    EXPECT_EQ(a->currentStateName(1), "ScreenFader_In");
    frames(23);  // 0.37 s
    EXPECT_EQ(a->currentStateName(1), "Idle");
    EXPECT_FALSE(a->getBool("show"));
    EXPECT_EQ(a->currentStateName(3), "");

    // An any-state transition on a held flag enters once; it does not restart its state every step.
    a->addState(2, "Still", 1.0f);
    a->addState(2, "Spin", 1.0f);
    a->addTransition(2, "*", "Spin", AnimatorCondition::flag("spin"));
    a->setBool("spin", true);
    frames(31);
    EXPECT_EQ(a->currentStateName(2), "Spin");
    EXPECT_NEAR(a->normalizedTime(2), 0.5f, 1e-3);
    a->setBool("spin", false);

    // Turned off and on: back to the entry states with triggers and flags cleared.
    a->setBool("show", true);
    frames(1);
    a->setTrigger("fade_out");
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(a->currentStateName(0), "Hidden");
    EXPECT_FALSE(a->getBool("show"));
    frames(1);
    EXPECT_EQ(a->currentStateName(1), "Idle");

    // Unknown states are refused with a log line.
    a->play("Nowhere", 1);
    a->addTransition(0, "Hidden", "Nowhere", AnimatorCondition::trigger("x"));
    EXPECT_EQ(Log::count("Nowhere"), 2u);
    EXPECT_EQ(a->currentStateName(1), "Idle");
}

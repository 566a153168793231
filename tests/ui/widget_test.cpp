/*
 * Drives buttons and scroll views the way a finger would: each helper queues one pointer sample
 * and then runs a world frame in which the UI reacts to it. Tests then read the click counts,
 * tints and content positions left by that frame. Both fixtures start from an emptied world, and
 * ScrollFixture adds a list and a change listener to the plain canvas. Points are in canvas units
 * on a 1080 x 1920 screen with y up. The last test needs neither input nor frames and checks the
 * alpha arithmetic directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Uses a fixed time step, so glides and springs take the same course on every run.
void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) World::get().frame(Time::kFixedStep60);
}

// A press, optional slide and release, one sample a frame, as a finger would.
void press(Vec2 p) {
    // The sample goes in before the frame runs, so its effect can be checked as soon as the helper
    // returns.
    Input::pushPointer(p, true);
    step();
}
// Pushes the same kind of sample as press(); it counts as a slide only because the pointer is
// already down.
void moveTo(Vec2 p) {
    Input::pushPointer(p, true);
    step();
}
void release(Vec2 p) {
    Input::pushPointer(p, false);
    step();
}
// Takes two frames, one with the pointer down and one with it up, at an unchanged point, so no
// drag can begin.
void tap(Vec2 p) {
    press(p);
    release(p);
}

struct UiWidgetTest : ::testing::Test {
    void SetUp() override {
        // The reset comes before the canvas is made, so that nothing from an earlier test can take
        // a press.
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        UiSystem::init();
        canvas = makeCanvas("Canvas");
    }
    SceneObject* canvas = nullptr;
};

// The middle of the screen, where UiPlace::center puts its rect. A 400 x 160 button there spans x
// 340 to 740 and y 880 to 1040.
constexpr Vec2 kButtonAt{540, 960};

}  // namespace

TEST_F(UiWidgetTest, ButtonClicksOnlyWhenInteractable) {
    int clicks = 0;
    SceneObject* o = makeButton(canvas, "Play", "Play", UiPlace::center({400, 160}), Color::rgb(0x9bf6ff),
                                [&] { ++clicks; });
    auto* b = o->getComponent<Button>();

    tap(kButtonAt);  // on the label: it lets the press through to the button
    EXPECT_EQ(clicks, 1);

    b->interactable = false;
    // The tint follows the interactable flag during a frame, not at the assignment.
    step();
    EXPECT_EQ(o->getComponent<Image>()->tint, b->disabledColor);
    tap(kButtonAt);
    EXPECT_EQ(clicks, 1);

    b->interactable = true;
    auto* group = canvas->addComponent<AlphaGroup>();
    group->interactable = false;
    tap(kButtonAt);
    EXPECT_EQ(clicks, 1) << "a group above that is not interactable turns the button off";
    group->interactable = true;

    tap({540, 960 + 200});  // beside the button
    EXPECT_EQ(clicks, 1);
    // The count goes to 2 and no further: taps made while the button was off are not kept for
    // later.
    tap(kButtonAt);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWidgetTest, ButtonLooksPressedWhileHeldOnIt) {
    int clicks = 0;
    SceneObject* o = makeButton(canvas, "Shop", "Shop", UiPlace::center({400, 160}), Color::rgb(0xffadad),
                                [&] { ++clicks; });
    auto* b = o->getComponent<Button>();
    auto* img = o->getComponent<Image>();
    step();
    EXPECT_EQ(img->tint, b->normalColor);

    press(kButtonAt);
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(img->tint, b->pressedColor);

    // y 1360 is well above the button's top edge at 1040.
    moveTo({540, 960 + 400});  // slid off: no longer pressed, and no click on release
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(img->tint, b->normalColor);
    release({540, 960 + 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img->tint, b->normalColor);
}

namespace {

// A vertical list: viewport 600 x 400 in the middle of the screen, content 1000 long, resting with
// its top at the viewport's top (content position 0). Scrolled to the bottom end: position 600.
struct ScrollFixture : UiWidgetTest {
    // The base set-up has to run first, since it makes the canvas that the list is placed on.
    void SetUp() override {
        UiWidgetTest::SetUp();
        view = makeScrollView(canvas, "List", UiPlace::center({600, 400}), 1000);
        sv = view->getComponent<ScrollView>();
        content = sv->content.get();
        sv->onValueChanged.add([this](Vec2 n) { lastValue = n; ++changes; });
        step();
    }
    // Grows as the content moves up, that is, as the list scrolls towards its end: 0 at the top,
    // 1000 - 400 = 600 at the bottom.
    float position() const { return content->anchoredPosition().y; }

    SceneObject* view = nullptr;
    ScrollView* sv = nullptr;
    SceneObject* content = nullptr;
    Vec2 lastValue{-1, -1};
    int changes = 0;
};

}  // namespace

// The content follows from where the drag began, not from the press: ten moves from 830 to 1130
// give 300, and the 30 spent on crossing the threshold are not made up. Normalized y runs the
// other way, from 1 at the top to 0 at the bottom, so 300 of 600 reads 0.5.
TEST_F(ScrollFixture, DragMovesTheContentWithTheFinger) {
    EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 1);
    press({540, 800});
    moveTo({540, 830});   // past the drag threshold: the drag begins here
    for (float y = 860; y <= 1130; y += 30) moveTo({540, y});
    EXPECT_TRUE(sv->dragging());
    EXPECT_NEAR(position(), 1130 - 830, 0.01f);
    EXPECT_NEAR(sv->normalizedPosition().y, 1 - 300.0f / 600, 1e-4f);
    EXPECT_GT(changes, 0);
    EXPECT_NEAR(lastValue.y, sv->normalizedPosition().y, 1e-5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "a vertical list does not move sideways";
    // Holding still lets the fling speed die away: release gives no glide.
    for (int i = 0; i < 60; ++i) moveTo({540, 1130});
    release({540, 1130});
    step(30);
    EXPECT_NEAR(position(), 300, 1.0f);
}

// The viewport covers y 760 to 1160, so the finger leaves it on the way to 1680 and the drag has
// to go on outside it.
TEST_F(ScrollFixture, PulledPastTheEndItStretchesThenSpringsBack) {
    press({540, 780});
    moveTo({540, 800});  // the drag begins here
    for (float y = 840; y <= 1680; y += 40) moveTo({540, y});
    // The finger moved 880: 280 past the bottom end, of which only part shows.
    float pulled = position();
    EXPECT_GT(pulled, 600);
    EXPECT_LT(pulled, 600 + 280);
    // The normalized position is not clamped while stretched, so it drops below 0.
    EXPECT_LT(sv->normalizedPosition().y, 0);
    release({540, 1680});
    float prev = position();
    for (int i = 0; i < 60; ++i) {
        step();
        // Each frame may only move back towards the end; the small margin is for float rounding.
        EXPECT_LE(position(), prev + 1e-3f) << "springs straight back, frame " << i;
        prev = position();
    }
    EXPECT_NEAR(position(), 600, 0.05f);
    EXPECT_NEAR(sv->normalizedPosition().y, 0, 1e-4f);
    EXPECT_EQ(sv->velocity.y, 0);
}

// The drag covers 970 - 820 = 150 of the 600, which leaves 450 for the glide to run in.
TEST_F(ScrollFixture, ReleasedWhileMovingItGlidesAndSlowsDown) {
    press({540, 800});
    moveTo({540, 820});
    for (float y = 850; y <= 970; y += 30) moveTo({540, y});
    // Read before the release, so the distance glided includes the release frame as well as the
    // ten after it.
    float atRelease = position();
    release({540, 970});
    EXPECT_GT(sv->velocity.y, 0);
    step(10);
    float glided = position() - atRelease;
    EXPECT_GT(glided, 10);
    step(240);
    // Exactly 0, not merely small: the glide has to come to a full stop.
    EXPECT_EQ(sv->velocity.y, 0);
    EXPECT_GE(position(), atRelease + glided);
    EXPECT_LE(position(), 600 + 0.05f) << "and stays within the content";
}

// The same drag as in the stretch test, but the content is already held at 600 while the finger is
// still down.
TEST_F(ScrollFixture, WithoutElasticityItStopsHardAtTheEnd) {
    sv->elasticity = 0;
    press({540, 780});
    moveTo({540, 800});  // the drag begins here
    for (float y = 840; y <= 1680; y += 40) moveTo({540, y});
    EXPECT_NEAR(position(), 600, 0.01f);
    release({540, 1680});
    step(5);
    EXPECT_NEAR(position(), 600, 0.01f);
}

TEST_F(ScrollFixture, NormalizedPositionCanBeSet) {
    sv->setNormalizedPosition({0, 0.25f});
    // 0.25 lies a quarter of the way up from the bottom: (1 - 0.25) * 600 = 450.
    EXPECT_NEAR(position(), 450, 0.01f);
    // No frame has run since the call, so the setter itself notifies the listener.
    EXPECT_NEAR(lastValue.y, 0.25f, 1e-5f);
    step(30);
    EXPECT_NEAR(position(), 450, 0.01f) << "a position in range stays put";
}

TEST_F(ScrollFixture, ButtonsInTheListStillClickButDragsScroll) {
    int clicks = 0;
    makeButton(content, "Item", "Item", UiPlace::at({0.5f, 1}, {0, -100}, {500, 140}), Color::rgb(0xcaffbf),
               [&] { ++clicks; });
    // The item sits 60..200 below the viewport's top (1160): around y 1060.
    tap({540, 1060});
    EXPECT_EQ(clicks, 1);
    press({540, 1060});
    // The item travels along with the finger, so it is the drag that has to cancel the click, not
    // the distance between them.
    for (float y = 1080; y <= 1260; y += 20) moveTo({540, y});
    release({540, 1260});
    EXPECT_EQ(clicks, 1) << "a drag that starts on an item scrolls and does not click";
    // The finger moves 200 in all; the lower bound leaves room for the part used up before the
    // drag begins.
    EXPECT_GT(position(), 150);
}

TEST(AlphaGroupMath, AlphaMultipliesDownTheTree) {
    World::reset();
    SceneObject* canvas = makeCanvas("Canvas");
    SceneObject* panel = makePanel(canvas, "Panel", UiPlace::fill(), Color::white());
    SceneObject* leaf = makePanel(panel, "Leaf", UiPlace::fill(), Color::white());
    canvas->addComponent<AlphaGroup>()->alpha = 0.5f;
    auto* inner = panel->addComponent<AlphaGroup>();
    inner->alpha = 0.5f;
    // Both groups lie above the leaf: 0.5 * 0.5 = 0.25. No frame has run, so the value is worked
    // out on the call.
    EXPECT_FLOAT_EQ(AlphaGroup::alphaAt(*leaf), 0.25f);
    // A disabled group counts as 1, which leaves only the canvas's 0.5.
    inner->setEnabled(false);
    EXPECT_FLOAT_EQ(AlphaGroup::alphaAt(*leaf), 0.5f);
    // Fade tweens reach the group through Fadeable.
    Fadeable* f = inner;
    f->setAlpha(0.2f);
    EXPECT_FLOAT_EQ(inner->alpha, 0.2f);
    // Called through the Fadeable pointer, because in AlphaGroup the name alpha is the field.
    EXPECT_FLOAT_EQ(f->alpha(), 0.2f);
}

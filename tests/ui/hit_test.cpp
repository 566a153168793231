/*
 * Checks which UI object a screen point reaches when panels overlap, are switched off, sit in a
 * group or are clipped by a scroll view. build makes a small scene, a case changes it, and nameAt
 * turns the hit into a name to compare. Most of the tests ask UiHitTest directly; the last one
 * goes through Input, which UiSystem::init connects to the UI.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/UiHitTest.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// The centre of a 1080 x 1920 screen, where UiPlace::center puts its panels.
constexpr Vec2 kMiddle{540, 960};

// Two overlapping panels on one canvas: Back (800 x 800, with a small Child in its middle) and,
// drawn after it, Front (400 x 400). All three cover the middle of the screen.
struct Scene {
    // The world owns these objects, so a Scene is good until the next World::reset.
    SceneObject* canvas;
    SceneObject* back;
    SceneObject* child;
    SceneObject* front;
};

Scene build() {
    Scene s;
    s.canvas = makeCanvas("Canvas");
    s.back = makePanel(s.canvas, "Back", UiPlace::center({800, 800}), Color::rgb(0xffc8dd));
    s.child = makePanel(s.back, "Child", UiPlace::center({100, 100}), Color::rgb(0xbde0fe));
    s.front = makePanel(s.canvas, "Front", UiPlace::center({400, 400}), Color::rgb(0xcdb4db));
    return s;
}

std::string nameAt(Vec2 p) {
    SceneObject* o = UiHitTest::hit(p);
    // A miss gets a name of its own, so the table can expect it like any other result.
    return o ? o->name : "none";
}

struct UiHitTestTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        UiSystem::init();
    }
};

}  // namespace

TEST_F(UiHitTestTest, TopmostTargetWins) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Vec2 point;
        const char* expected;
    };
    // Back spans x 140 to 940 and Front 340 to 740, so 540 + 300 = 840 lies on Back alone, and
    // {20, 20} lies on neither.
    const Case cases[] = {
        {"later sibling is on top, whatever the depth", [](Scene&) {}, kMiddle, "Front"},
        {"off the front panel the one below is hit", [](Scene&) {}, {540 + 300, 960}, "Back"},
        {"nothing there", [](Scene&) {}, {20, 20}, "none"},
        {"raycastTarget false passes through", [](Scene& s) { s.front->getComponent<Image>()->raycastTarget = false; },
         kMiddle, "Child"},
        {"a disabled graphic is not hit", [](Scene& s) { s.front->getComponent<Image>()->setEnabled(false); },
         kMiddle, "Child"},
        {"inactive is never hit", [](Scene& s) { s.front->setActive(false); }, kMiddle, "Child"},
        {"inactive parent hides its children too",
         [](Scene& s) {
             // Front would be hit before Back or Child, so it has to go first for the change to
             // Back to show.
             s.front->setActive(false);
             s.back->setActive(false);
         },
         kMiddle, "none"},
        {"group letting rays through passes the whole subtree",
         [](Scene& s) {
             // With Front gone, Child would be the answer; "none" shows that the group on Back
             // covers its children too.
             s.front->setActive(false);
             s.back->addComponent<AlphaGroup>()->blocksRaycasts = false;
         },
         kMiddle, "none"},
        {"group letting rays through reaches the panel below",
         [](Scene& s) { s.front->addComponent<AlphaGroup>()->blocksRaycasts = false; }, kMiddle, "Child"},
        {"alpha 0 alone still blocks",
         [](Scene& s) { s.front->addComponent<AlphaGroup>()->alpha = 0; }, kMiddle, "Front"},
        {"a disabled group does not let rays through",
         [](Scene& s) {
             auto* g = s.front->addComponent<AlphaGroup>();
             g->blocksRaycasts = false;
             // The flag stays false, so a hit on Front shows that a disabled group's flag is
             // ignored.
             g->setEnabled(false);
         },
         kMiddle, "Front"},
        {"moving a sibling first puts it under", [](Scene& s) { s.front->setSiblingIndex(0); }, kMiddle, "Child"},
        {"a canvas sorted higher is on top although made earlier",
         [](Scene&) {
             // Both new panels fill the screen and the overlay is made first, so its sorting of 5
             // against 1 decides, not the order of creation.
             SceneObject* top = makeCanvas("Overlay", 5);
             makePanel(top, "Veil", UiPlace::fill(), Color(0, 0, 0, 0.4f));
             // Made later, but sorted lower than the overlay.
             makePanel(makeCanvas("Later", 1), "LaterPanel", UiPlace::fill(), Color::white());
         },
         kMiddle, "Veil"},
        {"equal sorting: the canvas made later is on top",
         [](Scene&) { makePanel(makeCanvas("Second"), "SecondPanel", UiPlace::center({50, 50}), Color::white()); },
         kMiddle, "SecondPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case clears away the canvases of the one
        // before.
        World::reset();
        Scene s = build();
        c.change(s);
        EXPECT_EQ(nameAt(c.point), c.expected);
    }
}

TEST_F(UiHitTestTest, ScrollViewportClipsItsContent) {
    SceneObject* canvas = makeCanvas("Canvas");
    // Viewport 600 x 400 in the middle: y from 760 to 1160.
    SceneObject* view = makeScrollView(canvas, "List", UiPlace::center({600, 400}), 1000);
    // Rows hang from the content's top at 1160. Row i has its centre at 1110 - 100 * i and is 90
    // high, so Row0 covers 1065 to 1155 and Row4 665 to 755.
    SceneObject* content = view->getComponent<ScrollView>()->content.get();
    // Rows of 100 from the content's top down; the fifth lies below the viewport.
    for (int i = 0; i < 6; ++i)
        makePanel(content, "Row" + std::to_string(i), UiPlace::at({0.5f, 1}, {0, -50.0f - 100 * i}, {560, 90}),
                  Color::white());
    EXPECT_EQ(nameAt({540, 1110}), "Row0");
    EXPECT_EQ(nameAt({540, 810}), "Row3");
    EXPECT_EQ(nameAt({540, 710}), "none");   // Row4 is there, but outside the viewport
    // The very edge of Row0 still counts as a hit.
    EXPECT_EQ(nameAt({540, 1155}), "Row0");
    EXPECT_EQ(nameAt({540, 1060}), "List");  // the gap between rows takes drags for the view
    // Scrolled half a row further down, Row4 shows at the bottom.
    content->setAnchoredPosition({0, 150});
    // Moving the content up by 150 takes Row4's centre from 710 to 860, inside the viewport.
    EXPECT_EQ(nameAt({540, 860}), "Row4");
}

TEST_F(UiHitTestTest, InputAsksTheUiFirst) {
    Scene s = build();
    // Compares the object itself, so a different object of the same name would not pass.
    EXPECT_EQ(Input::hitTest(kMiddle), s.front);
    UiSystem::init();  // again: no second registration, same answers
    EXPECT_EQ(Input::hitTest({540 + 300, 960}), s.back);
}

/*
 * Checks which pointer events reach which objects, and in what order, when canvas samples are
 * pushed and frames run. The tests lay out bubbles, boxes or UI rectangles, feed them samples,
 * mostly through play(), and compare the shared event list with the expected strings. Samples
 * queue up until a frame runs, so several may be handled in one frame and the path between them
 * counts, not just the end points. Table tests call SetUp again for each row, because world,
 * pointer and event list would otherwise carry over.
 */
#include "input_fixture.h"

using namespace inputtest;

namespace {

// One pointer report: a position in canvas units and whether the pointer is pressed there. A
// release is a sample with down false.
struct Sample {
    Vec2 pos;
    bool down;
};

struct DispatchTest : InputTest {
    // Pushes the samples, n to a frame (all in one frame when n is 0).
    void play(const std::vector<Sample>& samples, size_t perFrame = 0) {
        for (size_t i = 0; i < samples.size(); ++i) {
            Input::pushPointer(samples[i].pos, samples[i].down);
            if (perFrame && (i + 1) % perFrame == 0) frame();
        }
        // Runs whatever the loop left over, and is the only frame when perFrame is 0. With no
        // samples it is one frame without new input.
        frame();
    }
    static std::vector<Sample> slide(Vec2 from, Vec2 to, float step, bool down = true) {
        std::vector<Sample> out;
        Vec2 d = to - from;
        // Rounded up so that no gap exceeds step: 800 units at step 6 give n = 134, gaps of about
        // 5.97 and 135 samples, both ends included. The two points must differ, since n is the
        // divisor below.
        int n = static_cast<int>(std::ceil(d.length() / step));
        for (int i = 0; i <= n; ++i) out.push_back({from + d * (static_cast<float>(i) / static_cast<float>(n)), down});
        return out;
    }
    // Five bubbles of radius 50 in a row at y = 500, 200 apart: x = 140, 340, ..., 940.
    void row() {
        for (int i = 0; i < 5; ++i)
            bubble(std::string("b").append(std::to_string(i)), {140.0f + 200 * i, 500}, 50, kPointerEnter | kPointerExit);
    }
    // Expected events for bubbles crossed in the given order. Each exit comes before the next
    // enter because the bubbles leave gaps: b0 spans x 90 to 190 and b1 starts at 290.
    static std::vector<std::string> across(std::initializer_list<int> order) {
        std::vector<std::string> out;
        for (int i : order) {
            out.push_back(std::string("b").append(std::to_string(i)).append(":enter"));
            out.push_back(std::string("b").append(std::to_string(i)).append(":exit"));
        }
        return out;
    }
};

// The number of samples and frames must not change the result: 202 samples over many frames and
// two samples in one frame give the same list. The path to a release is swept as well, while a
// slide without a press enters nothing.
TEST_F(DispatchTest, SlideEntersEveryBubbleOnceInPathOrder) {
    struct Row {
        const char* name;
        std::vector<Sample> samples;
        size_t perFrame;
        std::vector<std::string> expected;
    };
    auto slow = slide({40, 500}, {1040, 500}, 5);
    slow.push_back({{1040, 500}, false});
    auto onBubbles = slide({140, 500}, {940, 500}, 6);
    onBubbles.push_back({{940, 500}, false});
    const Row rows[] = {
        {"slow slide, 5 units a sample, 4 samples a frame", slow, 4, across({0, 1, 2, 3, 4})},
        {"fast slide, two samples in one frame", {{{40, 500}, true}, {{1040, 500}, true}, {{1040, 500}, false}}, 0,
         across({0, 1, 2, 3, 4})},
        {"fast slide ending in a far release", {{{40, 500}, true}, {{1040, 500}, false}}, 0, across({0, 1, 2, 3, 4})},
        {"landing on the first, lifting on the last", onBubbles, 3, across({0, 1, 2, 3, 4})},
        {"there and back in one frame", {{{40, 500}, true}, {{1040, 500}, true}, {{40, 500}, true}, {{40, 500}, false}},
         0, across({0, 1, 2, 3, 4, 4, 3, 2, 1, 0})},
        {"hovering without a press", slide({40, 500}, {1040, 500}, 20, false), 2, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Runs once more on top of the framework's own call, so each row starts with an empty
        // world and list and no held pointer.
        SetUp();
        row();
        play(r.samples, r.perFrame);
        EXPECT_EQ(events(), r.expected);
        EXPECT_FALSE(Input::pointerHeld());
    }
}

// What a handler moves counts for the rest of the same slide, and for hit tests after it.
TEST_F(DispatchTest, HandlersMovingBubblesMidSlide) {
    row();
    auto* b3 = World::get().find("b3");
    auto* b4 = World::get().find("b4");
    // Five world units are 500 canvas units, so b3 goes to y = 1000 while the slide at y = 500 is
    // still to the left of it.
    World::get().find("b0")->getComponent<Taker>()->react = [&](const char* kind) {
        if (std::string(kind) == "enter") b3->transform.localPosition.y += 5;  // out of the path
    };
    // b4 lands at canvas x 640 and spans 590 to 690, just past b2's right edge at 590, so the rest
    // of the slide still meets it.
    World::get().find("b2")->getComponent<Taker>()->react = [&](const char* kind) {
        if (std::string(kind) == "exit") b4->transform.localPosition.x = 6.4f;  // ahead, into the gap
    };
    play({{{40, 500}, true}, {{1040, 500}, true}, {{1040, 500}, false}});
    EXPECT_EQ(events(), across({0, 1, 2, 4}));
    EXPECT_EQ(Input::hitTest({640, 500}), b4);
    // No frame runs between this move and the hit tests, so they must see the new position at
    // once: (1.4, 12) is canvas (140, 1200).
    b4->transform.localPosition = {1.4f, 12, 0};
    EXPECT_EQ(Input::hitTest({640, 500}), nullptr);
    EXPECT_EQ(Input::hitTest({140, 1200}), b4);
}

TEST_F(DispatchTest, ClickVersusDrag) {
    // Enter and exit are left out, so the expected lists hold just the press, click and drag
    // events.
    constexpr unsigned kPress = kPointerDown | kPointerUp | kPointerClick;
    struct Row {
        const char* name;
        Vec2 press;
        std::vector<Vec2> moves;
        std::vector<std::string> expected;
    };
    // The drag threshold is 10 units from the press and must be exceeded. From x = 200, a move to
    // 210 still clicks; in the third row 205 does nothing, 215 brings beginDrag and the first
    // drag, and 230 the second drag. Solo has no drag taker on itself or a parent, so moving 50
    // units within its box and back still clicks.
    const Row rows[] = {
        {"small move on a draggable piece: click", {200, 1500}, {{206, 1500}}, {"piece:down", "piece:up", "piece:click"}},
        {"exactly 10 units: still a click", {200, 1500}, {{210, 1500}}, {"piece:down", "piece:up", "piece:click"}},
        {"move past 10 units: drag, no click", {200, 1500}, {{205, 1500}, {215, 1500}, {230, 1500}},
         {"piece:down", "piece:beginDrag", "piece:drag", "piece:drag", "piece:up", "piece:endDrag"}},
        {"button in a scroll view, small move: click", {700, 1500}, {{705, 1503}},
         {"button:down", "button:up", "button:click"}},
        // The parent takes the drag: the button gets its up at once and no click.
        {"button in a scroll view, swipe: the view drags", {700, 1500}, {{700, 1520}, {700, 1560}},
         {"button:down", "button:up", "view:beginDrag", "view:drag", "view:drag", "view:endDrag"}},
        {"plain button released elsewhere: no click", {540, 800}, {{540, 1100}}, {"solo:down", "solo:up"}},
        {"plain button, away and back: click", {540, 800}, {{540, 850}, {540, 805}},
         {"solo:down", "solo:up", "solo:click"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        box("piece", {200, 1500}, 200, kPress | kPointerDrag);
        auto* view = World::get().create("view");
        // The view has no collider, so it can get a drag only by way of the button, its child.
        view->addComponent<Taker>("view", kPointerDrag);
        box("button", {700, 1500}, 200, kPress, view);
        box("solo", {540, 800}, 200, kPress);
        Input::pushPointer(r.press, true);
        frame();
        for (Vec2 m : r.moves) {
            Input::pushPointer(m, true);
            frame();
        }
        // Lifts at the last move's position, so the release itself adds no movement.
        Input::pushPointer(r.moves.back(), false);
        frame();
        EXPECT_EQ(events(), r.expected);
    }
}

TEST_F(DispatchTest, EventFieldsAndRepeatedClicks) {
    auto* piece = box("piece", {200, 1500}, 200, kPointerAll);
    auto* taker = piece->getComponent<Taker>();
    PointerEvent begin, up;
    taker->react = [&](const char* kind) {
        if (std::string(kind) == "beginDrag") begin = taker->last;
        if (std::string(kind) == "up") up = taker->last;
    };
    // Both samples fall in one frame. The move of (30, 10) is about 31.6 units long, so the drag
    // begins on the second sample, and its delta is that whole move.
    Input::pushPointer({190, 1480}, true);
    Input::pushPointer({220, 1490}, true);
    frame();
    EXPECT_EQ(begin.pressPosition, (Vec2{190, 1480}));
    EXPECT_EQ(begin.position, (Vec2{220, 1490}));
    EXPECT_EQ(begin.delta, (Vec2{30, 10}));
    EXPECT_EQ(begin.pressTarget, piece);
    // The box is 2 world units deep around z = 0 and the camera looks from z = -10, so the ray
    // meets it at z = -1.
    EXPECT_TRUE(approx(begin.worldPosition, {2.2f, 14.9f, -1}));  // on the box's near face
    EXPECT_EQ(Input::pointerPosition(), (Vec2{220, 1490}));
    Input::pushPointer({220, 1490}, false);
    frame();
    EXPECT_EQ(up.pressTarget, piece);
    EXPECT_EQ(up.position, (Vec2{220, 1490}));

    // Quick clicks on the same object count up; a pause starts again.
    std::vector<int> counts;
    taker->react = [&](const char* kind) {
        if (std::string(kind) == "click") counts.push_back(taker->last.clickCount);
    };
    // Press and release are pushed before one frame, which must still yield a full click.
    auto tap = [] {
        Input::pushPointer({200, 1500}, true);
        Input::pushPointer({200, 1500}, false);
        frame();
    };
    tap();
    frame();
    tap();
    for (int i = 0; i < 30; ++i) frame();
    tap();
    // The drag above gave no click, so the first tap counts 1. One empty frame between taps keeps
    // the count going to 2; 30 empty frames bring it back to 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(DispatchTest, UiStopsTheColliderRay) {
    row();
    // A canvas root with a panel over bubble 2 (it takes enter and down, its label takes nothing)
    // and a bare pane over bubble 4 that takes raycasts but no events.
    auto& w = World::get();
    auto* root = w.create("canvas");
    root->ui().sizeDelta = {1080, 1920};
    auto* panel = w.create("panel", root);
    panel->place({0, 0}, {540, 500}, {140, 140});
    panel->addComponent<Taker>("panel", kPointerEnter | kPointerDown);
    auto* label = w.create("label", panel);
    label->place({0.5f, 0.5f}, {0, 0}, {40, 40});
    auto* pane = w.create("pane", root);
    pane->place({0, 0}, {940, 500}, {140, 140});
    // The provider walks this list backwards, so the label is found before the panel that holds
    // it.
    std::vector<SceneObject*> uiOrder{panel, label, pane};  // later is on top
    UiHitTest::setProvider([&](Vec2 p) -> SceneObject* {
        for (auto it = uiOrder.rbegin(); it != uiOrder.rend(); ++it)
            if ((*it)->activeInHierarchy() && (*it)->canvasRect().contains(p)) return *it;
        return nullptr;
    });

    play({{{40, 500}, true}, {{1040, 500}, true}, {{1040, 500}, false}});
    // The panel has no exit entry because its taker doesn't ask for that kind. Nothing comes from
    // b2 or b4: the UI in front takes the hit, even the pane, which has no taker.
    EXPECT_EQ(events(), (std::vector<std::string>{"b0:enter", "b0:exit", "b1:enter", "b1:exit", "panel:enter",
                                                  "b3:enter", "b3:exit"}));
    events().clear();
    play({{{540, 500}, true}, {{540, 500}, false}});  // on the label: its parent takes the down
    EXPECT_EQ(events(), (std::vector<std::string>{"panel:enter", "panel:down"}));
    // The hit test names the object actually hit, the label, although the events went to its
    // parent.
    EXPECT_EQ(Input::hitTest({540, 500}), label);

    events().clear();
    // The label goes inactive along with its parent, so the provider finds neither.
    panel->setActive(false);  // the UI gives nothing there now: the ray goes on to the bubble
    play({{{540, 500}, true}, {{540, 500}, false}});
    EXPECT_EQ(events(), (std::vector<std::string>{"b2:enter", "b2:exit"}));
}

TEST_F(DispatchTest, NothingReachesRemovedObjectsOrComesFromTheBars) {
    auto& w = World::get();
    auto* piece = box("piece", {200, 1500}, 200, kPointerAll);
    auto* solo = box("solo", {540, 800}, 200, kPointerAll);
    // Two takers on one object: the first destroys the object on down, so the second hears nothing.
    auto* selfish = box("selfish", {900, 300}, 200, kPointerAll);
    // The handler destroys its own object while the down is still being handed out; the second
    // taker has had its enter but must not get the down.
    selfish->getComponent<Taker>()->react = [&](const char* kind) {
        if (std::string(kind) == "down") w.destroy(selfish);
    };
    selfish->addComponent<Taker>("selfish2", kPointerAll);

    play({{{200, 1500}, true}, {{230, 1500}, true}});
    // Destroyed in mid-drag: the further move and the release bring no drag, up, endDrag or exit.
    w.destroy(piece);
    play({{{260, 1500}, true}, {{260, 1500}, false}});
    EXPECT_EQ(events(), (std::vector<std::string>{"piece:enter", "piece:down", "piece:beginDrag", "piece:drag"}));

    events().clear();
    play({{{540, 800}, true}});
    // Switched off while pressed, the object misses the move and the release. Switching it on
    // again and running a frame must not deliver them late.
    solo->setActive(false);
    play({{{540, 790}, true}, {{540, 790}, false}});
    solo->setActive(true);
    play({});
    EXPECT_EQ(events(), (std::vector<std::string>{"solo:enter", "solo:down"}));

    events().clear();
    play({{{900, 300}, true}, {{900, 300}, false}});
    EXPECT_EQ(events(), (std::vector<std::string>{"selfish:enter", "selfish2:enter", "selfish:down"}));

    // Samples in the letterbox bars are ignored: no press, the position stays.
    events().clear();
    // Sets a known position without a press, to compare with after the ignored samples.
    play({{{540, 900}, false}});
    play({{{-30, 800}, true}, {{1100, 800}, false}, {{540, 2000}, true}});
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{540, 900}));
    // A held pointer that slides out and is lifted outside ends its press where it left.
    play({{{540, 800}, true}, {{540, 820}, true}, {{540, -50}, true}, {{540, -50}, false}});
    // The 20-unit move starts a drag, so the press ends with up and endDrag but no click. The
    // sample at y = -50 adds no second drag.
    EXPECT_EQ(events(), (std::vector<std::string>{"solo:enter", "solo:down", "solo:beginDrag", "solo:drag",
                                                  "solo:up", "solo:endDrag", "solo:exit"}));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{540, 820}));
}

TEST_F(DispatchTest, CancelEndsThePressWithoutAClick) {
    box("piece", {200, 1500}, 200, kPointerAll);
    play({{{200, 1500}, true}});
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerHeld());
    frame();
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    // The pointer has not moved off the piece, so an ordinary release here would click; a cancel
    // gives up and exit alone.
    Input::pushPointerCancel();
    frame();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(events(), (std::vector<std::string>{"piece:enter", "piece:down", "piece:up", "piece:exit"}));
}

}  // namespace

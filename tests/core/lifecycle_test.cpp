/*
 * Tests the world's object life cycle: the order of component hooks, deferred destruction,
 * routines, references, templates, scene changes, the object tree and UI rectangles. Small
 * components write their hook calls to the shared g_events list or change the world from inside a
 * hook, and the tests compare the results after stepping whole frames. CoreTest resets the world,
 * scene list and event list before each test, so frame numbers and event orders can be stated
 * exactly. Work requested between frames, such as destroying an object or loading a scene, is
 * finished by the next call to frame().
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Writes each hook call to g_events as "id:hook", so a test can compare the exact order of calls
// across several objects.
struct Probe : Component {
    ENGINE_COMPONENT(Probe)
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    std::string id;
    void onCreate() override { g_events.push_back(id + ":create"); }
    void onEnable() override { g_events.push_back(id + ":enable"); }
    void onDisable() override { g_events.push_back(id + ":disable"); }
    void onFirstFrame() override { g_events.push_back(id + ":first"); }
    void onFrame() override { g_events.push_back(id + ":frame"); }
    void onDestroy() override { g_events.push_back(id + ":destroy"); }
};

// Spawns a sibling during its frame hook; the newcomer starts on the next frame.
struct Spawner : Component {
    ENGINE_COMPONENT(Spawner)
    bool done = false;
    void onFrame() override {
        if (done) return;
        // Set before creating anything, so that one object is spawned in total and not one on each
        // frame.
        done = true;
        auto* o = World::get().create("late");
        o->addComponent<Probe>("late");
    }
};

// Counts how far its routine gets: steps is 1 once it has started, 2 after the timed wait and 3
// one frame later.
struct Waiter : Component {
    ENGINE_COMPONENT(Waiter)
    int64_t endedOnFrame = -1;
    int steps = 0;
    float waitFor = 1.0f;
    void onFirstFrame() override { startRoutine(run(waitFor)); }
    Routine run(float s) {
        ++steps;
        co_await seconds(s);
        ++steps;
        endedOnFrame = Time::frameCount();
        co_await nextFrame();
        ++steps;
    }
};

struct Holder : Component {
    ENGINE_COMPONENT(Holder)
    Ref<SceneObject> target;
    Ref<Probe> probe;
};

// Singleton that keeps the first copy alive across loads and removes later copies.
struct Keeper : Component {
    ENGINE_COMPONENT(Keeper)
    static Ref<Keeper> instance;
    void onCreate() override {
        // A Ref empties when its object is destroyed, so it is set here only while an earlier copy
        // lives. The later copy removes itself and leaves instance pointing at the first.
        if (instance) {
            World::get().destroy(&object());
            return;
        }
        instance = this;
        World::get().keepAcrossLoads(&object());
    }
};
Ref<Keeper> Keeper::instance;

// "Spawn an effect where it died": destroy hooks that change the tree being torn down.
struct GrowsOnDisable : Component {
    ENGINE_COMPONENT(GrowsOnDisable)
    void onDisable() override {
        for (int i = 0; i < 8; ++i) object().addComponent<Probe>("added");  // grows the walked list
    }
};
// Creates its effects either under the dying object's parent, where they join a tree being torn
// down, or at the root, where they should survive.
struct SpawnsOnDestroy : Component {
    ENGINE_COMPONENT(SpawnsOnDestroy)
    bool underParent = true;
    void onDestroy() override {
        for (int i = 0; i < 8; ++i) {  // enough to move the sibling list
            auto* fx = World::get().create("effect", underParent ? object().parent() : nullptr);
            fx->addComponent<Probe>("fx");
        }
    }
};

struct CoreTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        g_events.clear();
        Log::setQuiet(true);
    }
    // Each step is one sixtieth of a second, so 60 calls make one second of unscaled time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::kFixedStep60);
    }
};
}  // namespace

TEST_F(CoreTest, LifeCycleOrderWithInactiveParentAndLateObjects) {
    auto& w = World::get();
    auto* parent = w.create("parent");
    // The child gets its component under an inactive parent, so none of its hooks may run until
    // the parent is activated.
    parent->setActive(false);
    auto* child = w.create("child", parent);
    child->addComponent<Probe>("c");
    auto* a = w.create("a");
    a->addComponent<Probe>("a");
    a->addComponent<Spawner>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable"}));
    g_events.clear();
    frames(1);
    // The spawned object is created and enabled at once, in the middle of the frame, but its
    // first-frame hook waits for the next one.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:first", "a:frame", "late:create", "late:enable"}));
    g_events.clear();
    // In the list below, "late:first" comes before "c:first" because late was enabled a frame
    // earlier, while the frame hooks run in the order the components were added: c, a, late.
    parent->setActive(true);  // the child is created on first activation
    frames(1);
    // First-frame and frame hooks go in creation order: the child's probe was added first.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:create", "c:enable", "late:first", "c:first", "c:frame",
                                                  "a:frame", "late:frame"}));
    g_events.clear();
    parent->setActive(false);
    // Destruction is only marked here, so the pointer can still be used on the next line. The
    // disable and destroy hooks run inside the next frame, after the frame hooks, as the position
    // of "late:frame" shows.
    w.destroy(a);
    EXPECT_FALSE(a->activeInHierarchy());  // marked: no more hooks or events from now on
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:disable", "late:frame", "a:disable", "a:destroy"}));
}

TEST_F(CoreTest, OneSecondWaitEndsOnFrameSixtyAndDeactivationEndsRoutines) {
    auto& w = World::get();
    auto* o = w.create("w");
    auto* waiter = o->addComponent<Waiter>();
    auto* o2 = w.create("w2");
    auto* stopped = o2->addComponent<Waiter>();
    auto* o3 = w.create("w3");
    auto* killed = o3->addComponent<Waiter>();
    // Routines start from onFirstFrame, so one frame has to run before the second one can be
    // stopped by deactivation and the third by destruction.
    frames(1);  // routines start on frame 1
    o2->setActive(false);
    w.destroy(o3);
    // This brings the count to frame 60, which is 59 steps into the wait and one short of a
    // second.
    frames(59);
    EXPECT_EQ(waiter->endedOnFrame, -1);
    frames(1);
    EXPECT_EQ(waiter->endedOnFrame, 61);  // 60 frames after the frame it started on
    frames(1);
    EXPECT_EQ(waiter->steps, 3);
    // The first-frame hook does not run a second time either, so no new routine begins and steps
    // stays at 1.
    o2->setActive(true);  // re-activation does not revive the routine
    frames(120);
    EXPECT_EQ(stopped->steps, 1);
    // Finished, deactivated and destroyed owners must all have given up their routines by now.
    EXPECT_EQ(w.routines().count(), 0u);
    (void)killed;
}

// The engine walks component and child lists while calling these hooks, and the hooks make those
// same lists grow. Three pieces adding eight items each are enough to force reallocation during
// the walk, and still each piece must be destroyed exactly once.
TEST_F(CoreTest, DestroyHooksMayAddComponentsAndSiblings) {
    struct Case {
        const char* name;
        bool addsComponents, spawnsUnderParent, spawnsRoots;
    };
    for (Case k : {Case{"component added by onDisable", true, false, false},
                   Case{"sibling created by onDestroy", false, true, false},
                   Case{"root effect created by onDestroy", false, false, true}}) {
        SCOPED_TRACE(k.name);
        World::reset();
        g_events.clear();
        auto& w = World::get();
        auto* board = w.create("board");
        for (int i = 0; i < 3; ++i) {
            auto* piece = w.create("piece", board);
            piece->addComponent<Probe>("piece");
            if (k.addsComponents) piece->addComponent<GrowsOnDisable>();
            if (k.spawnsUnderParent || k.spawnsRoots)
                piece->addComponent<SpawnsOnDestroy>()->underParent = k.spawnsUnderParent;
        }
        frames(1);
        Ref<SceneObject> first = board->children()[0].get();
        w.destroy(board);
        frames(1);
        EXPECT_FALSE(first);
        EXPECT_EQ(w.find("board"), nullptr);
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "piece:destroy"), 3);
        // What joined the dying board went with it, hooks and all; effects at the root stay.
        size_t effects = k.spawnsRoots ? 24 : 0;
        // Root effects number 3 pieces x 8 = 24, with one Probe each, so the object and component
        // counts agree. In the other two cases nothing may be left.
        EXPECT_EQ(w.roots().size(), effects);
        EXPECT_EQ(w.componentCount(), effects);
        // One more frame lets the surviving effects run their first-frame hook; those that died
        // with the board must never reach it.
        frames(1);
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "fx:first"), static_cast<long>(effects));
    }
}

TEST_F(CoreTest, InvokeAfterAndTimeScale) {
    auto* o = World::get().create("o");
    auto* p = o->addComponent<Probe>();
    int calls = 0;
    p->invokeAfter(0.5f, [&] { ++calls; });
    // Set after the call was scheduled, so the scale has to apply to waits already running. At
    // half speed 0.5 s takes 60 frames: 59 frames give about 0.49 s and the 60th completes it.
    Time::setTimeScale(0.5f);
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

// Copying must redirect references to objects inside the copied tree to their counterparts in the
// copy, and leave references to anything outside as they are.
TEST_F(CoreTest, RefEmptiesOnDestroyAndCopiesPointIntoTheCopy) {
    auto& w = World::get();
    auto* tmpl = w.createTemplate("box");
    auto* inner = w.create("inner", tmpl);
    auto* probe = inner->addComponent<Probe>();
    auto* outside = w.create("outside");
    auto* h = tmpl->addComponent<Holder>();
    // Both kinds of reference are covered, one to an object and one to a component, and both point
    // inside the template.
    h->target = inner;
    h->probe = probe;
    auto* elsewhere = w.create("elsewhere");
    outside->addComponent<Holder>()->target = elsewhere;
    EXPECT_TRUE(g_events.empty());  // templates are inert

    auto* copy = w.instantiate(*tmpl);
    auto* ch = copy->getComponent<Holder>();
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->target.get(), copy->findChild("inner"));
    EXPECT_EQ(ch->probe.get(), copy->findChild("inner")->getComponent<Probe>());
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:create", "p:enable"}));

    auto* holder2 = w.instantiate(*outside);  // a reference outside the copy stays
    EXPECT_EQ(holder2->getComponent<Holder>()->target.get(), elsewhere);

    // The Ref reads as empty as soon as destroy() is called, before the frame that carries out the
    // removal.
    Ref<SceneObject> r = copy;
    w.destroy(copy);
    EXPECT_FALSE(r);
    frames(1);
    EXPECT_FALSE(ch == nullptr);
    // The template itself still exists, but find() does not report templates.
    EXPECT_EQ(w.find("box"), nullptr);
}

TEST_F(CoreTest, ScenesKeepPersistentObjectsAndDropSecondSingleton) {
    int loadedCount = 0;
    int listener = Scenes::loaded().add([&](const std::string&, int) { ++loadedCount; });
    auto assemble = [] {
        World::get().create("keeper")->addComponent<Keeper>();
        World::get().create("scenery");
    };
    Scenes::add("first", assemble);
    Scenes::add("second", assemble);
    // The static reference outlives single tests, so it is cleared before the first Keeper is
    // created and again at the end.
    Keeper::instance.reset();
    EXPECT_TRUE(Scenes::load(0));
    EXPECT_EQ(Scenes::activeIndex(), -1);  // deferred to the end of the frame
    frames(1);
    EXPECT_EQ(Scenes::activeName(), "first");
    Keeper* first = Keeper::instance.get();
    ASSERT_TRUE(first);
    Scenes::load("second");
    // The second scene is assembled at the end of the first of these frames. Its own Keeper finds
    // the kept one and destroys itself, so one Keeper remains and the first scene's scenery is
    // gone.
    frames(2);
    EXPECT_EQ(Scenes::activeIndex(), 1);
    EXPECT_EQ(Keeper::instance.get(), first);
    EXPECT_EQ(World::get().findObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(World::get().roots().size(), 2u);  // the kept holder and the new scenery
    Scenes::reload();
    frames(1);
    // First load, second load and reload make three notifications.
    EXPECT_EQ(loadedCount, 3);
    // An index outside the build list or an unknown name is refused with false.
    EXPECT_FALSE(Scenes::load(7));
    EXPECT_FALSE(Scenes::load("nowhere"));
    Keeper::instance.reset();
    Scenes::loaded().remove(listener);  // the list outlives this test's locals
}

// A scene is announced as shown in the frame after its load; when its first draw is held a frame
// (the game loop leaves it to the next frame), the announcement comes one frame later still.
TEST_F(CoreTest, ShownComesTheFrameAfterTheLoadOrAFrameLaterWhenHeld) {
    std::vector<std::string> shown;
    int listener = Scenes::shown().add([&](const std::string& name, int) { shown.push_back(name); });
    Scenes::add("plain", [] {});
    Scenes::add("held", [] {});
    Scenes::load("plain");
    frames(1);
    EXPECT_TRUE(shown.empty());
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"plain"});
    Scenes::load("held");
    frames(1);
    // The hold has to come after the load has finished and before the next frame, which would
    // otherwise make the announcement.
    World::get().holdShown();
    frames(1);
    EXPECT_EQ(shown.size(), 1u);
    frames(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"plain", "held"}));
    World::get().holdShown();  // nothing waits to be announced: no frame is held
    Scenes::load("plain");
    frames(2);
    EXPECT_EQ(shown.size(), 3u);
    Scenes::shown().remove(listener);
}

TEST_F(CoreTest, FindAndHierarchy) {
    auto& w = World::get();
    auto* a = w.create("a");
    a->tag = "Player";
    auto* b = w.create("b", a);
    auto* c = w.create("c", a);
    b->addComponent<Probe>();
    EXPECT_EQ(w.findWithTag("Player"), a);
    EXPECT_EQ(w.find("c"), c);
    EXPECT_EQ(w.findObjectOfType<Probe>(), b->getComponent<Probe>());
    EXPECT_EQ(a->findChild("b"), b);
    c->setSiblingIndex(0);
    EXPECT_EQ(b->siblingIndex(), 1);
    a->transform.localPosition = {1, 2, 3};
    a->transform.localScale = {2, 2, 2};
    b->transform.localPosition = {1, 0, 0};
    // The parent sits at (1, 2, 3) with scale 2, so the local offset (1, 0, 0) lands at 1 + 2 x 1
    // = 3 on x.
    EXPECT_TRUE(approx(b->transform.position(), Vec3{3, 2, 3}));
    // With true the world placement is kept, so the parent's scale of 2 moves into the local
    // scale. With false, further down, the local values are kept and the world placement changes
    // instead.
    b->setParent(nullptr, true);
    EXPECT_TRUE(approx(b->transform.position(), Vec3{3, 2, 3}));
    EXPECT_TRUE(approx(b->transform.localScale, Vec3{2, 2, 2}));
    b->setParent(c, false);
    EXPECT_TRUE(approx(b->transform.localPosition, Vec3{3, 2, 3}));
    // Deactivating the top object hides everything below it from the searches, unless inactive
    // objects are asked for with true.
    a->setActive(false);
    EXPECT_EQ(w.find("c"), nullptr);
    EXPECT_EQ(w.findObjectOfType<Probe>(), nullptr);
    EXPECT_NE(w.findObjectOfType<Probe>(true), nullptr);
}

TEST_F(CoreTest, UiRectsResolveOnTheCanvas) {
    auto& w = World::get();
    auto* canvas = w.create("Canvas");
    canvas->ui().sizeDelta = {kCanvasWidth, kCanvasHeight};
    auto* panel = w.create("panel", canvas);
    panel->stretch({40, 40});
    auto* button = w.create("button", panel);
    button->place({0.5f, 0}, {0, 100}, {300, 120}, {0.5f, 0});
    // Insets of 40 on each side leave 1000 x 1840 of the canvas. The button's anchor lies at the
    // middle of the panel's lower edge, x = 40 + 500 = 540, so its left side is 540 - 150 = 390
    // and its bottom 40 + 100 = 140.
    EXPECT_EQ(panel->canvasRect(), (Rect{40, 40, 1000, 1840}));
    EXPECT_EQ(button->canvasRect(), (Rect{390, 140, 300, 120}));
    // Scaling works around the pivot at the middle of the bottom edge: the width doubles to 600,
    // the left side moves to 540 - 300 = 240 and the bottom stays at 140. The anchored position
    // does not change.
    button->transform.localScale = {2, 2, 1};
    EXPECT_EQ(button->canvasRect(), (Rect{240, 140, 600, 240}));
    EXPECT_TRUE(approx(button->anchoredPosition(), Vec2{0, 100}));
}

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

// Writes "id:begin:other" / "id:end:other", with "@frame" when asked.
struct Recorder : Component {
    ENGINE_COMPONENT(Recorder)
    explicit Recorder(std::string i = "r", bool frames = false) : id(std::move(i)), withFrame(frames) {}
    std::string id;
    bool withFrame;
    void note(const char* what, Collider& other) {
        std::string s = id;
        s.append(":").append(what).append(":").append(other.object().name);
        if (withFrame) s.append("@").append(std::to_string(Time::frameCount()));
        g_events.push_back(s);
    }
    void onTriggerBegin(Collider& other) override { note("begin", other); }
    void onTriggerEnd(Collider& other) override { note("end", other); }
};

// Runs a call from its frame hook, after that frame's contact step.
struct Actor : Component {
    ENGINE_COMPONENT(Actor)
    std::function<void()> fn;
    void onFrame() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

struct ContactsTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        g_events.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::kFixedStep60);
    }
};

TEST_F(ContactsTest, BeginAndEndReachEveryEnabledComponentOfBothSides) {
    auto& w = World::get();
    auto* zone = w.create("zone");
    auto* zc = zone->addComponent<BoxCollider>();
    zc->size = {2, 2, 2};
    zc->isTrigger = true;
    zone->addComponent<Recorder>("zone1");
    zone->addComponent<Recorder>("zone2");
    zone->addComponent<Recorder>("zoneOff")->setEnabled(false);
    zone->addComponent<SphereCollider>();  // a second collider of the same object: no contact with itself
    auto* ball = w.create("ball");
    ball->transform.localPosition = {5, 0, 0};
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    ball->addComponent<Recorder>("ball");
    // Two plain colliders overlapping: no trigger, no events.
    for (const char* n : {"rock", "stone"}) {
        auto* o = w.create(n);
        o->transform.localPosition = {-5, 0, 0};
        o->addComponent<BoxCollider>();
        o->addComponent<Recorder>(n);
    }
    frames(1);
    EXPECT_TRUE(g_events.empty());

    ball->transform.localPosition = {1.2f, 0, 0};  // into the box's face, clear of the zone's small sphere
    frames(1);
    // The zone's collider is the older one: its side goes first.
    EXPECT_EQ(g_events, (std::vector<std::string>{"zone1:begin:ball", "zone2:begin:ball", "ball:begin:zone"}));
    g_events.clear();
    frames(3);
    EXPECT_TRUE(g_events.empty());  // staying inside says nothing

    ball->transform.localPosition = {1.4f, 1.4f, 0};  // off the corner: bounds overlap, shapes do not
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"zone1:end:ball", "zone2:end:ball", "ball:end:zone"}));
}

// A collider leaves while it overlaps. The partner hears of it once, at the next contact step, or
// at the end of the frame when the collider is destroyed after that frame's contact step; the
// side that left hears nothing.
TEST_F(ContactsTest, LeavingWhileOverlapping) {
    enum When { BeforeFrame, InFrameHook };
    struct Scene {
        SceneObject *holder, *trig, *box;
        SphereCollider* trigCollider;
        BoxCollider* boxCollider;
    };
    struct Row {
        const char* name;
        When when;
        std::function<void(Scene&)> leave;
        std::vector<std::string> expected;  // frames counted from the frame of the change
        std::function<void(Scene&)> back;   // undoes the change: the pair begins again
    };
    auto& w = World::get();
    const Row rows[] = {
        {"disable the trigger", BeforeFrame, [](Scene& s) { s.trigCollider->setEnabled(false); }, {"B:end:trig@0"},
         [](Scene& s) { s.trigCollider->setEnabled(true); }},
        {"disable the trigger in a frame hook", InFrameHook, [](Scene& s) { s.trigCollider->setEnabled(false); },
         {"B:end:trig@1"}, [](Scene& s) { s.trigCollider->setEnabled(true); }},
        {"deactivate the trigger's object", BeforeFrame, [](Scene& s) { s.trig->setActive(false); }, {"B:end:trig@0"},
         [](Scene& s) { s.trig->setActive(true); }},
        {"deactivate the trigger's parent in a frame hook", InFrameHook, [](Scene& s) { s.holder->setActive(false); },
         {"B:end:trig@1"}, [](Scene& s) { s.holder->setActive(true); }},
        {"destroy the trigger collider", BeforeFrame, [&](Scene& s) { w.destroy(s.trigCollider); }, {"B:end:trig@0"}, {}},
        {"destroy the trigger collider in a frame hook", InFrameHook, [&](Scene& s) { w.destroy(s.trigCollider); },
         {"B:end:trig@0"}, {}},
        {"destroy the trigger's object", BeforeFrame, [&](Scene& s) { w.destroy(s.trig); }, {"B:end:trig@0"}, {}},
        {"destroy the trigger's parent in a frame hook", InFrameHook, [&](Scene& s) { w.destroy(s.holder); },
         {"B:end:trig@0"}, {}},
        {"destroy the plain partner in a frame hook", InFrameHook, [&](Scene& s) { w.destroy(s.box); },
         {"A:end:box@0"}, {}},
        {"destroy both in a frame hook", InFrameHook, [&](Scene& s) { w.destroy(s.trig); w.destroy(s.box); }, {}, {}},
        {"disable and enable again before the step", BeforeFrame,
         [](Scene& s) { s.trigCollider->setEnabled(false); s.trigCollider->setEnabled(true); }, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Scene s;
        s.holder = w.create("holder");
        s.trig = w.create("trig", s.holder);
        s.trigCollider = s.trig->addComponent<SphereCollider>();
        s.trigCollider->isTrigger = true;
        s.trig->addComponent<Recorder>("A", true);
        s.box = w.create("box");
        s.box->transform.localPosition = {0.5f, 0, 0};
        s.boxCollider = s.box->addComponent<BoxCollider>();
        s.box->addComponent<Recorder>("B", true);
        auto* actor = w.create("actor")->addComponent<Actor>();
        frames(2);
        ASSERT_EQ(g_events, (std::vector<std::string>{"A:begin:box@1", "B:begin:trig@1"}));
        g_events.clear();

        int64_t changedOn = Time::frameCount() + 1;
        if (r.when == BeforeFrame) r.leave(s);
        else actor->fn = [&] { r.leave(s); };
        frames(3);
        std::vector<std::string> expected;
        for (const std::string& e : r.expected) {
            auto at = e.find('@');
            expected.push_back(e.substr(0, at + 1) + std::to_string(changedOn + std::stoi(e.substr(at + 1))));
        }
        EXPECT_EQ(g_events, expected);
        if (r.back) {
            g_events.clear();
            r.back(s);
            frames(1);
            EXPECT_EQ(g_events.size(), 2u);
        }
    }
}

}  // namespace

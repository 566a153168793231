#include "input_fixture.h"

using namespace inputtest;

namespace {

// Reads the key state from its frame hook, as game code does.
struct KeyWatcher : Component {
    ENGINE_COMPONENT(KeyWatcher)
    std::vector<std::string> seen;
    void onFrame() override {
        std::string s;
        if (Input::keyDown(Key::Space)) s += "down ";
        if (Input::key(Key::Space)) s += "held ";
        if (Input::keyUp(Key::Space)) s += "up ";
        seen.push_back(s);
    }
};

TEST_F(InputTest, KeyWentDownLastsOneFrame) {
    auto* watcher = World::get().create("watcher")->addComponent<KeyWatcher>();
    frame();
    Input::pushKey(Key::Space, true);
    frame();
    frame();
    Input::pushKey(Key::Space, true);  // a repeat while held is not a new press
    frame();
    Input::pushKey(Key::Space, false);
    frame();
    frame();
    Input::pushKey(Key::Space, true);  // down and up within one frame
    Input::pushKey(Key::Space, false);
    frame();
    frame();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"", "down held ", "held ", "held ", "up ", "", "down up ", ""}));

    // The phone's back button is Escape.
    Input::pushKey(Key::Back, true);
    frame();
    EXPECT_TRUE(Input::keyDown(Key::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::keyDown(Key::Space));

    // A reset forgets held keys and the held pointer; a bad key is logged and dropped.
    Input::pushPointer({10, 10}, true);
    frame();
    ASSERT_TRUE(Input::pointerHeld());
    World::reset();
    EXPECT_FALSE(Input::key(Key::Escape));
    EXPECT_FALSE(Input::pointerHeld());
    Input::pushKey(static_cast<Key>(999), true);
    EXPECT_TRUE(Log::contains("unknown key 999"));
}

}  // namespace

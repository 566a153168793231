#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "shell/HomePictures.h"
#include "shell/PictureBaker.h"
#include "shell/PictureFadeIn.h"
#include "shell/SceneNames.h"
#include "tests/common/fresh_game.h"

using namespace engine;

namespace {
// The whole game's screens on a device that makes textures, with home's pictures let go on the
// modes' screens and painted again on the way back, as the game's loop sets it up.
struct HomePicturesTest : ::testing::Test {
    void SetUp() override {
        freshGame();
        Graphics::setDevice(&device());
        registerGameScenes();
        Prefs::store().setInt("PolicyAgreed", 1);
        HomePictures::install();
    }
    void TearDown() override {
        HomePictures::uninstall();
        PictureBaker::waitIdle();
        World::reset();
        AdHooks::Register({});
        Graphics::setDevice(nullptr);
    }
    static NullDevice& device() {
        static NullDevice d;
        return d;
    }
    // A frame, and the time between frames in which the picture thread paints.
    static void frame(bool paintBetween = true) {
        World::get().frame(Time::kFixedStep60);
        if (paintBetween) PictureBaker::waitIdle();
    }
    // Asks for the scene and runs frames until it is up: how many it took.
    static int go(const std::string& scene, bool paintBetween = true) {
        Scenes::load(scene);
        for (int n = 1; n <= 60; ++n) {
            frame(paintBetween);
            if (Scenes::activeName() == scene) return n;
        }
        ADD_FAILURE() << scene << " never loaded";
        return -1;
    }
    static void collect(const SceneObject& o, std::vector<const SceneObject*>& waiting) {
        if (auto* f = o.getComponent<PictureFadeIn>(); f && f->enabled()) waiting.push_back(&o);
        for (const auto& c : o.children()) collect(*c, waiting);
    }
    // The pictures on the screen still to come (each fades in when painted).
    static std::vector<std::string> stillToCome() {
        std::vector<const SceneObject*> waiting;
        for (const auto& r : World::get().roots()) collect(*r, waiting);
        std::vector<std::string> names;
        for (const SceneObject* o : waiting) names.push_back(o->name);
        return names;
    }
};

struct WayBack {
    const char* mode;
    const char* back;
};
}  // namespace

// Every mode's first screen: while it is up home's and the mode selection's pictures hold nothing
// (nor, but on the board selection, the board's loading card); the way back shows them all on its
// first frame, a few frames after the tap.
TEST_F(HomePicturesTest, GoWhileAModeShowsAndAreBackOnTheWayBacksFirstFrame) {
    const WayBack cases[] = {{SceneNames::MainMenu, SceneNames::Home},
                             {SceneNames::PopItPuzzle, SceneNames::Home},
                             {SceneNames::Trading, SceneNames::ModeSelection},
                             {SceneNames::Worlds, SceneNames::ModeSelection}};
    for (const WayBack& c : cases) {
        SCOPED_TRACE(c.mode);
        go(SceneNames::Home);
        go(SceneNames::ModeSelection);
        EXPECT_TRUE(stillToCome().empty()) << stillToCome().front();
        EXPECT_GT(HomePictures::heldBytesBeside(c.mode), 0u);
        go(c.mode);
        EXPECT_EQ(HomePictures::heldBytesBeside(c.mode), 0u);
        const int frames = go(c.back);
        EXPECT_GE(frames, 2);  // painted before the load
        EXPECT_LE(frames, HomePictures::kMostFrames);
        EXPECT_TRUE(stillToCome().empty()) << stillToCome().front();
        if (c.back == std::string(SceneNames::Home)) {
            ASSERT_NE(World::get().find("Board"), nullptr);
            EXPECT_TRUE(World::get().find("Board")->getComponent<Image>()->sprite);
        } else {
            ASSERT_NE(World::get().find("hexaMode"), nullptr);
            EXPECT_TRUE(World::get().find("hexaMode")->getComponent<Image>()->sprite);
        }
    }
}

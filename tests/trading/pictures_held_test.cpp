#include <chrono>
#include <memory>
#include <thread>

#include "platform/render/SpriteRenderer.h"
#include "trading/TradingPictures.h"
#include "trading_fixture.h"

using namespace engine;

namespace {
bool paintedSoon() {
    for (int i = 0; i < 1000 && !TradingPictures::ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TradingPictures::ready();
}
std::shared_ptr<Texture> backdrop() {
    SceneObject* o = engine::World::get().find("Backdrop 0");
    return o ? o->getComponent<SpriteRenderer>()->texture : nullptr;
}
}  // namespace

// The mode selection paints the pictures off the frame; the game takes them as textures and their
// pixels go; any other screen lets go of everything, and the next visit paints them again.
TEST_F(TradingTest, TheModeSelectionPaintsThePicturesAndOtherScreensLetThemGo) {
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    const size_t painted = TradingPictures::heldBytes();
    EXPECT_GT(painted, 8u << 20);  // the whole-screen backdrop among them

    openGame();
    std::shared_ptr<Texture> back = backdrop();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1080);
    EXPECT_EQ(back->height(), 1920 / TradingPictures::kBackdropStrips);
    // Textures now, the pixels gone: about what was painted, not twice it.
    EXPECT_LE(TradingPictures::heldBytes(), painted + (1u << 20));
    std::weak_ptr<Texture> held = back;
    back.reset();

    Scenes::load(SceneNames::Home);
    frames(2);
    EXPECT_EQ(TradingPictures::heldBytes(), 0u);
    EXPECT_TRUE(held.expired());

    // Back from the game to the mode selection: painted again for the next visit.
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    openGame();
    EXPECT_TRUE(backdrop());
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    EXPECT_GT(TradingPictures::heldBytes(), 8u << 20);
}

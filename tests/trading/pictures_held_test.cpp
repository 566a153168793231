#include <algorithm>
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

// The backdrop is painted strip by strip, labels and all, with the same pixels as painted whole;
// each strip's pixels go the moment it is a texture, so making them holds no screen twice.
TEST_F(TradingTest, TheBackdropInStripsIsTheWholeOneAndEachStripsPixelsGoOnceUploaded) {
    const RgbaImage whole = TradingPictures::paintBackdrop();
    const int rows = 1920 / TradingPictures::kBackdropStrips;
    for (int i = 0; i < TradingPictures::kBackdropStrips; ++i) {
        RgbaImage strip = TradingPictures::paintBackdropShapes(i * rows, rows);
        TradingPictures::addBackdropLabels(strip, i * rows);
        ASSERT_EQ(strip.rgba.size(), static_cast<size_t>(rows) * 1080 * 4);
        EXPECT_TRUE(std::equal(strip.rgba.begin(), strip.rgba.end(), whole.at(0, i * rows))) << "strip " << i;
    }

    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    const size_t painted = TradingPictures::heldBytes();
    for (int i = 0; i < TradingPictures::kBackdropStrips; ++i) {
        ASSERT_TRUE(TradingPictures::backdropStrip(i));
        EXPECT_EQ(TradingPictures::heldBytes(), painted) << "after strip " << i;
    }
}

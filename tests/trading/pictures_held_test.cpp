#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/render/PackedImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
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
    constexpr size_t kScreenBytes = 1080u * 1920 * 4;
    EXPECT_LT(painted, kScreenBytes / 2) << "the whole-screen backdrop waits packed";

    openGame();
    std::shared_ptr<Texture> back = backdrop();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1080);
    EXPECT_EQ(back->height(), 1920 / TradingPictures::kBackdropStrips);
    // Textures now, the pixels gone: what was painted and the backdrop's screen, not twice it.
    EXPECT_LE(TradingPictures::heldBytes(), painted + kScreenBytes);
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
    EXPECT_GT(TradingPictures::heldBytes(), 0u);
    EXPECT_LT(TradingPictures::heldBytes(), kScreenBytes / 2) << "the backdrop's textures went with the game";
}

// The backdrop is painted strip by strip, labels and all, with the same pixels as painted whole,
// and kept packed with those pixels until a strip becomes a texture; making each strip's texture
// adds that strip's bytes and no more.
TEST_F(TradingTest, TheBackdropInStripsIsTheWholeOneAndEachStripIsMadeFromItsPackedRows) {
    const RgbaImage whole = TradingPictures::paintBackdrop();
    const int rows = 1920 / TradingPictures::kBackdropStrips;
    for (int i = 0; i < TradingPictures::kBackdropStrips; ++i) {
        RgbaImage strip = PackedImage(TradingPictures::paintBackdropShapes(i * rows, rows)).unpack(0, rows);
        TradingPictures::addBackdropLabels(strip, i * rows);
        ASSERT_EQ(strip.rgba.size(), static_cast<size_t>(rows) * 1080 * 4);
        EXPECT_TRUE(std::equal(strip.rgba.begin(), strip.rgba.end(), whole.at(0, i * rows))) << "strip " << i;
    }

    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    const size_t stripBytes = static_cast<size_t>(rows) * 1080 * 4;
    for (int i = 0; i < TradingPictures::kBackdropStrips; ++i) {
        const size_t before = TradingPictures::heldBytes();
        ASSERT_TRUE(TradingPictures::backdropStrip(i));
        EXPECT_EQ(TradingPictures::heldBytes(), before + stripBytes) << "strip " << i;
    }
}

// The tap on the game's card makes the backdrop's textures in the frames after it, while the mode
// selection still shows, and the game loads in a frame of its own once all are made, finding them
// ready. A second tap meanwhile changes nothing.
TEST_F(TradingTest, TheTapOnTheGameMakesTheBackdropBeforeTheLoad) {
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    frames(30);  // the small pictures become textures, one a frame
    Button* card = find("tradingMode")->getComponent<Button>();
    ASSERT_TRUE(card);
    const size_t ahead = TradingPictures::heldBytes();
    const size_t screen = 1080u * 1920 * 4;

    card->onClick.invoke();
    card->onClick.invoke();
    size_t made = ahead;
    int leadFrames = 0;
    for (; leadFrames < 8 && made < ahead + screen; ++leadFrames) {
        frames(1);
        ASSERT_EQ(Scenes::activeName(), SceneNames::ModeSelection) << "loaded before the backdrop was made";
        EXPECT_GT(TradingPictures::heldBytes(), made) << "a strip or two a frame";
        made = TradingPictures::heldBytes();
    }
    EXPECT_EQ(made, ahead + screen);
    EXPECT_GE(leadFrames, 2) << "not all in one frame";
    frames(1);
    ASSERT_EQ(Scenes::activeName(), SceneNames::Trading);
    EXPECT_EQ(TradingPictures::heldBytes(), ahead + screen) << "nothing made in the load";
    EXPECT_EQ(backdrop(), TradingPictures::backdropStrip(0));

    // Back on the mode selection the backdrop's textures go; its packed rows stay for the next tap.
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    EXPECT_EQ(TradingPictures::heldBytes(), ahead);
}

// The end panels' pictures are not painted ahead: the game paints them once it shows, makes them
// textures in its frames, and the panel has its picture on the first frame it shows. Back on the
// mode selection they go.
TEST_F(TradingTest, TheEndPanelsPicturesArePaintedInTheGameAndOnThePanelWhenItShows) {
    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    ASSERT_TRUE(paintedSoon());
    frames(30);
    const size_t ahead = TradingPictures::heldBytes();

    openGame();
    // The game's frames, at their pace, until both are textures.
    auto both = [] { return TradingPictures::readyPanelPicture(true) && TradingPictures::readyPanelPicture(false); };
    for (int i = 0; i < 1000 && !both(); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(both());
    ui->winpanel->setActive(true);
    frames(1);
    auto* image = ui->winpanel->findChild("Card")->findChild("Picture")->getComponent<Image>();
    EXPECT_EQ(image->sprite, TradingPictures::panelPicture(true));
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);

    Scenes::load(SceneNames::ModeSelection);
    frames(2);
    EXPECT_EQ(TradingPictures::heldBytes(), ahead);
}

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "platform/render/NullDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "popitpuzzle/Puzzles.h"
#include "puzzle_fixture.h"

using namespace engine;

namespace {
// Runs frames until the level can be shown without waiting (painted off the frame), or 10 s.
bool madeSoon(int index) {
    for (int i = 0; i < 1000 && !Puzzles::isMade(index); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PuzzleTest::frames(1);
    }
    return Puzzles::isMade(index);
}
std::shared_ptr<Texture> pieceTexture(int id) {
    SceneObject* o = PuzzleTest::find("Piece " + std::to_string(id));
    return o ? o->getComponent<SpriteRenderer>()->texture : nullptr;
}
}  // namespace

// The way a player comes in: the mode selection paints the stored level off the frame, the scene
// shows it at once; leaving for home lets go of every picture the scene held.
TEST_F(PuzzleTest, TheModeSelectionPaintsTheLevelAheadAndLeavingLetsEveryPictureGo) {
    Prefs::store().setInt(Keys::FidgetPuzzle, 2);
    open(SceneNames::ModeSelection);
    ASSERT_TRUE(madeSoon(2));
    open(SceneNames::PopItPuzzle);
    std::shared_ptr<Texture> piece = pieceTexture(1);
    ASSERT_TRUE(piece);
    // On textures now: the level's CPU pixels went, and it is not painted again to be shown.
    EXPECT_EQ(Puzzles::ready(2), nullptr);
    EXPECT_TRUE(Puzzles::isMade(2));
    EXPECT_GT(Puzzles::heldBytes(), 0u);
    std::weak_ptr<Texture> held = piece;
    piece.reset();

    open(SceneNames::Home);
    EXPECT_EQ(Puzzles::heldBytes(), 0u);
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(Puzzles::isMade(2));

    // And the next visit paints it again.
    open(SceneNames::ModeSelection);
    ASSERT_TRUE(madeSoon(2));
    open(SceneNames::PopItPuzzle);
    EXPECT_TRUE(pieceTexture(1));
}

// Replaying a level uploads nothing: its textures are kept while the scene shows, within a byte
// budget that always keeps the newest.
TEST_F(PuzzleTest, ARestartShowsTheKeptTexturesAndTheKeptOnesStayWithinTheirBudget) {
    openLevel(0);
    ASSERT_TRUE(madeSoon(0));
    frames(1);
    std::shared_ptr<Texture> first = pieceTexture(1);
    ASSERT_TRUE(first);
    gm().restart();
    frames(3);
    EXPECT_EQ(pieceTexture(1), first);

    for (int i = 0; i < 5; ++i) {
        const int next = PP_GameManager::shownIndex(Prefs::store().getInt(Keys::FidgetPuzzle, 0), 46) + 1;
        gm().goNext();
        frames(3);
        // The next level is painted in the idle class, which a busy machine may starve for long:
        // waiting for it frees this core for it.
        ASSERT_TRUE(Puzzles::wait(next));
        ASSERT_TRUE(madeSoon(next));
        frames(1);
        ASSERT_TRUE(pieceTexture(1)) << "level " << next;
    }
    // The kept textures, and the pixels of the level painted ahead (a few MB).
    EXPECT_LE(Puzzles::heldBytes(), Puzzles::kKeptTextureBytes + (6u << 20));
}

// A level holds its pictures only while they show: once the board is out, the pieces' and frame's
// textures go (none is kept for a replay), and the next level is painted only once every bubble
// is popped, in time for the level-complete screen's next button.
TEST_F(PuzzleTest, TheBoardOutLetsTheLevelsPicturesGoAndTheLastPopPaintsTheNextLevel) {
    open(SceneNames::Home);  // nothing held from before
    openLevel(3);
    ASSERT_TRUE(madeSoon(3));
    frames(1);
    SpriteRenderer* shown = find("Piece 1")->getComponent<SpriteRenderer>();
    std::weak_ptr<Texture> piece = shown->texture;
    ASSERT_FALSE(piece.expired());
    placeAll();
    seconds(1.1f);
    EXPECT_FALSE(Puzzles::isMade(4)) << "nothing of the next level while the pieces show";
    tap("Color 5");
    frames(2);
    EXPECT_FALSE(shown->texture);
    EXPECT_TRUE(piece.expired());
    EXPECT_EQ(Puzzles::heldBytes(), 0u);
    EXPECT_FALSE(Puzzles::isMade(4));

    for (auto& bubble : PP_FidgetManager::instance->fidgetBubble) bubble->getComponent<PP_PopDown2>()->pop();
    ASSERT_TRUE(madeSoon(4));
    seconds(2.6f);
    ASSERT_TRUE(active("levelComplete"));
    gm().nextLevel();
    frames(2);
    EXPECT_TRUE(pieceTexture(1)) << "the next level shows at once";
}

// The puzzle's backdrop scrolls a pixel every few frames, so a copy of its screen would go two or
// three frames after it is taken: the scene asks for none, and any other screen has the device's
// own rule back.
TEST_F(PuzzleTest, ThePuzzleAsksForNoKeptCopyOfItsScreenAndLeavingGivesTheRuleBack) {
    open(SceneNames::Home);
    const double rule = device().backdropMinCost();
    ASSERT_TRUE(std::isfinite(rule));
    openLevel(0);
    EXPECT_TRUE(std::isinf(device().backdropMinCost()));
    gm().restart();
    frames(3);
    EXPECT_TRUE(std::isinf(device().backdropMinCost()));
    open(SceneNames::ModeSelection);
    EXPECT_EQ(device().backdropMinCost(), rule);
}

// The colour panel's swatches and the backdrop's strip are kept as textures alone: their pixels go
// once the scene has made them, a restart shows the same textures, and another device gets its own.
TEST_F(PuzzleTest, TheSwatchesAndTheBackdropAreKeptOnlyAsTextures) {
    openLevel(0);
    ASSERT_TRUE(madeSoon(0));
    frames(1);
    ASSERT_TRUE(Puzzles::wait(1));  // another level on the CPU
    auto swatch = [] { return find("Canvas")->findChild("colorPanel/Color 0")->getComponent<Image>()->sprite; };
    auto backdrop = [] { return find("Tiles")->getComponent<SpriteRenderer>()->texture; };
    const std::shared_ptr<Texture> firstSwatch = swatch(), firstBackdrop = backdrop();
    ASSERT_TRUE(firstSwatch);
    ASSERT_TRUE(firstBackdrop);
    size_t levels = 0;
    for (int i = 0; i < popitpuzzle::kLevelCount; ++i)
        if (auto made = Puzzles::ready(i)) {
            for (const auto& c : made->art.pieces) levels += c.image.rgba.size();
            for (const auto& g : made->art.glows) levels += g.mask.alpha.size();
            levels += made->art.frame.image.rgba.size();
        }
    EXPECT_EQ(Puzzles::heldPixelBytes(), levels) << "only levels' pixels";

    gm().restart();
    frames(3);
    EXPECT_EQ(swatch(), firstSwatch);
    EXPECT_EQ(backdrop(), firstBackdrop);

    NullDevice other;
    Graphics::setDevice(&other);
    const std::shared_ptr<Texture> s = Puzzles::swatchTexture(0), b = Puzzles::backdropTexture();
    Graphics::setDevice(&device());
    ASSERT_TRUE(s);
    ASSERT_TRUE(b);
    EXPECT_EQ(s->owner(), other.serial());
    EXPECT_EQ(b->width(), firstBackdrop->width());
}

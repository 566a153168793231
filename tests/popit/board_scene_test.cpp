#include <cmath>

#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "popit/BoardBuilder.h"
#include "popit/BoardData.h"
#include "popit/Boards.h"
#include "popit/BubbleShapes.h"
#include "popit/FidgetManager.h"
#include "popit/GameManager.h"
#include "popit/PopDown2.h"
#include "platform/ui/Text.h"
#include "popit_fixture.h"

using namespace engine;

namespace {

constexpr int kSquare = 0;    // 6 x 6, multi-coloured, rows of six bubbles
constexpr int kTriangle = 8;  // 15 bubbles of two sizes, one colour
constexpr int kTriangleBubbles = 15;

struct BoardTest : PopitTest {
    FidgetManager* fm = nullptr;
    GameManager* gm = nullptr;

    void openBoard(int id) {
        Prefs::store().setInt(Keys::Fidget, id);
        open(SceneNames::Board);
        fm = FidgetManager::instance.get();
        gm = GameManager::instance.get();
        ASSERT_NE(fm, nullptr);
        ASSERT_NE(gm, nullptr);
    }
    PopDown2* bubble(int i) {
        SceneObject* o = find("Bubble " + std::to_string(i));
        return o ? o->getComponent<PopDown2>() : nullptr;
    }
    Vec2 at(int i) { return screenPoint(bubble(i)->object()); }
    // One slide through every bubble of the shown board, in board order.
    void slideAll() {
        std::vector<Vec2> path;
        for (int i = 0; i < fm->totalBubbles; ++i) path.push_back(at(i));
        slide(path);
    }
    float turnedDegrees() { return Quat::angle(Quat::identity(), fm->parentObj->transform.rotation()); }
};

TEST_F(BoardTest, ShowsTheStoredBoardOnly) {
    openBoard(kTriangle);
    for (int id = 0; id < popit::kBoardCount; ++id) {
        SceneObject* board = gm->allFidgets[static_cast<size_t>(id)].get();
        EXPECT_EQ(board->activeSelf(), id == kTriangle) << id;
        const popit::BoardDef* def = Boards::get(id);
        auto* m = board->getComponent<FidgetManager>();
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(m->totalBubbles, def->totalBubbles()) << id;
        // A board not shown is its manager alone until it is switched on.
        if (id != kTriangle) {
            EXPECT_TRUE(board->children().empty()) << id;
            EXPECT_TRUE(m->fidgetBubble.empty()) << id;
        }
    }
    EXPECT_EQ(fm->totalBubbles, kTriangleBubbles);
    EXPECT_EQ(fm->fidgetBubble.size(), static_cast<size_t>(kTriangleBubbles));
    EXPECT_FALSE(gm->nextBtn->activeSelf());
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound, -1), 0);
}

// Switched on, every board is made in full, once: one bubble object per authored bubble, in board
// order, each at its place and size, with its collider and skin set up before any hook runs.
TEST_F(BoardTest, EveryBoardIsMadeInFullWhenSwitchedOn) {
    openBoard(kTriangle);
    for (int id = 0; id < popit::kBoardCount; ++id) {
        SceneObject* board = gm->allFidgets[static_cast<size_t>(id)].get();
        board->setActive(true);
        board->setActive(false);
        board->setActive(true);  // a second time makes nothing more
        const popit::BoardDef* def = Boards::get(id);
        auto* m = board->getComponent<FidgetManager>();
        ASSERT_EQ(m->fidgetBubble.size(), def->bubbles.size()) << id;
        ASSERT_NE(m->fidget, nullptr) << id;
        EXPECT_EQ(m->fidget->mesh, Boards::plates(id)) << id;
        EXPECT_EQ(m->multiColorTextures != nullptr, def->multiColor()) << id;
        EXPECT_EQ(board->children().size(), 3u) << id;  // the two poses and what turns
        for (size_t i = 0; i < def->bubbles.size(); ++i) {
            const SceneObject& b = m->fidgetBubble[i]->object();
            EXPECT_EQ(b.name, "Bubble " + std::to_string(i));
            EXPECT_TRUE(approx(b.transform.localPosition.xy(), def->bubbles[i].center)) << id << " " << i;
            EXPECT_FLOAT_EQ(b.transform.localScale.x, def->bubbles[i].radius) << id << " " << i;  // its own size
            EXPECT_NE(b.getComponent<SphereCollider>(), nullptr) << id << " " << i;
            // Its skin was switched on with its shells in place (it makes room for a press then).
            EXPECT_GE(m->fidgetBubble[i]->face->aheadMeshes.capacity(), 2u * BubbleShapes::kSteps) << id << " " << i;
        }
        board->setActive(false);
        frames(1);
    }
}

TEST_F(BoardTest, SlidePressesEachFreshBubbleOnceAndBackDoesNothing) {
    openBoard(kSquare);
    const Vec2 left = at(0) - Vec2{120, 0}, right = at(5) + Vec2{120, 0};
    // Slow there, fast back, slow there again: only the first crossing presses.
    std::vector<Vec2> there;
    for (int s = 0; s <= 40; ++s) there.push_back(Vec2::lerp(left, right, static_cast<float>(s) / 40));
    for (size_t i = 0; i < there.size(); ++i) {
        Input::pushPointer(there[i], true);
        if (i % 3 == 2) frames(1);
    }
    Input::pushPointer(right, false);
    frames(1);
    EXPECT_EQ(pops(), 6);
    EXPECT_EQ(vibrations(), 6);
    EXPECT_EQ(fm->bubblePop, 6);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(bubble(i)->oneTime, i < 6) << i;
        EXPECT_EQ(bubble(i)->singleTouch, i < 6) << i;
    }
    slide({right, left});
    slide({left, right});
    EXPECT_EQ(pops(), 6);
    EXPECT_EQ(fm->bubblePop, 6);
    EXPECT_TRUE(fm->moveLeft);
}

// The last press of a side: counter back to 0 with a pop and a buzz; 0.5 s later the turn and the
// particles; 1 s after that the re-arm. Touches in between use nothing up and press nothing.
TEST_F(BoardTest, LastBubbleTurnsTheBoardAfterHalfASecondAndReArmsOneSecondLater) {
    openBoard(kTriangle);
    const int n = kTriangleBubbles, last = n - 1;
    std::vector<Vec2> allButLast;
    for (int i = 0; i < last; ++i) allButLast.push_back(at(i));
    slide(allButLast);
    EXPECT_EQ(fm->bubblePop, last);
    slide({at(last)});  // frame 0 of the wait
    EXPECT_EQ(fm->bubblePop, 0);
    EXPECT_EQ(pops(), n);
    EXPECT_EQ(vibrations(), n);
    EXPECT_TRUE(bubble(last)->pop);

    frames(29);  // 29 frames after the press: 0.483 s
    EXPECT_TRUE(fm->moveLeft);
    EXPECT_FALSE(gm->completeParticles->activeSelf());
    frames(1);  // 30 frames: 0.5 s
    EXPECT_FALSE(fm->moveLeft);
    EXPECT_TRUE(fm->moveRight);
    EXPECT_EQ(gm->count, 1);
    EXPECT_TRUE(gm->completeParticles->activeSelf());
    EXPECT_FALSE(gm->nextBtn->activeSelf());

    // Turned now, but not re-armed: a touch on a pressed bubble does nothing and keeps it blocked.
    slide({at(3)});
    EXPECT_EQ(pops(), n);
    EXPECT_FALSE(bubble(3)->pop2);
    EXPECT_TRUE(bubble(3)->singleTouch);

    frames(58);  // 89 frames after the press: 1.483 s
    EXPECT_TRUE(bubble(3)->singleTouch);
    frames(1);  // 1.5 s: re-armed
    for (int i = 0; i < n; ++i) EXPECT_FALSE(bubble(i)->singleTouch) << i;
    slide({at(3)});
    EXPECT_EQ(pops(), n + 1);
    // Side A snaps; pressed back from side B it is the softer sound.
    EXPECT_EQ(AudioDevice::playLog().front().rfind("popback", 0), std::string::npos);
    EXPECT_EQ(AudioDevice::playLog().back().rfind("popback", 0), 0u);
    EXPECT_TRUE(bubble(3)->pop2);
    EXPECT_FALSE(bubble(3)->pop);
    EXPECT_FALSE(bubble(3)->oneTime);
    EXPECT_EQ(fm->bubblePop, 1);
    // The effect switches itself off 1.5 s after it showed: 2 s after the press.
    frames(28);
    EXPECT_TRUE(gm->completeParticles->activeSelf());
    frames(1);
    EXPECT_FALSE(gm->completeParticles->activeSelf());
}

TEST_F(BoardTest, BoardTurnsAtTwoHundredDegreesASecondAndBack) {
    openBoard(kTriangle);
    const Vec2 before = at(0);
    slideAll();
    seconds(0.5f);
    EXPECT_TRUE(fm->moveRight);
    EXPECT_NEAR(turnedDegrees(), 0, 1e-3);
    frames(15);  // 0.25 s
    EXPECT_NEAR(turnedDegrees(), 50, 0.2);
    frames(45);
    EXPECT_NEAR(turnedDegrees(), 180, 0.01);
    // Side B shows the bubbles from behind, mirrored, and they take the finger there.
    EXPECT_NEAR(at(0).x, 1080 - before.x, 0.5);
    EXPECT_NEAR(at(0).y, before.y, 0.5);
    seconds(0.5f);
    slideAll();
    EXPECT_EQ(pops(), 2 * kTriangleBubbles);
    seconds(0.5f);
    EXPECT_TRUE(fm->moveLeft);
    frames(30);
    EXPECT_NEAR(turnedDegrees(), 80, 0.5);
}

TEST_F(BoardTest, NextButtonAppearsAfterTheSecondSideAndStays) {
    openBoard(kTriangle);
    slideAll();
    seconds(1.6f);
    EXPECT_EQ(gm->count, 1);
    EXPECT_FALSE(gm->nextBtn->activeSelf());
    slideAll();  // side B, pressed back from behind
    EXPECT_EQ(pops(), 2 * kTriangleBubbles);
    for (int i = 0; i < kTriangleBubbles; ++i) EXPECT_FALSE(bubble(i)->oneTime) << i;
    seconds(0.5f);
    EXPECT_EQ(gm->count, 2);
    EXPECT_TRUE(gm->nextBtn->activeSelf());
    seconds(1.1f);
    slideAll();  // side A again: count back to 1, the button stays
    seconds(1.6f);
    EXPECT_EQ(gm->count, 1);
    EXPECT_TRUE(fm->moveRight);
    EXPECT_TRUE(gm->nextBtn->activeSelf());
    EXPECT_EQ(pops(), 3 * kTriangleBubbles);
    // "NEXT" and its arrow, as one group, sit in the middle of the button; the word fits its rect.
    SceneObject* button = gm->nextBtn->findChild("goNext");
    Rect label = button->findChild("Label")->canvasRect(), icon = button->findChild("Icon")->canvasRect();
    EXPECT_NEAR((label.x + icon.x + icon.w) / 2, button->canvasRect().center().x, 2.0f);
    EXPECT_NEAR(label.center().y, button->canvasRect().center().y, 1.0f);
    EXPECT_LE(button->findChild("Label")->getComponent<Text>()->preferredWidth(), label.w);
    EXPECT_LT(label.x + label.w, icon.x);
    // Beside it, at this break, "Rate us" asks the store for its review.
    int reviews = 0;
    AdHooks::Hooks hooks;
    hooks.requestReview = [&] { ++reviews; };
    AdHooks::Register(hooks);
    Vec2 at = gm->nextBtn->findChild("RateUs")->canvasRect().center();
    Input::pushPointer(at, true);
    frames(1);
    Input::pushPointer(at, false);
    frames(1);
    EXPECT_EQ(reviews, 1);
    AdHooks::Register(AdHooks::Hooks());
}

// A pressed bubble is a dimple on the face and a dome on the back; only the side towards the
// camera draws.
TEST_F(BoardTest, ShellsFollowTheBubbleHeightAndTheTurn) {
    openBoard(kTriangle);
    auto* skin = bubble(0)->object().getComponent<BubbleSkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->face->mesh, BubbleShapes::dome(BubbleShapes::kSteps));
    EXPECT_EQ(skin->back->mesh, BubbleShapes::dome(-BubbleShapes::kSteps));
    EXPECT_TRUE(skin->face->enabled());
    EXPECT_FALSE(skin->back->enabled());
    slideAll();
    frames(6);  // part way down
    EXPECT_GT(skin->step(), -BubbleShapes::kSteps);
    EXPECT_LT(skin->step(), BubbleShapes::kSteps);
    seconds(1.6f);  // turned
    EXPECT_EQ(skin->step(), -BubbleShapes::kSteps);
    EXPECT_EQ(skin->face->mesh, BubbleShapes::dome(-BubbleShapes::kSteps));
    EXPECT_EQ(skin->back->mesh, BubbleShapes::dome(BubbleShapes::kSteps));
    EXPECT_FALSE(skin->face->enabled());
    EXPECT_TRUE(skin->back->enabled());
    const float a = bubble(0)->different ? bubble(0)->otherAxis : bubble(0)->defaultAxis;
    EXPECT_NEAR(bubble(0)->transform().localScale.y, -bubble(0)->end, 0.01f);
    EXPECT_FLOAT_EQ(bubble(0)->transform().localScale.x, a);
}

TEST_F(BoardTest, NextWrapsFromTheLastBoardToTheFirst) {
    struct Row {
        int from, to;
    };
    for (Row r : {Row{0, 1}, Row{44, 45}, Row{45, 0}}) {
        SCOPED_TRACE(r.from);
        SetUp();
        openBoard(r.from);
        gm->checkNextBtn();  // not yet: count is 0
        EXPECT_FALSE(gm->nextBtn->activeSelf());
        gm->count = 2;
        gm->checkNextBtn();
        Ref<GameManager> before = gm;
        tap("goNext");
        EXPECT_EQ(Prefs::store().getInt(Keys::Fidget, -1), r.to);
        EXPECT_TRUE(gm->cpLoading->activeSelf());
        frames(1);
        EXPECT_EQ(World::get().find("Fidgets"), nullptr);  // the overlay hides the boards
        seconds(3.4f + 0.5f);
        frames(3);
        ASSERT_EQ(Scenes::activeName(), SceneNames::Board);
        ASSERT_FALSE(before);
        gm = GameManager::instance.get();
        EXPECT_TRUE(gm->allFidgets[static_cast<size_t>(r.to)]->activeSelf());
        EXPECT_FALSE(gm->nextBtn->activeSelf());
    }
}

// The shown board's meshes, made ahead while the selection's loading bar ran, are the ones the
// board wears, and everything goes once the pop-it scenes are left.
TEST_F(BoardTest, TheShownBoardsPartsAreMadeAhead) {
    Boards::release();
    Boards::warmBoard(kSquare);
    Boards::waitWarm();
    const size_t ahead = Boards::heldBytes();
    EXPECT_GT(ahead, 0u);
    openBoard(kSquare);
    EXPECT_EQ(fm->fidget->mesh, Boards::plates(kSquare));
    ASSERT_NE(fm->fidget->mesh, nullptr);
    EXPECT_FALSE(fm->fidget->mesh->empty());

    // On the mode selection only the selection's first screen of pictures (four rows of three) is
    // held, painted ahead of its tap.
    open(SceneNames::ModeSelection);
    Boards::waitWarm();
    EXPECT_EQ(Boards::heldBytes(), size_t{12} * Boards::kPictureSize * Boards::kPictureSize * 4);
}

TEST_F(BoardTest, SwatchesRepaintTheBoard) {
    // One colour: body and bubbles take the swatch.
    openBoard(kTriangle);
    EXPECT_FALSE(gm->multiColor->activeSelf());
    auto ringOn = [&](const char* swatch) {
        Vec2 a = find("Chosen")->canvasRect().center(), b = find(swatch)->canvasRect().center();
        return Vec2::distance(a, b) < 0.5f;
    };
    EXPECT_TRUE(ringOn("Swatch 0"));  // the board's own look
    tap("Swatch 4");
    EXPECT_TRUE(ringOn("Swatch 4"));
    const Color c4 = fm->allColors[4];
    EXPECT_EQ(fm->fidget->drawMaterial().color(), c4);
    for (auto& b : fm->fidgetBubble) EXPECT_EQ(b->color(), c4);
    EXPECT_EQ(find("Swatch 4")->getComponent<Image>()->color, c4);

    // Multi-coloured: another swatch takes the texture off, swatch 0 puts the authored look back.
    openBoard(kSquare);
    ASSERT_TRUE(fm->multiColor);
    ASSERT_NE(fm->multiColorTextures, nullptr);
    EXPECT_TRUE(gm->multiColor->activeSelf());
    EXPECT_EQ(gm->multiColor->getComponent<RawImage>()->texture, fm->multiColorTextures);
    EXPECT_EQ(fm->fidget->drawMaterial().mainTexture(), fm->multiColorTextures);
    const Color authored = fm->fidgetBubble[0]->color();
    EXPECT_NE(authored, fm->fidgetBubble[35]->color());  // top row and bottom row differ

    tap("Swatch 2");
    EXPECT_EQ(fm->fidget->drawMaterial().mainTexture(), nullptr);
    EXPECT_EQ(fm->fidget->drawMaterial().color(), fm->allColors[2]);
    for (auto& b : fm->fidgetBubble) EXPECT_EQ(b->color(), fm->allColors[2]);

    tap("Swatch 0");
    EXPECT_EQ(fm->fidget->drawMaterial().mainTexture(), fm->multiColorTextures);
    EXPECT_EQ(fm->fidget->drawMaterial().color(), fm->allColors[0]);
    for (auto& group : fm->multiColorBubbles)
        for (auto& b : group.bubble) EXPECT_EQ(b->color(), group.defaultColor) << group.colorName;
    EXPECT_EQ(fm->fidgetBubble[0]->color(), authored);
    // Colours are not kept: the scene starts again with the authored look.
    Scenes::reload();
    frames(3);
    fm = FidgetManager::instance.get();
    EXPECT_EQ(fm->fidgetBubble[0]->color(), authored);
}

// Swatch 0 is the board's own look: no other swatch of its row may look like it.
TEST(BoardSwatches, NoSwatchIsANearCopyOfTheBoardsOwnLook) {
    for (int id = 0; id < popit::kBoardCount; ++id) {
        const popit::BoardDef* def = Boards::get(id);
        ASSERT_NE(def, nullptr) << id;
        const auto colours = BoardBuilder::swatchColors(*def);
        ASSERT_EQ(colours.size(), static_cast<size_t>(BoardBuilder::kSwatches));
        for (size_t i = 1; i < colours.size(); ++i)
            EXPECT_GE(BoardBuilder::colourDistance(colours[0], colours[i]), BoardBuilder::kMinSwatchDistance)
                << def->name << ", swatch " << i;
    }
}

}  // namespace

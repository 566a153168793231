/*
 * Plays a solved puzzle as a board of bubbles and checks what popping does to the counters, the
 * sounds, the screens and the confetti. Each test begins with ready(), which drags the pieces
 * home, picks a colour and waits for the board, then sets the fm and total that the checks read.
 * The waits after a slide add up, so moving or adding one shifts the later timing checks.
 */
#include "platform/render/MeshRenderer.h"
#include "puzzle_fixture.h"

using namespace engine;

namespace {
// The end is left out: bubblePoints(0, 6) gives Bubble 0 to Bubble 5. A name that is not found
// adds the point (0, 0).
std::vector<Vec2> bubblePoints(int from, int to) {
    std::vector<Vec2> pts;
    for (int i = from; i < to; ++i) pts.push_back(PuzzleTest::at("Bubble " + std::to_string(i)));
    return pts;
}
int confettiCopies() { return static_cast<int>(World::get().findAllWithTag("Confetti").size()); }
}  // namespace

struct PoppingTest : PuzzleTest {
    PP_FidgetManager* fm = nullptr;
    int total = 0;
    void ready(int index) {
        openLevel(index);
        placeAll();
        seconds(1.1f);
        tap("Color 5");
        frames(40);  // the board grows into place
        fm = PP_FidgetManager::instance.get();
        ASSERT_TRUE(fm);
        total = fm->totalBubbles;
        ASSERT_EQ(static_cast<size_t>(total), fm->fidgetBubble.size());
        // Cleared last, so that sounds and vibrations from placing the pieces and tapping the
        // colour stay out of the tests' counts.
        AudioDevice::clearPlayLog();
        Vibration::clearRequests();
    }
};

TEST_F(PoppingTest, ASlidePopsEveryBubbleItCrossesOnceAndTheFirstPopEndsTheTutorial) {
    ready(0);
    slide(bubblePoints(0, 6));
    EXPECT_EQ(fm->bubblePop, 6);
    EXPECT_EQ(played("popitSound"), 6);
    EXPECT_EQ(vibrations(), 6);
    EXPECT_EQ(Prefs::store().getInt(Keys::Tutorial, 0), 2);
    EXPECT_FALSE(active("tutorialTask4"));
    for (int i = 0; i < 6; ++i) {
        SceneObject* b = find("Bubble " + std::to_string(i));
        EXPECT_FALSE(b->getComponent<MeshRenderer>()->enabled()) << i;
        EXPECT_TRUE(b->getComponent<PP_PopDown2>()->oneTime);
    }
    EXPECT_TRUE(find("Bubble 6")->getComponent<MeshRenderer>()->enabled());
    // Back over the same bubbles: nothing more.
    auto back = bubblePoints(0, 6);
    std::reverse(back.begin(), back.end());
    slide(back);
    EXPECT_EQ(fm->bubblePop, 6);
    EXPECT_EQ(played("popitSound"), 6);
    EXPECT_FALSE(active("levelComplete"));
}

TEST_F(PoppingTest, TheLastPopShowsTheCompleteScreenTwoAndAHalfSecondsLater) {
    ready(8);
    slide(bubblePoints(0, total));
    EXPECT_EQ(played("popitSound"), total);
    // The count goes back to 0 with the last pop, so the sound log is what shows that every bubble
    // popped.
    EXPECT_EQ(fm->bubblePop, 0);
    EXPECT_TRUE(active("completeParticles"));
    seconds(1.4f);
    EXPECT_TRUE(fm->fidgetBubble[0]->getComponent<PP_PopDown2>()->singleTouch);
    seconds(0.2f);  // re-armed at 1.5 s
    EXPECT_FALSE(fm->fidgetBubble[0]->getComponent<PP_PopDown2>()->singleTouch);
    EXPECT_TRUE(fm->fidgetBubble[0]->getComponent<PP_PopDown2>()->oneTime);
    // A re-armed bubble that has popped pops no more.
    slide(bubblePoints(0, 3));
    EXPECT_EQ(played("popitSound"), total);
    frames(52);  // 2.48 s
    EXPECT_FALSE(active("levelComplete"));
    EXPECT_TRUE(active("Canvas"));
    // Two frames on from 2.48 s pass the 2.5 s mark, which pins the delay from both sides.
    frames(2);
    EXPECT_TRUE(active("levelComplete"));
    EXPECT_TRUE(active("ParticlesLevelComplete"));
    EXPECT_FALSE(active("Canvas"));
    EXPECT_FALSE(active("completeGameplay"));
    EXPECT_TRUE(active("nextLevel"));
    EXPECT_TRUE(active("goHome"));
    EXPECT_TRUE(active("restart"));
}

TEST_F(PoppingTest, EachPopLeavesConfettiThatRemovesItself) {
    ready(0);
    slide(bubblePoints(0, 10));
    frames(1);
    EXPECT_EQ(confettiCopies(), 10);
    SceneObject* copy = World::get().findWithTag("Confetti");
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->transform.position().z, PP_PopDown2::kConfettiZ);
    seconds(1.05f);
    EXPECT_EQ(confettiCopies(), 0);
}

#include "popitpuzzle/PulseSteps.h"
#include "puzzle_fixture.h"

using namespace engine;

// A pulse tweens its source smoothly; the board shows it in whole steps, the same on every axis,
// so that it wears only a few sizes.
TEST_F(PuzzleTest, TheBoardTakesItsPulsesScaleInWholeStepsOnEveryAxis) {
    struct Case {
        float tweened, shown;
    } cases[] = {{1.0f, 1.0f}, {1.0116f, 1.0f}, {1.0128f, 1.025f}, {1.0249f, 1.025f}, {1.131f, 1.125f}, {0.98f, 0.975f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PulseSteps::stepped(c.tweened, 0.025f), c.shown) << c.tweened;
    EXPECT_FLOAT_EQ(PulseSteps::stepped(1.013f, 0), 1.013f);  // no step: as tweened

    openLevel(0);
    SceneObject* source = World::get().create("Source");
    SceneObject* board = World::get().create("Stepped");
    auto* steps = board->addComponent<PulseSteps>();
    steps->source = source;
    source->transform.localScale = {1.02f, 1.02f, 1.0f};  // a tween that leaves depth alone
    frames(1);
    EXPECT_FLOAT_EQ(board->transform.localScale.x, 1.025f);
    EXPECT_FLOAT_EQ(board->transform.localScale.y, 1.025f);
    EXPECT_FLOAT_EQ(board->transform.localScale.z, 1.025f);
}

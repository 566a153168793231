#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "popitpuzzle/PP_FidgetManager.h"
#include "popitpuzzle/Puzzles.h"
#include "puzzle_fixture.h"

using namespace engine;

namespace {
// Drawn as the game draws, large pictures painted off the frame.
struct PuzzleDrawnTest : PuzzleTest {
    OffscreenDevice screen;
    void SetUp() override {
        PuzzleTest::SetUp();
        Graphics::setDevice(&screen);
        SceneRenderer::setPaintOffFrame(true);
    }
    void TearDown() override {
        SceneRenderer::setPaintOffFrame(false);
        PuzzleTest::TearDown();
    }
    void draw() {
        screen.beginFrame(SceneRenderer::clearColor());
        SceneRenderer::draw(screen);
        screen.endFrame();
    }
    static bool pictured(const std::string& name) {
        SceneObject* o = find(name);
        auto* r = o ? o->getComponent<MeshRenderer>() : nullptr;
        return r && r->drewAsSprite();
    }
};
}  // namespace

// While the pieces are put together, the hidden board's pictures are painted for its appearance:
// from the frame the colour is chosen, through its growth and a pulse, its face, rim and bubbles
// are pictures, none is geometry; leaving lets them all go.
TEST_F(PuzzleDrawnTest, TheBoardAppearsAsPicturesPaintedAheadAndLeavingLetsThemGo) {
    openLevel(0);
    Puzzles::wait(0);
    frames(1);  // its pictures and meshes on
    draw();
    frames(2);  // the scene drawn under its light: the board's pictures asked for
    placeAll();
    SceneRenderer::finishPictures();
    draw();
    gm().setColor(3);
    for (int f = 0; f < 45; ++f) {
        if (f == 35) PP_FidgetManager::instance->restartAnim("11");
        frames(1);
        draw();
        SCOPED_TRACE(f);
        ASSERT_TRUE(pictured("Body"));
        ASSERT_TRUE(pictured("Rim"));
        ASSERT_TRUE(pictured("Bubble 0"));
        if (f == 30) SceneRenderer::finishPictures();  // the textured face from its layers
    }
    EXPECT_GT(SceneRenderer::pictureBytes(), 0u);
    open(SceneNames::Home);
    draw();
    EXPECT_EQ(SceneRenderer::pictureBytes(), 0u);
}

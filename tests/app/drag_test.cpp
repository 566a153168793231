/*
 * Plays scripted drags against the running headless game and checks that a drag carries an object
 * to rest over its target or fails with a message naming what went wrong. The fixture starts a
 * game on a temporary data folder, adds its own canvas with a slot and a piece, and `play` feeds
 * script text through the parser and the runner. The pointer events move only the piece's goal;
 * its position follows frame by frame, so the finger and the piece do not arrive together.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameLoop.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/UiBuild.h"

namespace {

// A piece as puzzles make them: lifted while held, trailing the finger, kept where it is let go.
class TrailingPiece : public engine::Component {
public:
    unsigned pointerEvents() const override { return engine::kPointerDown | engine::kPointerDrag | engine::kPointerUp; }
    void onPointerDown(const engine::PointerEvent& e) override {
        held = true;
        grab = object().anchoredPosition() - e.position;
        // The goal sits 60 units above the press offset. With `grab` at zero, a finger at (800,
        // 440) gives the goal (800, 500), so a drag that ends with the finger on the slot's centre
        // would leave the piece too high.
        goal = object().anchoredPosition() + engine::Vec2{0, 60};  // lifts under the finger
    }
    void onDrag(const engine::PointerEvent& e) override { goal = e.position + grab + engine::Vec2{0, 60}; }
    void onPointerUp(const engine::PointerEvent&) override {
        held = false;
        releasedAt = object().anchoredPosition();
        // Dropping the old goal ends the trailing at once; otherwise the piece would go on closing
        // the remaining gap after the release.
        goal = releasedAt;
    }
    void onFrame() override {
        engine::Vec2 p = object().anchoredPosition();
        // Each frame leaves 0.7 of the gap: 100 units become 70, then 49, and fall below 2.5 only
        // after 11 frames.
        object().setAnchoredPosition(p + (goal - p) * 0.3f);
    }
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<TrailingPiece>(*this); }

    bool held = false;
    // `releasedAt` starts far from the slot, so a release that never arrives fails the distance
    // check.
    engine::Vec2 grab, goal, releasedAt{-1, -1};
};

class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("popit-drag-" + std::to_string(::getpid()));
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        game = std::make_unique<GameLoop>(o);
        ASSERT_TRUE(game->start());
        // Over whatever the game shows, kept across its scene loads; anchored at the lower left.
        auto* canvas = engine::makeCanvas("DragCanvas", 100);
        engine::World::get().keepAcrossLoads(canvas);
        // Slot and piece share canvas and anchor, which makes their anchored positions directly
        // comparable.
        slot = engine::makePanel(canvas, "Slot 2", engine::UiPlace::at({0, 0}, {800, 500}, {200, 200}),
                                 engine::Color::rgb(0xdddddd));
        auto* p = engine::makePanel(canvas, "Piece", engine::UiPlace::at({0, 0}, {250, 1400}, {160, 160}),
                                    engine::Color::rgb(0xff88aa));
        piece = p->addComponent<TrailingPiece>();
    }
    void TearDown() override {
        // The loop goes first, since the folder removed next is its data folder.
        game.reset();
        std::filesystem::remove_all(dir);
    }
    int play(const std::string& text, std::string& failure) {
        std::string err;
        auto cmds = script::parse(text, &err);
        EXPECT_TRUE(cmds) << err;
        ScriptRunner runner(*game, std::move(*cmds), dir.string());
        int rc = runner.run();
        failure = runner.failure();
        return rc;
    }

    std::filesystem::path dir;
    std::unique_ptr<GameLoop> game;
    engine::SceneObject* slot = nullptr;
    TrailingPiece* piece = nullptr;
};

TEST_F(DragTest, BringsALiftedTrailingPieceToRestOverItsTarget) {
    std::string failure;
    ASSERT_EQ(play("drag @Piece @\"Slot 2\" 0.3\n", failure), 0) << failure;
    EXPECT_FALSE(piece->held);
    // Let go over the slot, and the piece had stopped there (it stays where it was let go).
    EXPECT_LT(engine::Vec2::distance(piece->releasedAt, slot->anchoredPosition()), 2.5f);
    EXPECT_LT(engine::Vec2::distance(piece->object().anchoredPosition(), slot->anchoredPosition()), 2.5f);
}

TEST_F(DragTest, AnObjectThatDoesNotFollowFailsNamingBoth) {
    std::string failure;
    // The slot has no component that answers the pointer, so it stays put while the finger moves.
    EXPECT_EQ(play("drag @\"Slot 2\" @Piece\n", failure), 1);
    EXPECT_NE(failure.find("'Slot 2' did not come to rest over 'Piece'"), std::string::npos) << failure;
    EXPECT_EQ(play("drag @Piece @Nothing\n", failure), 1);
    EXPECT_NE(failure.find("no active object named 'Nothing'"), std::string::npos) << failure;
}

}  // namespace

/*
 * Drags puzzle pieces through the pointer queue and checks what becomes of them: a piece let go
 * over its own slot glides in and is counted once, one let go elsewhere glides home. Pointer
 * events are queued, so the tests step frames before they look at a result. Placements raise the
 * level's elementCount, and when it reaches totalElements the all-placed routine brings up the
 * colour panel.
 */
#include "platform/anim/TweenAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "popitpuzzle/Puzzles.h"
#include "puzzle_fixture.h"

using namespace engine;

namespace {
// Asks the world directly, so a missing slot gives null without a recorded failure. The tests use
// the result unchecked and must name a slot their level has.
SpriteRenderer* glow(const std::string& slot) {
    SceneObject* o = World::get().find(slot);
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

TEST_F(PuzzleTest, APieceReleasedOverItsSlotGlidesInClicksAndCountsOnce) {
    openLevel(0);
    ASSERT_TRUE(Puzzles::wait(0));
    frames(1);  // its pictures on
    PP_ObjectDragging* p = piece(2);
    ASSERT_TRUE(p);
    Vibration::clearRequests();
    AudioDevice::clearPlayLog();
    // The false keeps the finger down, so the hover state can be checked before the release pushed
    // below.
    drag(at("Piece 2"), at("Slot 2"), 12, false);
    EXPECT_TRUE(p->dragging);
    EXPECT_TRUE(p->detection);
    EXPECT_TRUE(glow("Slot 2")->enabled());
    EXPECT_TRUE(glow("Slot 2")->texture) << "the highlight's picture while it shows";
    EXPECT_FALSE(glow("Slot 1")->texture);
    Input::pushPointer(at("Slot 2"), false);
    frames(1);
    EXPECT_TRUE(p->moveToPoint);
    EXPECT_TRUE(p->complete);
    EXPECT_FALSE(glow("Slot 2")->enabled());
    EXPECT_EQ(level().elementCount, 1);
    frames(2);
    EXPECT_FALSE(glow("Slot 2")->texture);
    EXPECT_EQ(p->object().getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(played("PlacementSound"), 1);
    EXPECT_EQ(vibrations(), 1);
    // Two frames after the release frame the sound has played but the animation still waits.
    EXPECT_FALSE(p->objectAnim->isPlaying());
    frames(9);  // 0.15 s after the sound
    EXPECT_TRUE(p->objectAnim->isPlaying());
    frames(60);
    Vec3 target = p->point->transform.position();
    EXPECT_LT(Vec3::distance(p->transform().position(), target), 0.01f);
    EXPECT_EQ(level().elementCount, 1);
    EXPECT_EQ(played("PlacementSound"), 1);
}

TEST_F(PuzzleTest, EveryPieceDraggedOverItsSlotAndOffAgainReturnsHome) {
    openLevel(40);
    ASSERT_EQ(level().totalElements, 7);
    for (int id = 1; id <= 7; ++id) {
        PP_ObjectDragging* p = piece(id);
        ASSERT_TRUE(p);
        const Vec3 home = p->transform().localPosition;
        const std::string slot = "Slot " + std::to_string(id);
        drag(at("Piece " + std::to_string(id)), at(slot), 12, false);
        EXPECT_TRUE(p->detection) << id;
        EXPECT_TRUE(glow(slot)->enabled()) << id;
        // The piece is still held from the drag before; this one carries it off the slot and then
        // lets go.
        drag(at(slot), at(slot) + Vec2{0, -900}, 12);
        EXPECT_FALSE(p->detection) << id;
        EXPECT_FALSE(glow(slot)->enabled()) << id;
        EXPECT_TRUE(p->back) << id;
        EXPECT_FALSE(p->complete) << id;
        // Each frame leaves 5/6 of the way home, so 90 frames bring the rest far below the 0.01
        // allowed.
        frames(90);
        EXPECT_LT(Vec3::distance(p->transform().localPosition, home), 0.01f) << id;
    }
    EXPECT_EQ(level().elementCount, 0);
}

TEST_F(PuzzleTest, AWrongSlotOrAPieceNumberWithoutASlotNeverPlaces) {
    openLevel(0);
    // Piece 1 over slot 2, then pieces numbered 0 and 8 over slot 1.
    drag(at("Piece 1"), at("Slot 2"));
    EXPECT_FALSE(piece(1)->detection);
    EXPECT_FALSE(glow("Slot 2")->enabled());
    frames(60);
    for (int id : {0, 8}) {
        PP_ObjectDragging* p = piece(1);
        p->ID = id;
        drag(at("Piece 1"), at("Slot 1"));
        EXPECT_FALSE(p->detection) << id;
        EXPECT_FALSE(p->complete) << id;
        EXPECT_FALSE(glow("Slot 1")->enabled()) << id;
        frames(60);
    }
    EXPECT_EQ(level().elementCount, 0);
    // The numbers just outside 1 to 7 give null, which a caller has to expect.
    EXPECT_EQ(PP_ObjectDragging::slotTag(0), nullptr);
    EXPECT_EQ(PP_ObjectDragging::slotTag(8), nullptr);
    EXPECT_STREQ(PP_ObjectDragging::slotTag(7), "Seven");
}

TEST_F(PuzzleTest, TheReturnGlideCoversTenTimesTheFrameTimeAndAPressStopsIt) {
    openLevel(0);
    PP_ObjectDragging* p = piece(3);
    const Vec3 home = p->transform().localPosition;
    drag(at("Piece 3"), at("Piece 3") + Vec2{300, 250}, 10);
    const float before = Vec3::distance(p->transform().localPosition, home);
    // A long way home keeps the 0.02 tolerance meaningful: from 3 units one frame must leave 3 *
    // (1 - 10/60) = 2.5.
    ASSERT_GT(before, 2.0f);
    frames(1);
    const float after = Vec3::distance(p->transform().localPosition, home);
    EXPECT_NEAR(after, before * (1 - 10.0f / 60.0f), 0.02f);
    // Pressed again mid-glide: it stays under the finger, grabbed where it is.
    const Vec3 held = p->transform().position();
    const Vec2 grab = at("Piece 3");
    Input::pushPointer(grab, true);
    // Five more frames of gliding would cover about 60% of the way home, so staying within 0.05
    // shows that the press ended it.
    frames(5);
    EXPECT_FALSE(p->back);
    EXPECT_LT(Vec3::distance(p->transform().position(), held), 0.05f);
    Input::pushPointer(grab + Vec2{-100, 0}, true);
    frames(1);
    // 100 pixels are one world unit here, and the piece moves by the finger's offset from the grab
    // point.
    EXPECT_NEAR(p->transform().position().x, held.x - 1.0f, 0.05f);
    Input::pushPointer(grab + Vec2{-100, 0}, false);
    frames(1);
}

TEST_F(PuzzleTest, APlacedPieceIgnoresPresses) {
    openLevel(0);
    place(1);
    PP_ObjectDragging* p = piece(1);
    const Vec3 settled = p->transform().position();
    p->onPointerDown({});  // also straight to the handler: the collider is gone
    EXPECT_FALSE(p->dragging);
    drag(at("Piece 1"), at("Piece 1") + Vec2{0, -600});
    frames(10);
    EXPECT_LT(Vec3::distance(p->transform().position(), settled), 0.01f);
    EXPECT_EQ(level().elementCount, 1);
}

TEST_F(PuzzleTest, TheAllPlacedRoutineRunsOnceOnTheLastPlacement) {
    openLevel(0);
    ASSERT_EQ(level().totalElements, 3);
    AudioDevice::clearPlayLog();
    place(1);
    place(2);
    // Longer than the panel's 1 s delay, so a routine begun at two of three pieces would show.
    seconds(2);
    EXPECT_FALSE(active("colorPanel"));
    EXPECT_EQ(played("TaskSound"), 0);
    place(3);  // 0.5 s of settling
    EXPECT_EQ(played("TaskSound"), 1);
    EXPECT_TRUE(level().shakeObj->isPlaying() || level().shakeObj->isComplete());
    seconds(0.6f);
    EXPECT_TRUE(active("colorPanel"));
    // Poking the count again does not start it twice.
    level().taskOneComplete();
    seconds(1.2f);
    // A single run accounts for both sounds, one at the last placement and one later; a second run
    // would add more.
    EXPECT_EQ(played("TaskSound"), 2);
    EXPECT_EQ(level().elementCount, 3);
}

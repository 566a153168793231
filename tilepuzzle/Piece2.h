#pragma once
#include "tilepuzzle/Piece.h"

// A piece of the level maker: dragged straight (no lift, no sound, no cover bookkeeping) onto
// the bottom area's grid, where it marks its resting cell.
class Piece2 : public Piece {
    ENGINE_COMPONENT(Piece2)
public:
    engine::Vec3 botPosition;  // where a drop that does not fit goes back to (world)

    void onFirstFrame() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    void CompleteMoveToBoard2();
    void CompleteMoveToBottom2();
};

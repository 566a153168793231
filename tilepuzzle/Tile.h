#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "tilepuzzle/HexGrid.h"

class Piece;

// One hexagon cell: board slot, stone, decoration, resting marker, shadow or a piece's cell. A
// piece's cell passes the pointer on to its piece.
class Tile : public engine::Component {
    ENGINE_COMPONENT(Tile)
public:
    enum class Type { Background = 0, Normal = 1, Stone = 2 };
    static constexpr float EDGE_SIZE = HexGrid::EDGE_SIZE;
    static constexpr float WIDTH = HexGrid::WIDTH;
    static constexpr float HEIGHT = HexGrid::HEIGHT;

    Type type = Type::Normal;
    bool isActive = true;
    bool hasCover = false;
    engine::Vec2 position;
    engine::Vec2 boardPosition;
    engine::Ref<Piece> piece;
    engine::Ref<Piece> piece2;  // the level maker's piece (a kind of Piece)
    bool main = false;          // counts as one pop of the level

    unsigned pointerEvents() const override;
    void onFirstFrame() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onClick(const engine::PointerEvent& e) override;
};

// Each holds the other by reference; a user of one needs both complete.
#include "tilepuzzle/Piece.h"

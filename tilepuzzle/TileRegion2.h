#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/LevelPrefs.h"
#include "tilepuzzle/Piece2.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileRegion.h"

// The level maker's board: a full grid of cells to thin out into a board, and the bottom area's
// grid on which the cut pieces are given their resting cells.
class TileRegion2 : public engine::Component {
    ENGINE_COMPONENT(TileRegion2)
public:
    static constexpr float kSnapDistance = 0.2f;  // world units: the bottom grid's cells are small
    static inline engine::Ref<TileRegion2> instance;

    engine::Vec2 size{8, 7};  // size.y columns, size.x rows
    SlotMap slots;
    std::vector<engine::Ref<Piece2>> pieces;
    std::vector<engine::Ref<Piece>> hintPieces;
    std::shared_ptr<LevelPrefs> levelPrefs = std::make_shared<LevelPrefs>();
    SlotMap bottomSlots;
    GameLevel gameLevel;
    engine::Vec3 botPosition;  // given to every piece made (see Piece2)
    engine::Ref<engine::SceneObject> homeArea;  // when set, botPosition is its middle

    void onCreate() override { instance = this; }

    // The board grid of the level being made: every cell of size while the board text is empty,
    // else the board's playable cells.
    void Testing(const GameLevel& level);
    // The bottom area's 17 x 7 grid.
    void Testing2();
    void LoadPieces(const GameLevel& level);
    bool CheckMatch(Piece2& piece);
    void ClearCovers(const Piece& piece);
    std::vector<engine::Vec2> GetMatchPositions(const Piece& piece, engine::Vec2 centerPosition) const;
    // A hint piece over the solution place of the first piece not hinted yet; false when none.
    bool ShowHint();
    void ClearPieces();
};

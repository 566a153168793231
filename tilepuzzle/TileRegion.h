#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/LevelPrefs.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/Tile.h"


// The board's playable cells by coordinate, kept in the order of the board text.
class SlotMap {
public:
    void add(engine::Vec2 cell, Tile* tile);
    Tile* find(engine::Vec2 cell) const;  // null when the cell is no slot
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const std::vector<std::pair<engine::Vec2, engine::Ref<Tile>>>& entries() const { return order_; }
    void clear();

private:
    static int64_t key(engine::Vec2 c) {
        return (static_cast<int64_t>(static_cast<int>(c.x)) << 32) ^ static_cast<uint32_t>(static_cast<int>(c.y));
    }
    std::vector<std::pair<engine::Vec2, engine::Ref<Tile>>> order_;
    std::unordered_map<int64_t, size_t> index_;
};

// The hexagon board of one level: builds board and pieces, answers the pieces' questions while
// they are dragged, shows hints and finishes the level when every slot is covered.
class TileRegion : public engine::Component {
    ENGINE_COMPONENT(TileRegion)
public:
    static constexpr float kSnapDistance = 0.4f;  // world units, about half a cell
    static inline engine::Ref<TileRegion> instance;

    engine::Vec2 size;  // development grid: size.y columns, size.x rows
    SlotMap slots;
    std::vector<engine::Ref<Piece>> pieces;
    std::vector<engine::Ref<Piece>> hintPieces;
    std::shared_ptr<LevelPrefs> levelPrefs = std::make_shared<LevelPrefs>();

    void onCreate() override { instance = this; }

    // gameLevel must have passed LevelText's check.
    void Load(const GameLevel& gameLevel);
    void LoadPieces(const GameLevel& gameLevel);
    Piece* CreatePiece(const std::vector<engine::Vec2>& positions, engine::SceneObject* parent);
    static engine::Vec3 GetLocalPosition(int col, int row);
    static engine::Vec3 GetLocalPosition(engine::Vec2 position);
    std::vector<engine::Vec2> GetMatchPositions(const Piece& piece, engine::Vec2 centerPosition) const;
    bool CheckMatch(Piece& piece);
    void ClearCovers(const Piece& piece);
    engine::Vec3 GetBotPosition(engine::Vec2 bottomPosition) const;
    bool ShowHint();
    bool ShowHint(Piece& piece);
    std::vector<Piece*> FindSamePieces(Piece& sample) const;
    static bool Compare2List(const std::vector<engine::Vec2>& list1, const std::vector<engine::Vec2>& list2);
    void CheckGameComplete();
    std::vector<engine::Ref<Tile>> GetTileOnBoard() const;
    engine::Routine FadeTiles(std::vector<engine::Ref<Tile>> fadedTiles);
    void SavePrefs();
    void Testing();
    void Testing2();

private:
    bool hasHint(int id) const;
    bool liesRight(const Piece& piece) const;
    std::vector<engine::Vec2> matchBuffer_;  // CheckMatch reuses it: no allocation per drag step
};

/*
 * Turns level text into scene objects: labelled background cells, pieces resting in the bottom
 * area, and hints. Testing and Testing2 lay the two grids, and LoadPieces places its pieces at the
 * same scale and under the same parent as the bottom cells. CheckMatch searches bottomSlots, so it
 * finds nothing before Testing2 has filled them. ShowHint copies the pieces that LoadPieces made.
 * Slots are keyed by grid coordinate, while HexGrid supplies the positions in space.
 */
#include "tilepuzzle/TileRegion2.h"

#include <limits>
#include <string>

#include "platform/anim/Motion.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/HexGrid.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

namespace {

Vec3 local(Vec2 cell) { return Vec3(HexGrid::CellPosition(cell), 0); }

// A grid cell with its coordinate written on it (its first child).
Tile* gridCell(SceneObject* parent, const char* prefix, Vec2 cell, float scale, int fontSize) {
    MonoUtils* mu = MonoUtils::instance.get();
    if (!mu || !mu->tile_background || !parent) return nullptr;
    SceneObject* o = World::get().instantiate(*mu->tile_background, parent);
    o->transform.localScale = {scale, scale, scale};
    // The cell's own scale doesn't affect its place under the parent, so the spacing has to shrink
    // by the same factor.
    o->transform.localPosition = local(cell) * scale;
    const std::string name = Utils::ConvertToString(cell);
    o->name = prefix + name;
    SceneObject* label = makeText(o, "Label", name, fontSize, Color::rgb(0x6b5a92), HAlign::Center, UiPlace::fill());
    label->setSiblingIndex(0);
    // The 175 are 7 x 8 = 56 board cells at the default size plus 17 x 7 = 119 in the bottom area.
    label->getComponent<Text>()->mayShowLate = true;  // 175 of them come at once
    Tile* t = o->getComponent<Tile>();
    if (t) {
        t->position = cell;
        t->type = Tile::Type::Background;
    }
    return t;
}

}  // namespace

// With empty board text the cells are only shown; slots gets entries only for cells read from the
// text, and stones get none.
void TileRegion2::Testing(const GameLevel& level) {
    gameLevel = level;
    MonoUtils* mu = MonoUtils::instance.get();
    if (!mu) return;
    SceneObject* layer = mu->backgroundTilesTransform.get();
    if (gameLevel.positions.empty()) {
        for (int c = 0; c < static_cast<int>(size.y); ++c)
            for (int r = 0; r < static_cast<int>(size.x); ++r)
                gridCell(layer, "Grid ", {static_cast<float>(c), static_cast<float>(r)}, 1, 30);
        return;
    }
    for (const LevelText::Cell& cell : LevelText::ReadCells(gameLevel.positions)) {
        if (cell.stone) continue;
        Vec2 p{static_cast<float>(cell.col), static_cast<float>(cell.row)};
        if (Tile* t = gridCell(layer, "Grid ", p, 1, 30)) slots.add(p, t);
    }
}

void TileRegion2::Testing2() {
    MonoUtils* mu = MonoUtils::instance.get();
    if (!mu) return;
    const float k = Const::SCALED_TILE;
    for (int c = 0; c < 17; ++c)
        for (int r = 0; r < 7; ++r) {
            Vec2 p{static_cast<float>(c), static_cast<float>(r)};
            Tile* t = gridCell(mu->bottomRegion.get(), "Bottom ", p, k, 25);
            if (!t) continue;
            if (auto* img = t->object().getComponent<Image>()) img->color.a = 0.4f;
            bottomSlots.add(p, t);
        }
}

void TileRegion2::ClearPieces() {
    // A ref that reads null has no object left to destroy. Hints are kept apart in hintPieces and
    // stay.
    for (auto& p : pieces)
        if (p) World::get().destroy(&p->object());
    pieces.clear();
}

// The old pieces go only once the prefab is known to exist; without it they stay, though gameLevel
// is already replaced.
void TileRegion2::LoadPieces(const GameLevel& level) {
    gameLevel = level;
    MonoUtils* mu = MonoUtils::instance.get();
    if (!mu || !mu->piece2Prefab) return;
    ClearPieces();
    if (homeArea) botPosition = homeArea->transform.position();
    const float k = Const::SCALED_TILE;
    int id = 0;
    for (const LevelText::PieceEntry& entry : LevelText::ReadPieces(gameLevel.pieces)) {
        if (entry.cells.empty()) continue;
        SceneObject* o = World::get().instantiate(*mu->piece2Prefab, mu->bottomRegion.get());
        auto* piece = o->getComponent<Piece2>();
        if (!piece) return;
        piece->center = entry.cells.front();
        piece->defaultPositions = entry.cells;
        // The first cell is the piece's origin and its tiles hang relative to it. Cells 3,2 and
        // 4,2 give tilePositions 0,0 and 1,0.
        const Vec3 a = local(piece->center);
        for (Vec2 p : entry.cells) {
            SceneObject* c = World::get().instantiate(*mu->tile_normal, o);
            c->transform.localPosition = local(p) - a;
            if (Tile* t = c->getComponent<Tile>()) {
                t->position = {static_cast<float>(static_cast<int>(p.x)), static_cast<float>(static_cast<int>(p.y))};
                t->piece2 = piece;
                piece->tiles.emplace_back(t);
            }
            piece->tilePositions.push_back(p - entry.cells.front());
        }
        piece->isRedundant = entry.isRedundant;
        // Entries without cells were skipped above and use up no id, so ids run from 0 without
        // holes.
        piece->id = id++;
        o->name = "Piece " + std::to_string(piece->id);
        piece->bottomPosition = entry.bottomPosition;
        piece->botPosition = botPosition;
        // Needs the tiles and tilePositions filled in above, since GetMatchPositions reads both.
        piece->boardPositions = GetMatchPositions(*piece, entry.bottomPosition);
        o->transform.localScale = {k, k, k};
        o->transform.localPosition = local(entry.bottomPosition) * k;
        pieces.emplace_back(piece);
    }
}

// The offsets are passed on with the column they start from: the centre tile's, or center.x while
// the piece has no tile.
std::vector<Vec2> TileRegion2::GetMatchPositions(const Piece& piece, Vec2 centerPosition) const {
    std::vector<Vec2> out;
    const Tile* first = piece.tileCenter();
    HexGrid::MatchPositions(piece.tilePositions, first ? first->position.x : piece.center.x, centerPosition, out);
    return out;
}

// Finds the free bottom slot nearest to the centre tile in world space, then lays the whole piece
// out from that slot. Every cell must have an uncovered slot. On a failure partway, matches keeps
// the slots found so far, so it counts only when the result is true.
bool TileRegion2::CheckMatch(Piece2& piece) {
    const Tile* first = piece.tileCenter();
    if (!first) return false;
    const Vec3 at = first->transform().position();
    float best = std::numeric_limits<float>::max();
    const Tile* nearest = nullptr;
    for (const auto& [cell, ref] : bottomSlots.entries()) {
        const Tile* slot = ref.get();
        if (!slot || slot->hasCover) continue;
        float d = Vec3::distance(slot->transform().position(), at);
        if (d < best) {
            best = d;
            nearest = slot;
        }
    }
    piece.matches.clear();
    // A distance of exactly kSnapDistance is already too far; nearest stays null when every slot
    // is covered or there are none.
    if (!nearest || !(best < kSnapDistance)) return false;
    for (Vec2 c : GetMatchPositions(piece, nearest->position)) {
        Tile* slot = bottomSlots.find(c);
        if (!slot || slot->hasCover) return false;
        piece.matches.emplace_back(slot);
    }
    return true;
}

void TileRegion2::ClearCovers(const Piece& piece) {
    for (Vec2 c : piece.boardPositions)
        if (Tile* slot = slots.find(c)) slot->hasCover = false;
}

bool TileRegion2::ShowHint() {
    MonoUtils* mu = MonoUtils::instance.get();
    if (!mu || !mu->piece2Prefab || !mu->hintPiecesTransform) return false;
    for (auto& ref : pieces) {
        Piece2* p = ref.get();
        if (!p || p->isRedundant) continue;
        bool hinted = false;
        // Hints are paired with pieces by id. A hint whose ref reads null no longer counts, so its
        // piece can be hinted again.
        for (auto& h : hintPieces) hinted = hinted || (h && h->id == p->id);
        if (hinted) continue;
        SceneObject* o = World::get().instantiate(*mu->piece2Prefab, mu->hintPiecesTransform.get());
        auto* hint = o->getComponent<Piece2>();
        hint->id = p->id;
        o->name = "Hint " + std::to_string(p->id);
        const Vec3 a = local(p->center);
        for (Vec2 c : p->defaultPositions) {
            SceneObject* cell = World::get().instantiate(*mu->tile_normal, o);
            cell->transform.localPosition = local(c) - a;
            hint->tiles.emplace_back(cell->getComponent<Tile>());
        }
        // The tiles were offset by -a, so putting the origin at a brings each one to its own
        // solution cell.
        o->transform.localPosition = a;
        // Starts seven times too large and shrinks to scale 1, the only scale at which the tiles
        // line up with the cells.
        o->transform.localScale = {7, 7, 7};
        MotionArgs shrink;
        shrink.time = 0.3f;
        Motion::scaleTo(*o, 1.0f, shrink);
        hintPieces.emplace_back(hint);
        return true;
    }
    return false;
}

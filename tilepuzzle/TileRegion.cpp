/*
 * Builds the board and pieces of one level, tests where a dragged piece fits, gives hints and
 * detects completion. Load creates the cells and fills slots, then LoadPieces creates the pieces
 * and puts those with a stored place back on the board. A slot's hasCover flag is the shared
 * record of what is occupied: CheckMatch skips covered slots, ClearCovers frees them, and
 * CheckGameComplete waits until none is free. A piece is located by its first cell throughout, in
 * stored places, hints and comparisons alike. MonoUtils must exist before Load, as it supplies the
 * templates and layers.
 */
#include "tilepuzzle/TileRegion.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/anim/Motion.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/HexGrid.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileComparer.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

namespace {

// Cuts towards zero, so 2.9 becomes 2 and -0.5 becomes 0.
Vec2 truncated(Vec2 v) { return {static_cast<float>(static_cast<int>(v.x)), static_cast<float>(static_cast<int>(v.y))}; }

std::string cellName(Vec2 c) { return Utils::ConvertToString(c); }

// A copy of a cell template under `parent` at a local position, with its coordinate.
Tile* makeCell(const Ref<SceneObject>& templ, SceneObject* parent, Vec3 local, float scale, Vec2 position) {
    if (!templ || !parent) return nullptr;
    SceneObject* o = World::get().instantiate(*templ, parent);
    o->transform.localScale = {scale, scale, scale};
    o->transform.localPosition = local;
    // The result is null when the template has no Tile component, so callers test it before use.
    Tile* t = o->getComponent<Tile>();
    if (t) t->position = position;
    return t;
}

// Dereferences without a check; callers must first have found MonoUtils::instance set.
MonoUtils& mono() { return *MonoUtils::instance; }

}  // namespace

void SlotMap::add(Vec2 cell, Tile* tile) {
    // The index stored is the size before appending, which is the position the new entry gets.
    // Adding a known cell again keeps its place in the order and only replaces its tile.
    auto [it, added] = index_.emplace(key(cell), order_.size());
    if (added) order_.emplace_back(cell, Ref<Tile>(tile));
    else order_[it->second].second = tile;
}

Tile* SlotMap::find(Vec2 cell) const {
    // The key drops fractions, so (2.7, 3) finds the same slot as (2, 3).
    auto it = index_.find(key(cell));
    return it == index_.end() ? nullptr : order_[it->second].second.get();
}

void SlotMap::clear() {
    // Both go together, because index_ holds positions in order_ and would otherwise point past
    // its end.
    order_.clear();
    index_.clear();
}

Vec3 TileRegion::GetLocalPosition(int col, int row) { return Vec3(HexGrid::CellPosition(col, row), 0); }

Vec3 TileRegion::GetLocalPosition(Vec2 position) { return Vec3(HexGrid::CellPosition(position), 0); }

// Meant to run once per region: slots are added without clearing, and the centring shift at the
// end is relative, so a second call would add to the first.
void TileRegion::Load(const GameLevel& gameLevel) {
    if (!MonoUtils::instance) {
        Log::error("TileRegion: no MonoUtils in the scene");
        return;
    }
    // Sharing the host's object, not copying it, lets the places written by SavePrefs reach the
    // host. A fresh one stands in when there is none, since LoadPieces reads it unchecked.
    if (LevelHost::instance) levelPrefs = LevelHost::instance->levelPrefs;
    if (!levelPrefs) levelPrefs = std::make_shared<LevelPrefs>();
    SceneObject* layer = mono().backgroundTilesTransform.get();
    const auto cells = LevelText::ReadCells(gameLevel.positions);
    for (const auto& c : cells) {
        Vec2 p{static_cast<float>(c.col), static_cast<float>(c.row)};
        if (Tile* t = makeCell(mono().tile_background2, layer, GetLocalPosition(c.col, c.row), 1, p))
            t->object().name = "Under " + cellName(p);
    }
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    for (const auto& c : cells) {
        Vec2 p{static_cast<float>(c.col), static_cast<float>(c.row)};
        Vec3 local = GetLocalPosition(c.col, c.row);
        Tile* t = makeCell(c.stone ? mono().tile_stone : mono().tile_background, layer, local, 1, p);
        if (t) {
            t->object().name = (c.stone ? "Stone " : "Slot ") + cellName(p);
            // Stones stay out of slots, so they can neither take a piece nor hold up completion.
            // They still count towards the bounds below.
            if (!c.stone) slots.add(p, t);
        }
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);
        minY = std::min(minY, local.y);
        if (local.y > top) top = local.y + 200;
    }
    // Without cells the bounds still hold their extreme starting values and would give a
    // meaningless size.
    if (!cells.empty()) {
        // The gap left of the first cell is repeated on the right. If EDGE_SIZE were 40 and WIDTH
        // 80, minX = 100 and maxX = 340 give 320 + 120 = 440: the cells span 60 to 380, with 60
        // free on each side.
        const float w = (maxX - minX + Tile::WIDTH) + 2 * (minX - Tile::EDGE_SIZE);
        const float h = (top - minY + Tile::HEIGHT) + 2 * (minY - Tile::HEIGHT / 2);
        object().setSize({w, h});
        // Moves the origin back by half the size, so that the board lies centred around its former
        // position.
        transform().localPosition -= Vec3(w / 2, h / 2, 0);
    }
    // Comes after the slots are filled, because stored places are checked against them.
    LoadPieces(gameLevel);
}

void TileRegion::LoadPieces(const GameLevel& gameLevel) {
    const float k = Const::SCALED_TILE;
    // Ids count the non-empty entries in text order, and stored records refer to them, so
    // reordering a level's pieces would attach old records to other pieces.
    int id = 0;
    for (const LevelText::PieceEntry& entry : LevelText::ReadPieces(gameLevel.pieces)) {
        if (entry.cells.empty()) continue;
        const PiecePrefs* record = nullptr;
        for (const PiecePrefs& pp : levelPrefs->piecesPrefs)
            if (pp.id == id) {
                record = &pp;
                break;
            }
        // A piece with a record starts under the board layer and moves to the bottom layer further
        // down if its place turns out not to fit.
        Piece* piece = CreatePiece(entry.cells, record ? mono().piecesTransform.get() : mono().piecesBottomTransform.get());
        if (!piece) return;
        piece->isRedundant = entry.isRedundant;
        pieces.emplace_back(piece);
        piece->id = id++;
        piece->object().name = "Piece " + std::to_string(piece->id);
        piece->bottomPosition = entry.bottomPosition;
        std::vector<Vec2> onBoard;
        if (record) {
            // A stored place is outside input: it must lie on free slots, or the piece starts at home.
            Vec2 cell = Utils::ConvertToVector2(record->boardPosition);
            onBoard = GetMatchPositions(*piece, cell);
            for (Vec2 c : onBoard) {
                Tile* slot = slots.find(c);
                // hasCover also catches overlap with pieces restored earlier in this loop, so of
                // two records claiming the same slot the lower id wins.
                if (!slot || slot->hasCover) {
                    Log::warn("TileRegion: stored place " + record->boardPosition + " of piece " + std::to_string(piece->id) +
                              " does not fit the board; it starts in the bottom area");
                    onBoard.clear();
                    break;
                }
            }
        }
        if (!onBoard.empty()) {
            piece->transform().localScale = Vec3::one();
            piece->status = Piece::Status::OnBoard;
            // CreatePiece puts the first cell at the piece's origin, so placing the origin on that
            // cell lines up the others.
            piece->transform().localPosition = GetLocalPosition(onBoard.front());
            piece->boardPositions = onBoard;
            piece->UpdateTileBoardPosition();
            // Slots are marked only once every cell has passed, so a rejected place leaves no slot
            // covered.
            for (Vec2 c : onBoard) slots.find(c)->hasCover = true;
        } else {
            // The move comes before scale and position are set, so both are measured within the
            // bottom layer.
            if (record) piece->object().setParent(mono().piecesBottomTransform.get(), false);
            piece->transform().localScale = {k, k, k};
            // The position is scaled as well as the piece, because the spacing between cells
            // shrinks with the cells.
            piece->transform().localPosition = GetLocalPosition(piece->bottomPosition) * k;
        }
        // Resting outlines are made for pieces on the board too, so each has a visible home to
        // return to.
        for (Vec2 c : GetMatchPositions(*piece, piece->bottomPosition))
            if (Tile* t = makeCell(mono().tile_background_bottom, mono().bottomRegionBGTransform.get(), GetLocalPosition(c) * k, k, c))
                t->object().name = "Rest " + cellName(c);
    }
}

// Builds a piece from grid cells, with the first as its centre and origin. It only creates the
// object: the caller sets id, place and list, which is how hints reuse it without counting as
// pieces.
Piece* TileRegion::CreatePiece(const std::vector<Vec2>& positions, SceneObject* parent) {
    if (!MonoUtils::instance || !mono().piecePrefab || positions.empty()) return nullptr;
    SceneObject* o = World::get().instantiate(*mono().piecePrefab, parent);
    Piece* piece = o->getComponent<Piece>();
    if (!piece) return nullptr;
    piece->center = positions[0];
    piece->defaultPositions.insert(piece->defaultPositions.end(), positions.begin(), positions.end());
    const Vec3 a = GetLocalPosition(piece->center);
    SceneObject* shadows = piece->shadows ? piece->shadows.get() : o;
    for (Vec2 p : positions) {
        // Relative to the first cell, which therefore lands at (0, 0, 0).
        Vec3 local = GetLocalPosition(p) - a;
        Tile* cell = makeCell(mono().tile_normal, o, local, 1, truncated(p));
        if (!cell) continue;
        cell->piece = piece;
        // Each shadow lies 5 units right of and 5 below its cell.
        makeCell(mono().tile_shadow, shadows, local + Vec3(5, -5, 0), 1, truncated(p));
        piece->tiles.emplace_back(cell);
    }
    // Offsets in grid coordinates: cells (3, 4) and (4, 4) become (0, 0) and (1, 0).
    // MatchPositions starts from these to set the shape down elsewhere.
    for (Vec2 p : positions) piece->tilePositions.push_back(p - positions[0]);
    return piece;
}

std::vector<Vec2> TileRegion::GetMatchPositions(const Piece& piece, Vec2 centerPosition) const {
    std::vector<Vec2> out;
    const Tile* first = piece.tileCenter();
    // The starting column goes along with the offsets because odd columns sit half a cell higher,
    // as Testing lays them out, so the same shape takes different row steps from an odd column
    // than from an even one.
    HexGrid::MatchPositions(piece.tilePositions, first ? first->position.x : piece.center.x, centerPosition, out);
    return out;
}

// True when every cell of the piece has a free slot near its current place; piece.matches then
// lists those slots. After false the list may hold the part found before the failure, so callers
// must go by the result.
bool TileRegion::CheckMatch(Piece& piece) {
    const Tile* first = piece.tileCenter();
    SceneObject* layer = MonoUtils::instance ? mono().backgroundTilesTransform.get() : nullptr;
    if (!first || !layer) return false;
    // Slots sit directly on the board layer: one matrix for all of them.
    const Mat4 toWorld = layer->transform.worldMatrix();
    // Only the first tile is measured. The other cells follow from the slot it is nearest to,
    // which keeps the shape intact.
    const Vec3 at = first->transform().position();
    float best = std::numeric_limits<float>::max();
    const Tile* nearest = nullptr;
    for (const auto& [cell, ref] : slots.entries()) {
        const Tile* slot = ref.get();
        if (!slot || slot->hasCover) continue;
        float d = Vec3::distance(toWorld.transformPoint(slot->transform().localPosition), at);
        // The strict comparison keeps the earlier slot when two are equally near.
        if (d < best) {
            best = d;
            nearest = slot;
        }
    }
    // Colours are reset while matches still lists the previous step's slots, and before any return
    // below, so a failed step shows no old highlight.
    piece.ResetMatchColor();
    piece.matches.clear();
    if (!nearest || !(best < kSnapDistance)) return false;
    HexGrid::MatchPositions(piece.tilePositions, first->position.x, nearest->position, matchBuffer_);
    for (Vec2 c : matchBuffer_) {
        Tile* slot = slots.find(c);
        // One missing or covered cell rejects the whole piece.
        if (!slot || slot->hasCover) return false;
        piece.matches.emplace_back(slot);
    }
    piece.HighlightMatchColor();
    return true;
}

// Until this runs, a piece's own slots count as taken in CheckMatch. It reads boardPositions, so
// it must be called before they change.
void TileRegion::ClearCovers(const Piece& piece) {
    for (Vec2 c : piece.boardPositions)
        if (Tile* slot = slots.find(c)) slot->hasCover = false;
}

// World position of a resting place, using the same scaling as LoadPieces. Without the bottom
// layer the unconverted local position is returned.
Vec3 TileRegion::GetBotPosition(Vec2 bottomPosition) const {
    Vec3 local = GetLocalPosition(truncated(bottomPosition)) * Const::SCALED_TILE;
    SceneObject* layer = MonoUtils::instance ? mono().piecesBottomTransform.get() : nullptr;
    return layer ? layer->transform.transformPoint(local) : local;
}

// Order counts: the same cells listed in another order are not equal.
bool TileRegion::Compare2List(const std::vector<Vec2>& list1, const std::vector<Vec2>& list2) { return list1 == list2; }

std::vector<Piece*> TileRegion::FindSamePieces(Piece& sample) const {
    std::vector<Piece*> out{&sample};
    for (const auto& ref : pieces) {
        Piece* p = ref.get();
        // Moves the other piece's shape onto the sample's centre and compares cells, so equal
        // shapes match wherever they were defined. The sample itself comes first in the result.
        if (p && p != &sample && Compare2List(GetMatchPositions(*p, sample.center), sample.defaultPositions)) out.push_back(p);
    }
    return out;
}

// Pieces of the same shape are interchangeable, so the hint shows the first of their places that
// is not yet occupied, which need not be this piece's own.
bool TileRegion::ShowHint(Piece& piece) {
    Piece* chosen = nullptr;
    for (Piece* sp : FindSamePieces(piece)) {
        if (sp->isRedundant) continue;
        bool taken = false;
        for (const auto& ref : pieces)
            if (const Piece* p = ref.get(); p && p->status == Piece::Status::OnBoard && !p->boardPositions.empty() &&
                                            p->boardPositions.front() == sp->center)
                taken = true;
        if (!taken) {
            chosen = sp;
            break;
        }
    }
    if (!chosen || !MonoUtils::instance) return false;
    Piece* hint = CreatePiece(chosen->defaultPositions, mono().hintPiecesTransform.get());
    if (!hint) return false;
    hint->object().name = "Hint " + std::to_string(piece.id);
    hint->transform().localScale = {7, 7, 7};
    hint->transform().localPosition = GetLocalPosition(chosen->center);
    // The hint carries the id of the piece asked about, not of the twin whose place it shows,
    // because hasHint looks it up by that id.
    hint->id = piece.id;
    MotionArgs shrink;
    shrink.time = 0.3f;
    // Starts at seven times its size and shrinks to normal in 0.3 seconds, drawing the eye to the
    // place.
    Motion::scaleTo(hint->object(), 1.0f, shrink);
    hintPieces.emplace_back(hint);
    return true;
}

bool TileRegion::hasHint(int id) const {
    for (const auto& h : hintPieces)
        if (h && h->id == id) return true;
    return false;
}

// A piece also lies right when it occupies the place of a twin of the same shape.
bool TileRegion::liesRight(const Piece& piece) const {
    if (piece.boardPositions.empty()) return false;
    // The cast is needed because FindSamePieces returns the sample among non-const pointers;
    // nothing is changed through them here.
    for (Piece* sp : FindSamePieces(const_cast<Piece&>(piece)))
        if (sp->center == piece.boardPositions.front()) return true;
    return false;
}

// Pieces lying wrongly on the board come first, as they may block others; only then those in the
// bottom area. Pieces that already have a hint are passed over, so repeated calls move on to the
// next.
bool TileRegion::ShowHint() {
    for (const auto& ref : pieces) {
        Piece* p = ref.get();
        if (!p || hasHint(p->id) || p->isRedundant || p->status != Piece::Status::OnBoard) continue;
        if (liesRight(*p)) continue;
        ShowHint(*p);
        return true;
    }
    for (const auto& ref : pieces) {
        Piece* p = ref.get();
        if (!p || hasHint(p->id) || p->isRedundant || p->status != Piece::Status::OnBottom) continue;
        // If all places for this shape are occupied, the search goes on with the next piece.
        if (ShowHint(*p)) return true;
    }
    return false;
}

std::vector<Ref<Tile>> TileRegion::GetTileOnBoard() const {
    std::vector<Ref<Tile>> out;
    for (const auto& ref : pieces)
        if (const Piece* p = ref.get(); p && p->status == Piece::Status::OnBoard)
            out.insert(out.end(), p->tiles.begin(), p->tiles.end());
    return out;
}

void TileRegion::CheckGameComplete() {
    // Called with any slot still free, this returns without side effects.
    for (const auto& [cell, slot] : slots.entries())
        if (!slot || !slot->hasCover) return;
    SavePrefs();
    std::vector<Ref<Tile>> tiles = GetTileOnBoard();
    TileComparer comparer;
    // Sorts in descending order of the comparer, which sets the order of the fade; tiles that
    // compare equal keep their piece order.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const Ref<Tile>& a, const Ref<Tile>& b) {
        return a && b && comparer.Compare(*a, *b) > 0;
    });
    // Taken before the list is moved into the routine, after which its size can no longer be
    // relied on.
    const int count = static_cast<int>(tiles.size());
    startRoutine(FadeTiles(std::move(tiles)));
    hintPieces.clear();
    if (MonoUtils::instance)
        if (SceneObject* layer = mono().hintPiecesTransform.get()) {
            const auto& kids = layer->children();
            for (size_t i = 0; i < kids.size(); ++i) World::get().destroy(kids[i].get());
        }
    // The host is told at once, without waiting for the fade, which goes on by itself.
    if (LevelHost::instance) LevelHost::instance->OnComplete(count);
}

// The list is taken by value so that the routine owns it across its waits; a reference would
// dangle once CheckGameComplete returns.
Routine TileRegion::FadeTiles(std::vector<Ref<Tile>> fadedTiles) {
    for (size_t i = 0; i < fadedTiles.size(); ++i) {
        // Tile and host are looked up afresh on each round, since either may have gone during the
        // wait.
        if (Tile* t = fadedTiles[i].get())
            if (LevelHost* host = LevelHost::instance.get()) {
                host->ArmTile(*t);
                if (SceneObject* hand = host->hand.get(); hand && !hand->activeSelf()) hand->setActive(true);
            }
        // Spaces the tiles at least 0.01 seconds apart, so 50 tiles take about half a second.
        co_await seconds(0.01f);
    }
}

void TileRegion::SavePrefs() {
    if (!levelPrefs) levelPrefs = std::make_shared<LevelPrefs>();
    std::vector<PiecePrefs> list;
    // Pieces in the bottom area get no record, which is what makes LoadPieces start them at home.
    // The first cell is enough, as the rest follow from the shape.
    for (const auto& ref : pieces)
        if (const Piece* p = ref.get(); p && p->status == Piece::Status::OnBoard && !p->boardPositions.empty())
            list.push_back({p->id, Utils::ConvertToString(p->boardPositions.front())});
    levelPrefs->piecesPrefs = std::move(list);
}

namespace {
void labelled(Tile* t, int c, int r, int fontSize) {
    if (!t) return;
    t->position = {static_cast<float>(c), static_cast<float>(r)};
    makeText(&t->object(), "Label", std::to_string(c) + "," + std::to_string(r), fontSize, Color::rgb(0x4a3b66));
}
}  // namespace

// Lays out a labelled grid for development, computing positions by hand instead of through
// HexGrid.
void TileRegion::Testing() {
    if (!MonoUtils::instance) return;
    for (int c = 0; c < static_cast<int>(size.y); ++c)
        for (int r = 0; r < static_cast<int>(size.x); ++r) {
            float x = 1.5f * Tile::EDGE_SIZE * static_cast<float>(c);
            // Odd columns are raised by half a cell: column 1, row 0 sits at HEIGHT / 2, between
            // rows 0 and 1 of column 0.
            float y = Tile::HEIGHT * static_cast<float>(r) + (c % 2 != 0 ? Tile::HEIGHT / 2 : 0);
            labelled(makeCell(mono().tile_background, &object(), {x, y, 0}, 1, {}), c, r, 20);
        }
}

void TileRegion::Testing2() {
    if (!MonoUtils::instance || !mono().bottomRegion) return;
    const float k = Const::SCALED_TILE;
    // A labelled grid of 17 columns by 7 rows at the bottom area's scale, for reading off resting
    // coordinates.
    for (int c = 0; c < 17; ++c)
        for (int r = 0; r < 7; ++r)
            labelled(makeCell(mono().tile_background, mono().bottomRegion.get(), GetLocalPosition(c, r) * k, k, {}), c, r, 25);
}

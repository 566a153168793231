/*
 * Moves a piece between rest, drag and glide. A press records the starting point, drag steps place
 * the piece from it and ask TileRegion for a match, and release picks a glide to the board or
 * home. The glide's callback then sets the resting status, and until it runs OnTween keeps new
 * presses out. `matches` and `tiles` are compared by count, and the first match is the landing
 * target.
 */
#include "tilepuzzle/Piece.h"

#include <algorithm>
#include <limits>

#include "platform/anim/Motion.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "shell/Sound.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Pooler.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileRegion.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

namespace {
void play(Sound::Others effect) {
    if (Sound::instance) Sound::instance->Play(effect, 1);
}

// Takes a pointer to a MonoUtils field, so one null check serves all the layers. A null result
// makes reparent leave the piece under its present parent.
SceneObject* layer(Ref<SceneObject> MonoUtils::*field) {
    return MonoUtils::instance ? ((*MonoUtils::instance).*field).get() : nullptr;
}

void reparent(SceneObject& o, SceneObject* to) {
    if (to) o.setParent(to, true);
}
}  // namespace

Tile* Piece::tileCenter() const { return tiles.empty() ? nullptr : tiles.front().get(); }

void Piece::onFirstFrame() {
    if (MonoUtils* mu = MonoUtils::instance.get()) {
        if (id >= 0 && static_cast<size_t>(id) < mu->tileSprites.size()) {
            for (auto& t : tiles)
                if (t)
                    if (auto* img = t->object().getComponent<Image>()) img->sprite = mu->tileSprites[static_cast<size_t>(id)];
        } else {
            Log::warn("Piece " + std::to_string(id) + ": no cell picture for this id");
        }
    }
    UpdatePiece();
}

Vec3 Piece::pointerWorldPosition() const {
    Vec2 p = Input::pointerPosition();
    Camera* cam = Camera::main();
    if (!cam) return {p.x * 0.01f, p.y * 0.01f, 0};
    // The depth is the distance from camera to piece along z: a camera at z = -10 and a piece at 0
    // give 10. Without a camera, the fallback above counts 100 pointer units as one world unit.
    float depth = transform().position().z - cam->transform().position().z;
    return cam->screenToWorldPoint({p.x, p.y, depth});
}

Vec3 Piece::GetUpDelta() const {
    float m = std::numeric_limits<float>::max();
    for (auto& t : tiles)
        if (t) m = std::min(m, t->transform().position().y);
    if (tiles.empty()) m = beginTouchPosition.y;
    // Raises the piece until its lowest cell is kLift above the touch. With the touch at y = 2 and
    // the lowest cell at 1.5, the shift is 1.8 and that cell ends at 3.3. A piece without cells
    // rises by kLift alone.
    return Vec3::up() * (beginTouchPosition.y + kLift - m);
}

void Piece::OnPointerDown(const PointerEvent&) {
    if ((status != Status::OnBoard && status != Status::OnBottom) || !GameState::canPlay) return;
    // Taken before any motion starts, because GetUpDelta and later drag steps measure from these
    // starting values.
    beginPosition = transform().position();
    beginTouchPosition = pointerWorldPosition();
    upDelta = GetUpDelta();
    MotionArgs grow;
    grow.time = kGrowTime;
    Motion::scaleTo(object(), 1.0f, grow);
    MotionArgs lift;
    lift.time = kGrowTime;
    lift.name = "lift";
    Motion::moveTo(object(), beginPosition + upDelta, lift);
    reparent(object(), layer(&MonoUtils::dragRegion));
    // Has to run before the lines below: the test needs the old status, and ClearCovers receives
    // the piece with its boardPositions still filled.
    if (status == Status::OnBoard && TileRegion::instance) TileRegion::instance->ClearCovers(*this);
    status = Status::Dragging;
    matches.clear();
    boardPositions.clear();
    UpdatePiece();
    play(Sound::Others::Select);
}

void Piece::OnDrag(const PointerEvent&) {
    if (status != Status::Dragging) return;
    Motion::stop(object(), "lift");  // the finger leads from the first step on
    Vec3 p = pointerWorldPosition();
    // Worked out from the starting point each time, not added to the last position, so errors
    // don't build up and the full lift applies even if its animation was cut short.
    transform().setPosition(beginPosition + upDelta + (p - beginTouchPosition));
    if (TileRegion::instance) TileRegion::instance->CheckMatch(*this);
}

void Piece::OnEndDrag(const PointerEvent&) {
    if (status != Status::Dragging) return;
    Ref<Piece> self = this;
    // The piece lands only if the number of matches equals the number of cells; a partial fit goes
    // home. The first match is tested because its position is the target of the glide.
    if (!tiles.empty() && matches.size() == tiles.size() && matches.front()) {
        play(Sound::Others::OnBoard);
        MotionArgs glide;
        glide.speed = kToBoardSpeed;
        // The callback tests the Ref, so a piece destroyed during the glide is not touched.
        glide.onComplete = [self] { if (self) self->CompleteMoveToBoard(); };
        Motion::moveTo(object(), matches.front()->transform().position(), glide);
    } else {
        MotionArgs shrink;
        shrink.speed = kScaleSpeed;
        Motion::scaleTo(object(), Const::SCALED_TILE, shrink);
        MotionArgs glide;
        glide.speed = kHomeSpeed;
        glide.onComplete = [self] { if (self) self->CompleteMoveToBottom_EndDrag(); };
        Vec3 home = TileRegion::instance ? TileRegion::instance->GetBotPosition(bottomPosition) : beginPosition;
        Motion::moveTo(object(), home, glide);
    }
    status = Status::OnTween;
    ResetMatchColor();
}

// Covers and board positions are recorded before CheckGameComplete, so that check sees this piece
// in place. boardPositions was emptied on the press, so the list holds this landing alone. The
// move is counted here, which means a drag that ends back home costs none.
void Piece::CompleteMoveToBoard() {
    status = Status::OnBoard;
    reparent(object(), layer(&MonoUtils::piecesTransform));
    for (auto& t : matches)
        if (t) {
            t->hasCover = true;
            boardPositions.push_back(t->position);
        }
    UpdateTileBoardPosition();
    if (TileRegion::instance) TileRegion::instance->CheckGameComplete();
    UpdatePiece();
    Utils::IncreaseNumMoves(GameState::chosenWorld, GameState::chosenLevel);
}

// The sound belongs to the drag path. MoveToBottom ends in CompleteMoveToBottom directly and so
// stays silent.
void Piece::CompleteMoveToBottom_EndDrag() {
    CompleteMoveToBottom();
    play(Sound::Others::OnBottom);
}

void Piece::CompleteMoveToBottom() {
    status = Status::OnBottom;
    reparent(object(), layer(&MonoUtils::piecesBottomTransform));
    UpdatePiece();
    FadeIn();
}

// Sends a piece home without a drag; one that is not resting on the board is left alone. Its slots
// are freed before the glide starts, not when it ends.
void Piece::MoveToBottom() {
    if (status != Status::OnBoard) return;
    reparent(object(), layer(&MonoUtils::dragRegion));
    if (TileRegion::instance) TileRegion::instance->ClearCovers(*this);
    Ref<Piece> self = this;
    MotionArgs shrink;
    shrink.speed = kScaleSpeed;
    Motion::scaleTo(object(), Const::SCALED_TILE, shrink);
    MotionArgs glide;
    glide.speed = kReplaySpeed;
    glide.onComplete = [self] { if (self) self->CompleteMoveToBottom(); };
    Vec3 home = TileRegion::instance ? TileRegion::instance->GetBotPosition(bottomPosition) : transform().position();
    Motion::moveTo(object(), home, glide);
    status = Status::OnTween;
}

void Piece::UpdateTileBoardPosition() {
    // Pairs cells and positions by index and stops at the end of the shorter list.
    for (size_t i = 0; i < tiles.size() && i < boardPositions.size(); ++i)
        if (tiles[i]) tiles[i]->boardPosition = boardPositions[i];
}

// Shadows show only for a piece resting at the bottom, so call this after a status change that
// enters or leaves OnBottom.
void Piece::UpdatePiece() {
    if (shadows) shadows->setActive(status == Status::OnBottom);
}

void Piece::HighlightMatchColor() {
    Pooler* pool = LevelHost::instance ? LevelHost::instance->pooler.get() : nullptr;
    SceneObject* highlights = layer(&MonoUtils::highlightsTransform);
    if (!pool || !highlights) return;
    for (auto& t : matches) {
        if (!t) continue;
        SceneObject* marker = pool->GetPooledObject();
        // When the pool has no marker to give, the remaining matches go unmarked.
        if (!marker) return;
        marker->setParent(highlights, true);
        marker->transform.localScale = Vec3::one();
        marker->transform.setPosition(t->transform().position());
    }
}

void Piece::ResetMatchColor() {
    Pooler* pool = LevelHost::instance ? LevelHost::instance->pooler.get() : nullptr;
    SceneObject* highlights = layer(&MonoUtils::highlightsTransform);
    if (!pool || !highlights) return;
    const auto& kids = highlights->children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->activeSelf()) pool->Push(kids[i].get());
}

// Sets full opacity at once, with no animation, and leaves the red, green and blue values alone.
void Piece::FadeIn() {
    for (auto& t : tiles)
        if (t)
            if (auto* img = t->object().getComponent<Image>()) img->color.a = 1;
}

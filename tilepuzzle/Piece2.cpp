/*
 * Runs the maker's simpler drag, in which a press picks the piece up from any status, with no
 * lift, growth or sound. Drag steps ask TileRegion2 for a match, and release glides the piece to
 * the matched slots or to botPosition. Both endings put it under the bottom region, and a board
 * landing also records the cells it took.
 */
#include "tilepuzzle/Piece2.h"

#include "platform/anim/Motion.h"
#include "platform/ui/Image.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/MonoUtils.h"
#include "tilepuzzle/Tile.h"
#include "tilepuzzle/TileRegion2.h"

using namespace engine;

namespace {
SceneObject* bottomRegion() { return MonoUtils::instance ? MonoUtils::instance->bottomRegion.get() : nullptr; }
}  // namespace

void Piece2::onFirstFrame() {
    MonoUtils* mu = MonoUtils::instance.get();
    // An id without a picture leaves the cells with the sprite they already have.
    if (!mu || id < 0 || static_cast<size_t>(id) >= mu->tileSprites.size()) return;
    for (auto& t : tiles)
        if (t)
            if (auto* img = t->object().getComponent<Image>()) img->sprite = mu->tileSprites[static_cast<size_t>(id)];
}

void Piece2::OnPointerDown(const PointerEvent&) {
    beginPosition = transform().position();
    beginTouchPosition = pointerWorldPosition();
    if (MonoUtils::instance && MonoUtils::instance->dragRegion) object().setParent(MonoUtils::instance->dragRegion.get(), true);
    status = Status::Dragging;
    matches.clear();
}

void Piece2::OnDrag(const PointerEvent&) {
    if (status != Status::Dragging) return;
    // With no lift added, the grabbed point stays under the pointer.
    transform().setPosition(beginPosition + (pointerWorldPosition() - beginTouchPosition));
    if (TileRegion2::instance) TileRegion2::instance->CheckMatch(*this);
}

void Piece2::OnEndDrag(const PointerEvent&) {
    Ref<Piece2> self = this;
    MotionArgs glide;
    // As in Piece, a full set of matches is needed, and the first gives the target.
    if (!tiles.empty() && matches.size() == tiles.size() && matches.front()) {
        glide.speed = kToBoardSpeed;
        glide.onComplete = [self] { if (self) self->CompleteMoveToBoard2(); };
        Motion::moveTo(object(), matches.front()->transform().position(), glide);
    } else {
        MotionArgs shrink;
        shrink.speed = kScaleSpeed;
        Motion::scaleTo(object(), Const::SCALED_TILE, shrink);
        glide.speed = kHomeSpeed;
        glide.onComplete = [self] { if (self) self->CompleteMoveToBottom2(); };
        Motion::moveTo(object(), botPosition, glide);
    }
    status = Status::OnTween;
}

void Piece2::CompleteMoveToBoard2() {
    if (SceneObject* b = bottomRegion()) object().setParent(b, true);
    if (matches.empty()) return;
    // The press clears `matches` but not this list, so without the clear a second landing would
    // add its cells to the old ones. A landing without matches has already returned and keeps the
    // earlier positions.
    boardPositions.clear();
    for (const auto& t : matches)
        if (t) boardPositions.push_back(t->position);
}

void Piece2::CompleteMoveToBottom2() {
    status = Status::OnBottom;
    if (SceneObject* b = bottomRegion()) object().setParent(b, true);
}

/*
 * Passes the pointer from a cell to its pieces, and in the level maker lets a click switch a
 * background cell on or off. On the first frame each main cell also adds itself to the host's pop
 * total, unless that count is marked done.
 */
#include "tilepuzzle/Tile.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

unsigned Tile::pointerEvents() const { return kPointerDown | kPointerUp | kPointerDrag | kPointerClick; }

void Tile::onFirstFrame() {
    if (Utils::IsMakingLevel())
        if (auto* img = object().getComponent<Image>()) img->raycastTarget = true;
    if (main && LevelHost::instance && !LevelHost::instance->increamentDone) ++LevelHost::instance->totalPops;
}

void Tile::onPointerDown(const PointerEvent& e) {
    if (Piece* p = piece.get()) p->OnPointerDown(e);
    if (Piece* p = piece2.get()) p->OnPointerDown(e);
}

void Tile::onDrag(const PointerEvent& e) {
    if (Piece* p = piece.get()) p->OnDrag(e);
    if (Piece* p = piece2.get()) p->OnDrag(e);
}

// Tied to the release, not to a drag, so a press without movement reaches OnEndDrag too.
void Tile::onPointerUp(const PointerEvent& e) {
    if (Piece* p = piece.get()) p->OnEndDrag(e);
    if (Piece* p = piece2.get()) p->OnEndDrag(e);
}

void Tile::onClick(const PointerEvent&) {
    if (!Utils::IsMakingLevel() || type != Type::Background) return;
    isActive = !isActive;
    // Hidden through alpha, not setActive, which leaves the object itself active.
    const float a = isActive ? 1.0f : 0.0f;
    if (auto* img = object().getComponent<Image>()) img->color.a = a;
    if (!object().children().empty())
        if (auto* label = object().children().front()->getComponent<Text>()) label->color.a = a;
}

/*
 * Counts the pile's children not yet destroyed and moves drop to the slot with that index,
 * shifting z by 0.01 per toy.
 */
#include "trading/PileSlots.h"

#include "trading/Toys.h"

using namespace engine;

void PileSlots::onFrame() {
    if (!drop) return;
    int n = 0;
    for (const auto& c : object().children()) n += c->destroyed() ? 0 : 1;
    const Vec2 slot = Toys::pileSlot(n);
    const Vec3 base = transform().position();
    drop->transform.setPosition({base.x + slot.x, base.y + slot.y, base.z - 0.01f * static_cast<float>(n)});
}

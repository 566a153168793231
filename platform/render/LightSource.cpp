/*
 * Lights enter a shared list when enabled and leave it when disabled or destroyed, so main() finds
 * the current one by walking that list in enabling order.
 */
#include "platform/render/LightSource.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
std::vector<LightSource*>& list() {
    static auto* l = new std::vector<LightSource*>();  // outlives every light
    return *l;
}
}  // namespace

// A light destroyed while still enabled has to leave here, or main() would follow a dangling
// pointer.
LightSource::~LightSource() {
    if (slot_.listed) std::erase(list(), this);
}

Vec3 LightSource::direction() const { return transform().forward().normalized(); }

LightSource* LightSource::main() {
    for (LightSource* l : list())
        if (l->alive() && !l->object().destroyed()) return l;
    return nullptr;
}

void LightSource::onEnable() {
    if (slot_.listed) return;
    slot_.listed = true;
    list().push_back(this);
}

void LightSource::onDisable() {
    if (!slot_.listed) return;
    slot_.listed = false;
    std::erase(list(), this);
}

}  // namespace engine

/*
 * Keeps the list of enabled renderers and gives a renderer a private material on request.
 * onEnable, onDisable and the destructor change the list and slot_.listed together, so a renderer
 * stands in it at most once.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Renderer*>& list() {
    static auto* l = new std::vector<Renderer*>();  // outlives every renderer
    return *l;
}

const Material& plainMaterial() {
    static const Material m;
    return m;
}

}  // namespace

Renderer::Slot::Slot() {
    static uint64_t n = 0;
    serial = ++n;
}

// own_ and slot_ keep their defaults: the copy starts unlisted with a new serial, and material()
// will copy the shared material before handing it out.
Renderer::Renderer(const Renderer& o) : Component(o), sortingOrder(o.sortingOrder), material_(o.material_) {}

Renderer::~Renderer() {
    if (slot_.listed) std::erase(list(), this);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    own_ = false;
}

Material& Renderer::material() {
    if (!own_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        own_ = true;
    }
    return *material_;
}

const Material& Renderer::drawMaterial() const { return material_ ? *material_ : plainMaterial(); }

const std::vector<Renderer*>& Renderer::enabledRenderers() { return list(); }

void Renderer::onEnable() {
    if (slot_.listed) return;
    slot_.listed = true;
    list().push_back(this);
}

void Renderer::onDisable() {
    if (!slot_.listed) return;
    slot_.listed = false;
    std::erase(list(), this);
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

// Base of everything drawn in the world through the main camera (meshes, sprites, particles).
// Renderers draw in sortingOrder first (higher on top), then back to front.
//
// Materials: sharedMaterial() is the material the renderer draws with, possibly shared with
// others; material() gives this renderer a copy of it the first time it is called and returns that
// copy from then on, so that writing through it changes this renderer alone.
class Renderer : public Component {
public:
    int sortingOrder = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    Material& material();
    bool hasOwnMaterial() const { return own_; }
    // What it draws with: the shared material, or a plain white one when there is none.
    const Material& drawMaterial() const;

    // Engine side.
    enum class Kind { Mesh, Sprite, Particles };
    virtual Kind renderKind() const = 0;
    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();
    uint64_t serial() const { return slot_.serial; }  // creation order, for ties

    void onEnable() override;
    void onDisable() override;
    ~Renderer() override;

protected:
    Renderer() = default;
    // A copy shares the material; its first write through material() copies it again.
    Renderer(const Renderer& o);

private:
    // Creation order and list membership; a copy gets its own.
    struct Slot {
        uint64_t serial;
        bool listed = false;
        Slot();
        Slot(const Slot&) : Slot() {}
        Slot& operator=(const Slot&) { return *this; }
    };
    std::shared_ptr<Material> material_;
    bool own_ = false;
    Slot slot_;
};

}  // namespace engine

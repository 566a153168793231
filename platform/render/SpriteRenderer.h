#pragma once
#include <memory>
#include <vector>

#include "platform/anim/Fadeable.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace engine {

// A textured rectangle in the world: `size` world units (times the object's scale), centred on its
// object and lying in the object's x-y plane, tinted by `color` and the material's "_Color". No
// texture: a flat rectangle of the colour. Fade tweens drive the colour's alpha.
class SpriteRenderer final : public Renderer, public Fadeable {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
    Vec2 size{1, 1};
    bool flipX = false, flipY = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Texture> tex, Vec2 sizeWorld = {1, 1}) : texture(std::move(tex)), size(sizeWorld) {}

    Kind renderKind() const override { return Kind::Sprite; }
    void setAlpha(float a) override { color.a = a; }
    float alpha() const override { return color.a; }

    // Engine side: draws through the camera; verts is scratch. False when nothing reached the canvas.
    bool draw(RenderDevice& device, const CameraView& camera, std::vector<Vertex2D>& verts) const;
};

}  // namespace engine

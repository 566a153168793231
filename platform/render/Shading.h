#pragma once
#include <concepts>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace engine {

// One directional light plus ambient. direction is the way the light travels.
struct Light {
    Vec3 direction = Vec3{0.45f, -0.55f, 1.0f}.normalized();  // from the upper left, behind the viewer
    Color color = Color::white();
    float intensity = 0.75f;
    Color ambient{0.42f, 0.42f, 0.46f, 1};
};

// How a surface takes the light: its colour (times the texture, if any) and a Blinn highlight.
// The drawing layer's own terms; a material of the scene maps onto it field by field.
struct Surface {
    Color color = Color::white();
    const Texture* texture = nullptr;
    float specular = 0.45f;   // strength of the highlight; 0 for matt
    float shininess = 40;     // the higher, the smaller the highlight
    bool doubleSided = false;  // draw back faces too, lit from their own side
    // Untextured opaque surfaces are lit per pixel through a lit-sphere picture; off, or with a
    // texture or transparency, the light is worked out per vertex and blended across.
    bool perPixelLight = true;
};

// Anything that carries a surface's plain fields under these names (a scene's material, say).
template <class M>
concept HasSurfaceFields = requires(const M& m) {
    { m.color } -> std::convertible_to<Color>;
    { m.texture } -> std::convertible_to<const Texture*>;
    { m.specular } -> std::convertible_to<float>;
    { m.shininess } -> std::convertible_to<float>;
    { m.doubleSided } -> std::convertible_to<bool>;
};
template <HasSurfaceFields M>
Surface toSurface(const M& m) {
    Surface s;
    s.color = m.color;
    s.texture = m.texture;
    s.specular = m.specular;
    s.shininess = m.shininess;
    s.doubleSided = m.doubleSided;
    return s;
}

// Lit colour of a surface point: Lambert + ambient + highlight. normal and toViewer are unit vectors.
Color shade(Vec3 normal, Vec3 toViewer, const Light& light, const Surface& surface);

}  // namespace engine

#pragma once
#include <algorithm>
#include <cmath>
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

// The same with the way to the light and the halfway vector (towards the light plus towards the
// viewer, normalized) worked out by the caller, for loops over many normals seen from one side.
inline Color shadeHalfway(Vec3 n, Vec3 toLight, Vec3 halfway, const Light& light, const Surface& mat) {
    float nl = Vec3::dot(n, toLight);
    float diffuse = std::max(0.0f, nl) * light.intensity;
    float highlight = 0;
    if (nl > 0 && mat.specular > 0)
        highlight = mat.specular * light.intensity * std::pow(std::max(0.0f, Vec3::dot(n, halfway)), mat.shininess);
    const Color& c = mat.color;
    return {std::min(1.0f, c.r * (light.ambient.r + light.color.r * diffuse) + light.color.r * highlight),
            std::min(1.0f, c.g * (light.ambient.g + light.color.g * diffuse) + light.color.g * highlight),
            std::min(1.0f, c.b * (light.ambient.b + light.color.b * diffuse) + light.color.b * highlight), c.a};
}

}  // namespace engine

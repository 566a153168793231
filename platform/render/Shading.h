#pragma once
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
struct Material {
    Color color = Color::white();
    const Texture* texture = nullptr;
    float specular = 0.45f;   // strength of the highlight; 0 for matt
    float shininess = 40;     // the higher, the smaller the highlight
    bool doubleSided = false;  // draw back faces too, lit from their own side
};

// Lit colour of a surface point: Lambert + ambient + highlight. normal and toViewer are unit vectors.
Color shade(Vec3 normal, Vec3 toViewer, const Light& light, const Material& material);

}  // namespace engine

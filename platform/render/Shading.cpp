#include "platform/render/Shading.h"

namespace engine {

Color shade(Vec3 n, Vec3 toViewer, const Light& light, const Surface& mat) {
    Vec3 toLight = -light.direction;
    float nl = Vec3::dot(n, toLight);
    float diffuse = std::max(0.0f, nl) * light.intensity;
    float spec = 0;
    if (nl > 0 && mat.specular > 0) {
        Vec3 h = (toLight + toViewer).normalized();
        float nh = std::max(0.0f, Vec3::dot(n, h));
        spec = mat.specular * light.intensity * std::pow(nh, mat.shininess);
    }
    const Color& c = mat.color;
    return {std::min(1.0f, c.r * (light.ambient.r + light.color.r * diffuse) + light.color.r * spec),
            std::min(1.0f, c.g * (light.ambient.g + light.color.g * diffuse) + light.color.g * spec),
            std::min(1.0f, c.b * (light.ambient.b + light.color.b * diffuse) + light.color.b * spec), c.a};
}

}  // namespace engine

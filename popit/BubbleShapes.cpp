#include "popit/BubbleShapes.h"

#include <array>
#include <cmath>

#include "platform/render/MeshGenerators.h"

namespace BubbleShapes {

int stepFor(float h, float full) {
    if (!(full > 0) || !std::isfinite(h)) return kSteps;
    float s = std::clamp(h / full, -1.0f, 1.0f);
    return static_cast<int>(std::lround(s * kSteps));
}

const std::shared_ptr<engine::Mesh>& dome(int step) {
    static const auto meshes = [] {
        std::array<std::shared_ptr<engine::Mesh>, 2 * kSteps + 1> m;
        for (int i = -kSteps; i <= kSteps; ++i) {
            float h = kHeight * static_cast<float>(i) / kSteps;
            m[static_cast<size_t>(i + kSteps)] = std::make_shared<engine::Mesh>(engine::makeDome(1.0f, h, 5, 20));
        }
        return m;
    }();
    step = std::clamp(step, -kSteps, kSteps);
    return meshes[static_cast<size_t>(step + kSteps)];
}

}  // namespace BubbleShapes

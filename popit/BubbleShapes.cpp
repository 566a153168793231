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

namespace {
using Set = std::array<std::shared_ptr<engine::Mesh>, 2 * kSteps + 1>;
Set makeSet(int rings, int segments) {
    Set m;
    for (int i = -kSteps; i <= kSteps; ++i) {
        float h = kHeight * static_cast<float>(i) / kSteps;
        m[static_cast<size_t>(i + kSteps)] = std::make_shared<engine::Mesh>(engine::makeDome(1.0f, h, rings, segments));
    }
    return m;
}
}  // namespace

const std::shared_ptr<engine::Mesh>& dome(int step, bool coarse) {
    static const Set fine = makeSet(5, 20), rough = makeSet(2, 16);
    step = std::clamp(step, -kSteps, kSteps);
    return (coarse ? rough : fine)[static_cast<size_t>(step + kSteps)];
}

}  // namespace BubbleShapes

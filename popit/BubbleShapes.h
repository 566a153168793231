#pragma once
#include <memory>

#include "platform/render/Mesh.h"

// The bubble's shell in steps of height, shared by every bubble of every board: a dome of radius 1
// from fully raised (+kSteps) through flat (0) to fully pressed in (-kSteps). Made once.
namespace BubbleShapes {
constexpr int kSteps = 10;
constexpr float kHeight = 0.62f;  // raised height, in radii

// The step nearest to a height of `h` out of `full` (either sign), clamped.
int stepFor(float h, float full);
// Fine: what the picture cache renders once for a bubble facing the camera. Coarse: the geometry
// of a turning board, drawn every frame (about a quarter of the triangles).
const std::shared_ptr<engine::Mesh>& dome(int step, bool coarse = false);
}  // namespace BubbleShapes

#pragma once
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

// The bubble's shell in steps of height, shared by every bubble of every board: a soft low dome of
// radius 1 from fully raised (+kSteps) through flat (0) to fully pressed in (-kSteps). Made once.
namespace BubbleShapes {
constexpr int kSteps = 10;
constexpr float kHeight = 0.4f;  // raised height, in radii: silicone, not a marble

// The step nearest to a height of `h` out of `full` (either sign), clamped.
int stepFor(float h, float full);
// Fine: what the picture cache renders once for a bubble facing the camera. Coarse: the geometry
// of a turning board, drawn every frame (about a quarter of the triangles).
const std::shared_ptr<engine::Mesh>& dome(int step, bool coarse = false);

// The shell's height at a distance rho (0..1) from its centre, 1 at the top: a rounded top whose
// side flares into the sheet through a fillet, meeting it level at rho = 1. slope is d/drho.
float profile(float rho, float* slope = nullptr);
// A shell of radius 1 at z = 0 whose top sits at z = -height (a negative height presses it in, to
// +z), with its corners on the given rings (increasing, the last 1) and segments around.
engine::Mesh makeShell(float height, const std::vector<float>& rings, int segments);
}  // namespace BubbleShapes

#pragma once
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

// A flat disc at z = 0 facing -z.
Mesh makeDisc(float radius, int segments);
// A spherical cap on a circle of `radius` at z = 0 whose top sits at z = -height (bulging towards
// -z). A negative height makes a dimple into +z; its normals still face the -z side.
Mesh makeDome(float radius, float height, int rings, int segments);
// An extruded body of the outline (any simple polygon, either winding) from z = -thickness/2 (the
// face, towards -z) to z = +thickness/2 (the back), its rim rounded by a bevel of that radius.
Mesh makeRoundedSlab(const std::vector<Vec2>& outline, float thickness, float bevel);
// A hexagonal prism of circumradius `radius` (thickness 0: a flat hexagon facing -z). pointyTop
// puts a corner at the top; otherwise an edge.
Mesh makeHexagon(float radius, float thickness, bool pointyTop = true);
// A w x h rectangle centred on the origin facing -z.
Mesh makeQuad(float w, float h);

// Corners of a regular hexagon (centred, counter-clockwise from the first).
std::vector<Vec2> hexagonOutline(float radius, bool pointyTop);
// A rounded rectangle's outline, centred, counter-clockwise; cornerSegments points per corner.
std::vector<Vec2> roundedRectOutline(float w, float h, float cornerRadius, int cornerSegments = 6);

}  // namespace engine

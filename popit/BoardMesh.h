#pragma once
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "popit/BoardData.h"

// The body of a board as a mesh: the outline with its holes, `thickness` deep from the face
// (z = -thickness/2, towards -z) to the back, every rim rounded by a bevel. uv spans the
// outline's bounds, as the body texture is painted.
namespace BoardMesh {

engine::Mesh makeBody(const popit::BoardDef& board, float thickness, float bevel);

// Triangles over a counter-clockwise outline with clockwise holes inside it, as corners indexed in
// the outline's points followed by each hole's points. Plain geometry, kept apart for testing.
std::vector<int> triangulate(const std::vector<engine::Vec2>& outline,
                             const std::vector<std::vector<engine::Vec2>>& holes);

}  // namespace BoardMesh

#pragma once
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "popit/BoardData.h"

// The body of a board as meshes: the outline with its holes, `thickness` deep from the face
// (z = -thickness/2, towards -z) to the back, every rim rounded by a bevel. uv spans the
// outline's bounds, as the body texture is painted.
namespace BoardMesh {

// Two pieces: the flat face and back (plates), and the rounded rim between them. Seen from either
// side, a plate hides every part of the rim it covers, so the rim can be drawn first as a whole
// and the plate over it, instead of sorting their triangles into each other (which on a
// software renderer breaks the plate's one-colour batch into thousands of draw calls).
struct Body {
    engine::Mesh plates, rim;
};
Body makeBody(const popit::BoardDef& board, float thickness, float bevel);

// A software rasteriser walks each triangle's bounding box, so long slivers cost far more pixels
// than they cover: the face is cut into triangles with edges of about this length (board units).
constexpr float kMaxEdge = 0.9f;

// Triangles over a counter-clockwise outline with clockwise holes inside it, as corners indexed in
// the outline's points followed by each hole's points. Plain geometry, kept apart for testing.
std::vector<int> triangulate(const std::vector<engine::Vec2>& outline,
                             const std::vector<std::vector<engine::Vec2>>& holes);

// The contour with long edges split evenly into pieces no longer than maxEdge.
std::vector<engine::Vec2> densify(const std::vector<engine::Vec2>& contour, float maxEdge);
// Splits every inner edge longer than maxEdge at its middle (in both triangles that share it, so no
// cracks open) until none is; border edges stay as they are. New points are appended.
void refine(std::vector<engine::Vec2>& points, std::vector<int>& tris, float maxEdge);

}  // namespace BoardMesh

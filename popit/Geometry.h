#pragma once
#include <span>

#include "platform/math/Vector.h"

// Plane geometry on closed polygons (the last vertex joins the first), used to lay out and check
// pop-it boards.
namespace popit {

// Even-odd rule; a point exactly on an edge may land on either side.
bool pointInPolygon(engine::Vec2 p, std::span<const engine::Vec2> polygon);
// Distance from p to the nearest edge (unsigned; the same inside and outside).
float distanceToPolygon(engine::Vec2 p, std::span<const engine::Vec2> polygon);
float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);
// Positive when the vertices run counter-clockwise (y up).
float signedArea(std::span<const engine::Vec2> polygon);
// Proper or touching intersection of the closed segments ab and cd.
bool segmentsIntersect(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);
// No two edges meet except neighbours at their shared vertex.
bool isSimplePolygon(std::span<const engine::Vec2> polygon);
// Some edge of a touches or crosses some edge of b.
bool polygonsCross(std::span<const engine::Vec2> a, std::span<const engine::Vec2> b);

}  // namespace popit

#pragma once
#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"

namespace engine {

// World-space shapes and the exact tests between them. Plain maths, no engine state.
struct Sphere {
    Vec3 center;
    float radius = 0;
};

// Oriented box: unit, orthogonal axes and the half size along each.
struct Obb {
    Vec3 center;
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half;
};

Bounds boundsOf(const Sphere& s);
Bounds boundsOf(const Obb& b);

// Nearest entry distance t >= 0 along a unit-direction ray. A ray that starts inside the shape
// does not hit it.
bool raySphere(const Ray& r, const Sphere& s, float& t);
bool rayObb(const Ray& r, const Obb& b, float& t);

Vec3 closestPoint(const Obb& b, Vec3 p);
// Touching counts as overlapping.
bool overlaps(const Sphere& a, const Sphere& b);
bool overlaps(const Sphere& s, const Obb& b);
bool overlaps(const Obb& a, const Obb& b);  // separating axis test

}  // namespace engine

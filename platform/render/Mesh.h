#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

// Triangles in model space. Front faces wind clockwise as seen from outside (left-handed), i.e.
// cross(b - a, c - a) points out along the normals. Flat shapes face -z: towards a camera at
// negative z looking along +z. uv has its origin at the bottom-left of a picture.
struct Mesh {
    std::string id;  // names the shape for caches; the generators derive it from their arguments
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<int> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

}  // namespace engine

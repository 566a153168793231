#pragma once
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace engine {

// The device samples textures only inside [0, 1]: to show a texture shifted by `offset` (wrapping
// around), each triangle is cut along the texture's seams and every piece gets texture coordinates
// back in [0, 1]. out keeps its buffers from call to call; its id is the mesh's.
void wrapTextureCoords(const Mesh& mesh, Vec2 offset, Mesh& out);

}  // namespace engine

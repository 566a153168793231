#pragma once
#include "platform/math/Matrix.h"
#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Shading.h"

namespace engine {

// The largest |x| or |y| of the mesh after `model`.
float meshExtent(const Mesh& mesh, const Mat4& model);

// Renders the mesh after `model`, seen straight on along +z (orthographic), into a square picture
// of sizePx covering x and y in [-extent, extent]. Lit per pixel and antialiased: made once and
// kept, so it can afford what the per-vertex pipeline cannot. The surface's texture is not used.
RgbaImage rasterizeShaded(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& light,
                          int sizePx, float extent);

}  // namespace engine

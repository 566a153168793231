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
// kept, so it can afford what the per-vertex pipeline cannot. The surface's texture (a device
// one) is not used; `texture`, when given, is sampled by the mesh's uvs (filtered, wrapping round)
// and multiplies the lit colour, as the device modulates a textured triangle by its lit corners.
RgbaImage rasterizeShaded(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& light,
                          int sizePx, float extent, const RgbaImage* texture = nullptr);

// The texture's colour at uv (origin bottom-left), filtered between the four nearest texels.
// Outside [0, 1] it wraps round; at the edges it does not blend with the opposite side.
Color sampleTexture(const RgbaImage& texture, Vec2 uv);

}  // namespace engine

#pragma once
#include <memory>

#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

namespace engine {

class RenderDevice;

// The device the game draws on, for code that makes textures while assembling a scene.
namespace Graphics {
RenderDevice* device();  // null in tests that draw nothing
void setDevice(RenderDevice* d);
// A texture on the current device; null (and images draw flat colour) when there is none.
std::shared_ptr<Texture> texture(const RgbaImage& image);
}  // namespace Graphics

}  // namespace engine

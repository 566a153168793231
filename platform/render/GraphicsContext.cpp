/*
 * Holds the one current device for the whole program and makes textures through it.
 */
#include "platform/render/GraphicsContext.h"

#include "platform/render/RenderDevice.h"

namespace engine::Graphics {
namespace {
// Not owned: setting another device deletes nothing.
RenderDevice* g_device = nullptr;
}
RenderDevice* device() { return g_device; }
void setDevice(RenderDevice* d) { g_device = d; }
std::shared_ptr<Texture> texture(const RgbaImage& image) {
    return g_device ? g_device->createTexture(image) : nullptr;
}
}  // namespace engine::Graphics

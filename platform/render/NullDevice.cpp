/*
 * Refuses screenshots with a logged warning, and makes textures from their size, serial and
 * opacity alone, leaving the pixels handed in unread.
 */
#include "platform/render/NullDevice.h"

#include "platform/core/Log.h"

namespace engine {

bool NullDevice::screenshot(const std::string& path) {
    Log::warn("Render: the null device has no picture for " + path);
    return false;
}

std::shared_ptr<Texture> NullDevice::onCreateTexture(const uint8_t*, int width, int height, bool opaque, bool) {
    return std::make_shared<Texture>(width, height, serial(), nullptr, std::weak_ptr<void>(), opaque);
}

}  // namespace engine

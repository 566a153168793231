#include "platform/render/Texture.h"

#include <SDL.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture(int width, int height, uint64_t owner, SDL_Texture* handle, std::weak_ptr<void> deviceAlive,
                 bool opaque)
    : id_(g_nextTextureId++), width_(width), height_(height), owner_(owner), handle_(handle), deviceAlive_(std::move(deviceAlive)),
      opaque_(opaque) {}

Texture::~Texture() {
    // Destroying the renderer already freed its textures.
    if (handle_ && !deviceAlive_.expired()) SDL_DestroyTexture(handle_);
}

SDL_Texture* Texture::handle() const { return deviceAlive_.expired() ? nullptr : handle_; }

}  // namespace engine

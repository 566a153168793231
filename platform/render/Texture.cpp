/*
 * Keeps a running total of the bytes textures hold, with its peak, and ties each SDL texture's
 * life to its device's. Both constructors take a fresh id and add their bytes through count;
 * replaceHandle swaps those bytes and the destructor takes them back. bytes_ must stay exactly
 * what was last counted, or the total drifts. deviceAlive_ is checked before a handle is destroyed
 * or handed out.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include <atomic>

#include "platform/render/PackedImage.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
std::atomic<size_t> g_liveBytes{0}, g_peakBytes{0};
size_t bytesOf(int w, int h) { return static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0) * 4; }
// The device's own pixels: a picture may be kept smaller than it is.
size_t bytesOf(SDL_Texture* handle, int width, int height) {
    int w = width, h = height;
    if (handle) SDL_QueryTexture(handle, nullptr, nullptr, &w, &h);
    return bytesOf(w, h);
}
void count(size_t bytes) {
    size_t now = g_liveBytes += bytes;
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    size_t peak = g_peakBytes;
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

size_t Texture::liveBytes() { return g_liveBytes; }
size_t Texture::peakBytes() { return g_peakBytes; }

Texture::Texture(int width, int height, uint64_t owner, SDL_Texture* handle, std::weak_ptr<void> deviceAlive,
                 bool opaque)
    : id_(g_nextTextureId++), width_(width), height_(height), owner_(owner), handle_(handle),
      bytes_(bytesOf(handle, width, height)), deviceAlive_(std::move(deviceAlive)), opaque_(opaque) {
    count(bytes_);
}

// bytes_ is declared before packed_, so the size is read before packed is moved from.
Texture::Texture(int width, int height, uint64_t owner, std::shared_ptr<const PackedImage> packed,
                 std::weak_ptr<void> deviceAlive)
    : id_(g_nextTextureId++), width_(width), height_(height), owner_(owner), handle_(nullptr),
      bytes_(packed ? packed->bytes() : 0), deviceAlive_(std::move(deviceAlive)), opaque_(true), packed_(std::move(packed)) {
    count(bytes_);
}

void Texture::replaceHandle(SDL_Texture* handle, int pixelWidth, int pixelHeight) const {
    if (handle_ && !deviceAlive_.expired()) SDL_DestroyTexture(handle_);
    handle_ = handle;
    packed_.reset();
    // The old bytes leave before the new ones are counted, so this swap can't raise the peak by
    // both.
    g_liveBytes -= bytes_;
    bytes_ = bytesOf(pixelWidth, pixelHeight);
    count(bytes_);
}

Texture::~Texture() {
    g_liveBytes -= bytes_;
    // Destroying the renderer already freed its textures.
    if (handle_ && !deviceAlive_.expired()) SDL_DestroyTexture(handle_);
}

SDL_Texture* Texture::handle() const { return deviceAlive_.expired() ? nullptr : handle_; }

}  // namespace engine

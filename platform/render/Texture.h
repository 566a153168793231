#pragma once
#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace engine {

// A picture uploaded to one device. The device keeps the pixels; the texture dies with its last
// shared_ptr, or with the device, whichever comes first (after that it draws nothing).
class Texture {
public:
    Texture(int width, int height, uint64_t owner, SDL_Texture* handle, std::weak_ptr<void> deviceAlive,
            bool opaque = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t owner() const { return owner_; }           // serial of the device that made it
    bool opaque() const { return opaque_; }              // made opaque: replaces what is under it
    SDL_Texture* handle() const;                         // null on the null device or once the device is gone

private:
    int width_, height_;
    uint64_t owner_;
    SDL_Texture* handle_;
    std::weak_ptr<void> deviceAlive_;
    bool opaque_;
};

}  // namespace engine

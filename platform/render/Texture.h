#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace engine {

class PackedImage;

// A picture uploaded to one device. The device keeps the pixels; the texture dies with its last
// shared_ptr, or with the device, whichever comes first (after that it draws nothing).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, uint64_t owner, SDL_Texture* handle, std::weak_ptr<void> deviceAlive,
            bool opaque = false);
    // An opaque picture the device draws straight from its runs of pixels, with no pixels of its
    // own until it makes them (replaceHandle), which lets the runs go.
    Texture(int width, int height, uint64_t owner, std::shared_ptr<const PackedImage> packed,
            std::weak_ptr<void> deviceAlive);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t owner() const { return owner_; }           // serial of the device that made it
    bool opaque() const { return opaque_; }              // made opaque: replaces what is under it
    SDL_Texture* handle() const;                         // null on the null device or once the device is gone
    // The device keeps other pixels for the same picture (a window showing it at half size keeps
    // it at half): the old ones go, and the bytes counted are the new ones.
    void replaceHandle(SDL_Texture* handle, int pixelWidth, int pixelHeight) const;
    // The runs a packed picture is drawn from; null for any other picture, or once it has pixels.
    const PackedImage* packed() const { return packed_.get(); }
    size_t bytes() const { return bytes_; }  // what the device keeps for it: pixels, or runs
    // Tells pictures apart for a frame compared with the last: never reused, and the version moves
    // whenever the device replaces some of its pixels.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void pixelsChanged() const { ++version_; }
    // Pixel bytes of every texture alive, and the most there have been at once.
    static size_t liveBytes();
    static size_t peakBytes();

private:
    uint64_t id_;
    mutable uint64_t version_ = 0;
    int width_, height_;
    uint64_t owner_;
    mutable SDL_Texture* handle_;
    mutable size_t bytes_;  // of the device's pixels
    std::weak_ptr<void> deviceAlive_;
    bool opaque_;
    mutable std::shared_ptr<const PackedImage> packed_;
};

}  // namespace engine

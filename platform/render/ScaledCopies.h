#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Texture;

// How a texture is copied: its blend mode, colour and alpha mods, read from one and put on another.
struct CopyMode {
    int blend = 1;  // SDL_BLENDMODE_BLEND
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static CopyMode of(SDL_Texture* t);
    void applyTo(SDL_Texture* t) const;
};

// Pictures drawn smaller or larger than they are, stretched once and kept at the drawn size.
// SDL's software renderer stretches a blended, linearly filtered copy into a scratch surface it
// allocates and fills on every draw (the allocation alone faults in fresh pages each frame), then
// blends that; a kept stretch leaves only the blend, on the same pixels: the stretch is SDL's own,
// run once into a target of the drawn size.
class ScaledCopies {
public:
    static constexpr size_t kDefaultBytes = 2u << 20;
    static constexpr size_t kLargestBytes = 512u << 10;  // a larger stretch is left to SDL each time

    explicit ScaledCopies(size_t byteBudget = kDefaultBytes) : budget_(byteBudget) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // `part` of `source` (SDL's handle of `tex`) stretched to w x h, kept; null when it is not
    // worth keeping or cannot be made (then SDL stretches it in the draw, as ever).
    SDL_Texture* get(SDL_Renderer* renderer, const Texture& tex, SDL_Texture* source, const SDL_Rect& part, int w, int h);
    void clear();  // before the renderer goes
    size_t bytes() const { return bytes_; }
    size_t size() const { return order_.size(); }

private:
    struct Key {
        uint64_t id, version;
        int x, y, sw, sh, w, h;
        bool operator==(const Key& o) const {
            return id == o.id && version == o.version && x == o.x && y == o.y && sw == o.sw && sh == o.sh && w == o.w &&
                   h == o.h;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        SDL_Texture* copy;
        size_t bytes;
        std::weak_ptr<const Texture> source;  // gone: the copy goes at the next miss
    };
    void evict(std::list<Entry>::iterator it);
    void dropDead();

    size_t budget_, bytes_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace engine

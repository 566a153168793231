/*
 * Keeps stretched copies of texture parts, so that a repeated request finds its copy instead of
 * stretching again. order_ holds the entries, latest used first, index_ finds them by key, and
 * bytes_ is their total; the three must change together. A miss in get renders a new copy, then
 * evicts from the back while over budget. Null means that no copy was made.
 */
#include "platform/render/ScaledCopies.h"

#include <SDL.h>

#include "platform/render/Texture.h"

namespace engine {

CopyMode CopyMode::of(SDL_Texture* t) {
    CopyMode m;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t, &blend);
    m.blend = static_cast<int>(blend);
    SDL_GetTextureColorMod(t, &m.r, &m.g, &m.b);
    SDL_GetTextureAlphaMod(t, &m.a);
    return m;
}

void CopyMode::applyTo(SDL_Texture* t) const {
    SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blend));
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
}

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.id * 0x9E3779B97F4A7C15ull ^ k.version;
    for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h);
}

// The index entry goes before the list entry, because the key it is erased by lives in the latter.
void ScaledCopies::evict(std::list<Entry>::iterator it) {
    SDL_DestroyTexture(it->copy);
    bytes_ -= it->bytes;
    index_.erase(it->key);
    order_.erase(it);
}

void ScaledCopies::dropDead() {
    for (auto it = order_.begin(); it != order_.end();) {
        auto next = std::next(it);
        if (it->source.expired()) evict(it);
        it = next;
    }
}

void ScaledCopies::clear() {
    while (!order_.empty()) evict(order_.begin());
}

SDL_Texture* ScaledCopies::get(SDL_Renderer* renderer, const Texture& tex, SDL_Texture* source, const SDL_Rect& part,
                               int w, int h) {
    const Key key{tex.id(), tex.version(), part.x, part.y, part.w, part.h, w, h};
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator that index_
        // holds.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->copy;
    }
    // Four bytes a pixel: 100 x 50 counts as 20000. A negative size wraps to a huge number here,
    // but is refused by the first tests below.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    Uint32 format = 0;
    if (w <= 0 || h <= 0 || bytes > kLargestBytes || bytes > budget_ ||
        SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    dropDead();
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    // The stretch SDL would make in the draw: unblended, unmodulated, filtered as the source is.
    const CopyMode was = CopyMode::of(source);
    CopyMode{static_cast<int>(SDL_BLENDMODE_NONE)}.applyTo(source);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    const bool made = SDL_SetRenderTarget(renderer, copy) == 0 && SDL_RenderCopy(renderer, source, &part, nullptr) == 0;
    // The caller's render target and the source's modes are put back whether or not the copy
    // succeeded, before the failure return.
    SDL_SetRenderTarget(renderer, target);
    was.applyTo(source);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &mode);
    SDL_SetTextureScaleMode(copy, mode);
    // The weak pointer does not keep the texture alive; its expiry is what dropDead looks for.
    order_.push_front({key, copy, bytes, tex.weak_from_this()});
    index_[key] = order_.begin();
    bytes_ += bytes;
    while (order_.size() > 1 && bytes_ > budget_) evict(std::prev(order_.end()));
    return copy;
}

}  // namespace engine

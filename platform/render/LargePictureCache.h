#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/LruCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShadedSpriteCache.h"

namespace engine {

// A large pre-rendered mesh (a board's body) in two parts: the whole picture, and a copy of its
// largest fully opaque rectangle made as an opaque texture. The software renderer copies an opaque
// texture several times faster than it blends one, so the core goes opaque and only the rim
// around it is blended.
struct LargePicture {
    ShadedSprite whole;
    std::shared_ptr<Texture> core;  // null when the picture has no core worth splitting off
    Rect corePx;                    // in the picture's pixels, origin bottom-left, y up

    explicit operator bool() const { return static_cast<bool>(whole); }
};

class LargePictureCache {
public:
    LargePictureCache(RenderDevice& device, const Light& light, size_t capacity = 8);

    // Keyed by (mesh id, colour, size, look, texture), like ShadedSpriteCache. Empty when it cannot
    // be made.
    LargePicture get(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look);
    void setLight(const Light& light);  // forgets what was made under the old one
    int renders() const { return renders_; }

private:
    RenderDevice& device_;
    Light light_;
    LruCache<LargePicture> cache_;
    int renders_ = 0;
};

// The largest axis-aligned rectangle of (nearly) opaque pixels, in pixels from the top-left corner
// (rows top first, as the picture is stored); empty when there is none.
Rect largestOpaqueRect(const RgbaImage& image);

}  // namespace engine

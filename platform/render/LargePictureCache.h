#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/LruCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/PicturePainter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/TintLayers.h"

namespace engine {

// A large pre-rendered mesh (a board's body) and its largest fully opaque rectangle. The software
// renderer copies opaque pixels several times faster than it blends them, so that core is copied
// unblended (from the same texture) and only the rim around it is blended.
struct LargePicture {
    ShadedSprite whole;
    Rect corePx;  // in the picture's pixels, origin bottom-left, y up; empty when none is worth it

    explicit operator bool() const { return static_cast<bool>(whole); }
};

class LargePictureCache {
public:
    // Texture bytes kept: a board's body on both sides (3.2 MB a face at 900 px) with their rims
    // (kept as rings, 0.3 MB each), and a little over.
    static constexpr size_t kDefaultBytes = 8u << 20;

    LargePictureCache(RenderDevice& device, const Light& light, size_t byteBudget = kDefaultBytes);
    ~LargePictureCache();
    LargePictureCache(const LargePictureCache&) = delete;
    LargePictureCache& operator=(const LargePictureCache&) = delete;

    // Keyed by (mesh id, colour, size, look, texture), like ShadedSpriteCache. Empty when it cannot
    // be made, or, with a painter, while it is being painted (it is there in a later frame). A
    // textured look whose layers (with uvs) are there is made from them at once.
    // `texture` holds look.texture's pixels for the painter.
    // With its colour-free layers at hand, a missing picture is tinted from them on the painter's
    // thread, there a frame or two later: `soon` says so.
    LargePicture get(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
                     const std::shared_ptr<const RgbaImage>& texture = nullptr, bool* soon = nullptr);
    // Asks for a picture to be painted ahead of need (with a painter; nothing without one), unless
    // it is there already or would not fit in the budget beside what is kept.
    void paintAhead(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
                    const std::shared_ptr<const RgbaImage>& texture = nullptr);
    // Asks for the colour-free layers of an untextured picture ahead of need (with a painter):
    // once they are there, that picture in any colour is made in the frame that wants it, from
    // them, in a pass over its pixels. Only pictures with a large opaque core (a board's face,
    // which costs most as geometry) keep their layers.
    // `wanted`: asked for as the picture on show is (its first look comes from them).
    // `textured`: for a look that will wear a texture: kept whatever the shape, when the mesh's uvs
    // are a plane over the picture (a textured picture then comes from them too, see get).
    void paintLayersAhead(const std::shared_ptr<const Mesh>& mesh, int sizePx, const SpriteLook& look,
                          bool wanted = false, bool textured = false);
    // The picture when it is kept, else empty; asks for nothing.
    LargePicture find(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look);
    // Lets go of the picture, and of the colour-free layers of the look without its texture and
    // colour, when kept (a picture on show keeps its own texture).
    void forget(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look);
    size_t layerBytes() const { return layers_.bytes(); }
    static constexpr size_t kLayerBytes = 6u << 20;  // both faces of a board at full width (2.3 MB each at 900 px)
    // Off the frame from now on: misses are painted by `painter` (not owned); null paints in the
    // frame again.
    void setPainter(PicturePainter* painter);
    // Uploads what the painter finished; true when anything new arrived.
    bool collect();
    void setLight(const Light& light);  // forgets what was made under the old one
    int renders() const { return renders_; }
    size_t bytes() const { return cache_.bytes(); }
    // Between screens: what the new screen does not use goes (see LruCache).
    void sceneLoaded() {
        cache_.sceneLoaded();
        layers_.sceneLoaded();
    }
    size_t dropUnused() { return cache_.dropUnused(kUnshownBytes) + layers_.dropUnused(kUnshownBytes); }
    // Painted on the last screen and not shown yet: kept across a load up to this much (each).
    static constexpr size_t kUnshownBytes = 4u << 20;

private:
    PicturePainter::Job job(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
                            const std::shared_ptr<const RgbaImage>& texture) const;
    // `strips`: where a ring's strips go, cut already (null: cut here).
    LargePicture upload(const RgbaImage& img, float extent, Rect core, const std::vector<PixelBox>* strips = nullptr);
    // A painted picture, from its pixels or its runs.
    LargePicture upload(const PicturePainter::Painted& p);
    // Puts a painted picture's pixels into pic's texture when it is one of the same size.
    bool refill(LargePicture& pic, const PicturePainter::Painted& p);
    // The runs into `t` (of their size), a band of rows at a time.
    bool unpackInto(const Texture& t, const RunImage& runs);

    RenderDevice& device_;
    Light light_;
    LruCache<LargePicture> cache_;
    LruCache<std::shared_ptr<const TintLayers>> layers_;
    PicturePainter* painter_ = nullptr;
    uint64_t owner_;
    uint64_t generation_;  // moves with the light
    int renders_ = 0;
    std::vector<uint8_t> band_;  // a few rows of a picture being unpacked
};

// The largest axis-aligned rectangle of (nearly) opaque pixels, in pixels from the top-left corner
// (rows top first, as the picture is stored); empty when there is none.
Rect largestOpaqueRect(const RgbaImage& image);
// The same over pixels `stride` bytes apart whose coverage is byte `alpha` of each.
Rect largestOpaqueRect(const uint8_t* pixels, int width, int height, int stride, int alpha);

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/render/LruCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/PicturePainter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/RingPicture.h"
#include "platform/render/Shading.h"

namespace engine {

// How a cached sprite sees its mesh: turned by `rotation` (e.g. half a turn about y to see it from
// behind, where a shell also needs doubleSided to show its inside), with this much gloss, and
// wearing `texture` (sampled by the mesh's uvs, times the colour) when there is one. The caches
// key a texture by its pixels, so the caller keeps it only as long as the call.
struct SpriteLook {
    Quat rotation = Quat::identity();
    float specular = 0.6f;
    float shininess = 36;
    bool doubleSided = false;
    const RgbaImage* texture = nullptr;
    uint64_t textureHash = 0;  // of texture's pixels (textureHash()), when the caller knows it: 0 works it out
};

// What pictureKey keys a texture's pixels by.
uint64_t textureHash(const RgbaImage& texture);

// The cache key of a picture of the mesh named meshKey: everything that changes its pixels.
std::string pictureKey(const std::string& meshKey, Color color, int sizePx, const SpriteLook& look);

// A mesh pre-rendered to a texture. The picture covers [-extent, extent] of the turned mesh's
// x and y (plus a pixel of margin for the smooth edge).
struct ShadedSprite {
    std::shared_ptr<Texture> texture;
    float extent = 0;
    std::shared_ptr<const RingPicture> ring;  // instead of texture: a large picture clear in its middle

    explicit operator bool() const { return texture || ring; }
    int width() const;
    bool same(const ShadedSprite& o) const { return texture == o.texture && ring == o.ring; }
    // Where to draw it for a mesh whose origin lands at `centre`, with `unitsPerMeshUnit` canvas
    // units to one mesh unit.
    Rect rectAt(Vec2 centre, float unitsPerMeshUnit) const {
        float e = extent * unitsPerMeshUnit;
        return {centre.x - e, centre.y - e, 2 * e, 2 * e};
    }
};

// Shapes that do not deform (a bubble in each of its looks) rendered once under the light and then
// copied: far cheaper than geometry on a software renderer. It must not outlive its device.
class ShadedSpriteCache {
public:
    // Texture bytes kept: what the frames draw (a board's bubbles in the colour on show, in every
    // step of a pop) and what is painted ahead beside it (the swatches next to the one on show).
    // A picture on show is only let go once it is not.
    static constexpr size_t kBytes = 2u << 20;

    ShadedSpriteCache(RenderDevice& device, const Light& light, size_t capacity = 256);
    ~ShadedSpriteCache();
    ShadedSpriteCache(const ShadedSpriteCache&) = delete;
    ShadedSpriteCache& operator=(const ShadedSpriteCache&) = delete;

    // Keyed by (mesh id, colour, size, look, texture). An empty sprite when it cannot be made.
    ShadedSprite get(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look = {});
    // The same, painted off the frame when there is a painter and the mesh has an id and the look
    // no texture, or one whose pixels `texture` holds: empty until it is painted (it is there in a
    // later frame, after collect()).
    ShadedSprite get(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look = {},
                     const std::shared_ptr<const RgbaImage>& texture = nullptr);
    // Asks for a picture to be painted ahead of need (with a painter), unless it is there, on its
    // way, or would not fit in the byte budget beside what is kept.
    void paintAhead(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look = {},
                    const std::shared_ptr<const RgbaImage>& texture = nullptr);
    // The same for a picture a coming frame is sure to show (the far side of a turn): asked for
    // whatever the budget holds, as what else is kept was only painted in case.
    void paintSoon(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look = {});
    // The picture when it is kept, else empty; asks for nothing.
    ShadedSprite find(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look = {});
    void setPainter(PicturePainter* painter);  // not owned; null paints in the frame
    bool collect();  // uploads what the painter finished; true when anything new arrived
    size_t bytes() const { return cache_.bytes(); }
    void setLight(const Light& light);  // forgets what was made under the old one
    const Light& light() const { return light_; }
    size_t size() const { return cache_.size(); }
    int renders() const { return renders_; }  // pictures made so far
    void clear() { cache_.clear(); }
    // Between screens: what the new screen does not use goes (see LruCache).
    void sceneLoaded() { cache_.sceneLoaded(); }
    size_t dropUnused() { return cache_.dropUnused(kUnshownBytes); }
    static constexpr size_t kUnshownBytes = 2u << 20;  // painted on the last screen, not shown yet

private:
    RenderDevice& device_;
    Light light_;
    bool offFrame(const Mesh& mesh, const SpriteLook& look, const RgbaImage* texture) const;
    void ask(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
             const std::shared_ptr<const RgbaImage>& texture, bool withinBudget);
    PicturePainter::Job job(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
                            const std::shared_ptr<const RgbaImage>& texture) const;

    LruCache<ShadedSprite> cache_;
    PicturePainter* painter_ = nullptr;
    uint64_t owner_, generation_;
    int renders_ = 0;
};

}  // namespace engine

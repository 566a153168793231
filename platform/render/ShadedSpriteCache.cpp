/*
 * Keeps lit pictures of meshes as textures, filed under a key built from what changes their
 * pixels. Without a painter, a miss is rasterised and uploaded inside get(). With one, a miss
 * submits a job and returns an empty sprite, and collect() later uploads the result under the same
 * key for a following get() to find. Jobs carry this cache's owner number and the generation of
 * the light they were made under, so collect() can tell which results still count.
 */
#include "platform/render/ShadedSpriteCache.h"

#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

namespace {
constexpr uint64_t kHashStart = 1469598103934665603ull;

// FNV-1a, continued from h.
uint64_t hashBytes(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The same idea eight bytes at a step, for a texture's pixels (asked for by every picture of a
// textured mesh in a frame), with a final mix.
uint64_t hashWords(uint64_t h, const uint8_t* p, size_t bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        // Copied out because p + i need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // A multiply only carries bits upwards, so the shift lets high bytes reach the low bits as
        // well.
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go in singly, so nothing past the end is read: 12 bytes make one word
    // and four single steps.
    h = hashBytes(h, p + i, bytes - i);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Meshes made by hand may carry no id: name them by their content.
std::string meshKey(const Mesh& mesh) {
    if (!mesh.id.empty()) return mesh.id;
    uint64_t h = kHashStart;
    auto mix = [&](const void* data, size_t bytes) { h = hashBytes(h, data, bytes); };
    mix(mesh.positions.data(), mesh.positions.size() * sizeof(Vec3));
    mix(mesh.normals.data(), mesh.normals.size() * sizeof(Vec3));
    mix(mesh.indices.data(), mesh.indices.size() * sizeof(int));
    return "mesh#" + std::to_string(h);
}
}  // namespace

int ShadedSprite::width() const { return texture ? texture->width() : ring ? ring->width : 0; }

uint64_t textureHash(const RgbaImage& t) {
    // The size goes in first, so the same bytes laid out as 2x8 and as 4x4 get different hashes.
    uint64_t h = hashBytes(kHashStart, &t.width, sizeof t.width);
    h = hashBytes(h, &t.height, sizeof t.height);
    return hashWords(h, t.rgba.data(), t.rgba.size());
}

std::string pictureKey(const std::string& meshKey, Color color, int sizePx, const SpriteLook& look) {
    Quat q = look.rotation.normalized();
    // q and -q are the same turn, so a negative w is flipped to give both one key: (0.5, 0.5, 0.5,
    // -0.5) becomes (-0.5, -0.5, -0.5, 0.5).
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    // A texture by its pixels: the same picture whichever copy of it is asked for, and no mix-up
    // with a later image that happens to live at the same address.
    uint64_t tex = 0;
    if (const RgbaImage* t = look.texture) tex = look.textureHash ? look.textureHash : textureHash(*t);
    char buf[192];
    // Rounding lets nearly equal turns share a picture: 0.70711 and 0.70714 are both written
    // 0.7071.
    std::snprintf(buf, sizeof buf, "|%02x%02x%02x%02x|%d|%.4f,%.4f,%.4f,%.4f|%.3f,%.2f,%d|%016llx", color.r8(),
                  color.g8(), color.b8(), color.a8(), sizePx, static_cast<double>(q.x), static_cast<double>(q.y),
                  static_cast<double>(q.z), static_cast<double>(q.w), static_cast<double>(look.specular),
                  static_cast<double>(look.shininess), look.doubleSided ? 1 : 0, static_cast<unsigned long long>(tex));
    return meshKey + buf;
}

// A use count above one means someone besides the cache still holds the picture. The owner number
// stays for life, while the generation is renewed with each light.
ShadedSpriteCache::ShadedSpriteCache(RenderDevice& device, const Light& light, size_t capacity)
    : device_(device), light_(light),
      cache_(capacity, kBytes, [](const ShadedSprite& s) { return s.texture.use_count() > 1 || s.ring.use_count() > 1; }),
      owner_(nextPictureGeneration()),
      generation_(nextPictureGeneration()) {}

// The painter is called here, so it has to outlive this cache or be unset first.
ShadedSpriteCache::~ShadedSpriteCache() {
    if (painter_) painter_->takeDone(owner_);  // what is left of ours goes with us
}

void ShadedSpriteCache::setLight(const Light& light) {
    light_ = light;
    if (painter_) painter_->drop(owner_);  // painted under the old light, they would be thrown away
    cache_.clear();
    // A job that still delivers after this carries the old number, and collect() discards it.
    generation_ = nextPictureGeneration();
}

void ShadedSpriteCache::setPainter(PicturePainter* painter) {
    // collect() only asks the current painter, so results waiting in the old one are taken out and
    // discarded.
    if (painter_ && painter_ != painter) painter_->takeDone(owner_);
    painter_ = painter;
}

bool ShadedSpriteCache::offFrame(const Mesh& mesh, const SpriteLook& look, const RgbaImage* texture) const {
    // The job keeps the mesh and a shared texture alive; a texture the caller only lends stays in the frame.
    return painter_ && !mesh.id.empty() && (!look.texture || look.texture == texture);
}

PicturePainter::Job ShadedSpriteCache::job(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                           const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture) const {
    Surface m;
    m.color = color;
    m.specular = look.specular;
    m.shininess = look.shininess;
    m.doubleSided = look.doubleSided;
    // Everything is captured by value and nothing through this, so a later setLight() cannot
    // change a job already made.
    return [mesh, m, light = light_, sizePx, rotation = look.rotation, generation = generation_,
            texture = look.texture ? texture : nullptr] {
        const Mat4 model = Mat4::rotate(rotation.normalized());
        PicturePainter::Painted p;
        p.generation = generation;
        // At 66 px the extent grows by 66/64, leaving the mesh 64 px across. Callers rule out
        // sizes of 2 or less, which would make the divisor zero or negative.
        p.extent = meshExtent(*mesh, model) * sizePx / (sizePx - 2.0f);  // a pixel of margin
        p.image = rasterizeShaded(*mesh, model, m, light, sizePx, p.extent, texture.get());
        return p;
    };
}

ShadedSprite ShadedSpriteCache::get(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                    const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture) {
    if (!mesh) return {};
    // Unusable meshes and sizes also go this way, so that the other get() logs them.
    if (!offFrame(*mesh, look, texture.get()) || mesh->empty() || sizePx <= 2 || sizePx > 2048)
        return get(*mesh, color, sizePx, look);
    std::string key = pictureKey(mesh->id, color, sizePx, look);
    if (ShadedSprite* hit = cache_.find(key)) return *hit;
    painter_->submit(key, job(mesh, color, sizePx, look, texture), false, owner_);
    return {};
}

void ShadedSpriteCache::paintAhead(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                   const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture) {
    ask(mesh, color, sizePx, look, texture, true);
}

void ShadedSpriteCache::paintSoon(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look) {
    // With no shared texture to pass, a look that has one fails offFrame() and nothing is asked
    // for.
    ask(mesh, color, sizePx, look, nullptr, false);
}

void ShadedSpriteCache::ask(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look,
                            const std::shared_ptr<const RgbaImage>& texture, bool withinBudget) {
    if (!mesh || !offFrame(*mesh, look, texture.get()) || mesh->empty() || sizePx <= 2 || sizePx > 2048) return;
    std::string key = pictureKey(mesh->id, color, sizePx, look);
    // Four bytes a pixel: a 256 px picture counts 262144 bytes, so eight of them fill kBytes.
    const size_t estimate = static_cast<size_t>(sizePx) * sizePx * 4;
    if (cache_.contains(key) || painter_->inFlight(key)) return;
    // Only pictures already kept are counted, not those still being painted.
    if (withinBudget && cache_.bytes() + estimate > cache_.byteBudget()) return;
    painter_->submit(key, job(mesh, color, sizePx, look, texture), true, owner_);
}

ShadedSprite ShadedSpriteCache::find(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look) {
    if (mesh.empty()) return {};
    ShadedSprite* hit = cache_.find(pictureKey(meshKey(mesh), color, sizePx, look));
    return hit ? *hit : ShadedSprite{};
}

bool ShadedSpriteCache::collect() {
    if (!painter_) return false;
    bool any = false;
    for (PicturePainter::Painted& p : painter_->takeDone(owner_)) {
        if (p.generation != generation_ || p.image.rgba.empty()) continue;  // painted under a light that has gone
        ++renders_;
        ShadedSprite sprite{device_.createTexture(p.image, false, true), p.extent, nullptr};
        // A failed upload is not kept, so a later get() misses and asks again.
        if (!sprite) continue;
        cache_.put(p.key, sprite, static_cast<size_t>(p.image.width) * p.image.height * 4, pictureSceneLoads() - p.loads);
        any = true;
    }
    return any;
}

ShadedSprite ShadedSpriteCache::get(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look) {
    if (mesh.empty() || sizePx <= 2 || sizePx > 2048) {
        Log::warn("Render: no sprite for mesh '" + mesh.id + "' at " + std::to_string(sizePx) + " px");
        return {};
    }
    // The same key as the painted route uses for a mesh with an id, so each finds the other's
    // pictures.
    std::string key = pictureKey(meshKey(mesh), color, sizePx, look);
    if (ShadedSprite* hit = cache_.find(key)) return *hit;

    Mat4 model = Mat4::rotate(look.rotation.normalized());
    // One pixel of margin on each side for the antialiased rim.
    float extent = meshExtent(mesh, model) * sizePx / (sizePx - 2.0f);
    Surface m;
    m.color = color;
    m.specular = look.specular;
    m.shininess = look.shininess;
    m.doubleSided = look.doubleSided;
    RgbaImage img = rasterizeShaded(mesh, model, m, light_, sizePx, extent, look.texture);
    ShadedSprite sprite{img.rgba.empty() ? nullptr : device_.createTexture(img, false, true), extent, nullptr};
    // Counted even when the upload failed; such a sprite is not cached, and the next call tries
    // again.
    ++renders_;
    if (!sprite) return {};
    return cache_.put(key, sprite, static_cast<size_t>(sizePx) * sizePx * 4);
}

}  // namespace engine

#include "platform/render/ShadedSpriteCache.h"

#include <cstdio>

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

std::string pictureKey(const std::string& meshKey, Color color, int sizePx, const SpriteLook& look) {
    Quat q = look.rotation.normalized();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    // A texture by its pixels: the same picture whichever copy of it is asked for, and no mix-up
    // with a later image that happens to live at the same address.
    uint64_t tex = 0;
    if (const RgbaImage* t = look.texture) {
        tex = hashBytes(kHashStart, &t->width, sizeof t->width);
        tex = hashBytes(tex, &t->height, sizeof t->height);
        tex = hashBytes(tex, t->rgba.data(), t->rgba.size());
    }
    char buf[192];
    std::snprintf(buf, sizeof buf, "|%02x%02x%02x%02x|%d|%.4f,%.4f,%.4f,%.4f|%.3f,%.2f,%d|%016llx", color.r8(),
                  color.g8(), color.b8(), color.a8(), sizePx, static_cast<double>(q.x), static_cast<double>(q.y),
                  static_cast<double>(q.z), static_cast<double>(q.w), static_cast<double>(look.specular),
                  static_cast<double>(look.shininess), look.doubleSided ? 1 : 0, static_cast<unsigned long long>(tex));
    return meshKey + buf;
}

ShadedSpriteCache::ShadedSpriteCache(RenderDevice& device, const Light& light, size_t capacity)
    : device_(device), light_(light), cache_(capacity, kBytes) {}

void ShadedSpriteCache::setLight(const Light& light) {
    light_ = light;
    cache_.clear();
}

ShadedSprite ShadedSpriteCache::get(const Mesh& mesh, Color color, int sizePx, const SpriteLook& look) {
    if (mesh.empty() || sizePx <= 2 || sizePx > 2048) {
        Log::warn("Render: no sprite for mesh '" + mesh.id + "' at " + std::to_string(sizePx) + " px");
        return {};
    }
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
    ShadedSprite sprite{img.rgba.empty() ? nullptr : device_.createTexture(img), extent};
    ++renders_;
    if (!sprite) return {};
    return cache_.put(key, sprite, static_cast<size_t>(sizePx) * sizePx * 4);
}

}  // namespace engine

#include "platform/render/LitSphereAtlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace engine {

namespace {
int32_t quantize(float v, float steps) { return static_cast<int32_t>(std::lround(v * steps)); }
}  // namespace

void LitSphereAtlas::setView(const Light& light, const Mat4& cameraRotation) {
    ViewKey key;
    const auto& m = cameraRotation.m;
    const Vec3 d = light.direction;
    key.values = {quantize(m[0][0], 1e4f), quantize(m[0][1], 1e4f), quantize(m[0][2], 1e4f),
                  quantize(m[1][0], 1e4f), quantize(m[1][1], 1e4f), quantize(m[1][2], 1e4f),
                  quantize(m[2][0], 1e4f), quantize(m[2][1], 1e4f), quantize(m[2][2], 1e4f),
                  quantize(d.x, 1e4f),     quantize(d.y, 1e4f),     quantize(d.z, 1e4f),
                  static_cast<int32_t>(light.color.r8() << 16 | light.color.g8() << 8 | light.color.b8()),
                  quantize(light.intensity, 1e4f),
                  static_cast<int32_t>(light.ambient.r8() << 16 | light.ambient.g8() << 8 | light.ambient.b8()), 0};
    if (hasView_ && viewKey_ == key) return;
    hasView_ = true;
    viewKey_ = key;
    light_ = light;
    light_.direction = light.direction.normalized();
    cameraRotation_ = cameraRotation;
    cells_ = 0;
    uploaded_ = 0;
    lastCell_ = -1;
}

LitSphereAtlas::CellKey LitSphereAtlas::keyOf(const Surface& s) {
    return {static_cast<uint32_t>(s.color.r8()) << 16 | static_cast<uint32_t>(s.color.g8()) << 8 | s.color.b8(),
            quantize(s.specular, 1e3f), quantize(s.shininess, 1e2f)};
}

int LitSphereAtlas::cell(const Surface& surface) {
    if (lastCell_ >= 0 && surface.color == last_.color && surface.specular == last_.specular &&
        surface.shininess == last_.shininess)
        return lastCell_;
    int c = find(surface);
    last_ = surface;
    lastCell_ = c;
    return c;
}

bool LitSphereAtlas::has(const Surface& surface) const {
    const CellKey key = keyOf(surface);
    for (int i = 0; i < cells_; ++i)
        if (keys_[i] == key) return true;
    return false;
}

int LitSphereAtlas::find(const Surface& surface) {
    // At most 64 cells: a straight search beats hashing and needs no storage of its own.
    const CellKey key = keyOf(surface);
    for (int i = 0; i < cells_; ++i)
        if (keys_[i] == key) return i;
    if (cells_ >= kColumns * kRows) return -1;
    const int c = cells_++;
    keys_[c] = key;
    paint(c, surface);
    return c;
}

Vec2 LitSphereAtlas::texel(int cell, Vec3 n) const {
    // A texel of margin keeps lookups inside the cell.
    float r = std::sqrt(n.x * n.x + n.y * n.y);
    float k = r > 1 ? 1 / r : 1;
    float half = kCell * 0.5f - 1.5f;
    float cx = (cell % kColumns) * kCell + kCell * 0.5f, cy = (cell / kColumns) * kCell + kCell * 0.5f;
    return {cx + n.x * k * half, cy - n.y * k * half};
}

Vec2 LitSphereAtlas::uv(int cell, Vec3 n) const { return cellUv(cell) + uvOffset(n); }

Vec2 LitSphereAtlas::cellUv(int cell) const {
    constexpr float w = kCell * kColumns, h = kCell * kRows;
    return {((cell % kColumns) * kCell + kCell * 0.5f) / w, 1.0f - ((cell / kColumns) * kCell + kCell * 0.5f) / h};
}

Vec2 LitSphereAtlas::uvOffset(Vec3 n) const {
    constexpr float w = kCell * kColumns, h = kCell * kRows, half = kCell * 0.5f - 1.5f;
    float r = std::sqrt(n.x * n.x + n.y * n.y);
    float k = (r > 1 ? 1 / r : 1) * half;
    return {n.x * k / w, n.y * k / h};
}

Color LitSphereAtlas::colour(int cell, Vec3 n) const {
    Vec2 t = texel(cell, n);
    const RgbaImage& px = cellPixels_[static_cast<size_t>(cell)];
    const int x = std::clamp(static_cast<int>(t.x) - (cell % kColumns) * kCell, 0, kCell - 1);
    const int y = std::clamp(static_cast<int>(t.y) - (cell / kColumns) * kCell, 0, kCell - 1);
    const uint8_t* p = px.at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

void LitSphereAtlas::paint(int cell, const Surface& surface) {
    RgbaImage& px = cellPixels_[static_cast<size_t>(cell)];
    if (px.rgba.empty()) px = RgbaImage(kCell, kCell);
    const float half = kCell * 0.5f - 1.5f;
    // Lit in view space, where the viewer looks along +z: no turning of each texel's normal.
    const Vec3 toLight = -cameraRotation_.inverse().transformVector(light_.direction).normalized();
    const Vec3 halfway = (toLight + Vec3{0, 0, -1}).normalized();
    // Lookups stay within half a cell of its centre (see texel()): the corners are never seen.
    constexpr float kSeen = (kCell * 0.5f) * (kCell * 0.5f);
    for (int y = 0; y < kCell; ++y) {
        const float dy = y + 0.5f - kCell * 0.5f;
        for (int x = 0; x < kCell; ++x) {
            const float dx = x + 0.5f - kCell * 0.5f;
            if (dx * dx + dy * dy > kSeen) continue;
            // The view-space normal this texel stands for (towards the camera).
            float nx = dx / half, ny = -dy / half;
            float rr = nx * nx + ny * ny;
            if (rr > 1) { float r = std::sqrt(rr); nx /= r; ny /= r; rr = 1; }
            Color c = shadeHalfway({nx, ny, -std::sqrt(std::max(0.0f, 1 - rr))}, toLight, halfway, light_, surface);
            uint8_t* p = px.at(x, y);
            p[0] = c.r8(); p[1] = c.g8(); p[2] = c.b8(); p[3] = 255;
        }
    }
}

size_t LitSphereAtlas::dropUnused() {
    if (used_ || (!texture_ && cells_ == 0)) return 0;
    const size_t bytes = texture_ ? static_cast<size_t>(texture_->width()) * texture_->height() * 4 : 0;
    release();
    return bytes;
}

const Texture* LitSphereAtlas::texture(RenderDevice& device) {
    if (!texture_ && cells_ == 0) return nullptr;
    used_ = true;
    // Rows in use, to a power of two: the lookups' uvs are then scaled exactly, as the layout's
    // are (a lookup that lands on a texel's edge, a flat side's, stays on the same side of it).
    const int rows = static_cast<int>(std::bit_ceil(static_cast<unsigned>((cells_ + kColumns - 1) / kColumns)));
    if (!texture_ || textureDevice_ != device.serial() || texture_->height() < rows * kCell) {
        // Blank, then every cell on its own: the whole picture is never held beside it. A row more
        // in use makes it again, taller, with the cells it had. Warpable: the software target's own
        // triangles read its texels in place.
        texture_ = device.createTexture(std::vector<uint8_t>(static_cast<size_t>(kCell) * kColumns * kCell * rows * 4).data(),
                                        kCell * kColumns, kCell * rows, true, true);
        textureDevice_ = device.serial();
        uploaded_ = 0;
        vScale_ = static_cast<float>(kRows) / static_cast<float>(rows);
    }
    if (!texture_) return nullptr;
    for (; uploaded_ < cells_; ++uploaded_)
        device.updateTexture(*texture_, (uploaded_ % kColumns) * kCell, (uploaded_ / kColumns) * kCell, kCell, kCell,
                             cellPixels_[static_cast<size_t>(uploaded_)].rgba.data(), kCell * 4);
    return texture_.get();
}

void LitSphereAtlas::release() {
    texture_.reset();
    vScale_ = 1;
    textureDevice_ = 0;
    cellPixels_ = {};
    cells_ = 0;
    uploaded_ = 0;
    lastCell_ = -1;
}

}  // namespace engine

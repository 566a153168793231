#include "platform/render/LitSphereAtlas.h"

#include <cstdio>

namespace engine {

void LitSphereAtlas::setView(const Light& light, const Mat4& cameraRotation) {
    char buf[256];
    const float* m = &cameraRotation.m[0][0];
    std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f|%.4f %.4f %.4f|%02x%02x%02x|%.4f|%02x%02x%02x",
                  m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10], light.direction.x, light.direction.y,
                  light.direction.z, light.color.r8(), light.color.g8(), light.color.b8(),
                  static_cast<double>(light.intensity), light.ambient.r8(), light.ambient.g8(), light.ambient.b8());
    if (viewKey_ == buf) return;
    viewKey_ = buf;
    light_ = light;
    light_.direction = light.direction.normalized();
    cameraRotation_ = cameraRotation;
    cells_.clear();
    lastCell_ = -1;
    dirty_ = true;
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

int LitSphereAtlas::find(const Surface& surface) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x|%.3f|%.2f", surface.color.r8(), surface.color.g8(),
                  surface.color.b8(), static_cast<double>(surface.specular), static_cast<double>(surface.shininess));
    auto it = cells_.find(buf);
    if (it != cells_.end()) return it->second;
    if (cells_.size() >= static_cast<size_t>(kColumns * kRows)) return -1;
    if (image_.rgba.empty()) image_ = RgbaImage(kCell * kColumns, kCell * kRows);
    int c = static_cast<int>(cells_.size());
    cells_[buf] = c;
    paint(c, surface);
    dirty_ = true;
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

Vec2 LitSphereAtlas::uv(int cell, Vec3 n) const {
    Vec2 t = texel(cell, n);
    return {t.x / image_.width, 1.0f - t.y / image_.height};
}

Color LitSphereAtlas::colour(int cell, Vec3 n) const {
    Vec2 t = texel(cell, n);
    int x = std::clamp(static_cast<int>(t.x), 0, image_.width - 1), y = std::clamp(static_cast<int>(t.y), 0, image_.height - 1);
    const uint8_t* p = image_.at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

void LitSphereAtlas::paint(int cell, const Surface& surface) {
    const int x0 = (cell % kColumns) * kCell, y0 = (cell / kColumns) * kCell;
    const float half = kCell * 0.5f - 1.5f;
    const Vec3 toViewer = -cameraRotation_.transformVector({0, 0, 1}).normalized();
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // The view-space normal this texel stands for (towards the camera, which looks along +z).
            float nx = (x0 + x + 0.5f - (x0 + kCell * 0.5f)) / half, ny = -(y0 + y + 0.5f - (y0 + kCell * 0.5f)) / half;
            float rr = nx * nx + ny * ny;
            if (rr > 1) { float r = std::sqrt(rr); nx /= r; ny /= r; rr = 1; }
            Vec3 nView{nx, ny, -std::sqrt(std::max(0.0f, 1 - rr))};
            Vec3 nWorld = cameraRotation_.transformVector(nView).normalized();
            Color c = shade(nWorld, toViewer, light_, surface);
            uint8_t* p = image_.at(x0 + x, y0 + y);
            p[0] = c.r8(); p[1] = c.g8(); p[2] = c.b8(); p[3] = 255;
        }
    }
}

const Texture* LitSphereAtlas::texture(RenderDevice& device) {
    if (image_.rgba.empty()) return nullptr;
    if (dirty_ || !texture_ || textureDevice_ != device.serial()) {
        texture_ = device.createTexture(image_.rgba.data(), image_.width, image_.height, true);
        textureDevice_ = device.serial();
        dirty_ = false;
    }
    return texture_.get();
}

}  // namespace engine

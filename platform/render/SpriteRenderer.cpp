#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {

// The device copies a rectangle far faster than it fills textured triangles: use it whenever the
// corners on screen still form one (turned in the picture plane, perhaps mirrored).
bool isScreenRectangle(const Vec2 s[4]) {
    Vec2 e1 = s[1] - s[0], e2 = s[3] - s[0];
    Vec2 gap = s[2] - (s[1] + e2);
    float l1 = e1.length(), l2 = e2.length();
    if (l1 < 1e-3f || l2 < 1e-3f) return false;
    return gap.length() < 0.5f && std::fabs(Vec2::dot(e1, e2)) < 0.01f * l1 * l2;
}

}  // namespace

bool SpriteRenderer::draw(RenderDevice& device, const CameraView& camera, std::vector<Vertex2D>& verts) const {
    Color tint = color * drawMaterial().getColor();
    if (tint.a <= 0) return false;
    const Mat4 world = transform().worldMatrix();
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const Vec3 local[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 p = worldToScreen(camera, world.transformPoint(local[i]));
        if (p.z < camera.nearClip || p.z > camera.farClip) return false;
        s[i] = {p.x, p.y};
    }
    float minX = std::min({s[0].x, s[1].x, s[2].x, s[3].x}), maxX = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
    float minY = std::min({s[0].y, s[1].y, s[2].y, s[3].y}), maxY = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
    if (maxX < 0 || minX > camera.viewport.x || maxY < 0 || minY > camera.viewport.y) return false;

    if (isScreenRectangle(s)) {
        Vec2 e1 = s[1] - s[0], e2 = s[3] - s[0];
        float w = e1.length(), h = e2.length(), angle = std::atan2(e1.y, e1.x) * kRad2Deg;
        Vec2 c = (s[0] + s[2]) * 0.5f;
        if (texture) {
            // Seen from behind, local y runs clockwise from local x: the picture is mirrored.
            bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
            float sx = flipX ? -1.0f : 1.0f, sy = (flipY ? -1.0f : 1.0f) * (mirrored ? -1.0f : 1.0f);
            // A negative width or height mirrors the copy about its own centre.
            device.drawTexture(*texture, {c.x - sx * w * 0.5f, c.y - sy * h * 0.5f, sx * w, sy * h}, tint, angle);
            return true;
        }
        if (std::fabs(std::remainder(angle, 90.0f)) < 0.01f) {
            bool across = std::fabs(std::remainder(angle, 180.0f)) > 45;
            float rw = across ? h : w, rh = across ? w : h;
            device.drawRect({c.x - rw * 0.5f, c.y - rh * 0.5f, rw, rh}, tint);
            return true;
        }
    }
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    verts.clear();
    for (int k : {0, 2, 1, 0, 3, 2}) verts.push_back({s[k], tint, uv[k]});
    static const std::vector<int> kNoIndices;
    device.drawTriangles(verts, kNoIndices, texture.get());
    return true;
}

}  // namespace engine

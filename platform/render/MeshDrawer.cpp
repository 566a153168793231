#include "platform/render/MeshDrawer.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

void MeshDrawer::begin(const CameraView& camera, const Light& light) {
    camera_ = camera;
    light_ = light;
    light_.direction = light.direction.normalized();
    viewProj_ = camera.projection * camera.view;
    cameraPos_ = camera.position();
    cameraForward_ = camera.forward();
    stats_ = {};
    groupDepth_.assign(1, 0.0f);
    groupFacing_.assign(1, true);
    pool_.clear();
    tris_.clear();
}

int MeshDrawer::group(Vec3 anchorWorld, Vec3 frontNormalWorld) {
    groupDepth_.push_back(camera_.view.transformPoint(anchorWorld).z);
    Vec3 toCamera = camera_.isOrthographic ? -cameraForward_ : cameraPos_ - anchorWorld;
    groupFacing_.push_back(frontNormalWorld.sqrLength() == 0 || Vec3::dot(frontNormalWorld, toCamera) > 0);
    return static_cast<int>(groupDepth_.size()) - 1;
}

bool MeshDrawer::validate(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    bool good = mesh.normals.size() == n && (mesh.uvs.empty() || mesh.uvs.size() == n) && mesh.indices.size() % 3 == 0;
    if (good)
        for (int i : mesh.indices) good = good && i >= 0 && static_cast<size_t>(i) < n;
    if (!good && warned_.insert(mesh.id).second)
        Log::warn("Render: mesh '" + mesh.id + "' has mismatched normals, uvs or indices; not drawn");
    return good;
}

void MeshDrawer::draw(const Mesh& mesh, const Mat4& world, Color color, const Texture* texture, SortKey key) {
    Material m;
    m.color = color;
    m.texture = texture;
    draw(mesh, world, m, key);
}

void MeshDrawer::draw(const Mesh& mesh, const Mat4& world, const Material& material, SortKey key) {
    if (mesh.empty() || !validate(mesh)) return;
    if (key.group < 0 || static_cast<size_t>(key.group) >= groupDepth_.size()) {
        Log::warn("Render: unknown sort group " + std::to_string(key.group) + "; drawn ungrouped");
        key.group = 0;
    }
    const Mat4 inv = world.inverse();
    const Mat4& vp = viewProj_;
    const Mat4& v = camera_.view;
    const float W = camera_.viewport.x, H = camera_.viewport.y;
    const bool ortho = camera_.isOrthographic;

    corners_.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 wp = world.transformPoint(mesh.positions[i]);
        Vec4 c = vp * Vec4{wp.x, wp.y, wp.z, 1};
        float depth = v.m[0][2] * wp.x + v.m[1][2] * wp.y + v.m[2][2] * wp.z + v.m[3][2];
        Corner& k = corners_[i];
        k.depth = depth;
        k.outside = depth < camera_.nearClip || depth > camera_.farClip || c.w <= 1e-9f;
        if (k.outside) continue;
        k.screen = {(c.x / c.w + 1) * 0.5f * W, (c.y / c.w + 1) * 0.5f * H};
        // Normals go through the inverse transpose so that squashed shapes light right.
        const Vec3 n = mesh.normals[i];
        Vec3 wn{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
        wn = wn.normalized();
        Vec3 toViewer = ortho ? -cameraForward_ : (cameraPos_ - wp).normalized();
        k.front = shade(wn, toViewer, light_, material);
        if (material.doubleSided) k.back = shade(-wn, toViewer, light_, material);
    }

    const size_t triCount = mesh.indices.size() / 3;
    stats_.submitted += static_cast<int>(triCount);
    for (size_t t = 0; t < triCount; ++t) {
        const int ia = mesh.indices[3 * t], ib = mesh.indices[3 * t + 1], ic = mesh.indices[3 * t + 2];
        const Corner &a = corners_[ia], &b = corners_[ib], &c = corners_[ic];
        if (a.outside || b.outside || c.outside) { ++stats_.culledOutside; continue; }
        // Clockwise on a y-up screen faces the camera.
        float area = (b.screen.x - a.screen.x) * (c.screen.y - a.screen.y) -
                     (b.screen.y - a.screen.y) * (c.screen.x - a.screen.x);
        bool front = area < 0;
        if (area == 0 || (!front && !material.doubleSided)) { ++stats_.culledBack; continue; }
        float minX = std::min({a.screen.x, b.screen.x, c.screen.x}), maxX = std::max({a.screen.x, b.screen.x, c.screen.x});
        float minY = std::min({a.screen.y, b.screen.y, c.screen.y}), maxY = std::max({a.screen.y, b.screen.y, c.screen.y});
        if (maxX < 0 || minX > W || maxY < 0 || minY > H) { ++stats_.culledOutside; continue; }

        Tri tri;
        tri.depth = (a.depth + b.depth + c.depth) * (1.0f / 3.0f);
        tri.group = key.group;
        tri.order = groupFacing_[key.group] ? key.layer : -key.layer;
        tri.key = key.group == 0 ? tri.depth : groupDepth_[key.group];
        tri.first = static_cast<int>(pool_.size());
        tri.texture = material.texture;
        for (int idx : {ia, ib, ic}) {
            const Corner& k = corners_[idx];
            pool_.push_back({k.screen, front ? k.front : k.back, mesh.uvs.empty() ? Vec2{} : mesh.uvs[idx]});
        }
        tris_.push_back(tri);
    }
}

void MeshDrawer::flush(RenderDevice& device) {
    std::sort(tris_.begin(), tris_.end(), [](const Tri& x, const Tri& y) {
        if (x.key != y.key) return x.key > y.key;
        if (x.group != y.group) return x.group < y.group;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.first < y.first;
    });
    stats_.kept += static_cast<int>(tris_.size());
    static const std::vector<int> kNoIndices;
    size_t i = 0;
    while (i < tris_.size()) {
        const Texture* tex = tris_[i].texture;
        batch_.clear();
        for (; i < tris_.size() && tris_[i].texture == tex; ++i) {
            const Vertex2D* p = &pool_[tris_[i].first];
            batch_.insert(batch_.end(), p, p + 3);
        }
        device.drawTriangles(batch_, kNoIndices, tex);
    }
    pool_.clear();
    tris_.clear();
}

}  // namespace engine

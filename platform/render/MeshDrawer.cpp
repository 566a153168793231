/*
 * Turns meshes into sorted screen triangles, one frame at a time. begin() fixes the camera and
 * light and empties the lists; group() and draw() then add to them, and flush() sorts and submits.
 * Three lists grow together: pool_ holds three corners for each triangle, tris_ points at the
 * first of them, and order_ holds the sort keys with an index into tris_. Sorting moves only
 * order_, so the other two keep submission order. Group numbers last until the next begin().
 */
#include "platform/render/MeshDrawer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Maps floats to unsigned integers that sort the other way round (larger first).
uint32_t descending(float f) {
    // Flipping all bits of a negative, and just the sign bit of the others, makes the unsigned
    // order match the float order; the last ~ reverses it. 1.0f is 0x3F800000 and ends as
    // 0x407FFFFF, 2.0f is 0x40000000 and ends as 0x3FFFFFFF, so the farther one sorts first.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return ~u;
}

// Corners whose colours differ by less than a shade, or a triangle of a few pixels, get one colour:
// nobody sees the difference, and the software renderer fills a one-colour triangle several times
// faster than it blends three.
void evenOut(Vertex2D* v, float areaPx2) {
    // The caller passes the cross product, twice the triangle's area, hence 2 * 6 for six pixels.
    // Red values of 100, 101 and 102 out of 255 spread by 2 and are averaged; 100 and 103 spread
    // by 3 and stay, unless the triangle is tiny.
    constexpr float kShade = 2.5f / 255.0f, kTinyArea = 2 * 6.0f;
    auto spread = [&](float Color::*c) {
        float lo = std::min({v[0].color.*c, v[1].color.*c, v[2].color.*c});
        float hi = std::max({v[0].color.*c, v[1].color.*c, v[2].color.*c});
        return hi - lo;
    };
    if (areaPx2 > kTinyArea && std::max({spread(&Color::r), spread(&Color::g), spread(&Color::b), spread(&Color::a)}) > kShade)
        return;
    Color m{(v[0].color.r + v[1].color.r + v[2].color.r) / 3, (v[0].color.g + v[1].color.g + v[2].color.g) / 3,
            (v[0].color.b + v[1].color.b + v[2].color.b) / 3, (v[0].color.a + v[1].color.a + v[2].color.a) / 3};
    v[0].color = v[1].color = v[2].color = m;
}

}  // namespace

// Asks each buffer to drop unused capacity and leaves its contents alone, so corners_ still
// matches litKey_ and waiting triangles survive.
void MeshDrawer::releaseScratch() {
    groupDepth_.shrink_to_fit();
    groupFacing_.shrink_to_fit();
    pool_.shrink_to_fit();
    tris_.shrink_to_fit();
    order_.shrink_to_fit();
    sortScratch_.shrink_to_fit();
    corners_.shrink_to_fit();
    batch_.shrink_to_fit();
    sequence_.shrink_to_fit();
    indices_.shrink_to_fit();
}

void MeshDrawer::begin(const CameraView& camera, const Light& light) {
    camera_ = camera;
    light_ = light;
    light_.direction = light.direction.normalized();
    viewProj_ = camera.projection * camera.view;
    cameraPos_ = camera.position();
    cameraForward_ = camera.forward();
    // The camera's turn alone: the translation is zeroed, because directions do not depend on
    // where the camera stands.
    Mat4 camRot = camera.view.inverse();
    camRot.m[3][0] = camRot.m[3][1] = camRot.m[3][2] = 0;
    atlas_.setView(light_, camRot);
    // The kept lookups were made for the old view.
    litKey_ = {};
    stats_ = {};
    groupDepth_.assign(1, 0.0f);
    groupFacing_.assign(1, true);
    pool_.clear();
    tris_.clear();
    order_.clear();
}

// The surface tests match those by which draw() chooses the atlas, so no cell is painted that
// draw() would not look up.
bool MeshDrawer::warm(const Surface& surface, RenderDevice& device) {
    if (!surface.perPixelLight || surface.texture || surface.color.a8() != 255 || atlas_.has(surface)) return false;
    if (atlas_.cell(surface) < 0) return false;
    atlas_.texture(device);
    return true;
}

// Records the anchor's view depth and whether its front faces the camera, and returns the index to
// put in SortKey::group. An orthographic camera looks the same way everywhere, so its direction
// serves instead of the line to the anchor.
int MeshDrawer::group(Vec3 anchorWorld, Vec3 frontNormalWorld) {
    groupDepth_.push_back(camera_.view.transformPoint(anchorWorld).z);
    Vec3 toCamera = camera_.isOrthographic ? -cameraForward_ : cameraPos_ - anchorWorld;
    groupFacing_.push_back(frontNormalWorld.sqrLength() == 0 || Vec3::dot(frontNormalWorld, toCamera) > 0);
    return static_cast<int>(groupDepth_.size()) - 1;
}

// Checked on every draw of a mesh with triangles, since draw() indexes the arrays without further
// tests. Empty uvs are allowed. The warning comes once for each mesh id, as warned_ outlives the
// frame.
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
    Surface m;
    m.color = color;
    m.texture = texture;
    draw(mesh, world, m, key);
}

void MeshDrawer::draw(const Mesh& mesh, const Mat4& world, const Surface& surface, SortKey key) {
    if (mesh.empty() || !validate(mesh)) return;
    if (key.group < 0 || static_cast<size_t>(key.group) >= groupDepth_.size()) {
        Log::warn("Render: unknown sort group " + std::to_string(key.group) + "; drawn ungrouped");
        key.group = 0;
    }

    const Mat4& vp = viewProj_;
    const Mat4& v = camera_.view;
    const float W = camera_.viewport.x, H = camera_.viewport.y;
    const bool ortho = camera_.isOrthographic;
    const int cell = surface.perPixelLight && !surface.texture && surface.color.a8() == 255 ? atlas_.cell(surface) : -1;
    const bool lit = cell >= 0;
    // Lit corners look up the atlas by their normal alone, which the world's turn and scale decide.
    LitKey litNow{&mesh, mesh.positions.size(), {}, surface.doubleSided};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) litNow.linear[3 * r + c] = world.m[r][c];
    // The key leaves out the translation, so a mesh moved but not turned can reuse corners_. An
    // unlit draw resizes corners_, so it clears the key.
    const bool reuse = lit && litNow == litKey_;
    litKey_ = lit ? litNow : LitKey{};
    const Mat4 inv = reuse ? Mat4{} : world.inverse();

    corners_.resize(mesh.positions.size());
    // Normals go through the inverse transpose so that squashed shapes light right.
    auto worldNormal = [&](size_t i) {
        // inv is read with its indices swapped, which is the transpose. With x scaled by 2, the
        // normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing, whereas the plain matrix would
        // lean it the wrong way, to (2, 1, 0).
        const Vec3 n = mesh.normals[i];
        return Vec3{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                    inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                    inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z}.normalized();
    };
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 wp = world.transformPoint(mesh.positions[i]);
        Vec4 c = vp * Vec4{wp.x, wp.y, wp.z, 1};
        float depth = v.m[0][2] * wp.x + v.m[1][2] * wp.y + v.m[2][2] * wp.z + v.m[3][2];
        Corner& k = corners_[i];
        k.depth = depth;
        // Depth is measured before the projection, so it compares directly with the clip
        // distances. The test on w keeps the division below away from zero.
        k.outside = depth < camera_.nearClip || depth > camera_.farClip || c.w <= 1e-9f;
        if (lit && !reuse) {
            // Every corner, so that the next draw of the same mesh and turn can take them all.
            k.viewNormal = v.transformVector(worldNormal(i));
            k.offFront = atlas_.uvOffset(k.viewNormal);
            if (surface.doubleSided) k.offBack = atlas_.uvOffset(-k.viewNormal);
        }
        if (k.outside) continue;
        k.screen = {(c.x / c.w + 1) * 0.5f * W, (c.y / c.w + 1) * 0.5f * H};
        if (lit) continue;
        const Vec3 wn = worldNormal(i);
        Vec3 toViewer = ortho ? -cameraForward_ : (cameraPos_ - wp).normalized();
        k.front = shade(wn, toViewer, light_, surface);
        if (surface.doubleSided) k.back = shade(-wn, toViewer, light_, surface);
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
        // a (0, 0), b (0, 1), c (1, 0) runs clockwise and gives -1, a front face; area is twice
        // the triangle's true area.
        bool front = area < 0;
        if (area == 0 || (!front && !surface.doubleSided)) { ++stats_.culledBack; continue; }
        float minX = std::min({a.screen.x, b.screen.x, c.screen.x}), maxX = std::max({a.screen.x, b.screen.x, c.screen.x});
        float minY = std::min({a.screen.y, b.screen.y, c.screen.y}), maxY = std::max({a.screen.y, b.screen.y, c.screen.y});
        if (maxX < 0 || minX > W || maxY < 0 || minY > H) { ++stats_.culledOutside; continue; }

        float depth = (a.depth + b.depth + c.depth) * (1.0f / 3.0f);
        int order = groupFacing_[key.group] ? key.layer : -key.layer;
        float sortDepth = key.group == 0 ? depth : groupDepth_[key.group];
        // Ascending order of this key paints far groups first, keeps groups of equal depth apart
        // by their number, then goes up the layers. The layer is shifted to be non-negative: layer
        // 1 becomes 32769 when the group faces the camera and 32767 when it faces away, either
        // side of layer 0's 32768.
        uint64_t primary = (static_cast<uint64_t>(descending(sortDepth)) << 32) |
                           (static_cast<uint64_t>(key.group & 0xffff) << 16) |
                           static_cast<uint64_t>((std::clamp(order, -32768, 32767) + 32768) & 0xffff);
        order_.push_back({primary, descending(depth), static_cast<uint32_t>(tris_.size())});
        Tri tri;
        tri.first = static_cast<int>(pool_.size());
        tri.texture = surface.texture;
        tri.lit = false;
        if (lit) {
            const Vec2 base = atlas_.cellUv(cell);
            Vec2 ua = base + (front ? a.offFront : a.offBack), ub = base + (front ? b.offFront : b.offBack),
                 uc = base + (front ? c.offFront : c.offBack);
            // A large flat piece looks up one texel: fill it with that colour instead, which is much
            // cheaper per pixel. Small ones stay in the atlas's batch to keep draw calls few.
            constexpr float kHalfU = 0.5f / (LitSphereAtlas::kCell * LitSphereAtlas::kColumns),
                            kHalfV = 0.5f / (LitSphereAtlas::kCell * LitSphereAtlas::kRows), kLarge = 2 * 30.0f;
            // area is doubled, so kLarge stands for 30 pixels. The lookups of b and c must lie
            // within half a texel of a's in both directions.
            bool flat = std::fabs(area) > kLarge && std::max(std::fabs(ua.x - ub.x), std::fabs(ua.x - uc.x)) < kHalfU &&
                        std::max(std::fabs(ua.y - ub.y), std::fabs(ua.y - uc.y)) < kHalfV;
            if (flat) {
                Color col = atlas_.colour(cell, front ? a.viewNormal : -a.viewNormal);
                for (const Corner* k : {&a, &b, &c}) pool_.push_back({k->screen, col, {}});
            } else {
                tri.lit = true;
                pool_.push_back({a.screen, Color::white(), ua});
                pool_.push_back({b.screen, Color::white(), ub});
                pool_.push_back({c.screen, Color::white(), uc});
            }
        } else {
            for (int idx : {ia, ib, ic}) {
                const Corner& k = corners_[idx];
                pool_.push_back({k.screen, front ? k.front : k.back, mesh.uvs.empty() ? Vec2{} : mesh.uvs[idx]});
            }
            // Works on the three corners just pushed and leaves their uvs alone.
            evenOut(&pool_[pool_.size() - 3], std::fabs(area));
        }
        tris_.push_back(tri);
    }
}

void MeshDrawer::sortEntries() {
    const size_t n = order_.size();
    // For small counts a comparison sort does; operator< breaks ties by tri, which gives the same
    // submission order as the stable passes further down.
    if (n < 256) {
        std::sort(order_.begin(), order_.end());
        return;
    }
    // Least significant digit first, a byte at a time; entries start in submission order and every
    // pass is stable, so ties keep it. Bytes that are the same everywhere (most of a group's depth)
    // cost no pass.
    constexpr int kDigits = 12;
    // Digits 0 to 3 are the bytes of secondary and 4 to 11 those of primary, so primary, sorted
    // last, decides first.
    auto digit = [](const SortEntry& e, int d) {
        return d < 4 ? (e.secondary >> (8 * d)) & 0xffu : static_cast<uint32_t>(e.primary >> (8 * (d - 4))) & 0xffu;
    };
    static thread_local uint32_t hist[kDigits][256];
    std::memset(hist, 0, sizeof hist);
    // One sweep fills every histogram, since moving entries about does not change how often a byte
    // occurs.
    for (const SortEntry& e : order_)
        for (int d = 0; d < kDigits; ++d) ++hist[d][digit(e, d)];
    sortScratch_.resize(n);
    SortEntry* src = order_.data();
    SortEntry* dst = sortScratch_.data();
    for (int d = 0; d < kDigits; ++d) {
        uint32_t* h = hist[d];
        if (h[digit(src[0], d)] == n) continue;
        uint32_t sum = 0;
        // Turns counts into the first slot for each byte value: counts 3, 0, 2 become 0, 3, 3.
        for (int b = 0; b < 256; ++b) {
            uint32_t c = h[b];
            h[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i) dst[h[digit(src[i], d)]++] = src[i];
        std::swap(src, dst);
    }
    // After an odd number of passes the result sits in sortScratch_.
    if (src != order_.data()) std::copy(src, src + n, order_.data());
}

void MeshDrawer::flush(RenderDevice& device) {
    sortEntries();
    stats_.kept += static_cast<int>(tris_.size());
    const Texture* atlas = nullptr;
    for (const Tri& t : tris_)
        if (t.lit) { atlas = atlas_.texture(device); break; }
    auto textureOf = [&](size_t k) {
        const Tri& t = tris_[order_[k].tri];
        return t.lit ? atlas : t.texture;
    };
    size_t i = 0;
    while (i < order_.size()) {
        const Texture* tex = textureOf(i);
        batch_.clear();
        // Only neighbours in paint order share a call, since reaching further ahead would break
        // the back-to-front order: textures A, A, B, A make three calls.
        for (; i < order_.size() && textureOf(i) == tex; ++i) {
            const Vertex2D* p = &pool_[tris_[order_[i].tri].first];
            batch_.insert(batch_.end(), p, p + 3);
        }
        if (tex && tex == atlas)
            for (Vertex2D& v : batch_) v.uv = atlas_.onTexture(v.uv);
        // Every corner its own index: SDL's software renderer then never mistakes two triangles
        // for a rectangle and copies a stretch of the atlas instead.
        while (sequence_.size() < batch_.size()) sequence_.push_back(static_cast<int>(sequence_.size()));
        indices_.assign(sequence_.begin(), sequence_.begin() + static_cast<long>(batch_.size()));
        device.drawTriangles(batch_, indices_, tex);
    }
    // The groups stay, so more draws may follow under the same numbers before the next begin().
    pool_.clear();
    tris_.clear();
    order_.clear();
}

}  // namespace engine

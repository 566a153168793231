#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LargePictureCache.h"
#include "platform/render/RowNeighbours.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PicturePainter.h"
#include "platform/render/RingPicture.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/SpritePath.h"
#include "platform/render/SpriteRasterizer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureWrap.h"

namespace engine {

namespace {

constexpr float kFacingDegrees = 3;     // turned less than this, a cached picture stands in
constexpr float kUniformScale = 0.03f;  // and scaled evenly within 3%
constexpr float kOnFace = 1e-3f;        // world units off a body's plane that count as on its face
constexpr int kLargePicture = 256;      // pictures this wide and more get an opaque core
constexpr float kPlainSpread = 0.1f;    // a rim texel this far from the mean colour, in a channel, shows
constexpr float kSideOnCos = 0.5f;      // seen more than 60 degrees off its face, a coarse mesh stands in
constexpr uint64_t kSettleFrames = 10;  // a size held this long (a pulse's steps pass sooner) is painted
constexpr int kNearSizePx = 2;          // a stand-in this close in size is shown unscaled

// Composed: in its body's picture. Scaled: a stand-in picture drawn to another size.
enum class Path : uint8_t { Geometry, Cached, Sprite, Particles, Warped, Composed, Scaled };

struct Item {
    Renderer* renderer;
    Mat4 world;
    float key, depth;  // key: the group's depth, or the item's own
    int sorting, group, layer, order;  // order: the layer, negated while the group faces away
    uint64_t serial;
    Path path;
    bool lit;
    // Cached: the picture's square on the canvas and the part of it (in its pixels, y up) that shows.
    Rect square, crop;
    uint32_t warp = 0;  // Warped: its place in State::warps
    Quat look = Quat::identity();  // Warped: how its picture sees the mesh
};

bool drawsBefore(const Item& a, const Item& b) {
    if (a.sorting != b.sorting) return a.sorting < b.sorting;
    if (a.key != b.key) return a.key > b.key;
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
}

// A body with the mesh renderers below it, sorted as one piece (see MeshDrawer's SortKey).
struct Group {
    Vec3 anchor, front;
    float depth = 0;
    bool facing = true;
    int batch = -1, drawerGroup = 0;
};

CameraView viewOf(const Camera& cam) {
    CameraView v;
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix();
    v.isOrthographic = cam.orthographic;
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    v.viewport = {RenderDevice::kCanvasWidth, RenderDevice::kCanvasHeight};
    return v;
}

// Canvas units per world unit at a view depth.
float pixelsPerUnit(const CameraView& cam, float viewZ) {
    const Mat4& p = cam.projection;
    float w = p.m[2][3] * viewZ + p.m[3][3];
    return w <= 1e-9f ? 0.0f : 0.5f * cam.viewport.y * p.m[1][1] / w;
}

bool sameLight(const Light& a, const Light& b) {
    return (a.direction - b.direction).sqrLength() < 1e-10f && a.color == b.color && a.intensity == b.intensity &&
           a.ambient == b.ambient;
}

uint32_t packColor(Color c) {
    return static_cast<uint32_t>(c.r8()) << 24 | static_cast<uint32_t>(c.g8()) << 16 |
           static_cast<uint32_t>(c.b8()) << 8 | c.a8();
}

Color& ambientSetting() {
    static Color c = Light{}.ambient;
    return c;
}

Surface surfaceOf(const Material& m) {
    Surface s;
    s.color = m.color();
    s.texture = m.mainTexture().get();
    s.specular = m.specular;
    s.shininess = m.shininess;
    s.doubleSided = m.doubleSided;
    return s;
}

// Copies part of a picture (pixels, y up) unscaled to the same place of its square on the canvas.
void copyPart(RenderDevice& device, const Texture& tex, Rect texPx, Rect part, Rect square, bool opaque = false) {
    if (part.w <= 0 || part.h <= 0) return;
    Rect uv{(part.x - texPx.x) / texPx.w, (part.y - texPx.y) / texPx.h, part.w / texPx.w, part.h / texPx.h};
    device.drawTexture(tex, {square.x + part.x, square.y + part.y, part.w, part.h}, Color::white(), 0, uv, opaque);
}

// Colours exactly as the material has them: no light, no highlight.
Light flatLight() {
    Light l;
    l.intensity = 0;
    l.ambient = Color::white();
    return l;
}

}  // namespace

struct SceneRenderer::KnownTexture {
    std::weak_ptr<const RgbaImage> pixels;
    uint64_t hash;
    Color mean;
};

struct SceneRenderer::State {
    uint64_t device = 0;
    std::unique_ptr<PicturePainter> painter;  // outlives the caches it paints for
    std::unique_ptr<ShadedSpriteCache> cache;
    std::unique_ptr<LargePictureCache> large;
    bool offFrame = false, hidden = false;
    std::vector<Color> aheadColours;
    // The textures pictures wore lately and the hashes that key them (weak: a later image at the
    // same address is no match).
    std::vector<KnownTexture> textures;
    uint64_t generation = 0;  // bumped whenever cached pictures may no longer match
    MeshDrawer litDrawer, flatDrawer;
    CameraView view;
    Quat cameraRotation;
    Vec3 cameraPos, cameraForward;
    Light light;
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<SceneRenderer::Warp> warps;
    std::vector<int> scratch, composedItems;
    std::vector<RenderDevice::Placed> placed;
    std::vector<Vertex2D> verts;
    std::vector<int> indices;
    uint64_t frame = 0;
    int drawn = 0;
};

const SceneRenderer::KnownTexture& SceneRenderer::known(State& s, const std::shared_ptr<const RgbaImage>& texture) {
    auto& list = s.textures;
    for (const auto& k : list)
        if (k.pixels.lock() == texture) return k;
    std::erase_if(list, [](const KnownTexture& k) { return k.pixels.expired(); });
    if (list.size() >= 32) list.erase(list.begin());
    double sum[3] = {0, 0, 0};
    const size_t n = texture->rgba.size() / 4;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += texture->rgba[i * 4 + c];
    const float k = n ? static_cast<float>(1.0 / (255.0 * static_cast<double>(n))) : 0;
    list.push_back({texture, textureHash(*texture),
                    {static_cast<float>(sum[0]) * k, static_cast<float>(sum[1]) * k, static_cast<float>(sum[2]) * k, 1}});
    return list.back();
}

uint64_t SceneRenderer::hashOf(State& s, const std::shared_ptr<const RgbaImage>& texture) {
    return texture ? known(s, texture).hash : 0;
}

SceneRenderer::State& SceneRenderer::state() {
    static State s;
    return s;
}

Color SceneRenderer::clearColor() {
    Camera* cam = Camera::main();
    return cam ? cam->backgroundColor : kDefaultClear;
}

void SceneRenderer::setAmbient(Color c) { ambientSetting() = c; }
Color SceneRenderer::ambient() { return ambientSetting(); }

Light SceneRenderer::light() {
    Light l;
    l.ambient = ambientSetting();
    if (LightSource* src = LightSource::main()) {
        l.direction = src->direction();
        l.color = src->color;
        l.intensity = src->intensity;
    }
    return l;
}

int SceneRenderer::lastDrawnRenderers() { return state().drawn; }

void SceneRenderer::setPaintOffFrame(bool on) {
    State& s = state();
    s.offFrame = on;
    if (on && !s.painter) s.painter = std::make_unique<PicturePainter>();
    if (s.large) s.large->setPainter(on ? s.painter.get() : nullptr);
    if (s.cache) s.cache->setPainter(on ? s.painter.get() : nullptr);
}

bool SceneRenderer::picturesWanted() {
    State& s = state();
    return s.offFrame && s.painter && s.painter->wanting();
}

void SceneRenderer::setWorldHidden(bool hidden) { state().hidden = hidden; }

void SceneRenderer::setAheadColours(std::vector<Color> colours) { state().aheadColours = std::move(colours); }

void SceneRenderer::releasePictures() {
    State& s = state();
    // A new light forgets everything made under the old one, and what is still being painted.
    if (s.cache) s.cache->setLight(s.cache->light());
    if (s.large) s.large->setLight(s.cache ? s.cache->light() : Light{});
    s.litDrawer.releaseAtlas();
    s.flatDrawer.releaseAtlas();
}

void SceneRenderer::sceneLoaded() {
    State& s = state();
    countPictureSceneLoad();
    if (s.cache) s.cache->sceneLoaded();
    if (s.large) s.large->sceneLoaded();
    s.litDrawer.sceneLoaded();
    s.flatDrawer.sceneLoaded();
}

size_t SceneRenderer::dropUnused() {
    State& s = state();
    size_t bytes = s.litDrawer.dropUnused() + s.flatDrawer.dropUnused();
    if (s.cache) bytes += s.cache->dropUnused();
    if (s.large) bytes += s.large->dropUnused();
    if (bytes) ++s.generation;
    return bytes;
}

void SceneRenderer::releaseScratch() {
    State& s = state();
    s.litDrawer.releaseScratch();
    s.flatDrawer.releaseScratch();
    s.items.shrink_to_fit();
    s.groups.shrink_to_fit();
    s.warps.shrink_to_fit();
    s.scratch.shrink_to_fit();
    s.composedItems.shrink_to_fit();
    s.placed.shrink_to_fit();
    s.verts.shrink_to_fit();
    s.indices.shrink_to_fit();
}

size_t SceneRenderer::pictureBytes() {
    const HeldBytes b = pictureBytesByKind();
    return b.small + b.large + b.layers;
}

SceneRenderer::HeldBytes SceneRenderer::pictureBytesByKind() {
    const State& s = state();
    return {s.cache ? s.cache->bytes() : 0, s.large ? s.large->bytes() : 0, s.large ? s.large->layerBytes() : 0};
}

size_t SceneRenderer::atlasBytes() {
    const State& s = state();
    return s.litDrawer.atlasBytes() + s.flatDrawer.atlasBytes();
}

bool SceneRenderer::picturesPending() {
    State& s = state();
    return s.offFrame && s.painter && s.painter->busy();
}

void SceneRenderer::finishPictures() {
    State& s = state();
    if (s.painter) s.painter->waitIdle();
}
int SceneRenderer::spriteRenders() { return state().cache ? state().cache->renders() + state().large->renders() : 0; }

void SceneRenderer::draw(RenderDevice& device) {
    State& s = state();
    s.drawn = 0;
    Camera* cam = Camera::main();
    if (!cam) return;
    if (!s.cache || s.device != device.serial()) {
        s.device = device.serial();
        s.cache = std::make_unique<ShadedSpriteCache>(device, Light{});
        s.large = std::make_unique<LargePictureCache>(device, Light{});
        s.large->setPainter(s.offFrame ? s.painter.get() : nullptr);
        s.cache->setPainter(s.offFrame ? s.painter.get() : nullptr);
        ++s.generation;
    }
    if (s.large->collect()) ++s.generation;  // a picture may replace one on show
    s.cache->collect();
    s.view = viewOf(*cam);
    s.cameraRotation = cam->transform().rotation().normalized();
    s.cameraPos = cam->transform().position();
    s.cameraForward = cam->transform().forward().normalized();
    s.light = light();
    s.light.direction = s.light.direction.normalized();
    // Cached pictures are seen straight on, so they take the light as the camera sees it.
    Light viewLight = s.light;
    viewLight.direction = s.cameraRotation.inverse() * s.light.direction;
    if (!sameLight(viewLight, s.cache->light())) {
        s.cache->setLight(viewLight);
        s.large->setLight(viewLight);
        ++s.generation;
    }

    ++s.frame;
    s.items.clear();
    s.warps.clear();
    collectMeshes(s);
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (!r->isActiveAndEnabled() || r->object().destroyed()) continue;
        switch (r->renderKind()) {
            case Renderer::Kind::Mesh: addMesh(s, static_cast<MeshRenderer&>(*r)); break;
            case Renderer::Kind::Sprite: {
                Vec3 pos = r->transform().position();
                float depth = s.view.view.transformPoint(pos).z;
                s.items.push_back({r, {}, depth, depth, r->sortingOrder, 0, 0, 0, r->serial(), Path::Sprite, false, {}, {}});
                break;
            }
            case Renderer::Kind::Particles: {
                auto& ps = static_cast<ParticleSystem&>(*r);
                if (ps.particleCount() == 0) break;
                float depth = s.view.view.transformPoint(ps.origin()).z;
                s.items.push_back({r, {}, depth, depth, r->sortingOrder, 0, 0, 0, r->serial(), Path::Particles, false, {}, {}});
                break;
            }
        }
    }
    std::sort(s.items.begin(), s.items.end(), drawsBefore);
    if (!s.warps.empty()) composeTurned(s, device);
    if (s.hidden) return;  // the pictures are asked for; nothing shows

    MeshDrawer* open = nullptr;
    int openSorting = 0, batch = 0, pictures = 0;
    bool litGeometry = false;
    auto flush = [&] {
        if (!open) return;
        open->flush(device);
        open = nullptr;
        ++batch;
    };
    const Light flat = flatLight();
    for (Item& it : s.items) {
        switch (it.path) {
            case Path::Geometry: {
                // One batch sorts its triangles together; the order between batches is the items'.
                MeshDrawer* want = it.lit ? &s.litDrawer : &s.flatDrawer;
                litGeometry = litGeometry || it.lit;
                if (open != want || openSorting != it.sorting) {
                    flush();
                    want->begin(s.view, it.lit ? s.light : flat);
                    open = want;
                    openSorting = it.sorting;
                }
                SortKey key;
                if (it.group) {
                    Group& g = s.groups[it.group];
                    if (g.batch != batch) {
                        g.batch = batch;
                        g.drawerGroup = open->group(g.anchor, g.front);
                    }
                    key = {g.drawerGroup, it.layer};
                }
                auto& mr = static_cast<MeshRenderer&>(*it.renderer);
                const Material& mat = mr.drawMaterial();
                Surface surface = surfaceOf(mat);
                if (mr.plainGeometry && surface.texture) {
                    if (const auto& pixels = mat.mainTexturePixels()) {
                        if (std::optional<Color> plain = plainColour(mr, pixels)) {
                            surface.color = surface.color * *plain;
                            surface.texture = nullptr;
                        }
                    }
                }
                // A turned picture that fell back to geometry takes the coarse stand-in at any angle.
                const Mesh& mesh =
                    mr.coarseMesh && (mr.warpWhenTurned || seenFromSide(s, it.world)) ? *mr.coarseMesh : *mr.mesh;
                Vec2 offset = mat.mainTextureOffset();
                if (surface.texture && (offset.x != 0 || offset.y != 0)) {
                    wrapTextureCoords(mesh, offset, mr.wrapped_);
                    open->draw(mr.wrapped_, it.world, surface, key);
                } else {
                    open->draw(mesh, it.world, surface, key);
                }
                ++s.drawn;
                break;
            }
            case Path::Cached:
                flush();
                drawPicture(device, static_cast<MeshRenderer&>(*it.renderer).memo_, it.square, it.crop);
                ++s.drawn;
                ++pictures;
                break;
            case Path::Warped: {
                flush();
                const Warp& w = s.warps[it.warp];
                const MeshRenderer::SpriteMemo& m = static_cast<MeshRenderer&>(*it.renderer).memo_;
                if (!m.composite && m.sprite.ring) drawRingWarped(device, *m.sprite.ring, w.corners, w.uv, w.tint);
                else device.drawWarped(m.composite ? *m.composite : *m.sprite.texture, w.corners, w.uv, w.tint);
                ++s.drawn;
                ++pictures;
                break;
            }
            case Path::Composed:
                ++s.drawn;
                break;
            case Path::Scaled:
                flush();
                drawScaled(device, static_cast<MeshRenderer&>(*it.renderer).memo_.standIn, s.warps[it.warp]);
                ++s.drawn;
                ++pictures;
                break;
            case Path::Sprite:
                flush();
                if (static_cast<SpriteRenderer&>(*it.renderer).draw(device, s.view, s.verts)) ++s.drawn;
                break;
            case Path::Particles:
                flush();
                if (static_cast<ParticleSystem&>(*it.renderer).draw(device, s.view, s.verts, s.indices)) ++s.drawn;
                break;
        }
    }
    flush();
    if (pictures > 0 && !litGeometry) warmTurn(s, device);

}

void SceneRenderer::composeTurned(State& s, RenderDevice& device) {
    // A turned body's picture and the pictures of what stands on its plane (its bubbles) share one
    // projective map, so they are laid into one picture once and warped as one: each pixel once,
    // instead of the body's and then each bubble's over it.
    std::vector<int>& bodies = s.scratch;
    bodies.assign(s.groups.size(), -1);
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        if (it.path == Path::Warped && it.group && static_cast<MeshRenderer*>(it.renderer)->groupFrame_ == s.frame)
            bodies[it.group] = static_cast<int>(i);
    }
    for (size_t g = 1; g < bodies.size(); ++g) {
        if (bodies[g] < 0) continue;
        Item& bodyItem = s.items[bodies[g]];
        auto& body = static_cast<MeshRenderer&>(*bodyItem.renderer);
        const MeshRenderer::SpriteMemo& bm = body.memo_;
        if (!bm.sprite.texture) continue;  // a ring: what stands on it is drawn on its own
        const float side = static_cast<float>(bm.shownSize), e = bm.sprite.extent, perUnit = side / (2 * e);
        const Mat4 toBody = body.transform().worldMatrix().inverse();
        const Quat bodyRot = body.transform().rotation().normalized();
        s.placed.clear();
        s.composedItems.clear();
        uint64_t key = bm.sprite.texture->id() * 0x9e3779b97f4a7c15ull + bm.sprite.texture->version();
        for (size_t i = 0; i < s.items.size(); ++i) {
            Item& it = s.items[i];
            if (it.path != Path::Warped || it.group != static_cast<int>(g) || static_cast<int>(i) == bodies[g]) continue;
            auto& r = static_cast<MeshRenderer&>(*it.renderer);
            const MeshRenderer::SpriteMemo& m = r.memo_;
            if (!m.sprite.texture) continue;
            // Seen by the body's picture the same way round as by its own, on the body's plane.
            const Quat rel = bodyItem.look * bodyRot.inverse() * r.transform().rotation().normalized() * it.look.inverse();
            if (std::fabs(rel.w) < 0.9999f) continue;
            const Vec3 at = bodyItem.look * toBody.transformPoint(r.transform().position());
            const float ownPlane = m.shape.silhouetteZ * r.transform().lossyScale().x / body.transform().lossyScale().x;
            if (std::fabs(at.z + ownPlane - bm.shape.silhouetteZ) > 0.01f * e) continue;
            const float half = static_cast<float>(m.shownSize) * 0.5f;
            const int x = static_cast<int>(std::lround((at.x + e) * perUnit - half));
            const int y = static_cast<int>(std::lround(side - (at.y + e) * perUnit - half));
            s.placed.push_back({m.sprite.texture.get(), x, y});
            s.composedItems.push_back(static_cast<int>(i));
            // In any order: the same parts in the same places make the same picture.
            uint64_t h = (m.sprite.texture->id() * 0x100000001b3ull + m.sprite.texture->version()) ^
                         (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
            h *= 0xff51afd7ed558ccdull;
            key += h ^ (h >> 33);
        }
        if (s.placed.empty()) continue;
        if (!bm.composite || bm.compositeKey != key) {
            // Into the last one where it can: a turn's frames need no new picture each.
            std::shared_ptr<Texture> last = std::move(body.memo_.composite);
            body.memo_.composite = device.composeTextures(*bm.sprite.texture, s.placed, last);
            body.memo_.compositeKey = key;
        }
        if (!body.memo_.composite) continue;  // this device draws them one by one
        for (int i : s.composedItems) s.items[i].path = Path::Composed;
    }
}

void SceneRenderer::warmTurn(State& s, RenderDevice& device) {
    // The pictures of a world at rest become geometry when it turns; their lit cells get painted
    // now, one a frame, rather than all in the first frame of the turn.
    s.litDrawer.begin(s.view, s.light);
    for (const Item& it : s.items) {
        if (it.path != Path::Cached) continue;
        if (s.litDrawer.warm(surfaceOf(static_cast<MeshRenderer&>(*it.renderer).drawMaterial()), device)) break;
    }
}

std::optional<Color> SceneRenderer::plainColour(MeshRenderer& r, const std::shared_ptr<const RgbaImage>& pixels) {
    if (r.plainMesh_ != r.mesh.get() || r.plainPixels_.lock() != pixels) {
        r.plainMesh_ = r.mesh.get();
        r.plainPixels_ = pixels;
        const std::vector<Vec2>& uvs = r.mesh->uvs;
        float sum[3] = {0, 0, 0};
        for (Vec2 uv : uvs) {
            const Color c = sampleTexture(*pixels, uv);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
        const float n = static_cast<float>(std::max<size_t>(uvs.size(), 1));
        r.plainColor_ = uvs.empty() ? Color::white() : Color{sum[0] / n, sum[1] / n, sum[2] / n, 1};
        // Texels that differ visibly (a striped rim) keep the texture: one colour would lose them.
        float spread = 0;
        for (Vec2 uv : uvs) {
            const Color c = sampleTexture(*pixels, uv);
            spread = std::max({spread, std::fabs(c.r - r.plainColor_.r), std::fabs(c.g - r.plainColor_.g),
                               std::fabs(c.b - r.plainColor_.b)});
        }
        r.plainUniform_ = spread <= kPlainSpread;
    }
    if (!r.plainUniform_) return std::nullopt;
    return r.plainColor_;
}

bool SceneRenderer::seenFromSide(const State& s, const Mat4& world) {
    Vec3 face = world.transformVector({0, 0, -1});
    Vec3 pos{world.m[3][0], world.m[3][1], world.m[3][2]};
    Vec3 ray = s.view.isOrthographic ? s.cameraForward : pos - s.cameraPos;
    float lengths = std::sqrt(face.sqrLength() * ray.sqrLength());
    return lengths > 0 && std::fabs(Vec3::dot(face, ray)) < kSideOnCos * lengths;
}

void SceneRenderer::drawPicture(RenderDevice& device, const MeshRenderer::SpriteMemo& m, Rect square, Rect crop) {
    if (m.sprite.ring) {
        drawRing(device, *m.sprite.ring, square, crop);
        return;
    }
    const Rect whole{0, 0, square.w, square.h};
    Rect core = m.corePx.w > 0 ? intersectRects(m.corePx, crop) : Rect{};
    if (core.w <= 0 || core.h <= 0) {
        copyPart(device, *m.sprite.texture, whole, crop, square);
        return;
    }
    // The opaque core, then the blended rim around it: below, above, left, right.
    const Texture& tex = *m.sprite.texture;
    copyPart(device, tex, whole, core, square, true);
    const float cx1 = core.x + core.w, cy1 = core.y + core.h, px1 = crop.x + crop.w, py1 = crop.y + crop.h;
    copyPart(device, tex, whole, {crop.x, crop.y, crop.w, core.y - crop.y}, square);
    copyPart(device, tex, whole, {crop.x, cy1, crop.w, py1 - cy1}, square);
    copyPart(device, tex, whole, {crop.x, core.y, core.x - crop.x, core.h}, square);
    copyPart(device, tex, whole, {cx1, core.y, px1 - cx1, core.h}, square);
}

void SceneRenderer::drawScaled(RenderDevice& device, const MeshRenderer::SpriteMemo::StandIn& st, const Warp& w) {
    if (st.sprite.ring) {
        drawRingWarped(device, *st.sprite.ring, w.corners, w.uv, w.tint);
        return;
    }
    const float side = static_cast<float>(st.sizePx);
    const Rect crop{w.uv.x * side, w.uv.y * side, w.uv.w * side, w.uv.h * side};
    const Rect core = st.corePx.w > 0 ? intersectRects(st.corePx, crop) : Rect{};
    if (core.w <= 0 || core.h <= 0 || crop.w <= 0 || crop.h <= 0) {
        device.drawWarped(*st.sprite.texture, w.corners, w.uv, w.tint);
        return;
    }
    // As an unscaled picture is drawn: the opaque core, which the software target copies, then
    // the blended rim around it. The map is even (a stand-in is never turned), so a part's corners
    // lie along the whole's edges.
    auto corner = [&](float px, float py) {
        const float u = (px - crop.x) / crop.w, v = (py - crop.y) / crop.h;
        return w.corners[0] + (w.corners[1] - w.corners[0]) * u + (w.corners[3] - w.corners[0]) * v;
    };
    const Texture& tex = *st.sprite.texture;
    const Rect whole{0, 0, side, side};
    auto part = [&](Rect r, bool opaque = false) {
        if (r.w <= 0 || r.h <= 0) return;
        const Vec2 q[4] = {corner(r.x, r.y), corner(r.x + r.w, r.y), corner(r.x + r.w, r.y + r.h), corner(r.x, r.y + r.h)};
        device.drawWarped(tex, q, {r.x / whole.w, r.y / whole.h, r.w / whole.w, r.h / whole.h}, w.tint, opaque);
    };
    part(core, true);
    const float cx1 = core.x + core.w, cy1 = core.y + core.h, px1 = crop.x + crop.w, py1 = crop.y + crop.h;
    part({crop.x, crop.y, crop.w, core.y - crop.y});
    part({crop.x, cy1, crop.w, py1 - cy1});
    part({crop.x, core.y, core.x - crop.x, core.h});
    part({cx1, core.y, px1 - cx1, core.h});
}

void SceneRenderer::collectMeshes(State& s) {
    // Each mesh renderer joins the group of the topmost mesh renderer above it, if any.
    s.groups.clear();
    s.groups.push_back({});  // 0: no group
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (r->renderKind() != Renderer::Kind::Mesh || !r->isActiveAndEnabled()) continue;
        auto& mr = static_cast<MeshRenderer&>(*r);
        MeshRenderer* top = nullptr;
        for (SceneObject* o = mr.object().parent(); o; o = o->parent())
            if (auto* m = o->getComponent<MeshRenderer>(); m && m->enabled()) top = m;
        mr.anchor_ = top;
        if (!top || top->groupFrame_ == s.frame) continue;
        top->groupFrame_ = s.frame;
        top->group_ = static_cast<int>(s.groups.size());
        Group g;
        g.anchor = top->transform().position();
        g.front = top->transform().rotation() * Vec3{0, 0, -1};
        g.depth = s.view.view.transformPoint(g.anchor).z;
        Vec3 toCamera = s.view.isOrthographic ? -s.cameraForward : s.cameraPos - g.anchor;
        g.facing = Vec3::dot(g.front, toCamera) > 0;
        s.groups.push_back(g);
    }
}

void SceneRenderer::addMesh(State& s, MeshRenderer& r) {
    r.drewAsSprite_ = false;
    if (!r.mesh || r.mesh->empty()) return;
    Item it{};
    it.renderer = &r;
    it.sorting = r.sortingOrder;
    it.serial = r.serial();
    it.lit = r.lit;
    Vec3 pos = r.transform().position();
    it.depth = s.view.view.transformPoint(pos).z;
    it.key = it.depth;
    if (r.groupFrame_ == s.frame) {
        it.group = r.group_;
    } else if (r.anchor_) {
        it.group = r.anchor_->group_;
        const Group& g = s.groups[it.group];
        float off = Vec3::dot(pos - g.anchor, g.front);
        it.layer = off > kOnFace ? 1 : (off < -kOnFace ? -1 : 0);
    }
    float restDepth = it.depth;
    if (it.group) {
        const Group& g = s.groups[it.group];
        it.key = g.depth;
        it.order = g.facing ? it.layer : -it.layer;
        restDepth = g.depth - std::fabs(Vec3::dot(pos - g.anchor, g.front));
    }
    Warp warp;
    Picture picture =
        r.cacheAsSprite ? cachedSprite(s, r, pos, it.depth, restDepth, it.square, it.crop, warp) : Picture::None;
    if (picture == Picture::Empty) return;  // a shell seen from behind shows nothing
    if (picture == Picture::Scaled) {
        it.path = Path::Scaled;
        it.warp = static_cast<uint32_t>(s.warps.size());
        s.warps.push_back(warp);
        r.drewAsSprite_ = true;
    } else if (picture == Picture::Made || picture == Picture::Warped) {
        it.path = picture == Picture::Made ? Path::Cached : Path::Warped;
        if (picture == Picture::Warped) {
            it.warp = static_cast<uint32_t>(s.warps.size());
            it.look = r.memo_.behind ? Quat::angleAxis(180, Vec3::up()) : Quat::identity();
            s.warps.push_back(warp);
        } else {
            r.memo_.composite.reset();  // at rest again: only needed turned
        }
        r.drewAsSprite_ = true;
    } else {
        it.path = Path::Geometry;
        it.world = r.transform().worldMatrix();
    }
    s.items.push_back(it);
}

SceneRenderer::Picture SceneRenderer::cachedSprite(State& s, MeshRenderer& r, Vec3 pos, float depth, float restDepth,
                                                   Rect& square, Rect& crop, Warp& warp) {
    const Material& mat = r.drawMaterial();
    // The picture bakes the light in; a texture only when its pixels are at hand and it stays put.
    if (!r.lit || depth < s.view.nearClip || depth > s.view.farClip) return Picture::None;
    const std::shared_ptr<const RgbaImage>* pixels = nullptr;
    if (mat.mainTexture()) {
        pixels = &mat.mainTexturePixels();
        Vec2 offset = mat.mainTextureOffset();
        if (!*pixels || offset.x != 0 || offset.y != 0) return Picture::None;
    }
    const Transform& t = r.transform();
    SpriteFacing facing = spriteFacing(s.cameraRotation.inverse() * t.rotation().normalized(), kFacingDegrees);
    const bool turned = facing == SpriteFacing::None;
    if (turned) {
        // Turned: the picture of the side towards the camera, as big as it was at rest.
        if (!r.warpWhenTurned) return Picture::None;
        Vec3 toCamera = s.view.isOrthographic ? -s.cameraForward : s.cameraPos - pos;
        facing = Vec3::dot(t.rotation() * Vec3{0, 0, -1}, toCamera) >= 0 ? SpriteFacing::Front : SpriteFacing::Behind;
        depth = restDepth;
    }
    Vec3 scale = t.lossyScale();
    if (!nearlyUniform(scale, kUniformScale)) return Picture::None;
    const bool behind = facing == SpriteFacing::Behind;

    SpriteLook look;
    if (behind) look.rotation = Quat::angleAxis(180, Vec3::up());
    look.specular = mat.specular;
    look.shininess = mat.shininess;
    look.doubleSided = mat.doubleSided;
    look.texture = pixels ? pixels->get() : nullptr;
    if (pixels) look.textureHash = hashOf(s, *pixels);

    MeshRenderer::SpriteMemo& m = r.memo_;
    const Mesh* mesh = r.mesh.get();
    if (m.shapeMesh != mesh || m.shapeBehind != behind) {
        m.shapeMesh = mesh;
        m.shapeBehind = behind;
        m.shape = measureTurned(*mesh, look.rotation);
    }
    const TurnedShape& shape = m.shape;
    const float meanScale = (scale.x + scale.y + scale.z) / 3;
    if (!shape.showsFront && !look.doubleSided) {
        if (r.warpWhenTurned) paintTurnedAhead(s, r, restDepth, meanScale, look);
        return Picture::Empty;
    }
    // In perspective the outline's depth sets the size on screen: a slab's face, a dome's base.
    const float outlineZ = shape.silhouetteZ * meanScale;
    const float unitsPerMeshUnit = pixelsPerUnit(s.view, depth + outlineZ) * meanScale;
    const int sizePx = spriteSizeFor(2 * shape.extent * unitsPerMeshUnit);
    if (sizePx == 0) return Picture::None;

    const uint32_t color = packColor(mat.color());
    const std::shared_ptr<const RgbaImage> texPixels = pixels ? *pixels : nullptr;
    auto sameLook = [&](const MeshRenderer::SpriteMemo::StandIn& st) {
        return st.sprite && st.mesh == mesh && st.color == color && st.texture == texPixels && st.behind == behind &&
               st.specular == look.specular && st.shininess == look.shininess && st.doubleSided == look.doubleSided;
    };
    auto keepAsStandIn = [&](const ShadedSprite& sprite, int size, Rect corePx = {}, bool provisional = false) {
        m.standIn = {sprite, size, mesh, color, texPixels, behind, look.doubleSided, look.specular, look.shininess,
                     provisional, provisional ? known(s, texPixels).mean : Color::white(), corePx};
        // In its texture at the size it appeared at: the untextured picture that stood in until
        // then, and the layers that made it, have done their work.
        if (!provisional && texPixels && size == m.appearSize && size >= kLargePicture) {
            SpriteLook plain = look;
            plain.texture = nullptr;
            s.large->forget(r.mesh, mat.color(), size, plain);
        }
    };
    const bool changed = m.mesh != mesh || m.color != color || m.texture.get() != look.texture || m.sizePx != sizePx ||
                         m.behind != behind || m.generation != s.generation || m.specular != look.specular ||
                         m.shininess != look.shininess || m.doubleSided != look.doubleSided || !m.sprite;
    if (changed || m.pending) {
        // While the picture asked for is being painted, the one on show stands in for it (the last
        // height step of a bubble, the last colour): the frame paints nothing and draws no geometry.
        const bool wasPending = m.pending;
        const ShadedSprite last = m.sprite;
        const int lastShown = m.shownSize;
        const bool sameSize = last && last.width() == sizePx;
        m.pending = false;
        if (m.wantSize != sizePx) {
            m.wantSize = sizePx;
            m.wantSince = s.frame;
        }
        // A board just shown: what was painted ahead for its appearance stands in. A large one in
        // a texture comes from its layers off the frame; until then its untextured picture stands
        // in, tinted with the texture's mean colour.
        if (!turned && m.appearSize > 0 && m.appearSize != sizePx && (!sameLook(m.standIn) || m.standIn.provisional)) {
            if (m.appearSize >= kLargePicture) {
                const bool asked = m.standIn.provisional && sameLook(m.standIn);
                LargePicture ahead = asked ? s.large->find(r.mesh, mat.color(), m.appearSize, look)
                                           : s.large->get(r.mesh, mat.color(), m.appearSize, look, texPixels);
                if (ahead) {
                    keepAsStandIn(ahead.whole, m.appearSize, ahead.corePx);
                } else if (look.texture && !asked) {
                    SpriteLook plain = look;
                    plain.texture = nullptr;
                    plain.textureHash = 0;
                    if (LargePicture p = s.large->find(r.mesh, mat.color(), m.appearSize, plain))
                        keepAsStandIn(p.whole, m.appearSize, {}, true);
                }
            } else if (ShadedSprite ahead = s.cache->find(*mesh, mat.color(), m.appearSize, look)) {
                keepAsStandIn(ahead, m.appearSize);
            }
        }
        // With a stand-in on show, a size is only painted once it has held for a while: the steps
        // of a growth or a pulse pass before their pictures would come.
        const bool standIn = !turned && sameLook(m.standIn) && m.standIn.sizePx != sizePx;
        // The size it was painted ahead for (its layers are there) is asked for at once.
        const bool settled = s.frame >= m.wantSince + kSettleFrames || sizePx == m.appearSize;
        m.shownSize = sizePx;
        m.mesh = mesh;
        m.color = color;
        m.texture = pixels ? *pixels : nullptr;
        m.sizePx = sizePx;
        m.behind = behind;
        m.generation = s.generation;
        m.specular = look.specular;
        m.shininess = look.shininess;
        m.doubleSided = look.doubleSided;
        if (standIn && !m.standIn.provisional && std::abs(m.standIn.sizePx - sizePx) <= kNearSizePx) {
            // A pixel or two off: shown as it is, unscaled, as any picture is off by under a pixel.
            m.sprite = m.standIn.sprite;
            m.corePx = m.standIn.corePx;
            m.shownSize = m.standIn.sizePx;
        } else if (sizePx >= kLargePicture && standIn && (!settled || m.appearSize >= kLargePicture)) {
            // (A board painted ahead for its appearance only pulses after it: its picture then
            // stands in at every other size, and none is painted.)
            LargePicture pic = s.large->find(r.mesh, mat.color(), sizePx, look);
            m.sprite = pic.whole;
            m.corePx = pic.corePx;
        } else if (sizePx >= kLargePicture) {
            // With a swatch row on show, a face in any colour comes from its colour-free layers:
            // they are asked for first, and bring its first look too.
            SpriteLook other = look, plain = look;
            other.rotation = behind ? Quat::identity() : Quat::angleAxis(180, Vec3::up());
            plain.texture = nullptr;
            const bool tints = !s.aheadColours.empty();
            if (tints) s.large->paintLayersAhead(r.mesh, sizePx, plain, !look.texture);
            bool soon = false;
            LargePicture pic = s.large->get(r.mesh, mat.color(), sizePx, look, m.texture, &soon);
            // A picture a frame or two away: the last one stands in. Further off, geometry.
            if (pic || !soon || !sameSize || s.hidden) {
                m.sprite = pic.whole;
                m.corePx = pic.corePx;
            } else {
                m.sprite = last;
                m.shownSize = lastShown;
                m.pending = true;
            }
            // What a turn shows next: the other side, at the same size (from its layers, or painted).
            if (tints && !r.staysFacing) {
                plain.rotation = other.rotation;
                s.large->paintLayersAhead(r.mesh, sizePx, plain);
            }
            if ((!tints || look.texture) && !r.staysFacing) s.large->paintAhead(r.mesh, mat.color(), sizePx, other, m.texture);
        } else {
            // Under a card off the frame; on show in it, since many small ones drawn as geometry
            // meanwhile would cost more than painting them. Turning, off the frame too: a turn
            // is geometry already where a picture is missing, and half a turn shows new looks.
            // With a stand-in on show, off the frame too, once the size has held. After the first
            // picture on show, off the frame too, the last one standing in for a new look (turned,
            // only one of the same size, as a turned picture is laid into its body's by its size).
            const bool lastStandsIn = last && !s.hidden && (!turned || sameSize);
            if (standIn && !settled) m.sprite = s.cache->find(*mesh, mat.color(), sizePx, look);
            else if (s.hidden || turned || standIn || lastStandsIn)
                m.sprite = s.cache->get(r.mesh, mat.color(), sizePx, look, texPixels);
            else m.sprite = s.cache->get(*mesh, mat.color(), sizePx, look);
            m.corePx = {};
            if (!m.sprite && lastStandsIn && !(standIn && !settled)) {
                m.sprite = last;
                m.shownSize = lastShown;
                m.pending = true;
            }
            if (!m.pending && (changed || wasPending)) {
                // The looks a tap may ask for next (the colours either side of the one on show:
                // every colour's would not fit in the budget beside what is drawn), and the
                // shapes it is about to take.
                int at = -1;
                for (size_t i = 0; i < s.aheadColours.size() && at < 0; ++i)
                    if (packColor(s.aheadColours[i]) == color) at = static_cast<int>(i);
                for (int i : rowNeighbours(static_cast<int>(s.aheadColours.size()), at))
                    if (i >= 0 && packColor(s.aheadColours[static_cast<size_t>(i)]) != color)
                        s.cache->paintAhead(r.mesh, s.aheadColours[static_cast<size_t>(i)], sizePx, look);
                for (const auto& next : r.aheadMeshes) s.cache->paintAhead(next, mat.color(), sizePx, look);
            }
        }
    }
    if (m.sprite) {
        if (!m.pending && !m.standIn.sprite.same(m.sprite)) keepAsStandIn(m.sprite, m.shownSize, m.corePx);
    } else if (!turned && sameLook(m.standIn) && scaleStandIn(s, r, look.rotation, warp)) {
        return Picture::Scaled;
    }
    if (!m.sprite) return Picture::None;
    // Whole pixels at the picture's own size, an unscaled copy (off by under half a pixel), cut to
    // the mesh's bounds: a long body needs no copy of the empty square around it.
    Vec3 c = worldToScreen(s.view, pos + s.cameraForward * outlineZ);
    const float side = static_cast<float>(m.shownSize), perUnit = side / (2 * m.sprite.extent);
    auto pixel = [&](float v, float pad) {
        return std::clamp(std::floor((v + m.sprite.extent) * perUnit + pad), 0.0f, side);
    };
    const Rect& b = shape.bounds;
    const float x0 = pixel(b.x, -1), y0 = pixel(b.y, -1), x1 = pixel(b.x + b.w, 2), y1 = pixel(b.y + b.h, 2);
    crop = {x0, y0, x1 - x0, y1 - y0};
    square = {std::round(c.x - side * 0.5f), std::round(c.y - side * 0.5f), side, side};
    if (!turned) return Picture::Made;
    return warpPicture(s, r, look.rotation, crop, warp) ? Picture::Warped : Picture::None;
}

void SceneRenderer::paintTurnedAhead(State& s, MeshRenderer& r, float restDepth, float meanScale, SpriteLook look) {
    // A shell facing away shows nothing, but the first frame past edge-on needs its picture: ask
    // for it while it rests, at the size a turn will give it (sized as at rest, like any turned
    // picture). Asked again now and then in case the cache let it go.
    constexpr uint64_t kAskAgainFrames = 30;
    MeshRenderer::SpriteMemo& m = r.memo_;
    const Mesh* mesh = r.mesh.get();
    const bool behind = !m.shapeBehind;
    look.rotation = behind ? Quat::angleAxis(180, Vec3::up()) : Quat::identity();
    if (m.aheadMesh != mesh || m.aheadBehind != behind) {
        m.aheadMesh = mesh;
        m.aheadBehind = behind;
        m.aheadShape = measureTurned(*mesh, look.rotation);
        m.aheadSize = 0;
    }
    const TurnedShape& shape = m.aheadShape;
    if (!shape.showsFront || look.texture) return;
    const float ppu = pixelsPerUnit(s.view, restDepth + shape.silhouetteZ * meanScale) * meanScale;
    const int sizePx = spriteSizeFor(2 * shape.extent * ppu);
    if (sizePx == 0 || sizePx >= kLargePicture) return;
    const Color color = r.drawMaterial().color();
    if (m.aheadSize == sizePx && m.aheadColor == packColor(color) && m.aheadGeneration == s.generation &&
        s.frame < m.aheadFrame + kAskAgainFrames)
        return;
    m.aheadSize = sizePx;
    m.aheadColor = packColor(color);
    m.aheadGeneration = s.generation;
    m.aheadFrame = s.frame;
    s.cache->paintSoon(r.mesh, color, sizePx, look);
}

bool SceneRenderer::scaleStandIn(const State& s, const MeshRenderer& r, Quat look, Warp& warp) {
    // The stand-in's pixels are points of the mesh's plane, as a turned picture's are: the pose
    // of now puts them on the canvas at the size of now.
    const MeshRenderer::SpriteMemo& m = r.memo_;
    const MeshRenderer::SpriteMemo::StandIn& st = m.standIn;
    const float side = static_cast<float>(st.sizePx), e = st.sprite.extent, perUnit = side / (2 * e);
    const Rect& b = m.shape.bounds;
    auto pixel = [&](float v, float pad) { return std::clamp(std::floor((v + e) * perUnit + pad), 0.0f, side); };
    const float x0 = pixel(b.x, -1), y0 = pixel(b.y, -1), x1 = pixel(b.x + b.w, 2), y1 = pixel(b.y + b.h, 2);
    const Mat4 world = r.transform().worldMatrix();
    const Quat toMesh = look.inverse();
    const Vec2 px[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        Vec3 p{px[i].x / side * 2 * e - e, px[i].y / side * 2 * e - e, m.shape.silhouetteZ};
        Vec3 q = worldToScreen(s.view, world.transformPoint(toMesh * p));
        if (!(q.z > s.view.nearClip)) return false;
        warp.corners[i] = {q.x, q.y};
    }
    warp.uv = {x0 / side, y0 / side, (x1 - x0) / side, (y1 - y0) / side};
    warp.tint = st.tint;
    return true;
}

bool SceneRenderer::paintAhead(MeshRenderer& r, float scale, const std::vector<std::shared_ptr<const RgbaImage>>& textures,
                               bool appearing) {
    State& s = state();
    Camera* cam = Camera::main();
    // Made for the device in use (a new one starts its caches afresh at its first frame).
    RenderDevice* device = Graphics::device();
    if (!s.cache || (device && s.device != device->serial()) || !cam || !r.cacheAsSprite || !r.lit || !r.mesh ||
        r.mesh->empty() || !(scale > 0))
        return false;
    // Under the light the pictures will be shown in, or they would be forgotten at the next frame.
    Light viewLight = light();
    viewLight.direction = cam->transform().rotation().normalized().inverse() * viewLight.direction.normalized();
    if (!sameLight(viewLight, s.cache->light())) return false;
    const CameraView view = viewOf(*cam);
    const Material& mat = r.drawMaterial();
    SpriteLook look;
    look.specular = mat.specular;
    look.shininess = mat.shininess;
    look.doubleSided = mat.doubleSided;
    const TurnedShape shape = measureTurned(*r.mesh, look.rotation);
    if (!shape.showsFront) return true;
    const Vec3 lossy = r.transform().lossyScale();
    const float meanScale = (lossy.x + lossy.y + lossy.z) / 3 * scale;
    const float depth = view.view.transformPoint(r.transform().position()).z;
    const int sizePx = spriteSizeFor(2 * shape.extent * pixelsPerUnit(view, depth + shape.silhouetteZ * meanScale) * meanScale);
    if (sizePx == 0 || (!appearing && sizePx >= kLargePicture)) return true;
    if (appearing) r.memo_.appearSize = sizePx;
    if (sizePx >= kLargePicture) {
        // The layers give each textured look; the plain picture stands in while one is made.
        s.large->paintLayersAhead(r.mesh, sizePx, look, false, true);
        s.large->paintAhead(r.mesh, mat.color(), sizePx, look);
        return true;
    }
    for (const auto& t : textures) {
        look.texture = t.get();
        look.textureHash = hashOf(s, t);
        s.cache->paintAhead(r.mesh, mat.color(), sizePx, look, t);
    }
    return true;
}

bool SceneRenderer::warpPicture(const State& s, const MeshRenderer& r, Quat look, Rect crop, Warp& warp) {
    // The picture sees the turned mesh along +z, its outline at silhouetteZ: a point of it is a
    // point of that plane in the mesh, which the mesh's pose and the camera put on the canvas.
    const MeshRenderer::SpriteMemo& m = r.memo_;
    const float side = static_cast<float>(m.shownSize), e = m.sprite.extent, planeZ = m.shape.silhouetteZ;
    const Mat4 world = r.transform().worldMatrix();
    const Quat toMesh = look.inverse();
    const Vec2 px[4] = {{crop.x, crop.y}, {crop.x + crop.w, crop.y}, {crop.x + crop.w, crop.y + crop.h},
                        {crop.x, crop.y + crop.h}};
    for (int i = 0; i < 4; ++i) {
        Vec3 turned{px[i].x / side * 2 * e - e, px[i].y / side * 2 * e - e, planeZ};
        Vec3 p = worldToScreen(s.view, world.transformPoint(toMesh * turned));
        if (!(p.z > s.view.nearClip)) return false;
        warp.corners[i] = {p.x, p.y};
    }
    warp.uv = {crop.x / side, crop.y / side, crop.w / side, crop.h / side};
    // The light baked in fell on the plane straight on; turned, it falls at another angle. The
    // tint takes the material's colour lit the one way to it lit the other: exact for a flat
    // plate, and the same change for what stands on it.
    const Light& light = s.cache->light();  // as the camera sees it
    const Material& mat = r.drawMaterial();
    const Vec3 centre = world.transformPoint(toMesh * Vec3{0, 0, planeZ});
    const Vec3 normal = (s.cameraRotation.inverse() * (r.transform().rotation() * (toMesh * Vec3{0, 0, -1}))).normalized();
    Vec3 toViewer = s.view.isOrthographic ? Vec3{0, 0, -1} : -s.view.view.transformPoint(centre);
    toViewer = toViewer.sqrLength() > 0 ? toViewer.normalized() : Vec3{0, 0, -1};
    Surface surface = surfaceOf(mat);
    surface.color.a = 1;
    const Color rest = shade({0, 0, -1}, {0, 0, -1}, light, surface), now = shade(normal, toViewer, light, surface);
    auto ratio = [](float a, float b) { return std::clamp(b / std::max(a, 1e-3f), 0.0f, 2.0f); };
    warp.tint = {ratio(rest.r, now.r), ratio(rest.g, now.g), ratio(rest.b, now.b), 1};
    return true;
}

}  // namespace engine

#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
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

enum class Path : uint8_t { Geometry, Cached, Sprite, Particles };

struct Item {
    Renderer* renderer;
    Mat4 world;
    float key, depth;  // key: the group's depth, or the item's own
    int sorting, group, layer, order;  // order: the layer, negated while the group faces away
    uint64_t serial;
    Path path;
    bool lit;
    Rect dst;                // Cached: where the picture goes
    const Texture* picture;  // Cached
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

// Colours exactly as the material has them: no light, no highlight.
Light flatLight() {
    Light l;
    l.intensity = 0;
    l.ambient = Color::white();
    return l;
}

}  // namespace

struct SceneRenderer::State {
    uint64_t device = 0;
    std::unique_ptr<ShadedSpriteCache> cache;
    uint64_t generation = 0;  // bumped whenever cached pictures may no longer match
    MeshDrawer litDrawer, flatDrawer;
    CameraView view;
    Quat cameraRotation;
    Vec3 cameraPos, cameraForward;
    Light light;
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<Vertex2D> verts;
    std::vector<int> indices;
    uint64_t frame = 0;
    int drawn = 0;
};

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
int SceneRenderer::spriteRenders() { return state().cache ? state().cache->renders() : 0; }

void SceneRenderer::draw(RenderDevice& device) {
    State& s = state();
    s.drawn = 0;
    Camera* cam = Camera::main();
    if (!cam) return;
    if (!s.cache || s.device != device.serial()) {
        s.device = device.serial();
        s.cache = std::make_unique<ShadedSpriteCache>(device, Light{});
        ++s.generation;
    }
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
        ++s.generation;
    }

    ++s.frame;
    s.items.clear();
    collectMeshes(s);
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (!r->isActiveAndEnabled() || r->object().destroyed()) continue;
        switch (r->renderKind()) {
            case Renderer::Kind::Mesh: addMesh(s, static_cast<MeshRenderer&>(*r)); break;
            case Renderer::Kind::Sprite: {
                Vec3 pos = r->transform().position();
                float depth = s.view.view.transformPoint(pos).z;
                s.items.push_back({r, {}, depth, depth, r->sortingOrder, 0, 0, 0, r->serial(), Path::Sprite, false, {}, nullptr});
                break;
            }
            case Renderer::Kind::Particles: {
                auto& ps = static_cast<ParticleSystem&>(*r);
                if (ps.particleCount() == 0) break;
                float depth = s.view.view.transformPoint(ps.origin()).z;
                s.items.push_back({r, {}, depth, depth, r->sortingOrder, 0, 0, 0, r->serial(), Path::Particles, false, {}, nullptr});
                break;
            }
        }
    }
    std::sort(s.items.begin(), s.items.end(), drawsBefore);

    MeshDrawer* open = nullptr;
    int openSorting = 0, batch = 0;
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
                Vec2 offset = mat.mainTextureOffset();
                if (surface.texture && (offset.x != 0 || offset.y != 0)) {
                    wrapTextureCoords(*mr.mesh, offset, mr.wrapped_);
                    open->draw(mr.wrapped_, it.world, surface, key);
                } else {
                    open->draw(*mr.mesh, it.world, surface, key);
                }
                ++s.drawn;
                break;
            }
            case Path::Cached:
                flush();
                device.drawTexture(*it.picture, it.dst);
                ++s.drawn;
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
    if (it.group) {
        const Group& g = s.groups[it.group];
        it.key = g.depth;
        it.order = g.facing ? it.layer : -it.layer;
    }
    if (r.cacheAsSprite && cachedSprite(s, r, pos, it.depth, it.dst)) {
        it.path = Path::Cached;
        it.picture = r.memo_.sprite.texture.get();
        r.drewAsSprite_ = true;
    } else {
        it.path = Path::Geometry;
        it.world = r.transform().worldMatrix();
    }
    s.items.push_back(it);
}

bool SceneRenderer::cachedSprite(State& s, MeshRenderer& r, Vec3 pos, float depth, Rect& dst) {
    const Material& mat = r.drawMaterial();
    // The picture bakes the light in and carries no texture.
    if (!r.lit || mat.mainTexture() || depth < s.view.nearClip || depth > s.view.farClip) return false;
    const Transform& t = r.transform();
    SpriteFacing facing = spriteFacing(s.cameraRotation.inverse() * t.rotation().normalized(), kFacingDegrees);
    if (facing == SpriteFacing::None) return false;
    Vec3 scale = t.lossyScale();
    if (!nearlyUniform(scale, kUniformScale)) return false;
    const bool behind = facing == SpriteFacing::Behind;

    SpriteLook look;
    if (behind) look.rotation = Quat::angleAxis(180, Vec3::up());
    look.specular = mat.specular;
    look.shininess = mat.shininess;
    look.doubleSided = mat.doubleSided;

    MeshRenderer::SpriteMemo& m = r.memo_;
    const Mesh* mesh = r.mesh.get();
    if (m.extentMesh != mesh || m.extentBehind != behind) {
        m.extentMesh = mesh;
        m.extentBehind = behind;
        m.extent = meshExtent(*mesh, Mat4::rotate(look.rotation));
    }
    const float unitsPerMeshUnit = pixelsPerUnit(s.view, depth) * (scale.x + scale.y + scale.z) / 3;
    const int sizePx = spriteSizeFor(2 * m.extent * unitsPerMeshUnit);
    if (sizePx == 0) return false;

    const uint32_t color = packColor(mat.color());
    if (m.mesh != mesh || m.color != color || m.sizePx != sizePx || m.behind != behind ||
        m.generation != s.generation || m.specular != look.specular || m.shininess != look.shininess ||
        m.doubleSided != look.doubleSided || !m.sprite) {
        m.mesh = mesh;
        m.color = color;
        m.sizePx = sizePx;
        m.behind = behind;
        m.generation = s.generation;
        m.specular = look.specular;
        m.shininess = look.shininess;
        m.doubleSided = look.doubleSided;
        m.sprite = s.cache->get(*mesh, mat.color(), sizePx, look);
    }
    if (!m.sprite) return false;
    Vec3 c = worldToScreen(s.view, pos);
    dst = m.sprite.rectAt({c.x, c.y}, unitsPerMeshUnit);
    return true;
}

}  // namespace engine

#include <gtest/gtest.h>

#include <array>

#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

const Color kBack = Color::rgb(0x202020), kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0};

bool near(Color a, Color b, float eps = 4.0f / 255) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

// The box of pixels that differ from the background (x0, y0, x1, y1, rows top first).
std::array<int, 4> drawnBounds(const RgbaImage& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (std::abs(p[0] - 0x20) + std::abs(p[1] - 0x20) + std::abs(p[2] - 0x20) < 24) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return {x0, y0, x1, y1};
}

// A unit cube about the origin, faces wound to face out.
std::shared_ptr<Mesh> cube() {
    auto m = std::make_shared<Mesh>();
    m->id = "test-cube";
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
            int base = static_cast<int>(m->positions.size());
            for (Vec3 p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
                m->positions.push_back(p);
                m->normals.push_back(n);
            }
            bool out = Vec3::dot(Vec3::cross(u * 2, v * 2), n) > 0;
            if (out) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return m;
}

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        SceneObject* o = World::get().create("Main Camera");
        o->tag = "MainCamera";
        o->transform.localPosition = {0, 0, -10};
        cam = o->addComponent<Camera>();
        cam->backgroundColor = kBack;
    }
    void TearDown() override { World::reset(); }

    // 192 canvas units to the world unit, the origin at the canvas centre.
    void orthographic() {
        cam->orthographic = true;
        cam->orthographicSize = 5;
    }
    MeshRenderer* meshAt(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 pos, Color c, bool lit = false,
                         SceneObject* parent = nullptr) {
        SceneObject* o = World::get().create(name, parent);
        o->transform.localPosition = pos;
        auto* r = o->addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(c));
        r->lit = lit;
        return r;
    }
    void render() {
        device.beginFrame(SceneRenderer::clearColor());
        SceneRenderer::draw(device);
        device.endFrame();
    }
    Color at(Vec2 p) { return device.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Vec2 screen(Vec3 world) {
        Vec3 s = cam->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    OffscreenDevice device;
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(SceneRender, CubeLandsWhereTheCameraProjectsIt) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        MeshRenderer* r = meshAt("cube", cube(), {1, 2, 0}, kRed);
        render();
        EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 1);
        EXPECT_TRUE(near(at(screen({1, 2, 0})), kRed));
        // The front face spans x and y in [0.5, 1.5] and [1.5, 2.5] at z = -0.5; in perspective
        // the inner sides show too, reaching to the back face's corner.
        Vec2 lo = screen({0.5f, 1.5f, -0.5f}), hi = screen({1.5f, 2.5f, -0.5f});
        Vec2 backLo = screen({0.5f, 1.5f, 0.5f});
        EXPECT_TRUE(near(at(lo + Vec2{3, 3}), kRed));
        EXPECT_TRUE(near(at(hi - Vec2{3, 3}), kRed));
        EXPECT_TRUE(near(at(Vec2{std::min(lo.x, backLo.x), std::min(lo.y, backLo.y)} - Vec2{3, 3}), kBack));
        EXPECT_TRUE(near(at(hi + Vec2{3, 3}), kBack));
        EXPECT_TRUE(near(at({540, 960}), kBack));
        World::get().destroy(&r->object());
        World::get().frame(Time::kFixedStep60);
    }
}

TEST_F(SceneRender, InactiveOrDisabledRenderersAreNotDrawn) {
    orthographic();
    MeshRenderer* a = meshAt("a", cube(), {-1, 0, 0}, kRed);
    SceneObject* holder = World::get().create("holder");
    MeshRenderer* b = meshAt("b", cube(), {1, 0, 0}, kBlue, false, holder);
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 2);
    EXPECT_TRUE(near(at(screen({1, 0, 0})), kBlue));

    holder->setActive(false);  // the parent's flag hides the child
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 1);
    EXPECT_TRUE(near(at(screen({1, 0, 0})), kBack));
    EXPECT_TRUE(near(at(screen({-1, 0, 0})), kRed));

    holder->setActive(true);
    a->setEnabled(false);
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 1);
    EXPECT_TRUE(near(at(screen({-1, 0, 0})), kBack));
    EXPECT_TRUE(near(at(screen({1, 0, 0})), kBlue));
    (void)b;

    // No main camera: nothing is drawn, and the clear colour falls back to the default.
    World::get().destroy(&cam->object());
    World::get().frame(Time::kFixedStep60);
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 0);
    EXPECT_EQ(SceneRenderer::clearColor(), SceneRenderer::kDefaultClear);
}

TEST_F(SceneRender, WritingThroughMaterialCopiesItForThatRendererOnly) {
    orthographic();
    auto shared = std::make_shared<Material>(kRed);
    MeshRenderer* a = meshAt("a", cube(), {-1, 0, 0}, kRed);
    MeshRenderer* b = meshAt("b", cube(), {1, 0, 0}, kRed);
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    a->material().setColor(kBlue);
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->getColor(), kRed);
    a->material().setColor("_Color", kGreen);  // the same copy from then on
    EXPECT_EQ(a->sharedMaterial()->color(), kGreen);
    render();
    EXPECT_TRUE(near(at(screen({-1, 0, 0})), kGreen));
    EXPECT_TRUE(near(at(screen({1, 0, 0})), kRed));

    // Writing to the shared material itself reaches every renderer still sharing it.
    shared->setColor(kBlue);
    render();
    EXPECT_TRUE(near(at(screen({1, 0, 0})), kBlue));
    EXPECT_TRUE(near(at(screen({-1, 0, 0})), kGreen));

    // A template copy shares the material until it writes its own.
    SceneObject* copy = World::get().instantiate(b->object());
    copy->transform.localPosition = {0, 3, 0};
    auto* c = copy->getComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial(), shared);
    c->material().setColor(kRed);
    EXPECT_EQ(shared->color(), kBlue);
}

TEST(Material, PropertiesByName) {
    Material m;
    EXPECT_EQ(m.getColor(), Color::white());
    EXPECT_TRUE(m.hasProperty("_Color"));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_FALSE(m.hasProperty("_TintColor"));
    EXPECT_EQ(m.getColor("_TintColor"), Color::white());
    m.setColor("_TintColor", kGreen);
    EXPECT_TRUE(m.hasProperty("_TintColor"));
    EXPECT_EQ(m.getColor("_TintColor"), kGreen);
    EXPECT_EQ(m.getColor(), Color::white());  // other names leave the main colour alone

    OffscreenDevice d;
    const uint8_t px[4] = {255, 255, 255, 255};
    auto tex = d.createTexture(px, 1, 1);
    m.setTexture("_MainTex", tex);
    m.setTextureOffset("_MainTex", {0, 0.25f});
    m.setTexture("_Detail", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.getTexture("_Detail"), tex);
    EXPECT_EQ(m.getTextureOffset(), (Vec2{0, 0.25f}));
    EXPECT_EQ(m.getTexture("_Missing"), nullptr);
    m.setTexture("_MainTex", nullptr);
    EXPECT_EQ(m.getTexture(), nullptr);
    EXPECT_EQ(m.getTextureOffset(), (Vec2{0, 0.25f}));  // the offset outlives the texture
}

TEST_F(SceneRender, ScrolledTextureWrapsAround) {
    orthographic();
    // Left half red, right half blue; shifted by half a width, blue comes first.
    const uint8_t px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto tex = device.createTexture(px, 4, 1);
    auto quad = std::make_shared<Mesh>(makeQuad(2, 1));
    MeshRenderer* r = meshAt("quad", quad, {0, 0, 0}, Color::white());
    r->material().setMainTexture(tex);
    render();
    EXPECT_TRUE(near(at(screen({-0.6f, 0, 0})), kRed, 0.1f));
    EXPECT_TRUE(near(at(screen({0.6f, 0, 0})), kBlue, 0.1f));
    r->material().setTextureOffset("_MainTex", {0.5f, 0});
    render();
    EXPECT_TRUE(near(at(screen({-0.6f, 0, 0})), kBlue, 0.1f));
    EXPECT_TRUE(near(at(screen({0.6f, 0, 0})), kRed, 0.1f));
}

TEST_F(SceneRender, CachedPictureAndGeometryDrawTheSamePlace) {
    orthographic();
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 8, 32));
    MeshRenderer* r = meshAt("bubble", dome, {0.7f, -1.3f, 0}, Color::rgb(0x3080ff), true);
    r->cacheAsSprite = true;
    const Vec3 pos{0.7f, -1.3f, 0};
    const Vec2 c = screen(pos);
    const float radius = 0.5f * 192;
    const Vec2 probes[] = {c, c + Vec2{0.8f * radius, 0}, c - Vec2{0, 0.8f * radius}, c + Vec2{1.2f * radius, 0},
                           c - Vec2{0, 1.2f * radius}};
    auto look = [&] {
        render();
        std::vector<Color> out;
        for (Vec2 p : probes) out.push_back(at(p));
        return out;
    };
    std::vector<Color> cached = look();
    EXPECT_TRUE(r->drewAsSprite());
    int pictures = SceneRenderer::spriteRenders();
    look();
    EXPECT_EQ(SceneRenderer::spriteRenders(), pictures);  // the picture is reused

    r->cacheAsSprite = false;
    std::vector<Color> geometry = look();
    EXPECT_FALSE(r->drewAsSprite());
    for (size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(cached[i], geometry[i], 0.12f));
        EXPECT_EQ(near(cached[i], kBack), i >= 3);  // inside the rim drawn, outside not
    }

    // Turned mid-way (or squashed), the picture no longer stands in.
    r->cacheAsSprite = true;
    r->transform().localRotation = Quat::euler(0, 40, 0);
    look();
    EXPECT_FALSE(r->drewAsSprite());
    r->transform().localRotation = Quat::identity();
    r->transform().localScale = {1, 1, 0.5f};
    look();
    EXPECT_FALSE(r->drewAsSprite());
    r->transform().localScale = {2, 2, 2};
    look();
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_FALSE(near(at(c + Vec2{1.2f * radius, 0}), kBack));  // twice the size now covers it

    // Half a turn round: a shell seen from behind shows nothing, as geometry culls its back faces.
    r->transform().localScale = {1, 1, 1};
    r->transform().localRotation = Quat::euler(0, 180, 0);
    for (bool cache : {true, false}) {
        r->cacheAsSprite = cache;
        EXPECT_TRUE(near(look()[0], kBack)) << cache;
        EXPECT_FALSE(r->drewAsSprite());
    }
}

// A big body gets an opaque core and a blended rim: together they must cover it like geometry does.
TEST_F(SceneRender, LargePictureMatchesGeometry) {
    auto slab = std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(3, 2, 0.4f), 0.3f, 0.1f));
    MeshRenderer* r = meshAt("body", slab, {0.4f, 0.6f, 0}, Color::rgb(0xf3a6c8), true);
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        r->cacheAsSprite = true;
        render();
        ASSERT_TRUE(r->drewAsSprite());
        RgbaImage cached = device.capture();
        r->cacheAsSprite = false;
        render();
        RgbaImage geometry = device.capture();
        auto bc = drawnBounds(cached), bg = drawnBounds(geometry);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(bc[k], bg[k], 3) << k;
        // Inside, no gap and no seam: every pixel close to what geometry shows.
        int off = 0, total = 0;
        for (int y = bg[1] + 4; y < bg[3] - 4; ++y)
            for (int x = bg[0] + 4; x < bg[2] - 4; ++x, ++total) {
                const uint8_t *a = cached.at(x, y), *b = geometry.at(x, y);
                off += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 40;
            }
        EXPECT_GT(total, 100000);
        EXPECT_LT(off, total / 100);
    }
}

// A textured body whose material holds the texture's pixels: at rest it is one cached picture that
// wears the texture as geometry does, in every look (texture, tint, another texture), large and small.
TEST_F(SceneRender, TexturedPictureMatchesGeometry) {
    // Four quadrants, so that a texture read upside down or mirrored shows in whole regions.
    auto quadrants = [](bool mirrored) {
        const uint32_t c[4] = {0xe65050, 0x50c85a, 0x506ee6, 0xe6d246};  // top left, top right, bottom left, right
        auto img = std::make_shared<RgbaImage>(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint32_t k = c[(y >= 128) * 2 + ((x >= 128) != mirrored)];
                uint8_t* p = img->at(x, y);
                p[0] = static_cast<uint8_t>(k >> 16), p[1] = static_cast<uint8_t>(k >> 8), p[2] = static_cast<uint8_t>(k);
                p[3] = 255;
            }
        return std::shared_ptr<const RgbaImage>(img);
    };
    const auto pixelsA = quadrants(false), pixelsB = quadrants(true);
    const auto texA = device.createTexture(*pixelsA), texB = device.createTexture(*pixelsB);
    auto slab = std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(3, 2, 0.4f), 0.3f, 0.1f));
    MeshRenderer* r = meshAt("body", slab, {0.4f, 0.6f, 0}, Color::white(), true);
    r->cacheAsSprite = true;
    struct Look {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<const RgbaImage> pixels;
        Color color;
    };
    const Look looks[] = {{texA, pixelsA, Color::white()}, {texA, pixelsA, Color::rgb(0x9090ff)}, {texB, pixelsB, Color::white()}};
    // Share of the body's inside (4 px in from its bounds) that differs by more than 40 in a channel.
    auto offShare = [](const RgbaImage& a, const RgbaImage& b) {
        int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t* p = b.at(x, y);
                if (std::abs(p[0] - 0x20) + std::abs(p[1] - 0x20) + std::abs(p[2] - 0x20) < 24) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        int off = 0, total = 0;
        for (int y = y0 + 4; y < y1 - 4; ++y)
            for (int x = x0 + 4; x < x1 - 4; ++x, ++total) {
                const uint8_t *p = a.at(x, y), *q = b.at(x, y);
                off += std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 40;
            }
        return total > 2000 ? static_cast<float>(off) / total : 1.0f;
    };
    // A large picture (opaque core) and a small one, seen straight on; a large one in perspective.
    const std::pair<bool, float> views[] = {{true, 1.0f}, {true, 0.35f}, {false, 1.0f}};
    for (auto [ortho, scale] : views) {
        SCOPED_TRACE(std::string(ortho ? "orthographic " : "perspective ") + std::to_string(scale));
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        r->transform().localScale = {scale, scale, scale};
        RgbaImage first;
        for (const Look& look : looks) {
            SCOPED_TRACE(&look - looks);
            r->material().setMainTexture(look.texture, look.pixels);
            r->material().setColor(look.color);
            r->cacheAsSprite = true;
            render();
            ASSERT_TRUE(r->drewAsSprite());
            RgbaImage cached = device.capture();
            r->cacheAsSprite = false;
            render();
            RgbaImage geometry = device.capture();
            // The device reads the nearest texel from corners rounded to whole texels, the picture
            // filters: they part only along the quadrants' borders.
            EXPECT_LT(offShare(cached, geometry), 0.04f);
            if (&look == looks) first = std::move(cached);
            else EXPECT_GT(offShare(cached, first), 0.2f);  // a look of its own, not the first one again
        }
    }

    // A texture given without pixels (here one made from the same image) keeps the body geometry;
    // taken off and put back, a texture has its pixels again.
    r->transform().localScale = {1, 1, 1};
    r->cacheAsSprite = true;
    r->material().setMainTexture(device.createTexture(*pixelsB));
    EXPECT_EQ(r->material().mainTexturePixels(), nullptr);
    render();
    EXPECT_FALSE(r->drewAsSprite());
    r->material().setMainTexture(texA, pixelsA);
    r->material().setMainTexture(nullptr);
    EXPECT_EQ(r->material().mainTexturePixels(), nullptr);
    render();
    EXPECT_TRUE(r->drewAsSprite());  // untextured
    r->material().setMainTexture(texA);
    EXPECT_EQ(r->material().mainTexturePixels(), pixelsA);
    render();
    EXPECT_TRUE(r->drewAsSprite());
    r->material().setMainTextureOffset({0.25f, 0});  // a scrolling texture stays geometry
    render();
    EXPECT_FALSE(r->drewAsSprite());
}

TEST_F(SceneRender, BodyHidesTheBubblesOfItsFarSide) {
    orthographic();
    auto slab = std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(3, 3, 0.5f), 0.4f, 0.1f));
    MeshRenderer* body = meshAt("body", slab, {0, 0, 0}, kBlue);
    // A flat red disc just off the face; a green one just off the back, turned to face out.
    auto disc = std::make_shared<Mesh>(makeDisc(0.4f, 24));
    meshAt("front", disc, {0, 0, -0.25f}, kRed, false, &body->object());
    MeshRenderer* back = meshAt("back", disc, {0, 0, 0.25f}, kGreen, false, &body->object());
    back->transform().localRotation = Quat::euler(0, 180, 0);
    const Vec2 centre = screen({0, 0, 0});
    for (float turn : {0.0f, 30.0f, 150.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        body->transform().localRotation = Quat::euler(0, turn, 0);
        render();
        EXPECT_TRUE(near(at(centre), turn < 90 ? kRed : kGreen));
    }
}

TEST_F(SceneRender, CoarseMeshStandsInOnlyFromTheSide) {
    orthographic();
    // The coarse stand-in is a cube of half the size, so a point 0.4 up from the centre tells them apart.
    auto half = cube();
    for (Vec3& p : half->positions) p = p * 0.5f;
    MeshRenderer* r = meshAt("shape", cube(), {0, 0, 0}, kRed);
    r->coarseMesh = half;
    const Vec2 probe = screen({0, 0.4f, 0});
    for (float turn : {0.0f, 45.0f, 75.0f, 90.0f, 105.0f, 150.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        r->transform().localRotation = Quat::euler(0, turn, 0);
        render();
        bool side = turn > 60 && turn < 120;
        EXPECT_TRUE(near(at(probe), side ? kBack : kRed));
        EXPECT_TRUE(near(at(screen({0, 0, 0})), kRed));
    }
}

TEST_F(SceneRender, DomesTakeTheSceneLight) {
    orthographic();
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 8, 32));
    MeshRenderer* r = meshAt("bubble", dome, {0, 0, 0}, Color::rgb(0x80a0ff), true);
    const Vec2 c = screen({0, 0, 0}), side{0.3f * 192, 0};
    auto brightness = [&](Vec2 p) {
        Color k = at(p);
        return k.r + k.g + k.b;
    };
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "picture" : "geometry");
        r->cacheAsSprite = cache;
        render();  // the default key light comes from the upper left
        EXPECT_GT(brightness(c - side), brightness(c + side) + 0.2f);
        SceneObject* lamp = World::get().create("Lamp");
        lamp->transform.localRotation = Quat::euler(0, -60, 0);  // shining towards -x: from the right
        lamp->addComponent<LightSource>()->intensity = 0.9f;
        render();
        EXPECT_EQ(r->drewAsSprite(), cache);
        EXPECT_GT(brightness(c + side), brightness(c - side) + 0.2f);
        World::get().destroy(lamp);
        World::get().frame(Time::kFixedStep60);
    }
}

TEST_F(SceneRender, SortingOrderComesBeforeDepth) {
    orthographic();
    meshAt("near", cube(), {0, 0, -3}, kRed);
    SceneObject* o = World::get().create("far sprite");
    o->transform.localPosition = {0, 0, 3};
    auto* s = o->addComponent<SpriteRenderer>(nullptr, Vec2{0.5f, 0.5f});
    s->color = kGreen;
    const Vec2 c = screen({0, 0, 0});
    render();
    EXPECT_TRUE(near(at(c), kRed));  // the nearer cube covers the farther sprite
    s->sortingOrder = 1;
    render();
    EXPECT_TRUE(near(at(c), kGreen));
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 2);
}

TEST_F(SceneRender, ParticlesPlayEndAndLeaveNothing) {
    orthographic();
    SceneObject* o = World::get().create("fx");
    o->setActive(false);
    auto* ps = o->addComponent<ParticleSystem>();
    ps->playOnEnable = false;
    ps->count = 40;
    ps->lifetime = 0.5f;
    ps->colors = {kRed};
    o->setActive(true);
    World::get().frame(Time::kFixedStep60);
    EXPECT_FALSE(ps->isPlaying());
    render();
    const RgbaImage empty = device.capture();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 0);

    ps->play();
    o->transform.localPosition = {1, 2, 0};  // moved in the same frame: thrown from here
    World::get().frame(Time::kFixedStep60);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_EQ(ps->origin(), (Vec3{1, 2, 0}));
    World::get().frame(Time::kFixedStep60);
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 1);
    EXPECT_NE(device.capture().rgba, empty.rgba);
    EXPECT_TRUE(near(at(screen({1, 2, 0})), kRed, 0.25f));

    for (int i = 0; i < 40; ++i) World::get().frame(Time::kFixedStep60);  // 0.67 s
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    render();
    EXPECT_EQ(SceneRenderer::lastDrawnRenderers(), 0);
    EXPECT_EQ(device.capture().rgba, empty.rgba);

    // Played on activation; deactivating ends it at once.
    ps->playOnEnable = true;
    o->setActive(false);
    o->setActive(true);
    World::get().frame(Time::kFixedStep60);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    o->setActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

// Off the frame: a large picture not painted yet is drawn as geometry, never waited for; once it
// is painted it is the picture, and the other side, painted ahead, is there when the body turns.
TEST_F(SceneRender, LargePicturesPaintedOffTheFrameAndTheOtherSideAhead) {
    auto slab = std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(3, 2, 0.4f), 0.3f, 0.1f));
    slab->id = "test-off-frame-slab";
    MeshRenderer* r = meshAt("body", slab, {0, 0, 0}, Color::rgb(0xa6c8f3), true);
    r->cacheAsSprite = true;
    SceneRenderer::setPaintOffFrame(true);
    render();
    EXPECT_FALSE(r->drewAsSprite());
    const Color middle = at(screen({0, 0, -0.15f}));
    EXPECT_FALSE(near(middle, kBack)) << "drawn as geometry meanwhile";
    SceneRenderer::finishPictures();
    EXPECT_TRUE(SceneRenderer::picturesPending()) << "finished, not uploaded yet";
    render();
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_TRUE(near(at(screen({0, 0, -0.15f})), middle, 24.0f / 255));
    // Another colour: geometry in the new colour at once, its picture a moment later.
    r->material().setColor(Color::rgb(0xf3c8a6));
    render();
    EXPECT_FALSE(r->drewAsSprite());
    SceneRenderer::finishPictures();
    // Turned: the back was painted while the front was shown.
    r->transform().setRotation(Quat::angleAxis(180, Vec3::up()));
    render();
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_FALSE(SceneRenderer::picturesPending());
    SceneRenderer::setPaintOffFrame(false);
}

// Off the frame, a small picture on show that changes (a bubble's next step, a new colour) keeps
// the last one until the new one is painted: nothing painted in the frame, no geometry. A shape it
// is told it will take next is painted ahead and there when it takes it.
TEST_F(SceneRender, TheLastSmallPictureStandsInUntilTheNewOneIsPainted) {
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 8, 32));
    dome->id = "test-stand-in-dome";
    auto lower = std::make_shared<Mesh>(makeDome(0.5f, 0.1f, 8, 32));
    lower->id = "test-stand-in-lower";
    MeshRenderer* r = meshAt("bubble", dome, {0, 0, 0}, kRed, true);
    r->cacheAsSprite = true;
    SceneRenderer::setPaintOffFrame(true);
    render();
    ASSERT_TRUE(r->drewAsSprite()) << "the first picture on show is painted in the frame";
    const Vec2 middle = screen({0, 0, -0.2f});
    EXPECT_GT(at(middle).r, at(middle).g + 0.3f);
    int renders = SceneRenderer::spriteRenders();

    r->aheadMeshes = {lower};
    r->material().setColor(kGreen);
    render();
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_EQ(SceneRenderer::spriteRenders(), renders);
    EXPECT_GT(at(middle).r, at(middle).g + 0.3f) << "still the red one";
    SceneRenderer::finishPictures();
    render();
    EXPECT_GT(at(middle).g, at(middle).r + 0.3f) << "the green one, once painted";

    SceneRenderer::finishPictures();
    render();
    renders = SceneRenderer::spriteRenders();
    r->mesh = lower;
    render();
    EXPECT_EQ(SceneRenderer::spriteRenders(), renders) << "painted ahead";
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_FALSE(SceneRenderer::picturesPending());
    SceneRenderer::setPaintOffFrame(false);
}

// With a row of colours a tap may give next, the pictures in those either side of the one on show
// are painted ahead, not the whole row's: a neighbour shows in its first frame, a colour further
// along once painted, the last one standing in meanwhile.
TEST_F(SceneRender, TheColoursBesideTheOneOnShowArePaintedAhead) {
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 8, 32));
    dome->id = "test-ahead-dome";
    const Color yellow = Color::rgb(0xffff00), cyan = Color::rgb(0x00ffff);
    SceneRenderer::setAheadColours({kRed, kGreen, kBlue, yellow, cyan});
    MeshRenderer* r = meshAt("bubble", dome, {0, 0, 0}, kGreen, true);
    r->cacheAsSprite = true;
    SceneRenderer::setPaintOffFrame(true);
    render();
    const int first = SceneRenderer::spriteRenders();
    SceneRenderer::finishPictures();
    render();
    EXPECT_EQ(SceneRenderer::spriteRenders(), first + 2) << "red and blue, not yellow or cyan";

    const Vec2 middle = screen({0, 0, -0.2f});
    r->material().setColor(kBlue);
    render();
    EXPECT_TRUE(r->drewAsSprite());
    EXPECT_GT(at(middle).b, at(middle).r + 0.3f) << "blue, painted ahead";
    SceneRenderer::finishPictures();  // and now yellow beside it
    render();
    r->material().setColor(cyan);
    render();
    EXPECT_GT(at(middle).b, at(middle).g + 0.3f) << "still the blue one";
    SceneRenderer::finishPictures();
    render();
    EXPECT_GT(at(middle).g, at(middle).r + 0.3f) << "cyan, once painted";
    EXPECT_EQ(SceneRenderer::spriteRenders(), first + 4);
    SceneRenderer::setAheadColours({});
    SceneRenderer::setPaintOffFrame(false);
}

namespace {

// A flat plate w x h, `thick` deep: its face at z = -thick / 2 towards -z, its back towards +z.
std::shared_ptr<Mesh> plates(float w, float h, float thick) {
    auto m = std::make_shared<Mesh>();
    m->id = "test-plates";
    for (float side : {-1.0f, 1.0f}) {
        const int base = static_cast<int>(m->positions.size());
        const float z = side * thick / 2;
        for (Vec2 c : {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}}) {
            m->positions.push_back({c.x, c.y, z});
            m->normals.push_back({0, 0, side});
            m->uvs.push_back({c.x / w + 0.5f, c.y / h + 0.5f});
        }
        // Clockwise as seen from outside (left-handed): the face seen from -z, the back from +z.
        if (side < 0) m->indices.insert(m->indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        else m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

}  // namespace

// Turned off facing, a plate keeps its picture laid in perspective: the outline where geometry
// puts it and the colour of the light that now falls on it, at every angle and from either side.
TEST_F(SceneRender, TurnedPictureMatchesGeometry) {
    auto mesh = plates(4, 3, 0.3f);
    MeshRenderer* r = meshAt("body", mesh, {0.3f, -0.2f, 0}, Color::rgb(0x9fd0f0), true);
    r->cacheAsSprite = true;
    r->material().specular = 0.26f;
    r->material().shininess = 14;
    for (float degrees : {0.0f, 25.0f, 60.0f, 120.0f, 155.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        r->transform().setRotation(Quat::angleAxis(degrees, Vec3::up()) * Quat::angleAxis(10, Vec3::right()));
        r->warpWhenTurned = true;
        render();
        ASSERT_TRUE(r->drewAsSprite());
        RgbaImage warped = device.capture();
        r->warpWhenTurned = false;
        render();
        EXPECT_FALSE(r->drewAsSprite()) << "turned (the tilt too) and not asked to warp: geometry";
        r->cacheAsSprite = false;
        render();
        r->cacheAsSprite = true;
        RgbaImage geometry = device.capture();
        auto bw = drawnBounds(warped), bg = drawnBounds(geometry);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(bw[k], bg[k], 3) << k;
        int off = 0, total = 0;
        for (int y = bg[1] + 6; y < bg[3] - 6; ++y)
            for (int x = bg[0] + 6; x < bg[2] - 6; ++x) {
                const uint8_t *a = warped.at(x, y), *b = geometry.at(x, y);
                if (b[0] == 0x20 && b[1] == 0x20 && b[2] == 0x20) continue;  // beyond a slanting edge
                ++total;
                off += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 12;
            }
        EXPECT_GT(total, 20000);
        EXPECT_LT(off, total / 50);
    }
}


// What stands on a turned body's plane (a bubble) goes into the body's picture: one warp for both,
// the bubble where geometry puts it, made again only when a picture in it changes.
TEST_F(SceneRender, TurnedBodyAndItsBubblesWarpAsOnePicture) {
    MeshRenderer* body = meshAt("body", plates(4, 3, 0.3f), {0, 0, 0}, Color::rgb(0x6080ff), true);
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.2f, 8, 32));
    dome->id = "test-composed-dome";
    MeshRenderer* bubble = meshAt("bubble", dome, {0.8f, 0.4f, -0.15f}, Color::rgb(0xff5040), true, &body->object());
    for (MeshRenderer* r : {body, bubble}) r->cacheAsSprite = r->warpWhenTurned = true;
    body->transform().setRotation(Quat::angleAxis(30, Vec3::up()));
    render();
    EXPECT_TRUE(body->drewAsSprite());
    EXPECT_TRUE(bubble->drewAsSprite());
    EXPECT_EQ(device.drawCalls(), 1);
    const Vec2 onBubble = screen(bubble->transform().position()), onBody = screen(body->transform().transformPoint({-1, -0.8f, -0.15f}));
    Color b = at(onBubble), p = at(onBody);
    EXPECT_GT(b.r, b.b + 0.3f) << "the bubble, red";
    EXPECT_GT(p.b, p.r + 0.2f) << "the body, blue";
    const int renders = SceneRenderer::spriteRenders();
    render();
    EXPECT_EQ(SceneRenderer::spriteRenders(), renders);
    EXPECT_TRUE(near(at(onBubble), b)) << "the same picture again";
    // The bubble in another colour: a new picture of it, laid in again.
    bubble->material().setColor(Color::rgb(0x40ff50));
    render();
    Color g = at(onBubble);
    EXPECT_GT(g.g, g.r + 0.3f);
    // As geometry the bubble lands in the same place.
    for (MeshRenderer* r : {body, bubble}) r->warpWhenTurned = false;
    render();
    EXPECT_FALSE(body->drewAsSprite());
    g = at(onBubble);
    EXPECT_GT(g.g, g.r + 0.3f);
}

// A shell on the back faces away at rest and shows nothing, yet the first frame past edge-on needs
// its picture: it is painted ahead while the board rests, so turning makes no picture in the frame.
TEST_F(SceneRender, BackShellPicturePaintedAheadOfTheTurn) {
    MeshRenderer* body = meshAt("body", plates(4, 3, 0.3f), {0, 0, 0}, Color::rgb(0x6080ff), true);
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.2f, 8, 32));
    dome->id = "test-back-shell";
    MeshRenderer* back = meshAt("back", dome, {0.8f, 0.4f, 0.15f}, Color::rgb(0xff5040), true, &body->object());
    back->transform().localRotation = Quat::euler(0, 180, 0);
    back->cacheAsSprite = back->warpWhenTurned = true;
    SceneRenderer::setPaintOffFrame(true);
    for (int i = 0; i < 3; ++i) {
        render();
        SceneRenderer::finishPictures();
    }
    render();  // uploads what was painted
    EXPECT_FALSE(back->drewAsSprite()) << "facing away: nothing drawn";
    const int renders = SceneRenderer::spriteRenders();
    for (float turn : {100.0f, 150.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        body->transform().setRotation(Quat::angleAxis(turn, Vec3::up()));
        render();
        EXPECT_TRUE(back->drewAsSprite());
        EXPECT_EQ(SceneRenderer::spriteRenders(), renders) << "no picture made in the turn";
    }
    Color c = at(screen(back->transform().position()));
    EXPECT_GT(c.r, c.b + 0.3f) << "the shell, red";
    EXPECT_FALSE(SceneRenderer::picturesPending());
    SceneRenderer::setPaintOffFrame(false);
}

// A plain rim drawn as geometry wears its texture's mean colour where its uvs fall, worked out
// again when the texture's pixels change.
TEST_F(SceneRender, PlainGeometryWearsTheTexturesMeanColourUnlessItIsStriped) {
    orthographic();
    auto image = [](Color left, Color right) {
        auto img = std::make_shared<RgbaImage>();
        img->width = 4, img->height = 1;
        for (int x = 0; x < 4; ++x)
            for (float v : {x < 2 ? left.r : right.r, x < 2 ? left.g : right.g, x < 2 ? left.b : right.b, 1.0f})
                img->rgba.push_back(static_cast<uint8_t>(v * 255));
        return img;
    };
    MeshRenderer* r = meshAt("rim", std::make_shared<Mesh>(makeQuad(2, 1)), {0, 0, 0}, Color::white());
    r->plainGeometry = true;
    const Vec2 left = screen({-0.6f, 0, 0}), right = screen({0.6f, 0, 0});
    auto wear = [&](Color a, Color b) {
        auto pixels = image(a, b);
        r->material().setMainTexture(device.createTexture(pixels->rgba.data(), 4, 1), pixels);
        render();
    };
    // Two close pinks: one colour, their mean, on both halves.
    wear(Color{0.9f, 0.2f, 0.3f}, Color{0.84f, 0.26f, 0.3f});
    EXPECT_TRUE(near(at(left), Color{0.87f, 0.23f, 0.3f}, 0.05f));
    EXPECT_TRUE(near(at(right), at(left)));
    wear(kGreen, kGreen);  // a new texture: the colour is worked out again
    EXPECT_TRUE(near(at(left), kGreen, 0.05f));
    // Stripes that differ visibly keep the texture.
    wear(kRed, kBlue);
    EXPECT_TRUE(near(at(left), kRed, 0.1f));
    EXPECT_TRUE(near(at(right), kBlue, 0.1f));
}

// A picture whose size changes (a board growing in, a pulse) keeps the last one drawn to the new
// size until the new size has held for a while; only then is it painted, off the frame. Large and
// small pictures alike.
TEST_F(SceneRender, ResizedPictureStandsInUntilTheNewSizeHolds) {
    orthographic();
    auto slab = std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(3, 2, 0.4f), 0.3f, 0.1f));
    slab->id = "test-resized-slab";
    MeshRenderer* r = meshAt("body", slab, {0, 0, 0}, Color::rgb(0xa6c8f3), true);
    r->cacheAsSprite = true;
    SceneRenderer::setPaintOffFrame(true);
    for (float scale : {1.0f, 0.3f}) {
        SCOPED_TRACE(scale);
        r->transform().localScale = {scale, scale, scale};
        render();
        SceneRenderer::finishPictures();
        render();
        ASSERT_TRUE(r->drewAsSprite());
        const Color middle = at(screen({0, 0, -0.15f}));
        const int renders = SceneRenderer::spriteRenders();
        const float grown = scale * 1.06f;
        r->transform().localScale = {grown, grown, grown};
        for (int f = 0; f < 5; ++f) {
            render();
            EXPECT_TRUE(r->drewAsSprite());
            EXPECT_FALSE(SceneRenderer::picturesPending()) << "nothing asked for a size in passing";
        }
        EXPECT_EQ(SceneRenderer::spriteRenders(), renders);
        EXPECT_TRUE(near(at(screen({0, 0, -0.15f})), middle, 12.0f / 255));
        const std::array<int, 4> standIn = drawnBounds(device.capture());
        r->cacheAsSprite = false;
        render();
        const std::array<int, 4> geometry = drawnBounds(device.capture());
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(standIn[i], geometry[i], 2) << "edge " << i;
        r->cacheAsSprite = true;
        for (int f = 0; f < 12; ++f) render();
        SceneRenderer::finishPictures();
        render();
        EXPECT_TRUE(r->drewAsSprite());
        EXPECT_GT(SceneRenderer::spriteRenders(), renders) << "painted once the size held";
    }
    SceneRenderer::setPaintOffFrame(false);
}

// A board not on show yet, asked for ahead, appears in any texture as pictures from its first
// frame, smaller than it will be: a large plate first in its texture's mean colour, then in the
// texture from its layers, a small one in the texture at once; none is painted in the frame.
TEST_F(SceneRender, PaintedAheadShowsInAnyTextureFromItsFirstFrame) {
    orthographic();
    auto texture = [](uint32_t a, uint32_t b) {
        auto img = std::make_shared<RgbaImage>(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t k = (x < 16) == (y < 16) ? a : b;
                uint8_t* p = img->at(x, y);
                p[0] = static_cast<uint8_t>(k >> 16), p[1] = static_cast<uint8_t>(k >> 8), p[2] = static_cast<uint8_t>(k);
                p[3] = 255;
            }
        return std::shared_ptr<const RgbaImage>(img);
    };
    const std::vector<std::shared_ptr<const RgbaImage>> textures = {texture(0xe65050, 0xf0a0a0), texture(0x50a0e6, 0xa0d0f0)};
    SceneRenderer::setPaintOffFrame(true);
    for (float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        World::get().destroy(World::get().find("board"));
        MeshRenderer* r = meshAt("board", plates(3, 2, 0.3f), {0, 0, 0}, Color::white(), true);
        r->cacheAsSprite = true;
        r->transform().localScale = {scale * 0.9f, scale * 0.9f, scale * 0.9f};
        r->object().setActive(false);
        render();
        ASSERT_TRUE(SceneRenderer::paintAhead(*r, 1 / 0.9f, textures));
        SceneRenderer::finishPictures();
        render();
        const int renders = SceneRenderer::spriteRenders();
        r->material().setMainTexture(device.createTexture(*textures[1]), textures[1]);
        r->object().setActive(true);
        render();
        EXPECT_TRUE(r->drewAsSprite()) << "not geometry";
        const Color first = at(screen({0, 0, -0.15f}));
        EXPECT_GT(first.b, first.r + 0.2f) << "in the texture's colours";
        EXPECT_EQ(SceneRenderer::spriteRenders(), renders) << "nothing painted in the frame";
        SceneRenderer::finishPictures();
        r->transform().localScale = {scale, scale, scale};
        render();
        EXPECT_TRUE(r->drewAsSprite());
        const RgbaImage picture = device.capture();
        r->cacheAsSprite = false;
        render();
        const RgbaImage geometry = device.capture();
        int off = 0, total = 0;
        const std::array<int, 4> b = drawnBounds(geometry);
        for (int y = b[1] + 4; y < b[3] - 4; ++y)
            for (int x = b[0] + 4; x < b[2] - 4; ++x, ++total) {
                const uint8_t *p = picture.at(x, y), *q = geometry.at(x, y);
                off += std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 40;
            }
        ASSERT_GT(total, 1000);
        EXPECT_LT(static_cast<float>(off) / static_cast<float>(total), 0.05f) << "the texture, where geometry has it";
    }
    SceneRenderer::setPaintOffFrame(false);
}

// Once a board painted ahead for its appearance wears its texture at that size, it holds only the
// picture on show: the untextured stand-in and the colour-free layers go, a board that stays
// facing gets no picture of its other side, and its pulses scale that picture (none painted).
TEST_F(SceneRender, AppearedBoardHoldsOnlyThePictureOnShow) {
    orthographic();
    auto img = std::make_shared<RgbaImage>(16, 16);
    for (size_t i = 0; i < img->rgba.size(); i += 4) img->rgba[i] = 0x50, img->rgba[i + 1] = 0xa0, img->rgba[i + 2] = 0xe6, img->rgba[i + 3] = 255;
    const std::shared_ptr<const RgbaImage> texture = img;
    SceneRenderer::setPaintOffFrame(true);
    for (bool staysFacing : {true, false}) {
        SCOPED_TRACE(staysFacing ? "stays facing" : "may turn");
        SceneRenderer::releasePictures();
        World::get().destroy(World::get().find("board"));
        MeshRenderer* r = meshAt("board", plates(3, 2, 0.3f), {0, 0, 0}, Color::white(), true);
        r->cacheAsSprite = true;
        r->staysFacing = staysFacing;
        r->transform().localScale = {0.9f, 0.9f, 0.9f};
        r->object().setActive(false);
        render();
        ASSERT_TRUE(SceneRenderer::paintAhead(*r, 1 / 0.9f, {texture}));
        SceneRenderer::finishPictures();
        render();
        const SceneRenderer::HeldBytes ahead = SceneRenderer::pictureBytesByKind();
        ASSERT_GT(ahead.large, 0u);
        ASSERT_GT(ahead.layers, 0u);
        r->material().setMainTexture(device.createTexture(*texture), texture);
        r->object().setActive(true);
        r->transform().localScale = {1, 1, 1};
        for (int f = 0; f < 3; ++f) {
            render();
            SceneRenderer::finishPictures();
        }
        render();
        EXPECT_TRUE(r->drewAsSprite());
        const SceneRenderer::HeldBytes shown = SceneRenderer::pictureBytesByKind();
        EXPECT_EQ(shown.layers, 0u);
        if (staysFacing) EXPECT_EQ(shown.large, ahead.large) << "the textured picture in place of the plain one";
        else EXPECT_EQ(shown.large, 2 * ahead.large) << "and its other side, ahead of a turn";
        const int renders = SceneRenderer::spriteRenders();
        r->transform().localScale = {1.05f, 1.05f, 1.05f};
        for (int f = 0; f < 20; ++f) {
            render();
            EXPECT_TRUE(r->drewAsSprite());
            SceneRenderer::finishPictures();
        }
        EXPECT_EQ(SceneRenderer::spriteRenders(), renders) << "a pulse paints nothing";
        EXPECT_EQ(SceneRenderer::pictureBytesByKind().large, shown.large);
    }
    SceneRenderer::setPaintOffFrame(false);
}

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/render/OffscreenDevice.h"
#include "platform/render/SpanTriangles.h"

using namespace engine;

namespace {

// A software renderer over its own xRGB surface, as the game's offscreen target is.
struct SdlTarget {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SdlTarget(int w, int h, uint32_t fill) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_FillRect(surface, nullptr, fill);
    }
    ~SdlTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    PixelView view() { return {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4}; }
};

int differing(const PixelView& a, const PixelView& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.pixels[y * a.pitch + x] != b.pixels[y * b.pitch + x];
    return n;
}

}  // namespace

// Triangles of every build (slivers a pixel wide, large ones, ones past the target's edges, either
// winding, corners on pixel centres and between them) drawn by the span rasteriser and by SDL's
// renderer: texels of a picture, one colour, blended corners; with and without a clip.
TEST(SpanTriangles, DrawTheVeryPixelsOfSdlsRenderer) {
    const int w = 320, h = 240, tw = 200, th = 120;
    SdlTarget sdl(w, h, 0x203040), ours(w, h, 0x203040);
    SDL_Texture* tex = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    ASSERT_NE(tex, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    void* texels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(tex, nullptr, &texels, &pitch), 0);
    std::mt19937 rng(7);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) static_cast<uint32_t*>(texels)[y * (pitch / 4) + x] = rng() & 0xffffff;
    const PixelView picture{static_cast<uint32_t*>(texels), tw, th, pitch / 4};
    SDL_UnlockTexture(tex);

    std::uniform_real_distribution<float> across(-40, w + 40), down(-40, h + 40), uv(0, 1), near(-6, 6);
    for (int round = 0; round < 2; ++round) {
        PixelBox clip{0, 0, w, h};
        if (round == 1) {
            clip = {37, 21, 250, 190};
            SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            SDL_RenderSetClipRect(sdl.renderer, &r);
        }
        for (int i = 0; i < 600; ++i) {
            SDL_Vertex v[3];
            const int kind = i % 3;  // texels, one colour, blended corners
            const bool sliver = i % 4 == 0, onCentres = i % 5 == 0;
            for (int k = 0; k < 3; ++k) {
                float x = across(rng), y = down(rng);
                if (sliver && k > 0) x = v[0].position.x + near(rng) * (k == 1 ? 8 : 1), y = v[0].position.y + near(rng) * (k == 1 ? 1 : 8);
                if (onCentres) x = static_cast<float>(static_cast<int>(x)), y = static_cast<float>(static_cast<int>(y));
                v[k].position = {x, y};
                v[k].tex_coord = {uv(rng), uv(rng)};
                const uint8_t c = static_cast<uint8_t>(rng());
                v[k].color = kind == 0 ? SDL_Color{255, 255, 255, 255}
                             : kind == 1 ? SDL_Color{90, 200, 30, 255}
                                         : SDL_Color{c, static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c / 2), 255};
            }
            SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(sdl.renderer, kind == 0 ? tex : nullptr, v, 3, nullptr, 0);
            SpanCorner c[3];
            for (int k = 0; k < 3; ++k) {
                c[k].x = static_cast<int>(v[k].position.x), c[k].y = static_cast<int>(v[k].position.y);
                c[k].u = static_cast<int>(v[k].tex_coord.x * tw), c[k].v = static_cast<int>(v[k].tex_coord.y * th);
                c[k].r = v[k].color.r, c[k].g = v[k].color.g, c[k].b = v[k].color.b;
            }
            EXPECT_TRUE(spanTriangle(ours.view(), clip, kind == 0 ? &picture : nullptr, c[0], c[1], c[2])) << i;
        }
        SDL_RenderFlush(sdl.renderer);
        EXPECT_EQ(differing(sdl.view(), ours.view()), 0) << "round " << round;
    }
    SDL_DestroyTexture(tex);
}

// Through the device: a lit batch of textured triangles and a batch of fills drawn by the span
// rasteriser and by SDL give the same frame, including triangles too far out for it (SDL draws
// those, in their place among the others) and a batch with a corner's uv off the picture (nothing).
TEST(SpanTriangles, DeviceDrawsTheSameFrameEitherWay) {
    OffscreenDevice dev;
    ASSERT_TRUE(dev.ok());
    RgbaImage art(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            uint8_t* p = art.at(x, y);
            p[0] = static_cast<uint8_t>(x * 2), p[1] = static_cast<uint8_t>(y * 4), p[2] = static_cast<uint8_t>(x ^ y), p[3] = 255;
        }
    auto picture = dev.createTexture(art, true, true);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-100, 1180), down(-100, 2020), uv(0, 1), step(-30, 30);
    std::vector<Vertex2D> lit, flat;
    std::vector<int> indices;
    for (int i = 0; i < 300; ++i) {
        const Vec2 at{across(rng), down(rng)};
        for (int k = 0; k < 3; ++k) {
            const Vec2 p = k == 0 ? at : Vec2{at.x + step(rng) * 4, at.y + step(rng)};
            lit.push_back({p, Color::white(), {uv(rng), uv(rng)}});
            const float c = uv(rng);
            flat.push_back({p, i % 2 ? Color(c, 1 - c, 0.5f, 1) : Color(0.2f, 0.7f, 0.4f, 1), {}});
            indices.push_back(static_cast<int>(indices.size()));
        }
    }
    // Large enough that SDL's own sums for a texel would overflow ours, and far past the canvas.
    lit.push_back({{-200, -300}, Color::white(), {0, 0}});
    lit.push_back({{1200, 2100}, Color::white(), {1, 1}});
    lit.push_back({{-150, 2000}, Color::white(), {0.9f, 0.1f}});
    for (int k = 0; k < 3; ++k) indices.push_back(static_cast<int>(indices.size()));
    flat.push_back({{-20000, 500}, Color::white(), {}});
    flat.push_back({{900, 100}, Color::white(), {}});
    flat.push_back({{700, 1500}, Color::white(), {}});
    std::vector<Vertex2D> off = lit;
    off[5].uv = {1.2f, 0.5f};
    auto frame = [&] {
        dev.beginFrame(Color(0.1f, 0.2f, 0.3f, 1));
        dev.drawTriangles(lit, indices, picture.get());
        dev.pushClip({100, 200, 700, 1300});
        dev.drawTriangles(flat, indices, nullptr);
        dev.drawTriangles(off, indices, picture.get());
        dev.popClip();
        RgbaImage img = dev.capture();
        dev.endFrame();
        return img;
    };
    const RgbaImage ours = frame();
    setSpanTriangles(false);
    const RgbaImage sdls = frame();
    setSpanTriangles(true);
    int differ = 0;
    for (size_t i = 0; i < ours.rgba.size(); ++i) differ += ours.rgba[i] != sdls.rgba[i];
    EXPECT_EQ(differ, 0);
}

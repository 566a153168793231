// Frame costs of the drawing layer on SDL's software renderer at 1080 x 1920, one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/PictureWarp.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/TextCache.h"

using namespace engine;

namespace {

const Color kPalette[5] = {Color::rgb(0xff6b8b), Color::rgb(0xffb347), Color::rgb(0xfff06b), Color::rgb(0x7be07b),
                           Color::rgb(0x6bb8ff)};

// The floor under every frame: clearing the 1080 x 1920 surface and presenting it. 0: the clear
// colour changes every frame, so the whole surface is cleared; 1: the same colour and nothing drawn,
// so there is nothing to clear; 2: an opaque full-screen backdrop drawn first, so the clear is skipped.
void BM_ClearAndPresent(benchmark::State& state) {
    OffscreenDevice device;
    const Color colours[2] = {Color::rgb(0xfdf1e6), Color::rgb(0xe6f1fd)};
    int k = 0;
    for (auto _ : state) {
        device.beginFrame(colours[state.range(0) == 0 ? ++k % 2 : 0]);
        if (state.range(0) == 2) device.drawRect({0, 0, 1080, 1920}, colours[1]);
        device.endFrame();
    }
}
BENCHMARK(BM_ClearAndPresent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Rects laid over the whole screen, as a dialog's dim and a fading panel are: 0 translucent (a
// blend of every pixel), 1 opaque; 2 and 3 the same as 64-pixel-wide columns (a panel's sides).
void BM_FilledRect(benchmark::State& state) {
    OffscreenDevice device;
    const bool narrow = state.range(0) >= 2;
    const Color c = Color::rgb(0x2a1f3d).withAlpha(state.range(0) % 2 == 0 ? 0.55f : 1);
    for (auto _ : state) {
        device.beginFrame(Color::rgb(0xfdf1e6));
        if (narrow)
            for (float x = 0; x < 1080; x += 128) device.drawRect({x, 0, 64, 1920}, c);
        else
            device.drawRect({0, 0, 1080, 1920}, c);
        device.endFrame();
    }
    state.SetItemsProcessed(state.iterations() * (narrow ? 9 * 64 : 1080) * 1920);
}
BENCHMARK(BM_FilledRect)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// 300 bubbles from the sprite cache (three looks, five colours) and a dozen strings of text.
void BM_CachedBubbleFrame(benchmark::State& state) {
    OffscreenDevice device;
    TextCache text;
    ShadedSpriteCache sprites(device, Light{});
    Mesh dome = makeDome(0.5f, 0.32f, 6, 24), dimple = makeDome(0.5f, -0.2f, 4, 24);
    SpriteLook behind;
    behind.rotation = Quat::euler(0, 180, 0);
    behind.doubleSided = true;
    const int size = static_cast<int>(state.range(0));
    auto frame = [&] {
        device.beginFrame(Color::rgb(0xfdf1e6));
        for (int i = 0; i < 300; ++i) {
            int col = i % 15, row = i / 15;
            Color c = kPalette[(col + row) % 5];
            ShadedSprite s = i % 7 == 3 ? sprites.get(dimple, c, size)
                                        : (i % 11 == 5 ? sprites.get(dome, c, size, behind) : sprites.get(dome, c, size));
            float x = 18 + col * 70.0f, y = 200 + row * 76.0f;
            device.drawTexture(*s.texture, {x, y, 68, 68});
        }
        text.drawText(device, "Pop them all!", {0, 1760, 1080, 120}, 90, Color::rgb(0x7a3a9a), HAlign::Center,
                      VAlign::Middle, false, true);
        for (int k = 0; k < 10; ++k)
            text.drawText(device, "Level " + std::to_string(k + 1), {20.0f + (k % 5) * 210, 40.0f + (k / 5) * 70, 200, 60},
                          40, Color::rgb(0x5a4a6a), HAlign::Center, VAlign::Middle);
        text.drawText(device, "Tap every bubble, then turn the board over", {40, 1680, 1000, 60}, 40,
                      Color::rgb(0x5a4a6a), HAlign::Center, VAlign::Middle, true);
        device.endFrame();
    };
    frame();  // fills the caches
    for (auto _ : state) frame();
    state.counters["draw_calls"] = device.drawCalls();
}
// 68: sprites copied at their own size; 136: shrunk by half with linear filtering.
BENCHMARK(BM_CachedBubbleFrame)->Arg(68)->Arg(136)->Unit(benchmark::kMillisecond);

// A 9 x 9 board of domes drawn as geometry while it turns over, seen in perspective.
void BM_TurningBoardGeometry(benchmark::State& state) {
    OffscreenDevice device;
    MeshDrawer drawer;
    Light light;
    CameraView cam = CameraView::perspective({0, 0, -10}, Quat::identity(), 40, 1080.0f / 1920, 0.3f, 100);
    Mesh slab = makeRoundedSlab(roundedRectOutline(3.6f, 3.6f, 0.7f, 8), 0.3f, 0.12f);
    Mesh dome = makeDome(0.17f, 0.11f, 3, 16);  // lit per pixel, so three rings make a smooth dome
    const float turn = static_cast<float>(state.range(0));
    for (auto _ : state) {
        device.beginFrame(Color::rgb(0xfdf1e6));
        drawer.begin(cam, light);
        Mat4 board = Mat4::translate({0, 0.5f, 0}) * Mat4::rotate(Quat::euler(0, turn, 0));
        int g = drawer.group(board.transformPoint({0, 0, 0}), board.transformVector({0, 0, -1}));
        Surface bm;
        bm.color = Color::rgb(0xff9ec7);
        bm.specular = 0.15f;
        drawer.draw(slab, board, bm, {g, 0});
        for (int i = 0; i < 81; ++i) {
            Surface m;
            m.color = kPalette[i / 9 % 5];
            Mat4 w = board * Mat4::translate({-1.4f + (i % 9) * 0.35f, 1.4f - (i / 9) * 0.35f, -0.15f});
            drawer.draw(dome, w, m, {g, 1});
        }
        drawer.flush(device);
        device.endFrame();
    }
    state.counters["triangles"] = drawer.stats().kept;
    state.counters["draw_calls"] = device.drawCalls();
}
BENCHMARK(BM_TurningBoardGeometry)->Arg(90)->Arg(60)->Arg(30)->Arg(0)->Unit(benchmark::kMillisecond);

// A board face's picture (900 px square, straight RGBA) made a texture, as the frame does when the
// painter hands one over: 0 a plain translucent picture, 1 a warpable one (both stream on this
// renderer).
void BM_PictureUpload(benchmark::State& state) {
    OffscreenDevice device;
    RgbaImage img(900, 900);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    const bool warpable = state.range(0) != 0;
    for (auto _ : state) {
        auto tex = device.createTexture(img, false, warpable);
        benchmark::DoNotOptimize(tex.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(img.rgba.size()));
}
BENCHMARK(BM_PictureUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A translucent dialog panel's picture (720 x 540) over a full-screen backdrop, drawn at a size
// that changes every frame as a popping dialog's does (0.6 to 1.05 of its own): 0 at full alpha,
// 1 fading (alpha 0.6), 2 fading at its own size. The backdrop's copy is part of every frame.
void BM_StretchedCopy(benchmark::State& state) {
    OffscreenDevice device;
    RgbaImage img(720, 540);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(x < 24 || y < 24 ? x + y : 235);  // soft edges, translucent body
        }
    RgbaImage back(1080, 1920);
    for (size_t i = 0; i < back.rgba.size(); ++i) back.rgba[i] = static_cast<uint8_t>(i * 13 + (i >> 11));
    auto panel = device.createTexture(img);
    auto backdrop = device.createTexture(back, true);
    const Color tint = Color::white().withAlpha(state.range(0) == 0 ? 1.0f : 0.6f);
    int k = 0;
    for (auto _ : state) {
        const float s = state.range(0) == 2 ? 1.0f : 0.6f + 0.45f * static_cast<float>(k++ % 30) / 29.0f;
        const float w = 720 * s, h = 540 * s;
        device.beginFrame(Color::black());
        device.drawTexture(*backdrop, {0, 0, 1080, 1920});
        device.drawTexture(*panel, {540 - w / 2, 960 - h / 2, w, h}, tint);
        device.endFrame();
    }
}
BENCHMARK(BM_StretchedCopy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The warp of a board's 900 px picture turned by degrees about its vertical axis, seen in
// perspective from 32 units (as the pop-it board turns), into a 1080 x 1920 buffer: the span
// rasteriser alone. Second argument: 1 the picture's core marked opaque, 0 blended by its alpha.
// Reports the pixels filled a second.
void BM_WarpPicture(benchmark::State& state) {
    const int n = 900;
    std::vector<uint32_t> src(static_cast<size_t>(n) * n), dst(1080u * 1920u, 0xfffdf1e6u);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool edge = x < 20 || y < 20 || x >= n - 20 || y >= n - 20;
            src[static_cast<size_t>(y) * n + x] = (edge ? 0x80000000u : 0xff000000u) | static_cast<uint32_t>(x * 37 + y * 11) % 0xffffffu;
        }
    const float turn = static_cast<float>(state.range(0)) * 3.14159265f / 180, half = 3.2f, dist = 32, f = 4500;
    Vec2 q[4];
    const float cx[4] = {-half, half, half, -half}, cy[4] = {half, half, -half, -half};
    for (int i = 0; i < 4; ++i) {
        const float x = cx[i] * std::cos(turn), z = dist + cx[i] * std::sin(turn);
        q[i] = {540 + f * x / z, 960 - f * cy[i] / z};
    }
    WarpShade shade;
    shade.mul[0] = shade.mul[1] = shade.mul[2] = 230;
    const bool opaque = state.range(1) != 0;
    int64_t pixels = 0;
    for (auto _ : state)
        pixels += warpPicture({src.data(), n, n, n}, {0, 0, n, n}, opaque, q, {dst.data(), 1080, 1920, 1080},
                              {0, 0, 1080, 1920}, shade);
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_WarpPicture)->ArgsProduct({{0, 30, 60}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

// A downloaded cross-promotion picture: what the picture thread does with it, and what is left for
// the frame (turning the finished picture into a texture).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "ads/PromoPicture.h"
#include "ads/PromoPictures.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/services/PictureDecoder.h"

namespace {
// A legal 4096 x 4096 PNG of a few tens of kilobytes, as a promotion server may send.
const std::string& bigPng() {
    static const std::string bytes = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 4096; ++y)
            for (int x = 0; x < 4096; ++x) {
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = static_cast<uint8_t>(x >> 4), p[1] = static_cast<uint8_t>(y >> 4), p[2] = 200, p[3] = 255;
            }
        const std::string path = "/tmp/popit-bench-promo.png";
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        std::string b(static_cast<size_t>(SDL_RWsize(rw)), '\0');
        SDL_RWread(rw, b.data(), 1, b.size());
        SDL_RWclose(rw);
        return b;
    }();
    return bytes;
}
}  // namespace

// On the picture thread: decode, shrink to the drawn size, frame.
static void BM_PromoPictureFinishOffThread(benchmark::State& state) {
    const std::string& bytes = bigPng();
    for (auto _ : state) {
        engine::Picture p;
        std::string error;
        engine::PictureDecoder::decode(bytes, 4096, p, error);
        engine::PictureDecoder::shrinkToFit(p, PromoPictures::kDrawnSide, PromoPictures::kDrawnSide);
        p.rgba = PromoPicture::framed(p).rgba;
        benchmark::DoNotOptimize(p.rgba.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PromoPictureFinishOffThread)->Unit(benchmark::kMillisecond);

// In the frame: the finished 180 x 180 picture becomes a texture.
static void BM_PromoPictureUploadInFrame(benchmark::State& state) {
    engine::OffscreenDevice device;
    engine::Graphics::setDevice(&device);
    engine::RgbaImage image(PromoPictures::kDrawnSide, PromoPictures::kDrawnSide);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Graphics::texture(image));
    engine::Graphics::setDevice(nullptr);
}
BENCHMARK(BM_PromoPictureUploadInFrame)->Unit(benchmark::kMicrosecond);

// What the frame used to do: framing every pixel of the full-size picture.
static void BM_PromoPictureFrameFullSize(benchmark::State& state) {
    engine::Picture p;
    std::string error;
    engine::PictureDecoder::decode(bigPng(), 4096, p, error);
    for (auto _ : state) benchmark::DoNotOptimize(PromoPicture::framed(p).rgba.data());
}
BENCHMARK(BM_PromoPictureFrameFullSize)->Unit(benchmark::kMillisecond);

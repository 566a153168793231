#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Matrix.h"
#include "platform/math/Rect.h"
#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/RunImage.h"
#include "platform/render/Shading.h"

namespace engine {

// Texture coordinates that are a plane over the picture (a mesh whose uvs are an even map of its
// x and y, seen straight on or from behind): the uv at the centre of pixel (x, y), rows top first,
// is origin + x * perX + y * perY.
struct UvPlane {
    Vec2 origin, perX, perY;
};

// A one-colour, untextured picture of a mesh split into what does not depend on its colour: the
// light each pixel takes (ambient and diffuse) and its highlight. The picture in any colour is
// then one cheap pass over the pixels instead of shading the mesh again (a swatch's tap).
struct TintLayers {
    int width = 0, height = 0;
    float extent = 0;
    Rect core;                    // the largest opaque rectangle, as LargePictureCache splits it
    Color ambient;                // of the light it was made under
    // Per pixel kept: light (in kLightScale), highlight, coverage. Only each row's columns from
    // its first to its last pixel with any of them are kept (the clear around an outline is not),
    // and those in runs: a face's flat parts are one pixel over and over, kept once (see Run).
    std::vector<uint8_t> pixels;
    struct Row {
        int x0 = 0, x1 = 0;  // the columns kept
        size_t at = 0;       // where the row's first run is in `pixels`
    };
    std::vector<Row> rows;
    std::optional<UvPlane> uvs;   // where the mesh's uvs are a plane: it can wear a texture too

    static constexpr float kLightScale = 0.8f;  // the light term, at most about 1.2, times this fits a byte
    explicit operator bool() const { return width > 0; }
    size_t bytes() const { return pixels.size() + rows.size() * sizeof(Row); }

    // A run of a row's kept pixels: `count` of them, each its own three bytes at `px`, or, when
    // `repeats`, all the one pixel there. Stored as two bytes (the count, the top bit for repeats)
    // and the pixels.
    struct Run {
        int count = 0;
        bool repeats = false;
        const uint8_t* px = nullptr;
    };
    static constexpr int kMaxRun = 0x7fff;
    // Calls f(x, run) for each run of row y, x its first column.
    template <class F>
    void forRuns(int y, F&& f) const {
        const Row& r = rows[static_cast<size_t>(y)];
        const uint8_t* p = pixels.data() + r.at;
        for (int x = r.x0; x < r.x1;) {
            const int head = p[0] | p[1] << 8;
            Run run{head & kMaxRun, (head & 0x8000) != 0, p + 2};
            f(x, run);
            x += run.count;
            p += 2 + (run.repeats ? 3 : 3 * run.count);
        }
    }
    // Light, highlight and coverage of pixel (x, y), rows top first: zeros where none is kept.
    const uint8_t* at(int x, int y) const {
        static constexpr uint8_t kNone[3] = {0, 0, 0};
        const uint8_t* found = kNone;
        forRuns(y, [&](int from, const Run& run) {
            if (x >= from && x < from + run.count) found = run.repeats ? run.px : run.px + (x - from) * 3;
        });
        return found;
    }
};

// The layers of `surface` (its colour and texture are not used) at sizePx, as rasterizeShaded
// would paint it.
TintLayers makeTintLayers(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& light, int sizePx,
                          float extent);
// The picture in `color`.
RgbaImage tint(const TintLayers& layers, Color color);
// The same as runs: a run of the layers is one of the picture (no whole picture made).
RunImage tintRuns(const TintLayers& layers, Color color);
// The picture in `color` wearing `texture` (layers with uvs only; empty otherwise), as the mesh
// painted with that texture looks within a level: the texture is sampled once a pixel.
RgbaImage tint(const TintLayers& layers, Color color, const RgbaImage& texture);

// The plane of the mesh's uvs as a sizePx picture of it turned by `model` (a turn that keeps
// the picture's plane, such as half a turn about y) sees them; none when its uvs are not one.
std::optional<UvPlane> planarUvs(const Mesh& mesh, const Mat4& model, int sizePx, float extent);

}  // namespace engine

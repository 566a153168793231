#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/RgbaImage.h"

// A small CPU painter for the trading mode's pictures: shapes given as signed distances (in
// pixels, negative inside) are laid "over" a straight-alpha picture with soft edges. Only the
// pixels inside each shape's box are visited. Coordinates: pixels, origin top left, y down.
namespace paint {

using engine::Color;
using engine::Vec2;

float circle(Vec2 p, Vec2 c, float r);
float roundBox(Vec2 p, Vec2 c, Vec2 half, float r);
float capsule(Vec2 p, Vec2 a, Vec2 b, float r);
float ellipse(Vec2 p, Vec2 c, Vec2 radii);  // close to a distance near the edge
float polygon(Vec2 p, const std::vector<Vec2>& pts);
float heart(Vec2 p, Vec2 c, float size);
std::vector<Vec2> star(Vec2 c, float outer, float inner, int points);
std::vector<Vec2> regular(Vec2 c, float r, int sides, float turnDeg);

Color shade(Color c, float k);  // k < 1 darker, k > 1 lighter
Color mix(Color a, Color b, float t);

class Picture {
public:
    // `top`: the picture holds rows top .. top + h - 1 of a taller one, whose coordinates every
    // call below takes (a band of a large picture, painted with the same pixels as the whole).
    Picture(int w, int h, Color fill = Color::clear(), int top = 0);
    explicit Picture(engine::RgbaImage img, int top = 0) : img_(std::move(img)), top_(top) {}
    int width() const { return img_.width; }
    int height() const { return img_.height; }

    // coverage 0..1 of color at one pixel
    void blend(int x, int y, Color c, float coverage);
    // A shape by its distance, within the box x0..x1, y0..y1; `feather` widens the soft edge
    // (a blurred shadow).
    template <class Sdf>
    void fill(float x0, float y0, float x1, float y1, Sdf sdf, Color c, float feather = 0) {
        fillWith(x0, y0, x1, y1, sdf, [c](Vec2) { return c; }, feather);
    }
    template <class Sdf, class Col>
    void fillWith(float x0, float y0, float x1, float y1, Sdf sdf, Col colorAt, float feather = 0) {
        const float pad = feather + 1.5f;
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 - pad)));
        int iy0 = std::max(top_, static_cast<int>(std::floor(y0 - pad)));
        int ix1 = std::min(img_.width - 1, static_cast<int>(std::ceil(x1 + pad)));
        int iy1 = std::min(top_ + img_.height - 1, static_cast<int>(std::ceil(y1 + pad)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float d = sdf(p);
                float cov = feather > 0 ? std::clamp(0.5f - d / (feather + 1.0f), 0.0f, 1.0f)
                                        : std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0) blend(x, y, colorAt(p), feather > 0 ? cov * cov : cov);
            }
    }
    // Another picture laid over this one with its top-left corner at (x, y).
    void stamp(const engine::RgbaImage& src, int x, int y);
    // Same, centred on (cx, cy).
    void stampCentred(const engine::RgbaImage& src, float cx, float cy);

    const engine::RgbaImage& image() const { return img_; }
    engine::RgbaImage& pixels() { return img_; }
    engine::RgbaImage take() { return std::move(img_); }

private:
    engine::RgbaImage img_;
    int top_ = 0;
};

}  // namespace paint

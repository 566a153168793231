/*
 * Cuts a picture with large blank areas into boxes around its non-blank pixels, so that the blank
 * parts are neither uploaded nor drawn. ringStrips finds the boxes, uploadRing makes a texture of
 * each, and drawRing or drawRingWarped puts them where the whole picture would have had them.
 * Boxes count rows from the top while drawing has y up; placeOf turns one into the other.
 */
#include "platform/render/RingPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RenderDevice.h"

namespace engine {

size_t RingPicture::bytes() const {
    size_t n = 0;
    for (const Strip& s : strips) n += static_cast<size_t>(s.box.x1 - s.box.x0) * (s.box.y1 - s.box.y0) * 4;
    return n;
}

namespace {

size_t area(const PixelBox& b) { return static_cast<size_t>(b.x1 - b.x0) * static_cast<size_t>(b.y1 - b.y0); }

bool overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

std::vector<PixelBox> ringStrips(const RgbaImage& img, int band, int minGap) {
    std::vector<PixelBox> boxes;
    const int w = img.width, h = img.height;
    // Bad input gives no boxes, the same answer as a wholly blank picture.
    if (w <= 0 || h <= 0 || img.rgba.size() < static_cast<size_t>(w) * h * 4) return boxes;
    band = std::max(band, 1);
    // A pixel is read as one 32-bit value, so it is blank when its four bytes are 0; a transparent
    // pixel that still has colour counts as used.
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(img.rgba.data()) + static_cast<size_t>(y) * w; };
    std::vector<uint8_t> used(static_cast<size_t>(w));
    std::vector<PixelBox> runs;
    // Indices, since adding to boxes may move its elements.
    std::vector<size_t> open, nextOpen;  // boxes the band below may carry on
    for (int y0 = 0; y0 < h; y0 += band) {
        const int y1 = std::min(h, y0 + band);
        std::fill(used.begin(), used.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* r = row(y);
            for (int x = 0; x < w; ++x) used[x] |= r[x] != 0;
        }
        runs.clear();
        for (int x = 0; x < w;) {
            while (x < w && !used[x]) ++x;
            if (x == w) break;
            const int start = x;
            while (x < w && used[x]) ++x;
            // x1 is exclusive: with minGap 8, a run ending at 10 takes in one starting at 14 (gap
            // 4), but one starting at 18 stays separate.
            if (!runs.empty() && start - runs.back().x1 < minGap) runs.back().x1 = x;
            else runs.push_back({start, y0, x, y1});
        }
        nextOpen.clear();
        for (PixelBox& run : runs) {
            // Only the rows of the band that hold some of its pixels.
            auto holds = [&](int y) {
                // The run has a used column, so some row holds a pixel and both trims below stop
                // before the box is empty.
                const uint32_t* r = row(y);
                return std::any_of(r + run.x0, r + run.x1, [](uint32_t p) { return p != 0; });
            };
            while (!holds(run.y0)) ++run.y0;
            while (!holds(run.y1 - 1)) --run.y1;
            // Carried on from the band above when the box around both wastes little and meets no other.
            bool carried = false;
            for (size_t i : open) {
                PixelBox& o = boxes[i];
                if (o.y1 != run.y0 || o.x0 >= run.x1 || run.x0 >= o.x1) continue;
                const PixelBox both{std::min(o.x0, run.x0), o.y0, std::max(o.x1, run.x1), run.y1};
                // At most an eighth of the joint box may be waste. Boxes 20 wide and 8 high,
                // shifted by 2, join in 22 x 16 = 352 with 32 wasted (256 <= 352); shifted by 4
                // they waste 64 of 384 (512 > 384) and stay apart.
                if ((area(both) - area(o) - area(run)) * 8 > area(both)) continue;
                bool meets = false;
                // Uploading copies whole boxes, so pixels shared by two of them would be blended
                // twice.
                for (size_t j = 0; j < boxes.size() && !meets; ++j) meets = j != i && overlap(boxes[j], both);
                if (meets) continue;
                o = both;
                nextOpen.push_back(i);
                carried = true;
                break;
            }
            if (!carried) {
                nextOpen.push_back(boxes.size());
                boxes.push_back(run);
            }
        }
        open.swap(nextOpen);
    }
    return boxes;
}

float stripShare(const std::vector<PixelBox>& boxes, int width, int height) {
    // A picture without size counts as fully covered, which also avoids dividing by zero.
    if (width <= 0 || height <= 0) return 1;
    size_t n = 0;
    for (const PixelBox& b : boxes) n += area(b);
    return static_cast<float>(static_cast<double>(n) / (static_cast<double>(width) * height));
}

std::shared_ptr<const RingPicture> uploadRing(RenderDevice& device, const RgbaImage& img, const std::vector<PixelBox>& boxes) {
    auto ring = std::make_shared<RingPicture>();
    ring->width = img.width;
    ring->height = img.height;
    std::vector<uint8_t> rows;
    for (const PixelBox& b : boxes) {
        // One bad box or failed texture gives up the whole ring, so a caller gets no picture with
        // strips lacking.
        if (b.empty() || b.x0 < 0 || b.y0 < 0 || b.x1 > img.width || b.y1 > img.height) return nullptr;
        const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
        rows.resize(static_cast<size_t>(bw) * bh * 4);
        // Rows are packed tightly because createTexture takes no pitch.
        for (int y = 0; y < bh; ++y) std::memcpy(&rows[static_cast<size_t>(y) * bw * 4], img.at(b.x0, b.y0 + y), static_cast<size_t>(bw) * 4);
        std::shared_ptr<Texture> t = device.createTexture(rows.data(), bw, bh, false, true);
        if (!t) return nullptr;
        ring->strips.push_back({std::move(t), b});
    }
    return ring;
}

namespace {
// A strip's place in the whole picture, in its pixels, y up.
Rect placeOf(const RingPicture& ring, const PixelBox& b) {
    // In a ring 100 high, a box over rows 10 to 30 gets y = 70 and height 20.
    return {static_cast<float>(b.x0), static_cast<float>(ring.height - b.y1), static_cast<float>(b.x1 - b.x0),
            static_cast<float>(b.y1 - b.y0)};
}
// A part at x 30, 10 wide, in a place at x 20, 40 wide, gives u 0.25 and width 0.25. Callers skip
// empty parts first, so place has a size to divide by.
Rect uvWithin(const Rect& part, const Rect& place) {
    return {(part.x - place.x) / place.w, (part.y - place.y) / place.h, part.w / place.w, part.h / place.h};
}
}  // namespace

// One picture pixel covers one canvas unit, counted from square's bottom-left corner. crop is in
// picture pixels, y up; it hides what lies outside without moving the rest.
void drawRing(RenderDevice& device, const RingPicture& ring, Rect square, Rect crop) {
    for (const RingPicture::Strip& s : ring.strips) {
        const Rect place = placeOf(ring, s.box);
        const Rect part = intersectRects(place, crop);
        if (part.w <= 0 || part.h <= 0) continue;
        device.drawTexture(*s.texture, {square.x + part.x, square.y + part.y, part.w, part.h}, Color::white(), 0,
                           uvWithin(part, place));
    }
}

void drawRingWarped(RenderDevice& device, const RingPicture& ring, const Vec2 (&corners)[4], Rect srcUv, Color tint) {
    const float w = static_cast<float>(ring.width), h = static_cast<float>(ring.height);
    const Rect crop{srcUv.x * w, srcUv.y * h, srcUv.w * w, srcUv.h * h};
    // The whole part's map onto the quad puts each strip's corners where the whole would have them.
    Homography map;
    if (!rectToQuad(crop.x, crop.y, crop.x + crop.w, crop.y + crop.h, corners, map)) return;
    for (const RingPicture::Strip& s : ring.strips) {
        const Rect place = placeOf(ring, s.box);
        const Rect part = intersectRects(place, crop);
        if (part.w <= 0 || part.h <= 0) continue;
        // Corners go bottom-left, bottom-right, top-right, top-left, the order drawWarped expects.
        const Vec2 q[4] = {map.apply({part.x, part.y}), map.apply({part.x + part.w, part.y}),
                           map.apply({part.x + part.w, part.y + part.h}), map.apply({part.x, part.y + part.h})};
        device.drawWarped(*s.texture, q, uvWithin(part, place), tint);
    }
}

}  // namespace engine

#pragma once
#include <array>
#include <memory>

#include "platform/math/Matrix.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shading.h"

namespace engine {

// Pictures of a lit sphere, one cell per surface, all in one opaque texture. A surface point whose
// normal, turned into view space, is n shows the cell's texel at (n.x, n.y): per-pixel lighting
// for the price of a texture lookup, which SDL's software renderer does several times faster
// than blending three vertex colours. Valid for one light and one camera orientation at a time.
class LitSphereAtlas {
public:
    // One cell across: a cell's rows lie next to each other (512 bytes apart), where rows of a
    // wider atlas 4 KB apart would all fall on a few sets of the processor's cache, and the
    // texture holds only the cells in use.
    static constexpr int kCell = 128, kColumns = 1, kRows = 64;

    // Forgets every cell when the light or the camera's orientation changed.
    void setView(const Light& light, const Mat4& cameraRotation);
    // The cell for a surface's colour and gloss; -1 when the atlas is full.
    int cell(const Surface& surface);
    bool has(const Surface& surface) const;  // painted already, for this view
    // Where in the texture (uv, y up) a view-space normal looks up its colour; and that colour.
    Vec2 uv(int cell, Vec3 viewNormal) const;
    // uv(cell, n) is cellUv(cell) + uvOffset(n): the offset depends on the normal alone.
    Vec2 cellUv(int cell) const;
    Vec2 uvOffset(Vec3 viewNormal) const;
    Color colour(int cell, Vec3 viewNormal) const;
    // The texture on this device; new cells are uploaded on their own, not the whole picture.
    // Only the cells in use are kept beside it (64 KB each), not the whole picture, and the texture
    // holds only the rows of cells in use (a board's few colours take a few of the 64).
    const Texture* texture(RenderDevice& device);
    // uv(...) is laid out for all kRows rows; this is where it falls on the texture as made.
    Vec2 onTexture(Vec2 layoutUv) const { return {layoutUv.x, 1.0f - (1.0f - layoutUv.y) * vScale_}; }
    int cells() const { return cells_; }
    size_t bytes() const {  // the texture's and the kept cells'
        size_t n = texture_ ? static_cast<size_t>(texture_->width()) * texture_->height() * 4 : 0;
        for (const RgbaImage& c : cellPixels_) n += c.rgba.size();
        return n;
    }
    // Lets go of the texture and every cell (a scene that drew with them is left for good).
    void release();
    // Between screens: a screen that draws nothing lit lets its texture go.
    void sceneLoaded() { used_ = false; }
    size_t dropUnused();  // the bytes let go

private:
    // What a cell depends on, rounded as finely as a painted picture can show: 8-bit colour, gloss
    // to a thousandth and a hundredth. Plain numbers, so finding a cell never allocates.
    struct CellKey {
        uint32_t rgb = 0;
        int32_t specular = 0, shininess = 0;
        bool operator==(const CellKey&) const = default;
    };
    // The light and the camera's orientation, to four decimals.
    struct ViewKey {
        std::array<int32_t, 16> values{};
        bool operator==(const ViewKey&) const = default;
    };
    static CellKey keyOf(const Surface& surface);

    int find(const Surface& surface);
    void paint(int cell, const Surface& surface);
    Vec2 texel(int cell, Vec3 viewNormal) const;  // pixel position, y down

    Light light_;
    Mat4 cameraRotation_;
    ViewKey viewKey_;
    bool hasView_ = false;
    std::array<CellKey, kColumns * kRows> keys_{};  // cell i paints keys_[i]
    std::array<RgbaImage, kColumns * kRows> cellPixels_;  // cell i's pixels, once painted
    int cells_ = 0;
    Surface last_;
    int lastCell_ = -1;
    std::shared_ptr<Texture> texture_;
    uint64_t textureDevice_ = 0;
    int uploaded_ = 0;  // cells below this are on the texture
    float vScale_ = 1;  // kRows over the texture's rows
    bool used_ = false;  // drawn from since the last scene load
};

}  // namespace engine

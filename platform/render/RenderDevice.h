#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/PackedImage.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

namespace engine {

// A corner of a 2D triangle. pos is in canvas units (origin bottom-left, y up); uv has its origin
// at the bottom-left of the picture, like the canvas.
struct Vertex2D {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

// Intersection of two rects; empty (w or h 0) when they do not overlap.
Rect intersectRects(const Rect& a, const Rect& b);

// The drawing target: a 1080 x 1920 portrait canvas. Calls between beginFrame and endFrame draw in
// order; each draw that reaches the target counts as one draw call. Draws inside an empty clip are
// dropped and not counted.
//
// The frame's clear waits for the first thing that touches the target: when that is an opaque rect
// or opaque unturned texture over the whole canvas (a screen's backdrop, nothing of the world under
// it), the clear is skipped, since every pixel is painted anyway. A target that keeps its pixels
// between frames (offscreen) clears only what the last frame drew when the clear colour is the same.
class RenderDevice {
public:
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    void beginFrame(Color clear);  // resets clips and the draw-call count; the clear may wait (see above)
    void endFrame();               // presents
    int width() const { return kCanvasWidth; }
    int height() const { return kCanvasHeight; }

    // Indices name corners three at a time; empty indices take the vertices three at a time.
    void drawTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices, const Texture* tex);
    // dst in canvas units; rotation in degrees, counter-clockwise about dst's centre; srcUv picks
    // part of the picture (uv units, y up). opaque: that part is known to be fully opaque, and is
    // copied over what is under it without blending (on the software renderer several times
    // faster), as if the texture had been made opaque.
    void drawTexture(const Texture& tex, Rect dst, Color tint = Color::white(), float rotationDeg = 0,
                     Rect srcUv = {0, 0, 1, 1}, bool opaque = false);
    void drawRect(Rect r, Color color);
    // Part of a picture (srcUv, uv units, y up) in perspective inside a convex quad: its corners
    // bottom-left, bottom-right, top-right, top-left land on corners[0..3] (canvas units), by the
    // projective map that takes the one to the other (exact for a flat picture seen turned). Each
    // colour channel is times `tint` (0..2; alpha 0..1). Nothing for a quad with no area. The
    // software target gets one texel per pixel, row by row; other targets a mesh of textured
    // triangles (where a tint above 1 counts as 1). opaque: the part is known to be fully opaque:
    // a warpable picture on the software target replaces what is under it, unblended.
    void drawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint = Color::white(),
                    bool opaque = false);

    void pushClip(Rect r);  // intersects with the clip in force
    void popClip();
    Rect clip() const;      // the clip in force (the whole canvas when none)

    // A picture made of pictures: a new warpable texture holding `base`'s pixels with each part
    // laid over them by its alpha, its top-left corner at (x, y) in base's pixels (rows top first).
    // Only where warpable pictures' pixels are at hand (the software target); null elsewhere, and
    // for a part that is not warpable or not of this device.
    // `into`: an earlier picture made here of a base of the same size, which nothing else holds:
    // its pixels are replaced and it is returned (no second picture beside it, nor a new one's cost).
    struct Placed {
        const Texture* texture;
        int x, y;
    };
    std::shared_ptr<Texture> composeTextures(const Texture& base, const std::vector<Placed>& parts,
                                             const std::shared_ptr<Texture>& into = nullptr);

    // rgba: width * height straight-alpha pixels, top row first. Null (and a log line) on bad input.
    // An opaque texture ignores alpha and replaces what is under it; on the software renderer,
    // unmodulated triangles sample it fastest.
    // warpable: drawn by drawWarped too; the software target then keeps its pixels where the warp
    // can read them (other textures are left as they were).
    std::shared_ptr<Texture> createTexture(const uint8_t* rgba, int width, int height, bool opaque = false,
                                           bool warpable = false);
    // A texture whose pixels updateTexture fills (a picture unpacked a band at a time).
    std::shared_ptr<Texture> createBlankTexture(int width, int height, bool opaque = false, bool warpable = false);
    std::shared_ptr<Texture> createTexture(const RgbaImage& image, bool opaque = false, bool warpable = false);
    // An opaque picture kept as its runs of equal pixels (a screen of flat fills and gradients holds
    // a twentieth of its pixels' bytes): where the target's pixels are at hand, a copy one to one is
    // filled straight from the runs; elsewhere the device makes pixels of it the first time it needs
    // them, at the size the picture is drawn at when that is smaller. Null (and a log line) when empty.
    std::shared_ptr<Texture> createPackedTexture(std::shared_ptr<const PackedImage> image);
    // Replaces the pixels of a part of a texture (texture pixels, top row first) with straight-alpha
    // rgba rows pitch bytes apart: far cheaper than a new texture when a little of a big one changes.
    // False (and a log line) for a part outside the texture or a texture of another device.
    bool updateTexture(const Texture& tex, int x, int y, int w, int h, const uint8_t* rgba, int pitch);

    // Unchanged frames (off until asked for): while on, a frame's draws are recorded and reach the
    // target at endFrame only when they differ from those of the last frame that did (clear colour,
    // a draw's corners, rects, tints, clips, a picture or its pixels), or after invalidate(). An
    // unchanged frame presents nothing and the target keeps the same picture; reading the target
    // inside a recorded frame sees the last one presented.
    //
    // A frame that draws what the last one did and more on top (a dialog over its screen), or that
    // begins with the same draws as the last two and changes after them, keeps a copy of the target
    // as it stood before the changing draws, where the target's pixels are at hand;
    // while the frames after it still begin with those same draws, the copy is put back in their
    // place and only the rest is drawn. It goes as soon as a frame differs earlier. A copy is only
    // kept where the draws it stands for took at least minCostMs of the frame thread's time on two
    // frames running (2.5 ms unless set): cheaper ones are drawn again each frame, as the copy holds a
    // whole target.
    void setSkipUnchanged(bool on);
    void setBackdropMinCost(double minCostMs) { backdropMinMs_ = minCostMs; }
    double backdropMinCost() const { return backdropMinMs_; }
    bool skipsUnchanged() const { return skipUnchanged_; }
    void invalidate() { invalid_ = true; }  // the next frame reaches the target whatever it draws
    // Between frames, after a screen change: the recording buffers shrink to what they hold, so a
    // busy screen's high-water mark is not kept for the rest of the run.
    void releaseScratch();
    bool lastFramePresented() const { return presented_; }
    bool keepsBackdrop() const { return backdrop_.kept; }  // a copy of the target is kept (see above)
    int backdropReuses() const { return backdropReuses_; }  // frames drawn over the copy so far

    int drawCalls() const { return drawCalls_; }  // of the current (or last) frame
    enum class Cleared { Pending, Whole, Part, Skipped };
    Cleared lastClear() const { return cleared_; }  // how the current (or last) frame was cleared
    uint64_t serial() const { return serial_; }   // tells textures of different devices apart
    virtual bool screenshot(const std::string& path) = 0;

protected:
    // A picture of the target is about to be read: the clear must have happened.
    void settleClear() { settleClear(false); }
    // The canvas fills the target exactly, so covering the canvas covers every pixel.
    virtual bool canvasIsWholeTarget() const { return false; }
    // Pixels stay as drawn from one frame to the next.
    virtual bool keepsPixels() const { return false; }

    virtual void onBeginFrame() = 0;
    // The whole target (part null: bars included) or a part of the canvas, in canvas units.
    virtual void onClear(Color clear, const Rect* part) = 0;
    virtual void onEndFrame() = 0;
    virtual void onDrawTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices,
                                 const Texture* tex) = 0;
    virtual void onDrawTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv,
                               bool opaque) = 0;
    virtual void onDrawRect(Rect r, Color color) = 0;
    virtual std::shared_ptr<Texture> onComposeTextures(const Texture&, const std::vector<Placed>&,
                                                       const std::shared_ptr<Texture>&) {
        return nullptr;
    }
    // The mesh of textured triangles; a target that can do better overrides it.
    virtual void onDrawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque);
    virtual void onClip(const Rect* r) = 0;  // null: no clip
    // rgba null: the pixels are filled later.
    virtual std::shared_ptr<Texture> onCreateTexture(const uint8_t* rgba, int width, int height, bool opaque,
                                                     bool warpable) = 0;
    virtual void onUpdateTexture(const Texture& tex, int x, int y, int w, int h, const uint8_t* rgba, int pitch) = 0;
    // A target that draws from the runs overrides it; the rest make an opaque texture of the pixels.
    virtual std::shared_ptr<Texture> onCreatePackedTexture(std::shared_ptr<const PackedImage> image);
    // A copy of the whole target kept aside (false: its pixels are not at hand); part of it put
    // back (canvas units); the copy let go.
    virtual bool onKeepTarget() { return false; }
    // What the target still holds back is drawn now (to time what was drawn so far).
    virtual void onFlush() {}
    virtual void onPutBackTarget(const Rect&) {}
    virtual void onDropKeptTarget() {}

private:
    struct Command {
        enum class Op : uint8_t { Triangles, Texture, Rect, PushClip, PopClip, Warped };
        Op op = Op::Rect;
        const Texture* tex = nullptr;
        uint64_t texId = 0, texVersion = 0;
        Rect rect, uv;
        Color color;
        float rotation = 0;
        bool opaque = false;
        uint32_t vertStart = 0, vertCount = 0, indexStart = 0, indexCount = 0;
        bool sameAs(const Command& o) const;
    };
    struct Recording {
        Color clear;
        std::vector<Command> commands;
        std::vector<Vertex2D> verts;
        std::vector<int> indices;
        bool sameAs(const Recording& o) const;
        size_t commonPrefix(const Recording& o) const;  // how many first commands draw the same
        void clear_() { commands.clear(); verts.clear(); indices.clear(); }
    };
    Command& record(Command::Op op, const Texture* tex);
    void replay(size_t from, size_t keepAt);
    // Where a frame that presents starts drawing: after the kept copy when it still holds.
    size_t startOverBackdrop();
    void keepBackdrop();
    void dropBackdrop();
    struct Backdrop {
        bool kept = false;
        size_t at = 0;       // the commands drawn into the copy
        Rect over;           // what the last frame drew after them
        Rect dirty;          // the clear's bookkeeping as it stood
        bool cleanKnown = false;
        uint32_t cleanColour = 0;
        Cleared cleared = Cleared::Pending;
        int drawCalls = 0;
    } backdrop_;
    bool clipOpenAt(size_t n) const;  // a clip pushed by this frame's first n commands is still open
    std::vector<Rect> overParts_;  // what the last frame drew after the copy's point, draw by draw
    bool overSpilled_ = false;     // too many to list: backdrop_.over is put back whole
    size_t keepAt_ = 0;      // where this frame keeps a copy (0: none)
    size_t lastCommon_ = 0;  // the first draws the last frame had in common with the one before
    bool trackOver_ = false;
    int backdropReuses_ = 0;
    double backdropMinMs_;
    double weighedMs_ = 0;  // what the draws under a copy not yet kept took on the last frame that asked
    void runTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices, const Texture* tex);
    void runTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv, bool opaque);
    void runRect(Rect r, Color color);
    void runWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque);
    std::vector<Vertex2D> warpVerts_;
    std::vector<int> warpIndices_;
    void runPushClip(Rect r);
    void runPopClip();

    bool skipUnchanged_ = false, recording_ = false, invalid_ = true, presented_ = false;
    Recording rec_, last_;
    std::vector<std::shared_ptr<const Texture>> held_;  // the recorded frame's pictures stay alive until it is run
    std::vector<Vertex2D> runVerts_;
    std::vector<int> runIndices_;
    int lastDrawCalls_ = 0;

    bool usable(const Texture* tex);
    void settleClear(bool coversCanvas);
    void touch(Rect r);  // canvas area drawn, for the next frame's clear
    static bool coversCanvas(Rect r);

    uint64_t serial_;
    int drawCalls_ = 0;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    bool warnedForeign_ = false;
    Color clear_;
    bool clearPending_ = false;
    Cleared cleared_ = Cleared::Pending;
    // Outside dirty_ the target holds cleanColour_ (when cleanKnown_).
    Rect dirty_;
    uint32_t cleanColour_ = 0;
    bool cleanKnown_ = false;
};

}  // namespace engine

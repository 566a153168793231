/*
 * Turns draw and clip calls into calls of the on... hooks, doing as little of that as it can. With
 * skipping on, beginFrame starts a recording, the calls append commands to rec_, and endFrame
 * compares them with last_: an equal frame is not drawn, a changed one is replayed through the
 * run... methods. With skipping off the calls go straight to those methods, which check their
 * input, settle the put-off clear, note the touched area and then call the hook. Where successive
 * frames begin alike, a kept copy of the target (backdrop_) lets the replay start part way.
 */
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/render/PictureWarp.h"

namespace engine {

namespace {
// Counts up across all devices, so no two share a serial; usable() tells a device's own textures
// by it.
std::atomic<uint64_t> g_nextSerial{1};
constexpr int kMaxTextureSide = 8192;
// Fewer first draws than this are cheaper to draw again than a copy of the target is to keep.
constexpr size_t kBackdropMinCommands = 8;
// Nor are draws that take less of the frame thread's time than this: a copy holds 8 MB.
constexpr double kBackdropMinMs = 2.5;
// Past this many draws over a kept copy, their bounds together are put back.
constexpr size_t kMaxOverParts = 256;

// CPU time of the calling thread, not wall time: time spent asleep or preempted does not count
// towards the cost of a replay.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

// Rects that do not meet give a size of 0, never a negative one: spans 0..10 and 20..30 give x 20,
// width 0.
Rect intersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RenderDevice::RenderDevice() : backdropMinMs_(kBackdropMinMs), serial_(g_nextSerial++) {}
RenderDevice::~RenderDevice() = default;

namespace {
// Drops the alpha, so two clear colours that differ only in alpha count as the same in
// settleClear.
uint32_t opaqueRgb(Color c) { return static_cast<uint32_t>(c.r8()) << 16 | static_cast<uint32_t>(c.g8()) << 8 | c.b8(); }
// An empty rect adds nothing, which lets a default {} start a union; otherwise each box would be
// stretched to reach (0, 0).
Rect unite(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
}  // namespace

// Asks for spare capacity back and leaves the contents alone: last_ is still needed to compare the
// next frame with, and overParts_ to put the backdrop back.
void RenderDevice::releaseScratch() {
    for (Recording* r : {&rec_, &last_}) {
        r->commands.shrink_to_fit();
        r->verts.shrink_to_fit();
        r->indices.shrink_to_fit();
    }
    held_.shrink_to_fit();
    runVerts_.shrink_to_fit();
    runIndices_.shrink_to_fit();
    warpVerts_.shrink_to_fit();
    warpIndices_.shrink_to_fit();
    overParts_.shrink_to_fit();
}

// Takes hold at the next beginFrame, which copies the flag into recording_. Frames drawn without
// recording never reach last_, so invalid_ makes the next recorded frame draw in full whatever
// last_ holds.
void RenderDevice::setSkipUnchanged(bool on) {
    skipUnchanged_ = on;
    dropBackdrop();
    invalid_ = true;
}

// Only notes the clear; settleClear does it at the first draw or clip, or at the end of the frame.
// recording_ is fixed here for the whole frame, so a frame is either all recorded or all drawn
// directly.
void RenderDevice::beginFrame(Color clear) {
    recording_ = skipUnchanged_;
    rec_.clear_();
    rec_.clear = clear;
    held_.clear();
    drawCalls_ = 0;
    clips_.clear();
    clipEmpty_ = false;
    onBeginFrame();
    onClip(nullptr);
    clear_ = clear;
    clearPending_ = true;
    cleared_ = Cleared::Pending;
}

// Looks at the rect alone. No clip has to be considered, since runPushClip settles the clear
// first: while one is still pending, no clip has been pushed.
bool RenderDevice::coversCanvas(Rect r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= kCanvasWidth && r.y + r.h >= kCanvasHeight;
}

// Does the put-off clear once per frame, in the cheapest way that gives the same picture: not at
// all under an opaque draw over the whole target, only over dirty_ where the rest still has this
// colour, else whole. While recording it does nothing; the replay calls it again.
void RenderDevice::settleClear(bool coversCanvas) {
    if (!clearPending_ || recording_) return;
    clearPending_ = false;
    if (coversCanvas && canvasIsWholeTarget()) {
        cleared_ = Cleared::Skipped;
        // The old pixels were left for the draw to cover, so nothing is known to hold the clear
        // colour any more, and the next clear cannot be a partial one.
        cleanKnown_ = false;
        return;
    }
    const Rect canvas{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    if (keepsPixels() && cleanKnown_ && cleanColour_ == opaqueRgb(clear_)) {
        // A margin for SDL's rounding of what was drawn.
        Rect part = intersectRects({dirty_.x - 2, dirty_.y - 2, dirty_.w + 4, dirty_.h + 4}, canvas);
        // dirty_ itself has to be tested too: when nothing was drawn it is empty, but the margin
        // alone would still leave a 2 by 2 part at the canvas corner. A dirty 20 by 20 at (10, 10)
        // is cleared as 24 by 24 at (8, 8).
        if (dirty_.w > 0 && dirty_.h > 0 && part.w > 0 && part.h > 0) onClear(clear_, &part);
        cleared_ = Cleared::Part;
    } else {
        onClear(clear_, nullptr);
        cleared_ = Cleared::Whole;
    }
    cleanColour_ = opaqueRgb(clear_);
    cleanKnown_ = true;
    // From here dirty_ gathers what is drawn over this clear. That is why the run... methods call
    // touch after settleClear: the other way round, the first draw's area would be lost and its
    // pixels would survive the next partial clear.
    dirty_ = {};
}

// Notes the visible part of a draw in up to two places: the pieces drawn over the kept copy, and
// the area that no longer has the clear colour. After a whole, unknown target there is no dirty
// area to keep, as the next clear is whole anyway.
void RenderDevice::touch(Rect r) {
    const Rect drawn = intersectRects(r, clip());
    if (trackOver_ && drawn.w > 0 && drawn.h > 0) {
        backdrop_.over = unite(backdrop_.over, drawn);
        if (overParts_.size() < kMaxOverParts) overParts_.push_back(drawn);
        else overSpilled_ = true;
    }
    if (!cleanKnown_) return;
    dirty_ = unite(dirty_, drawn);
}

// Textures are compared by id and version, not by the tex pointer. endFrame lets go of held_ once
// a frame is drawn, so the pointers in last_ may point to textures that are gone and must not be
// followed.
bool RenderDevice::Command::sameAs(const Command& o) const {
    return op == o.op && texId == o.texId && texVersion == o.texVersion && rect == o.rect && uv == o.uv &&
           color == o.color && rotation == o.rotation && opaque == o.opaque && vertStart == o.vertStart && vertCount == o.vertCount &&
           indexStart == o.indexStart && indexCount == o.indexCount;
}

// The empty check before the memcmp matters: data() of an empty vector may be null, which memcmp
// does not allow even for a length of 0.
bool RenderDevice::Recording::sameAs(const Recording& o) const {
    if (!(clear == o.clear) || commands.size() != o.commands.size() || verts.size() != o.verts.size() ||
        indices != o.indices)
        return false;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].sameAs(o.commands[i])) return false;
    // Byte for byte: a corner that moved by any amount (or a NaN) counts as a change.
    return verts.empty() || std::memcmp(verts.data(), o.verts.data(), verts.size() * sizeof(Vertex2D)) == 0;
}

// How many commands from the start are the same in both recordings, corners and indices included.
// A different clear colour gives 0, because a copy of the target has the clear in it. If commands
// 0 to 11 match and 12 differs, the result is 12.
size_t RenderDevice::Recording::commonPrefix(const Recording& o) const {
    if (!(clear == o.clear)) return 0;
    const size_t n = std::min(commands.size(), o.commands.size());
    for (size_t i = 0; i < n; ++i) {
        const Command& a = commands[i];
        if (!a.sameAs(o.commands[i])) return i;
        // Same commands so far, so their corners sit at the same places in both lists.
        if (a.vertCount != 0 &&
            std::memcmp(verts.data() + a.vertStart, o.verts.data() + a.vertStart, a.vertCount * sizeof(Vertex2D)) != 0)
            return i;
        if (a.indexCount != 0 && !std::equal(indices.begin() + a.indexStart, indices.begin() + a.indexStart + a.indexCount,
                                             o.indices.begin() + a.indexStart))
            return i;
    }
    return n;
}

// The reference is good only until the next record(), which may move the list. A texture owned by
// a shared_ptr is held until endFrame, since the replay needs it after the caller may have let go;
// one not owned that way has to be kept alive by the caller.
RenderDevice::Command& RenderDevice::record(Command::Op op, const Texture* tex) {
    Command& c = rec_.commands.emplace_back();
    c.op = op;
    if (tex) {
        c.tex = tex;
        c.texId = tex->id();
        c.texVersion = tex->version();
        if (auto held = tex->weak_from_this().lock()) held_.push_back(std::move(held));
    }
    return c;
}

// A nonzero `at` without `kept` means a copy was asked for but is not there yet; the hook is told
// in that case as well.
void RenderDevice::dropBackdrop() {
    if (backdrop_.kept || backdrop_.at != 0) onDropKeptTarget();
    backdrop_ = {};
}

// Copies the target as it stands before command keepAt_. The clear is settled first, so that it is
// in the copy even if no command has drawn yet. If the hook refuses while an older copy is kept,
// that copy stays in use unchanged.
void RenderDevice::keepBackdrop() {
    settleClear(false);
    if (!onKeepTarget()) {
        if (!backdrop_.kept) backdrop_.at = keepAt_;  // not yet: tried again while the frames begin the same
        return;
    }
    // Saves the clear state and draw count along with the pixels, so that a later frame can go on
    // from the copy as if it had drawn the first keepAt_ commands itself.
    backdrop_ = {true, keepAt_, {}, dirty_, cleanKnown_, cleanColour_, cleared_, drawCalls_};
    overParts_.clear();
    overSpilled_ = false;
    trackOver_ = true;
}

// Whether a clip is still pushed after the first n commands. A replay starts with an empty clip
// stack, so one starting inside a clip would draw unclipped and then meet a pop without its push.
// popClip records no unmatched pop, so the depth never falls below 0.
bool RenderDevice::clipOpenAt(size_t n) const {
    int depth = 0;
    for (size_t i = 0; i < n; ++i) {
        if (rec_.commands[i].op == Command::Op::PushClip) ++depth;
        else if (rec_.commands[i].op == Command::Op::PopClip) --depth;
    }
    return depth != 0;
}

// Returns the command to replay from and sets keepAt_, where replay should take a copy (0 for
// nowhere). With a copy at 40 and 50 commands in common, the replay starts at 40; if the frame
// before also had 50 in common, a new copy is taken at 50.
size_t RenderDevice::startOverBackdrop() {
    keepAt_ = 0;
    // An invalid target counts as nothing in common, which also drops a kept copy below.
    const size_t common = invalid_ ? 0 : rec_.commonPrefix(last_);
    const size_t lastCommon = lastCommon_;
    lastCommon_ = common;
    if (backdrop_.kept && common >= backdrop_.at) {
        // What the last frame drew over the copy goes, draw by draw (confetti over a dialog is many
        // small pieces far apart); the rest of the target is the copy already.
        const Rect canvas{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
        auto putBack = [&](const Rect& o) {
            const Rect part = intersectRects({o.x - 2, o.y - 2, o.w + 4, o.h + 4}, canvas);
            if (o.w > 0 && o.h > 0 && part.w > 0 && part.h > 0) onPutBackTarget(part);
        };
        if (overSpilled_) putBack(backdrop_.over);
        else
            for (const Rect& o : overParts_) putBack(o);
        overParts_.clear();
        overSpilled_ = false;
        // The copy has the clear in it; clearing again would wipe it. The state after this line is
        // what keepBackdrop saved, so that the commands from `at` on add to it.
        clearPending_ = false;
        cleared_ = backdrop_.cleared;
        dirty_ = backdrop_.dirty;
        cleanKnown_ = backdrop_.cleanKnown;
        cleanColour_ = backdrop_.cleanColour;
        drawCalls_ = backdrop_.drawCalls;
        backdrop_.over = {};
        trackOver_ = true;
        ++backdropReuses_;
        // Draws after the copy that stayed the same twice running (a dialog's dim) go into it too.
        if (common > backdrop_.at && common == lastCommon && common < rec_.commands.size() && !clipOpenAt(common))
            keepAt_ = common;
        return backdrop_.at;
    }
    // The frame now differs before the point of the copy, so the copy, or the request for one, is
    // of no use.
    if (backdrop_.kept || common < backdrop_.at) dropBackdrop();
    // A request is still open and the start is unchanged: ask again at the same command, and draw
    // everything meanwhile.
    if (backdrop_.at != 0) {
        keepAt_ = backdrop_.at;
        return 0;
    }
    // Only where this frame is the last one with more drawn on top, or where the last two frames
    // also began with the same draws and changed after them (a dialog still moving over a screen that
    // changed once under it), and no clip is open there.
    const bool onTop = common == last_.commands.size() || common == lastCommon;
    // Something must follow the copy, as replay takes it just before a command. If the last frame
    // had 30 commands and this one has the same 30 and 5 more, common is 30 and the copy is taken
    // before command 30.
    if (common < kBackdropMinCommands || !onTop || common >= rec_.commands.size() || clipOpenAt(common)) return 0;
    keepAt_ = common;
    return 0;
}

// Runs the recorded commands from `from` on. The clip stack is emptied first because recording
// used the same one and has left its final state in it.
void RenderDevice::replay(size_t from, size_t keepAt) {
    clips_.clear();
    clipEmpty_ = false;
    // A first ask for a copy (not a retry while its pages are mapped) weighs what it would save, on
    // a target that can keep one.
    const bool weigh = keepAt != 0 && !backdrop_.kept && backdrop_.at == 0 && backdropMinMs_ > 0 && keepsPixels();
    const double started = weigh ? threadCpuMs() : 0;
    // Both measurements must come from replays in a row; any replay that does not weigh starts the
    // count afresh.
    if (!weigh) weighedMs_ = 0;
    for (size_t i = from; i < rec_.commands.size(); ++i) {
        if (keepAt != 0 && i == keepAt) {
            bool worth = true;
            if (weigh) {
                // Two frames running, so that one slowed by something else alone does not decide.
                onFlush();
                // The flush comes before the clock is read, so its work counts too. With a limit
                // of 2.5, a first 3.0 ms is only remembered; a second 3.1 ms in the next replay
                // then takes the copy.
                const double ms = threadCpuMs() - started;
                worth = ms >= backdropMinMs_ && weighedMs_ >= backdropMinMs_;
                weighedMs_ = ms;
            }
            if (worth) keepBackdrop();
        }
        const Command& c = rec_.commands[i];
        switch (c.op) {
            case Command::Op::Triangles:
                // Copied out because the hook takes whole vectors. The indices count from the
                // command's own first vertex, so they need no shifting.
                runVerts_.assign(rec_.verts.begin() + c.vertStart, rec_.verts.begin() + c.vertStart + c.vertCount);
                runIndices_.assign(rec_.indices.begin() + c.indexStart,
                                   rec_.indices.begin() + c.indexStart + c.indexCount);
                runTriangles(runVerts_, runIndices_, c.tex);
                break;
            case Command::Op::Texture: runTexture(*c.tex, c.rect, c.color, c.rotation, c.uv, c.opaque); break;
            case Command::Op::Rect: runRect(c.rect, c.color); break;
            case Command::Op::Warped: {
                const Vertex2D* v = rec_.verts.data() + c.vertStart;
                const Vec2 corners[4] = {v[0].pos, v[1].pos, v[2].pos, v[3].pos};
                runWarped(*c.tex, corners, c.uv, c.color, c.opaque);
                break;
            }
            case Command::Op::PushClip: runPushClip(c.rect); break;
            case Command::Op::PopClip: runPopClip(); break;
        }
    }
    // Draws count as lying over the copy only during a replay.
    trackOver_ = false;
}

// recording_ goes off before the replay, or settleClear would do nothing. An unchanged frame
// leaves the target as it is and skips onEndFrame too, reporting the draw count of the last frame
// drawn.
void RenderDevice::endFrame() {
    bool present = true;
    if (recording_) {
        recording_ = false;
        present = invalid_ || !rec_.sameAs(last_);
        if (present) {
            const size_t from = startOverBackdrop();
            replay(from, keepAt_);
            // The frame just drawn becomes the one to compare with. The old lists are emptied and
            // used for the next recording; held_ is let go only after the replay has used the
            // textures.
            std::swap(rec_, last_);
            invalid_ = false;
        } else {
            clearPending_ = false;
            drawCalls_ = lastDrawCalls_;
        }
        rec_.clear_();
        held_.clear();
    }
    presented_ = present;
    if (present) {
        lastDrawCalls_ = drawCalls_;
        // A frame that drew nothing still has to show its clear colour.
        settleClear(false);
    }
    if (!clips_.empty()) {
        Log::warn("Render: frame ended with " + std::to_string(clips_.size()) + " clip(s) still pushed");
        clips_.clear();
        clipEmpty_ = false;
        if (present) onClip(nullptr);
    }
    if (present) onEndFrame();
}

// Null passes, as it means triangles without a texture; callers that need a texture check for null
// themselves. The warning is given once per device, not once per draw.
bool RenderDevice::usable(const Texture* tex) {
    if (!tex || tex->owner() == serial_) return true;
    if (!warnedForeign_) {
        Log::warn("Render: a texture of another device was drawn; skipped");
        warnedForeign_ = true;
    }
    return false;
}

// Records without checking indices or texture; runTriangles does that in the replay. Leaving out
// draws under an empty clip here keeps them from making two frames differ.
void RenderDevice::drawTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices,
                                 const Texture* tex) {
    if (!recording_) return runTriangles(verts, indices, tex);
    if (clipEmpty_ || verts.empty()) return;
    Command& c = record(Command::Op::Triangles, tex);
    c.vertStart = static_cast<uint32_t>(rec_.verts.size());
    c.vertCount = static_cast<uint32_t>(verts.size());
    c.indexStart = static_cast<uint32_t>(rec_.indices.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    rec_.verts.insert(rec_.verts.end(), verts.begin(), verts.end());
    rec_.indices.insert(rec_.indices.end(), indices.begin(), indices.end());
}

// Without indices each three vertices are a triangle, with them each three indices. Four vertices
// and six indices make two triangles; four vertices alone are refused. A bad index drops the whole
// call before anything is cleared, touched or counted.
void RenderDevice::runTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices,
                                const Texture* tex) {
    if (clipEmpty_ || !usable(tex)) return;
    size_t corners = indices.empty() ? verts.size() : indices.size();
    if (corners == 0) return;
    if (corners % 3 != 0) {
        Log::warn("Render: drawTriangles got " + std::to_string(corners) + " corners, not a multiple of 3; skipped");
        return;
    }
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= verts.size()) {
            Log::warn("Render: drawTriangles index " + std::to_string(i) + " out of range; skipped");
            return;
        }
    }
    settleClear(false);
    // verts cannot be empty here: without indices corners would be 0, and with them the first
    // index would be out of range.
    float x0 = verts[0].pos.x, x1 = x0, y0 = verts[0].pos.y, y1 = y0;
    for (const Vertex2D& v : verts) {
        x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
    touch({x0, y0, x1 - x0, y1 - y0});
    ++drawCalls_;
    onDrawTriangles(verts, indices, tex);
}

void RenderDevice::drawTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv, bool opaque) {
    if (!recording_) return runTexture(tex, dst, tint, rotationDeg, srcUv, opaque);
    if (clipEmpty_ || dst.w == 0 || dst.h == 0 || tint.a <= 0) return;
    Command& c = record(Command::Op::Texture, &tex);
    c.rect = dst;
    c.color = tint;
    c.rotation = rotationDeg;
    c.uv = srcUv;
    c.opaque = opaque;
}

void RenderDevice::runTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv, bool opaque) {
    if (clipEmpty_ || !usable(&tex) || dst.w == 0 || dst.h == 0 || tint.a <= 0) return;
    // A negative size is allowed, so the box is turned the right way round for the bounds: x 100,
    // width -40 gives x 60, width 40. The hook still gets dst with its signs.
    Rect box{std::min(dst.x, dst.x + dst.w), std::min(dst.y, dst.y + dst.h), std::fabs(dst.w), std::fabs(dst.h)};
    const bool turned = std::fabs(rotationDeg) > 1e-3f;
    // The clear can be left out only if each pixel is replaced: not turned, an opaque picture,
    // full tint alpha and the whole canvas covered.
    settleClear(!turned && (tex.opaque() || opaque) && tint.a8() == 255 && coversCanvas(box));
    if (turned) {
        // The turned rect's bounds: half-extents along x and y of its corners about the centre.
        float a = rotationDeg * kDeg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        // A 100 by 40 rect turned by 90 degrees has c = 0 and s = 1, so hw is 20 and hh is 50: a
        // box of 40 by 100 about the same centre.
        float hw = 0.5f * (box.w * c + box.h * s), hh = 0.5f * (box.w * s + box.h * c);
        Vec2 m = box.center();
        box = {m.x - hw, m.y - hh, 2 * hw, 2 * hh};
    }
    touch(box);
    ++drawCalls_;
    onDrawTexture(tex, dst, tint, rotationDeg, srcUv, opaque);
}

void RenderDevice::drawRect(Rect r, Color color) {
    if (!recording_) return runRect(r, color);
    if (clipEmpty_ || r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    Command& c = record(Command::Op::Rect, nullptr);
    c.rect = r;
    c.color = color;
}

void RenderDevice::runRect(Rect r, Color color) {
    if (clipEmpty_ || r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    settleClear(color.a8() == 255 && coversCanvas(r));
    touch(r);
    ++drawCalls_;
    onDrawRect(r, color);
}

// The corners go into the shared vertex list, so the byte comparison of vertices notices a moved
// corner. The white and the empty uv only fill the vertex; tint and srcUv travel in the command.
void RenderDevice::drawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque) {
    if (!recording_) return runWarped(tex, corners, srcUv, tint, opaque);
    if (clipEmpty_ || tint.a <= 0) return;
    Command& c = record(Command::Op::Warped, &tex);
    c.uv = srcUv;
    c.color = tint;
    c.opaque = opaque;
    c.vertStart = static_cast<uint32_t>(rec_.verts.size());
    c.vertCount = 4;
    for (const Vec2& p : corners) rec_.verts.push_back({p, Color::white(), {}});
}

void RenderDevice::runWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque) {
    if (clipEmpty_ || !usable(&tex) || tint.a <= 0 || srcUv.w <= 0 || srcUv.h <= 0) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        // Must come before the bounds: a NaN or infinite corner would spoil dirty_ and the pieces
        // put back over the copy.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Only the result is wanted, not the map. Testing here, before settleClear and touch, means a
    // quad that cannot be drawn leaves no trace in the frame's state.
    Homography check;
    if (!rectToQuad(0, 0, 1, 1, corners, check)) return;  // edge-on, or not a quad at all
    settleClear(false);
    touch({x0, y0, x1 - x0, y1 - y0});
    ++drawCalls_;
    onDrawWarped(tex, corners, srcUv, tint, opaque);
}

// Used where a device has no warp of its own. Inside a triangle the texture runs linearly, so
// perspective is exact at the grid points and approximate between them; more cells would bring it
// closer.
void RenderDevice::onDrawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool) {
    // A grid of textured triangles, each corner put exactly where the projective map sends it.
    constexpr int kCells = 8;
    const Vec2 src[4] = {{srcUv.x, srcUv.y}, {srcUv.x + srcUv.w, srcUv.y}, {srcUv.x + srcUv.w, srcUv.y + srcUv.h},
                         {srcUv.x, srcUv.y + srcUv.h}};
    Homography toCanvas;
    if (!rectToQuad(src[0].x, src[0].y, src[2].x, src[2].y, corners, toCanvas)) return;
    // A tint above 1 does not brighten on this path: 1.5 is drawn as 1.
    const Color capped{std::min(tint.r, 1.0f), std::min(tint.g, 1.0f), std::min(tint.b, 1.0f), std::min(tint.a, 1.0f)};
    warpVerts_.clear();
    warpIndices_.clear();
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            Vec2 uv{srcUv.x + srcUv.w * i / kCells, srcUv.y + srcUv.h * j / kCells};
            warpVerts_.push_back({toCanvas.apply(uv), capped, uv});
        }
    }
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            // Each row has 9 points. Cell i = 2, j = 1 gives a = 11, b = 12, c = 20, d = 21, and
            // the triangles 11, 12, 21 and 11, 21, 20, which share the diagonal a-d.
            int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
            warpIndices_.insert(warpIndices_.end(), {a, b, d, a, d, c});
        }
    }
    // Goes to the hook and not to runTriangles, since runWarped has already settled the clear,
    // touched the area and counted the draw.
    onDrawTriangles(warpVerts_, warpIndices_, &tex);
}

Rect RenderDevice::clip() const {
    return clips_.empty() ? Rect{0, 0, kCanvasWidth, kCanvasHeight} : clips_.back();
}

// While recording, the stack is kept only to leave out draws that cannot show. The push itself is
// recorded even when the clip is empty, so that pushes and pops stay paired in the replay, which
// intersects r again.
void RenderDevice::pushClip(Rect r) {
    if (!recording_) return runPushClip(r);
    record(Command::Op::PushClip, nullptr).rect = r;
    Rect c = intersectRects(clip(), r);
    clips_.push_back(c);
    clipEmpty_ = c.w <= 0 || c.h <= 0;
}

void RenderDevice::popClip() {
    if (!recording_) return runPopClip();
    if (clips_.empty()) {
        Log::warn("Render: popClip without a pushed clip; ignored");
        return;
    }
    record(Command::Op::PopClip, nullptr);
    clips_.pop_back();
    Rect c = clip();
    clipEmpty_ = c.w <= 0 || c.h <= 0;
}

void RenderDevice::runPushClip(Rect r) {
    settleClear(false);  // the clear ignores clips; keep it before the first
    Rect c = intersectRects(clip(), r);
    clips_.push_back(c);
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    // An empty clip is not passed on: clipEmpty_ drops the draws inside it, and the hook keeps the
    // former clip until a pop gives a visible one.
    if (!clipEmpty_) onClip(&c);
}

void RenderDevice::runPopClip() {
    if (clips_.empty()) {
        Log::warn("Render: popClip without a pushed clip; ignored");
        return;
    }
    clips_.pop_back();
    Rect c = clip();
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    if (clipEmpty_) return;
    onClip(clips_.empty() ? nullptr : &c);
}

// A picture of 8192 by 8192 is still accepted, 8193 on either side is not. Failure gives null,
// which callers have to expect.
std::shared_ptr<Texture> RenderDevice::createTexture(const uint8_t* rgba, int width, int height, bool opaque,
                                                     bool warpable) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        Log::error("Render: cannot create a texture of " + std::to_string(width) + "x" + std::to_string(height) +
                   (rgba ? "" : " without pixels"));
        return nullptr;
    }
    return onCreateTexture(rgba, width, height, opaque, warpable);
}

std::shared_ptr<Texture> RenderDevice::createBlankTexture(int width, int height, bool opaque, bool warpable) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        Log::error("Render: cannot create a texture of " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // Null pixels tell the hook that there is nothing to fill the texture with; createTexture
    // refuses null, so only this path sends it.
    return onCreateTexture(nullptr, width, height, opaque, warpable);
}

std::shared_ptr<Texture> RenderDevice::createTexture(const RgbaImage& image, bool opaque, bool warpable) {
    // The cast comes first so that the product is formed in size_t, not int. A 2 by 3 picture must
    // have 24 bytes. The empty check catches 0 by 0, where 0 bytes would match.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 || image.rgba.empty()) {
        Log::error("Render: picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " has " + std::to_string(image.rgba.size()) + " bytes; no texture");
        return nullptr;
    }
    return createTexture(image.rgba.data(), image.width, image.height, opaque, warpable);
}

std::shared_ptr<Texture> RenderDevice::createPackedTexture(std::shared_ptr<const PackedImage> image) {
    if (!image || image->empty() || image->width() > kMaxTextureSide || image->height() > kMaxTextureSide) {
        Log::error("Render: cannot create a texture of an empty or oversized packed picture");
        return nullptr;
    }
    return onCreatePackedTexture(std::move(image));
}

// Fallback for a device that cannot keep pictures packed: unpacks all rows at once. The pixels are
// a local and go when this returns, so onCreateTexture must be done with them by then.
std::shared_ptr<Texture> RenderDevice::onCreatePackedTexture(std::shared_ptr<const PackedImage> image) {
    const RgbaImage pixels = image->unpack(0, image->height());
    return onCreateTexture(pixels.rgba.data(), pixels.width, pixels.height, true, false);
}

std::shared_ptr<Texture> RenderDevice::composeTextures(const Texture& base, const std::vector<Placed>& parts,
                                                       const std::shared_ptr<Texture>& into) {
    if (!usable(&base)) return nullptr;
    for (const Placed& p : parts)
        if (!p.texture || !usable(p.texture)) return nullptr;
    // `into` is drawn over only if the caller holds the sole reference. A texture already recorded
    // in this frame is also in held_, so its count is at least 2 and a new one is made, leaving
    // the pixels the replay will draw alone.
    const bool reuse = into && usable(into.get()) && into.use_count() == 1 && into->width() == base.width() &&
                       into->height() == base.height();
    std::shared_ptr<Texture> out = onComposeTextures(base, parts, reuse ? into : nullptr);
    // The same object now has other pixels, so it has to be told; a new texture does not.
    if (out && out == into) out->pixelsChanged();
    return out;
}

bool RenderDevice::updateTexture(const Texture& tex, int x, int y, int w, int h, const uint8_t* rgba, int pitch) {
    if (!usable(&tex)) return false;
    // The box must lie wholly inside the texture; it is refused, not cut to fit. pitch is in
    // bytes: a box 10 wide needs at least 40.
    if (!rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tex.width() || y + h > tex.height() || pitch < w * 4) {
        Log::error("Render: cannot update " + std::to_string(w) + "x" + std::to_string(h) + " at " +
                   std::to_string(x) + "," + std::to_string(y) + " of a " + std::to_string(tex.width()) + "x" +
                   std::to_string(tex.height()) + " texture");
        return false;
    }
    onUpdateTexture(tex, x, y, w, h, rgba, pitch);
    tex.pixelsChanged();
    return true;
}

}  // namespace engine

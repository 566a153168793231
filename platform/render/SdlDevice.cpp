#include "platform/render/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/HalfSize.h"
#include "platform/render/PictureWarp.h"
#include "platform/render/RowBlend.h"
#include "platform/render/SpanTriangles.h"

namespace engine {

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice() { releaseRenderer(); }

void SdlDevice::adoptRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    alive_ = std::make_shared<int>(0);
    drawBlend_ = -1;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    updateMapping();
}

void SdlDevice::releaseRenderer() {
    if (!renderer_) return;
    alive_.reset();  // textures still held elsewhere stop touching the renderer
    stretched_.clear();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlDevice::updateMapping() {
    int w = kCanvasWidth, h = kCanvasHeight;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != mapping_.targetWidth || h != mapping_.targetHeight) {
        mapping_ = letterbox(w, h);
        invalidate();  // a resized target shows nothing of the last frame
    }
}

void SdlDevice::setDrawBlend(bool blend) {
    // Opaque fills skip blending: the software renderer blends a triangle through a scratch surface.
    if (drawBlend_ == static_cast<int>(blend)) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    drawBlend_ = blend;
}

bool SdlDevice::canvasIsWholeTarget() const { return mapping_.offsetX == 0 && mapping_.offsetY == 0; }

void SdlDevice::onBeginFrame() {
    if (!renderer_) return;
    updateMapping();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDevice::onClear(Color clear, const Rect* part) {
    if (!renderer_) return;
    if (part) {
        // Whole target pixels around the part.
        Rect t = mapping_.toTargetRect(*part);
        float x0 = std::floor(t.x), y0 = std::floor(t.y);
        SDL_FRect fr{x0, y0, std::ceil(t.x + t.w) - x0, std::ceil(t.y + t.h) - y0};
        setDrawBlend(false);
        SDL_SetRenderDrawColor(renderer_, clear.r8(), clear.g8(), clear.b8(), 255);
        SDL_RenderFillRectF(renderer_, &fr);
        return;
    }
    bool bars = mapping_.offsetX >= 0.5f || mapping_.offsetY >= 0.5f;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        setDrawBlend(false);
        SDL_SetRenderDrawColor(renderer_, clear.r8(), clear.g8(), clear.b8(), 255);
        Rect t = mapping_.toTargetRect({0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)});
        SDL_FRect fr{t.x, t.y, t.w, t.h};
        SDL_RenderFillRectF(renderer_, &fr);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r8(), clear.g8(), clear.b8(), 255);
        SDL_RenderClear(renderer_);
    }
}

void SdlDevice::onFlush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlDevice::onEndFrame() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

void SdlDevice::onDrawTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices,
                                const Texture* tex) {
    if (!renderer_) return;
    if (tex && !unpackPixels(*tex)) return;
    SDL_Texture* handle = tex ? tex->handle() : nullptr;
    if (tex && !handle) return;
    sdlVerts_.resize(verts.size());
    bool opaque = true;
    const float s = mapping_.scale, ox = mapping_.offsetX, oy = mapping_.offsetY + kCanvasHeight * s;
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vertex2D& v = verts[i];
        SDL_Vertex& o = sdlVerts_[i];
        o.position.x = ox + v.pos.x * s;
        o.position.y = oy - v.pos.y * s;
        o.color = SDL_Color{v.color.r8(), v.color.g8(), v.color.b8(), v.color.a8()};
        o.tex_coord.x = v.uv.x;
        o.tex_coord.y = 1.0f - v.uv.y;
        opaque = opaque && o.color.a == 255;
    }
    if (!handle) setDrawBlend(!opaque);
    if (opaque && spanTriangles() && drawOwnTriangles(handle, indices)) return;
    SDL_RenderGeometry(renderer_, handle, sdlVerts_.data(), static_cast<int>(sdlVerts_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

bool SdlDevice::drawOwnTriangles(SDL_Texture* handle, const std::vector<int>& indices) {
    SDL_Surface* target = software_ ? softwareTarget() : nullptr;
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888 || indices.empty() || indices.size() % 3 != 0)
        return false;
    const int n = static_cast<int>(sdlVerts_.size());
    for (int i : indices)
        if (i < 0 || i >= n) return false;
    // SDL draws two triangles that share an edge and make a rectangle as a rectangle.
    for (size_t t = 3; t < indices.size(); t += 3) {
        int shared = 0;
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) shared += indices[t - 3 + a] == indices[t + b];
        if (shared >= 2) return false;
    }
    for (const SDL_Vertex& v : sdlVerts_)
        if (!(std::fabs(v.position.x) <= kSpanReach) || !(std::fabs(v.position.y) <= kSpanReach)) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (handle) {
        // SDL copies texels unchanged only from an unblended picture in the target's format, with
        // every corner white; and it draws nothing at all when a corner's uv is off the picture.
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        if (SDL_QueryTexture(handle, &format, &access, &tw, &th) != 0 || format != target->format->format ||
            access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(handle, &blend) != 0 ||
            blend != SDL_BLENDMODE_NONE)
            return false;
        for (const SDL_Vertex& v : sdlVerts_) {
            const SDL_Color& c = v.color;
            if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
            if (std::isnan(v.tex_coord.x) || std::isnan(v.tex_coord.y)) return false;
            if (v.tex_coord.x < 0 || v.tex_coord.y < 0 || v.tex_coord.x > 1 || v.tex_coord.y > 1) return true;
        }
    }
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    SDL_Rect cr{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &cr);
    const PixelBox clip{cr.x, cr.y, cr.x + cr.w, cr.y + cr.h};
    const PixelView dst{static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4};
    PixelView src;
    void* texels = nullptr;
    int pitch = 0;
    if (handle) {
        if (SDL_LockTexture(handle, nullptr, &texels, &pitch) != 0) return false;
        src = {static_cast<uint32_t*>(texels), tw, th, pitch / 4};
    }
    auto corner = [&](int i) {
        const SDL_Vertex& v = sdlVerts_[static_cast<size_t>(i)];
        SpanCorner k;
        k.x = static_cast<int>(v.position.x);
        k.y = static_cast<int>(v.position.y);
        k.u = static_cast<int>(v.tex_coord.x * static_cast<float>(tw));
        k.v = static_cast<int>(v.tex_coord.y * static_cast<float>(th));
        k.r = v.color.r, k.g = v.color.g, k.b = v.color.b;
        return k;
    };
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (spanTriangle(dst, clip, handle ? &src : nullptr, corner(indices[t]), corner(indices[t + 1]), corner(indices[t + 2])))
            continue;
        // One SDL's own sums cannot take: SDL draws it, in its place.
        if (handle) SDL_UnlockTexture(handle);
        SDL_RenderGeometry(renderer_, handle, sdlVerts_.data(), n, &indices[t], 3);
        SDL_RenderFlush(renderer_);
        if (handle && SDL_LockTexture(handle, nullptr, &texels, &pitch) != 0) return true;
    }
    if (handle) SDL_UnlockTexture(handle);
    return true;
}

namespace {
// A scaled canvas's rect on whole target pixels, edge by edge: SDL's software renderer truncates
// a rect's corner and its size each on its own, so pieces that meet in the canvas (a rounded
// button's corners and sides) would leave a pixel's gap or overlap between them in a window. At a
// scale of 1 the shapes already sit on whole units, and the offscreen target keeps SDL's rounding.
SDL_FRect onPixels(const Rect& t, float scale) {
    if (scale == 1.0f) return {t.x, t.y, t.w, t.h};
    const float x0 = std::round(t.x), y0 = std::round(t.y);
    return {x0, y0, std::round(t.x + t.w) - x0, std::round(t.y + t.h) - y0};
}
}  // namespace

namespace {
constexpr float kSizeSlack = 0.01f;  // target pixels
}  // namespace

void SdlDevice::onDrawTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv, bool opaque) {
    if (!renderer_ || (!tex.handle() && !tex.packed())) return;
    int flip = SDL_FLIP_NONE;
    if (dst.w < 0) { dst.x += dst.w; dst.w = -dst.w; flip |= SDL_FLIP_HORIZONTAL; }
    if (dst.h < 0) { dst.y += dst.h; dst.h = -dst.h; flip |= SDL_FLIP_VERTICAL; }
    Rect t = mapping_.toTargetRect(dst);
    const bool rotated = std::fabs(rotationDeg) > 1e-3f;
    SDL_FRect fr = rotated ? SDL_FRect{t.x, t.y, t.w, t.h} : onPixels(t, mapping_.scale);
    if (tex.packed()) {
        const bool white = tint.a8() == 255 && tint.r8() == 255 && tint.g8() == 255 && tint.b8() == 255;
        if (flip == SDL_FLIP_NONE && !rotated && white && drawPacked(tex, fr, srcUv)) return;
        // Pixels at the size it is drawn at, when it is drawn whole and smaller.
        int w = tex.width(), h = tex.height();
        if (srcUv == Rect{0, 0, 1, 1} && !rotated && fr.w < static_cast<float>(w) && fr.h < static_cast<float>(h)) {
            w = std::max(1, static_cast<int>(std::lround(fr.w)));
            h = std::max(1, static_cast<int>(std::lround(fr.h)));
        }
        if (!unpackPixels(tex, w, h) || !tex.handle()) return;
    }
    if (srcUv.w > 0 && srcUv.h > 0) halve(tex, fr.w / srcUv.w, fr.h / srcUv.h);
    SDL_Texture* handle = tex.handle();
    SDL_Rect src;
    const SDL_Rect* srcp = nullptr;
    if (!(srcUv == Rect{0, 0, 1, 1})) {
        int pw = 0, ph = 0;  // the device's pixels, which a halved picture has fewer of
        SDL_QueryTexture(handle, nullptr, nullptr, &pw, &ph);
        float tw = static_cast<float>(pw), th = static_cast<float>(ph);
        int x0 = static_cast<int>(std::lround(srcUv.x * tw));
        int x1 = static_cast<int>(std::lround((srcUv.x + srcUv.w) * tw));
        int y0 = static_cast<int>(std::lround((1.0f - srcUv.y - srcUv.h) * th));
        int y1 = static_cast<int>(std::lround((1.0f - srcUv.y) * th));
        src = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        if (src.w <= 0 || src.h <= 0) return;
        srcp = &src;
    }
    if (!rotated) {
        // A copy within float error of its own size is its own size: SDL would stretch it a pixel
        // smaller, blurred, and at many times the cost of a copy.
        int pw = 0, ph = 0;
        SDL_QueryTexture(handle, nullptr, nullptr, &pw, &ph);
        const float sw = static_cast<float>(srcp ? src.w : pw), sh = static_cast<float>(srcp ? src.h : ph);
        // A halved picture of an odd size is a pixel larger than half: drawn whole, at its own size.
        const float slack = !srcp && halved(tex) ? 1.01f : kSizeSlack;
        if (std::fabs(fr.w - sw) < slack) fr.w = sw;
        if (std::fabs(fr.h - sh) < slack) fr.h = sh;
    }
    SDL_SetTextureColorMod(handle, tint.r8(), tint.g8(), tint.b8());
    SDL_SetTextureAlphaMod(handle, tint.a8());
    // A queued copy keeps the blend mode it was given, so the texture's own comes back at once.
    const bool unblended = opaque && !tex.opaque();
    const bool plain = flip == SDL_FLIP_NONE && !rotated && tint.a8() == 255 && tint.r8() == 255 && tint.g8() == 255 &&
                       tint.b8() == 255;
    if (plain && !tex.opaque() && copyRows(handle, fr, srcp, !unblended)) return;
    if (!rotated && flip == SDL_FLIP_NONE && !tex.opaque() && !unblended && blendRows(handle, fr, srcp, tint)) return;
    if (unblended) SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    if (!rotated && flip == SDL_FLIP_NONE && copyStretched(tex, handle, fr, srcp)) {
        // drawn from the kept stretch
    } else if (rotated || flip != SDL_FLIP_NONE) {
        SDL_RenderCopyExF(renderer_, handle, srcp, &fr, -rotationDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_RenderCopyF(renderer_, handle, srcp, &fr);
    }
    if (unblended) SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
}

bool SdlDevice::drawPacked(const Texture& tex, const SDL_FRect& to, Rect srcUv) {
    const PackedImage& img = *tex.packed();
    SDL_Surface* target = software_ ? softwareTarget() : nullptr;
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888) return false;
    const float tw = static_cast<float>(img.width()), th = static_cast<float>(img.height());
    const int px0 = static_cast<int>(std::lround(srcUv.x * tw)), px1 = static_cast<int>(std::lround((srcUv.x + srcUv.w) * tw));
    const int py0 = static_cast<int>(std::lround((1.0f - srcUv.y - srcUv.h) * th));
    const int py1 = static_cast<int>(std::lround((1.0f - srcUv.y) * th));
    if (px0 < 0 || py0 < 0 || px1 > img.width() || py1 > img.height() || px1 <= px0 || py1 <= py0) return false;
    const int dx = static_cast<int>(std::lround(to.x)), dy = static_cast<int>(std::lround(to.y));
    if (std::fabs(to.x - dx) > 1e-3f || std::fabs(to.y - dy) > 1e-3f || std::fabs(to.w - (px1 - px0)) > kSizeSlack ||
        std::fabs(to.h - (py1 - py0)) > kSizeSlack)
        return false;  // scaled, or off whole pixels
    // Clipped as onClip sets SDL's clip, and to the target.
    const Rect cr = mapping_.toTargetRect(clip());
    const int x0 = std::max({dx, static_cast<int>(std::lround(cr.x)), 0});
    const int y0 = std::max({dy, static_cast<int>(std::lround(cr.y)), 0});
    const int x1 = std::min({dx + px1 - px0, static_cast<int>(std::lround(cr.x + cr.w)), target->w});
    const int y1 = std::min({dy + py1 - py0, static_cast<int>(std::lround(cr.y + cr.h)), target->h});
    if (x0 >= x1 || y0 >= y1) return true;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    // Picture columns from .. to land on target columns x0 .. x1.
    const uint32_t from = static_cast<uint32_t>(px0 + x0 - dx), until = static_cast<uint32_t>(px0 + x1 - dx);
    for (int y = y0; y < y1; ++y) {
        auto* into = static_cast<uint32_t*>(target->pixels) + static_cast<size_t>(y) * (target->pitch / 4);
        uint32_t x = 0;
        const int row = py0 + y - dy;
        for (const PackedImage::Run* r = img.rowBegin(row); r != img.rowEnd(row) && x < until; ++r) {
            const uint32_t a = std::max(x, from), b = std::min(x + r->length, until);
            x += r->length;
            if (a >= b) continue;
            // RGBA bytes to the target's 0xAARRGGBB, opaque.
            const uint32_t p = r->pixel;
            const uint32_t argb = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            std::fill(into + (a - from) + x0, into + (b - from) + x0, argb);
        }
    }
    return true;
}

bool SdlDevice::unpackPixels(const Texture& tex, int w, int h) {
    const PackedImage* img = tex.packed();
    if (!img) return true;
    if (!renderer_) return false;
    const bool whole = w >= img->width() && h >= img->height();
    const Uint32 format = SDL_PIXELFORMAT_RGB888;
    const int access = halvesPictures() && software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    if (whole) w = img->width(), h = img->height();
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, access, w, h);
    if (!t) {
        Log::error(std::string("Render: cannot create texture: ") + SDL_GetError());
        return false;
    }
    if (whole) {
        // A band of rows at a time: no copy of the whole picture at once.
        constexpr int kBand = 64;
        RgbaImage band;
        for (int y = 0; y < h; y += kBand) {
            band = img->unpack(y, kBand);
            convertRows(t, format, 0, y, w, band.height, band.rgba.data(), w * 4);
        }
    } else {
        const RgbaImage small = img->shrunk(w, h);
        convertRows(t, format, 0, 0, w, h, small.rgba.data(), w * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex.replaceHandle(t, w, h);
    return true;
}

std::shared_ptr<Texture> SdlDevice::onCreatePackedTexture(std::shared_ptr<const PackedImage> image) {
    if (!renderer_ || !software_) return RenderDevice::onCreatePackedTexture(std::move(image));
    const int w = image->width(), h = image->height();
    auto tex = std::make_shared<Texture>(w, h, serial(), std::move(image), std::weak_ptr<void>(alive_));
    // A window shows it smaller: its pixels at that size are made with the upload, so that the
    // first frame that draws it does not shrink every picture it shows at once.
    if (halvesPictures() && mapping_.scale < 1)
        unpackPixels(*tex, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * mapping_.scale))),
                     std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * mapping_.scale))));
    return tex;
}

void SdlDevice::onDrawRect(Rect r, Color color) {
    if (!renderer_) return;
    SDL_FRect fr = onPixels(mapping_.toTargetRect(r), mapping_.scale);
    setDrawBlend(color.a8() < 255);
    SDL_SetRenderDrawColor(renderer_, color.r8(), color.g8(), color.b8(), color.a8());
    SDL_RenderFillRectF(renderer_, &fr);
}

namespace {
bool warpable(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }
}  // namespace

bool SdlDevice::copyRows(SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part, bool blend) {
    // Rows straight from a streaming picture into the software target, one to one: opaque, a plain
    // copy, as fast as a picture made opaque, where SDL would mask each pixel's alpha on its way;
    // blended, SDL's own blend eight pixels at a time, where SDL tests and blends each on its own.
    SDL_Surface* target = software_ ? softwareTarget() : nullptr;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_QueryTexture(handle, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (blend && (SDL_GetTextureBlendMode(handle, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)) return false;
    const SDL_Rect src = part ? *part : SDL_Rect{0, 0, tw, th};
    const int dx = static_cast<int>(std::lround(to.x)), dy = static_cast<int>(std::lround(to.y));
    if (std::fabs(to.x - dx) > 1e-3f || std::fabs(to.y - dy) > 1e-3f || std::fabs(to.w - src.w) > 1e-3f ||
        std::fabs(to.h - src.h) > 1e-3f || src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th)
        return false;  // scaled, or off whole pixels: SDL's copy
    // Clipped as onClip sets SDL's clip, and to the target.
    const Rect cr = mapping_.toTargetRect(clip());
    const int x0 = std::max({dx, static_cast<int>(std::lround(cr.x)), 0});
    const int y0 = std::max({dy, static_cast<int>(std::lround(cr.y)), 0});
    const int x1 = std::min({dx + src.w, static_cast<int>(std::lround(cr.x + cr.w)), target->w});
    const int y1 = std::min({dy + src.h, static_cast<int>(std::lround(cr.y + cr.h)), target->h});
    if (x0 >= x1 || y0 >= y1) return true;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = y0; y < y1; ++y) {
        const auto* from = static_cast<const uint32_t*>(pixels) + static_cast<size_t>(src.y + y - dy) * (pitch / 4) + (src.x + x0 - dx);
        auto* into = static_cast<uint32_t*>(target->pixels) + static_cast<size_t>(y) * (target->pitch / 4) + x0;
        if (blend) {
            blendPictureRow(from, into, x1 - x0);
        } else {
            std::copy_n(from, x1 - x0, into);
        }
    }
    SDL_UnlockTexture(handle);
    return true;
}

bool SdlDevice::blendRows(SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part, Color tint) {
    SDL_Surface* target = software_ ? softwareTarget() : nullptr;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_QueryTexture(handle, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureBlendMode(handle, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
        return false;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(handle, &scale);
    const SDL_Rect src = part ? *part : SDL_Rect{0, 0, tw, th};
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    const uint8_t r = tint.r8(), g = tint.g8(), b = tint.b8(), a = tint.a8();
    const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
    if (a == 0 && tinted) return true;  // SDL's copy of a clear tint leaves every pixel
    // Whole pixels as SDL's software renderer takes them from a queued copy.
    const SDL_Rect dst{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
    const bool stretched = dst.w != src.w || dst.h != src.h;
    SDL_Rect cr{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &cr);
    int x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (stretched) {
        // Only where SDL stretches the whole part into the whole rect (a clipped stretch samples
        // the source otherwise): at scale 1 from the target's corner, inside the clip and target.
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer_, &view);
        if (scale != SDL_ScaleModeLinear || sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || x0 < cr.x ||
            y0 < cr.y || x1 > cr.x + cr.w || y1 > cr.y + cr.h || x0 < 0 || y0 < 0 || x1 > target->w || y1 > target->h)
            return false;
    } else {
        if (!tinted) return false;  // copyRows' own
        // At its own size SDL copies from whole pixels: the float rect must be on them.
        if (std::fabs(to.x - dst.x) > 1e-3f || std::fabs(to.y - dst.y) > 1e-3f || std::fabs(to.w - src.w) > 1e-3f ||
            std::fabs(to.h - src.h) > 1e-3f)
            return false;
        x0 = std::max({x0, cr.x, 0});
        y0 = std::max({y0, cr.y, 0});
        x1 = std::min({x1, cr.x + cr.w, target->w});
        y1 = std::min({y1, cr.y + cr.h, target->h});
    }
    if (dst.w <= 0 || dst.h <= 0 || x0 >= x1 || y0 >= y1) return true;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) return false;
    const PixelView view{static_cast<uint32_t*>(pixels), tw, th, pitch / 4};
    if (stretched) stretch_.reset(view, {src.x, src.y, src.x + src.w, src.y + src.h}, dst.w, dst.h);
    if (stretched && !stretch_.ok()) {
        SDL_UnlockTexture(handle);
        return false;
    }
    if (stretched) rowBuffer_.resize(static_cast<size_t>(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = view.pixels + static_cast<size_t>(src.y + y - dst.y) * view.pitch + (src.x + x0 - dst.x);
        if (stretched) {
            stretch_.row(y - dst.y, x0 - dst.x, x1 - dst.x, rowBuffer_.data());
            from = rowBuffer_.data();
        }
        auto* into = static_cast<uint32_t*>(target->pixels) + static_cast<size_t>(y) * (target->pitch / 4) + x0;
        if (tinted) blendTintedRow(from, into, x1 - x0, r, g, b, a);
        else blendPictureRow(from, into, x1 - x0);
    }
    SDL_UnlockTexture(handle);
    return true;
}

bool SdlDevice::copyStretched(const Texture& tex, SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part) {
    if (!software_) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(handle, nullptr, nullptr, &tw, &th) != 0) return false;
    const SDL_Rect src = part ? *part : SDL_Rect{0, 0, tw, th};
    // Whole pixels as SDL's software renderer takes them from a queued copy.
    const SDL_Rect dst{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
    if (dst.w == src.w && dst.h == src.h) return false;  // not stretched
    // Only where SDL would stretch the whole part into the whole rect: at scale 1 from the target's
    // corner, inside the clip (a clipped stretch samples the source differently).
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view{}, clipRect{};
    SDL_RenderGetViewport(renderer_, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0) return false;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &clipRect);
        if (dst.x < clipRect.x || dst.y < clipRect.y || dst.x + dst.w > clipRect.x + clipRect.w ||
            dst.y + dst.h > clipRect.y + clipRect.h)
            return false;
    }
    SDL_Texture* copy = stretched_.get(renderer_, tex, handle, src, dst.w, dst.h);
    if (!copy) return false;
    CopyMode::of(handle).applyTo(copy);
    return SDL_RenderCopy(renderer_, copy, nullptr, &dst) == 0;
}

namespace {
// Smaller pictures are left whole: halving them saves little.
constexpr int kHalvedSide = 16;
constexpr int kHalvedArea = 64 * 64;
}  // namespace

bool SdlDevice::halved(const Texture& tex) const {
    int w = 0, h = 0;
    return tex.handle() && SDL_QueryTexture(tex.handle(), nullptr, nullptr, &w, &h) == 0 &&
           (w != tex.width() || h != tex.height());
}

bool SdlDevice::halve(const Texture& tex, float drawnW, float drawnH, bool anySize) {
    SDL_Texture* handle = tex.handle();
    if (!renderer_ || !handle || !software_ || !halvesPictures() || mapping_.scale > 0.5f + 1e-4f) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(handle, &format, &access, &w, &h) != 0) return false;
    if (w != tex.width() || h != tex.height()) return true;  // halved already
    if (!anySize && (w < kHalvedSide || h < kHalvedSide || w * h < kHalvedArea)) return false;
    if (drawnW > w * 0.5f + 1 || drawnH > h * 0.5f + 1) return false;  // shown larger: kept whole
    if (access != SDL_TEXTUREACCESS_STREAMING || !warpable(format)) return false;  // its pixels are not at hand
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    SDL_Texture* half = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, hw, hh);
    if (!half) return false;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(handle, nullptr, &from, &fromPitch) != 0) {
        SDL_DestroyTexture(half);
        return false;
    }
    if (SDL_LockTexture(half, nullptr, &to, &toPitch) == 0) {
        halvePixels({static_cast<uint32_t*>(from), w, h, fromPitch / 4}, {static_cast<uint32_t*>(to), hw, hh, toPitch / 4});
        SDL_UnlockTexture(half);
    }
    SDL_UnlockTexture(handle);
    if (!to) {
        SDL_DestroyTexture(half);
        return false;
    }
    CopyMode::of(handle).applyTo(half);
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(handle, &mode);
    SDL_SetTextureScaleMode(half, mode);
    tex.replaceHandle(half, hw, hh);
    return true;
}

namespace {
int q8(float v, float lo, float hi) { return static_cast<int>(std::lround(std::clamp(v, lo, hi) * 256)); }
}  // namespace

void SdlDevice::onDrawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque) {
    if (!renderer_ || !unpackPixels(tex) || !tex.handle()) return;
    if (srcUv.w > 0 && srcUv.h > 0) {
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        halve(tex, (x1 - x0) * mapping_.scale / srcUv.w, (y1 - y0) * mapping_.scale / srcUv.h);
    }
    SDL_Texture* handle = tex.handle();
    SDL_Surface* target = software_ ? softwareTarget() : nullptr;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!target || !warpable(target->format->format) || SDL_QueryTexture(handle, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || !warpable(format)) {
        RenderDevice::onDrawWarped(tex, corners, srcUv, tint, opaque);
        return;
    }
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    void* pixels = nullptr;
    int pitch = 0;
    // A software renderer's streaming texture locks onto its own pixels.
    if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) {
        RenderDevice::onDrawWarped(tex, corners, srcUv, tint, opaque);
        return;
    }
    PixelView src{static_cast<uint32_t*>(pixels), tw, th, pitch / 4};
    PixelView dst{static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4};
    // Texture rows go top first, so the part's top edge is 1 - (y + h).
    PixelBox part{static_cast<int>(std::lround(srcUv.x * tw)), static_cast<int>(std::lround((1 - srcUv.y - srcUv.h) * th)),
                  static_cast<int>(std::lround((srcUv.x + srcUv.w) * tw)), static_cast<int>(std::lround((1 - srcUv.y) * th))};
    // The part's corners top-left, top-right, bottom-right, bottom-left are corners 3, 2, 1, 0.
    Vec2 q[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 c = corners[3 - i];
        q[i] = {mapping_.offsetX + c.x * mapping_.scale, mapping_.offsetY + (kCanvasHeight - c.y) * mapping_.scale};
    }
    Rect cr = mapping_.toTargetRect(clip());
    PixelBox box{static_cast<int>(std::lround(cr.x)), static_cast<int>(std::lround(cr.y)),
                 static_cast<int>(std::lround(cr.x + cr.w)), static_cast<int>(std::lround(cr.y + cr.h))};
    WarpShade shade;
    shade.mul[0] = q8(tint.r, 0, 2);
    shade.mul[1] = q8(tint.g, 0, 2);
    shade.mul[2] = q8(tint.b, 0, 2);
    shade.alphaMul = q8(tint.a, 0, 1);
    warpPicture(src, part, opaque || format == SDL_PIXELFORMAT_RGB888, q, dst, box, shade);
    SDL_UnlockTexture(handle);
}

namespace {
// A software renderer's streaming picture of 32-bit pixels, locked onto them while it lives.
struct Locked {
    SDL_Texture* handle = nullptr;
    PixelView view;
    Uint32 format = 0;
    explicit Locked(SDL_Texture* h) {
        int access = 0, w = 0, hgt = 0;
        void* px = nullptr;
        int pitch = 0;
        if (!h || SDL_QueryTexture(h, &format, &access, &w, &hgt) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
            !warpable(format) || SDL_LockTexture(h, nullptr, &px, &pitch) != 0)
            return;
        handle = h;
        view = {static_cast<uint32_t*>(px), w, hgt, pitch / 4};
    }
    ~Locked() {
        if (handle) SDL_UnlockTexture(handle);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return handle != nullptr; }
};
}  // namespace

std::shared_ptr<Texture> SdlDevice::onComposeTextures(const Texture& base, const std::vector<Placed>& parts,
                                                     const std::shared_ptr<Texture>& into) {
    if (!renderer_ || !software_ || !unpackPixels(base)) return nullptr;
    for (const Placed& p : parts)
        if (!unpackPixels(*p.texture)) return nullptr;
    SDL_RenderFlush(renderer_);
    // Where pictures are halved, the picture is made of halves, laid at half the places.
    const bool half = halve(base, 0, 0, true);
    for (const Placed& p : parts)
        if ((half ? !halve(*p.texture, 0, 0, true) : halved(*p.texture))) return nullptr;
    if (!half && halved(base)) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(base.handle(), nullptr, nullptr, &w, &h);
    // An earlier picture of the same pixels' size takes the new ones in place.
    std::shared_ptr<Texture> out;
    if (into) {
        int iw = 0, ih = 0;
        Uint32 format = 0;
        if (SDL_QueryTexture(into->handle(), &format, nullptr, &iw, &ih) == 0 && iw == w && ih == h &&
            format == SDL_PIXELFORMAT_ARGB8888)
            out = into;
    }
    if (!out) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t) return nullptr;
        out = std::make_shared<Texture>(base.width(), base.height(), serial(), t, std::weak_ptr<void>(alive_), false);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    Locked dst(out->handle());
    {
        Locked from(base.handle());
        if (!dst || !from || from.format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
        for (int y = 0; y < h; ++y) std::copy_n(from.view.pixels + y * from.view.pitch, w, dst.view.pixels + y * dst.view.pitch);
    }
    for (const Placed& p : parts) {
        Locked part(p.texture->handle());
        if (!part) return nullptr;
        if (part.format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
        layOver(part.view, dst.view, half ? p.x >> 1 : p.x, half ? p.y >> 1 : p.y);
    }
    return out;
}

void SdlDevice::onClip(const Rect* r) {
    if (!renderer_) return;
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Round edges, not sizes, so that clips sharing an edge meet without a gap.
    Rect t = mapping_.toTargetRect(*r);
    int x0 = static_cast<int>(std::lround(t.x)), y0 = static_cast<int>(std::lround(t.y));
    int x1 = static_cast<int>(std::lround(t.x + t.w)), y1 = static_cast<int>(std::lround(t.y + t.h));
    SDL_Rect c{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &c);
}

std::shared_ptr<Texture> SdlDevice::onCreateTexture(const uint8_t* rgba, int width, int height, bool opaque,
                                                   bool warpable) {
    if (!renderer_) return nullptr;
    // ARGB8888 (or XRGB for opaque pictures) is the software renderer's own format: copies need no
    // conversion, and SDL's fast triangle path wants the target's format exactly.
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // A warpable picture streams on the software renderer: the same pixels, which the warp may read
    // (and which are halved where pictures are). So does every translucent one: its stretched and
    // tinted copies are our rows, where SDL stretches into a fresh scratch and blends per pixel.
    const int access =
        (warpable || halvesPictures() || !opaque) && software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, access, width, height);
    if (!t) {
        Log::error(std::string("Render: cannot create texture: ") + SDL_GetError());
        return nullptr;
    }
    if (rgba) convertRows(t, format, 0, 0, width, height, rgba, width * 4);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(width, height, serial(), t, std::weak_ptr<void>(alive_), opaque);
}

void SdlDevice::onUpdateTexture(const Texture& tex, int x, int y, int w, int h, const uint8_t* rgba, int pitch) {
    if (!unpackPixels(tex)) return;
    SDL_Texture* handle = tex.handle();
    Uint32 format = 0;
    if (!renderer_ || !handle || SDL_QueryTexture(handle, &format, nullptr, nullptr, nullptr) != 0) return;
    if (!halved(tex)) {
        convertRows(handle, format, x, y, w, h, rgba, pitch);
        return;
    }
    // A halved picture takes each 2 x 2 block's mean, of the block's pixels in the part.
    const int x0 = x / 2, y0 = y / 2, x1 = (x + w + 1) / 2, y1 = (y + h + 1) / 2;
    std::vector<uint8_t> half(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    for (int hy = y0; hy < y1; ++hy)
        for (int hx = x0; hx < x1; ++hx) {
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = std::max(2 * hy, y); sy < std::min(2 * hy + 2, y + h); ++sy)
                for (int sx = std::max(2 * hx, x); sx < std::min(2 * hx + 2, x + w); ++sx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[static_cast<size_t>(sy - y) * pitch + (sx - x) * 4 + c];
            uint8_t* o = &half[(static_cast<size_t>(hy - y0) * (x1 - x0) + (hx - x0)) * 4];
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    convertRows(handle, format, x0, y0, x1 - x0, y1 - y0, half.data(), (x1 - x0) * 4);
}

namespace {
// Straight RGBA bytes to ARGB8888 (the bytes B, G, R, A on this machine): red and blue swap places.
void rgbaToArgb(const uint8_t* from, uint32_t* to, int count) {
    const auto* in = reinterpret_cast<const uint32_t*>(from);
    int i = 0;
#if defined(__SSE2__)
    const __m128i ag = _mm_set1_epi32(static_cast<int>(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i rb = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), _mm_slli_epi32(_mm_and_si128(p, low), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_and_si128(p, ag), rb));
    }
#endif
    for (; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, in + i, 4);
        to[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}
}  // namespace

void SdlDevice::convertRows(SDL_Texture* t, uint32_t format, int x, int y, int w, int h, const uint8_t* rgba, int pitch) {
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        // A streaming picture takes its rows in place; a static one a band at a time, as below.
        int access = 0;
        void* pixels = nullptr;
        int lockPitch = 0;
        SDL_Rect part{x, y, w, h};
        if (SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
            SDL_LockTexture(t, &part, &pixels, &lockPitch) == 0) {
            for (int row = 0; row < h; ++row)
                rgbaToArgb(rgba + static_cast<size_t>(row) * pitch,
                           reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * lockPitch), w);
            SDL_UnlockTexture(t);
            return;
        }
    }
    // A band of rows at a time: the scratch stays small whatever the picture's size.
    constexpr size_t kBandBytes = 256u << 10;
    const int band = std::max(1, static_cast<int>(kBandBytes / (static_cast<size_t>(w) * 4)));
    convertBuffer_.resize(static_cast<size_t>(w) * std::min(band, h) * 4);
    for (int row = 0; row < h; row += band) {
        const int rows = std::min(band, h - row);
        if (format == SDL_PIXELFORMAT_ARGB8888) {
            for (int r = 0; r < rows; ++r)
                rgbaToArgb(rgba + static_cast<size_t>(row + r) * pitch,
                           reinterpret_cast<uint32_t*>(convertBuffer_.data()) + static_cast<size_t>(r) * w, w);
        } else {
            SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, rgba + static_cast<size_t>(row) * pitch, pitch, format,
                              convertBuffer_.data(), w * 4);
        }
        SDL_Rect part{x, y + row, w, rows};
        SDL_UpdateTexture(t, &part, convertBuffer_.data(), w * 4);
    }
}

}  // namespace engine

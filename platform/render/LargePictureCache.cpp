#include "platform/render/LargePictureCache.h"

#include <atomic>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RingPicture.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

namespace {
constexpr std::string_view kTintedKey = "|tinted";
}  // namespace

Rect largestOpaqueRect(const uint8_t* px, int width, int rows, int stride, int alpha) {
    // Row by row, the height of the opaque column above each pixel; the largest rectangle under
    // that skyline, by a stack of rising heights. A pixel walled in by opaque ones counts as opaque:
    // a sample lost on the seam of two triangles leaves such a speck, and the core is better without.
    auto full = [&](int x, int y) { return px[(static_cast<size_t>(y) * width + x) * stride + alpha] == 255; };
    auto opaque = [&](int x, int y) {
        if (full(x, y)) return true;
        if (x == 0 || y == 0 || x + 1 == width || y + 1 == rows) return false;
        return full(x - 1, y) && full(x + 1, y) && full(x, y - 1) && full(x, y + 1);
    };
    std::vector<int> height(static_cast<size_t>(width) + 1, 0), stack;
    stack.reserve(height.size());
    Rect best;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) height[x] = opaque(x, y) ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                int h = height[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                float area = static_cast<float>(h) * (x - left);
                if (area > best.w * best.h)
                    best = {static_cast<float>(left), static_cast<float>(y - h + 1), static_cast<float>(x - left),
                            static_cast<float>(h)};
            }
            stack.push_back(x);
        }
    }
    return best;
}

Rect largestOpaqueRect(const RgbaImage& img) {
    if (img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) return {};
    return largestOpaqueRect(img.rgba.data(), img.width, img.height, 4, 3);
}

// Every cache and every light it had get numbers of their own, so that a picture painted for
// another cache or under another light is never taken for this one's.
LargePictureCache::LargePictureCache(RenderDevice& device, const Light& light, size_t byteBudget)
    : device_(device), light_(light), cache_(256, byteBudget), layers_(16, kLayerBytes), owner_(nextPictureGeneration()),
      generation_(nextPictureGeneration()) {}

LargePictureCache::~LargePictureCache() {
    if (painter_) painter_->takeDone(owner_);
}

void LargePictureCache::setPainter(PicturePainter* painter) {
    if (painter_ && painter_ != painter) painter_->takeDone(owner_);
    painter_ = painter;
}

void LargePictureCache::setLight(const Light& light) {
    light_ = light;
    if (painter_) painter_->drop(owner_);  // painted under the old light, they would be thrown away
    cache_.clear();
    layers_.clear();
    generation_ = nextPictureGeneration();
}

namespace {
size_t bytesOf(const LargePicture& p) {
    if (p.whole.ring) return p.whole.ring->bytes();
    const Texture* t = p.whole.texture.get();
    return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0;
}

// A picture with no large opaque core: a ring (a rim) when most of it is clear.
bool coreWorthIt(Rect core, int sizePx) { return core.w * core.h >= 0.25f * sizePx * sizePx; }

// The core as drawn (y up); none when small: it saves less than its extra copies cost.
Rect corePxOf(Rect core, int sizePx) {
    return coreWorthIt(core, sizePx) ? Rect{core.x, sizePx - core.y - core.h, core.w, core.h} : Rect{};
}

std::vector<PixelBox> stripsOf(const RgbaImage& img, Rect core) {
    if (img.rgba.empty() || coreWorthIt(core, img.width)) return {};
    std::vector<PixelBox> boxes = ringStrips(img);
    if (boxes.empty() || stripShare(boxes, img.width, img.height) > kRingShare) return {};
    return boxes;
}

bool sizeOk(const Mesh& mesh, int sizePx) {
    if (!mesh.empty() && sizePx > 2 && sizePx <= 2048) return true;
    Log::warn("Render: no picture for mesh '" + mesh.id + "' at " + std::to_string(sizePx) + " px");
    return false;
}
}  // namespace

PicturePainter::Job LargePictureCache::job(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                           const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture) const {
    // Everything by value or shared: the job may run after the caller's frame has moved on.
    Surface s;
    s.color = color;
    s.specular = look.specular;
    s.shininess = look.shininess;
    s.doubleSided = look.doubleSided;
    return [mesh, texture, s, light = light_, sizePx, rotation = look.rotation, generation = generation_] {
        const Mat4 model = Mat4::rotate(rotation.normalized());
        PicturePainter::Painted p;
        p.generation = generation;
        p.extent = meshExtent(*mesh, model) * sizePx / (sizePx - 2.0f);  // a pixel of margin
        p.image = rasterizeShaded(*mesh, model, s, light, sizePx, p.extent, texture.get());
        if (!p.image.rgba.empty()) p.core = largestOpaqueRect(p.image);
        p.strips = stripsOf(p.image, p.core);
        // Whole (not a ring): kept as runs until it is uploaded.
        if (p.strips.empty() && !p.image.rgba.empty()) {
            p.runs = packRuns(p.image);
            p.image = {};
        }
        return p;
    };
}

LargePicture LargePictureCache::upload(const RgbaImage& img, float extent, Rect core, const std::vector<PixelBox>* strips) {
    LargePicture pic;
    if (img.rgba.empty()) return pic;
    const int sizePx = img.width;
    const std::vector<PixelBox> cut = strips ? std::vector<PixelBox>{} : stripsOf(img, core);
    if (const std::vector<PixelBox>& boxes = strips ? *strips : cut; !boxes.empty()) {
        pic.whole.ring = uploadRing(device_, img, boxes);
        pic.whole.extent = extent;
        if (pic.whole) return pic;
    }
    pic.whole = {device_.createTexture(img, false, true), extent, nullptr};  // warped while the board turns
    if (!pic.whole) return {};
    pic.corePx = corePxOf(core, sizePx);
    return pic;
}

LargePicture LargePictureCache::upload(const PicturePainter::Painted& p) {
    if (!p.runs) return upload(p.image, p.extent, p.core, &p.strips);
    LargePicture pic;
    pic.whole = {device_.createBlankTexture(p.runs.width, p.runs.height, false, true), p.extent, nullptr};
    if (!pic.whole || !unpackInto(*pic.whole.texture, p.runs)) return {};
    pic.corePx = corePxOf(p.core, p.runs.width);
    return pic;
}

bool LargePictureCache::unpackInto(const Texture& t, const RunImage& runs) {
    // An even number of rows a band: a picture kept at half size takes whole blocks of two.
    constexpr int kBandRows = 32;
    const size_t pitch = static_cast<size_t>(runs.width) * 4;
    band_.resize(pitch * kBandRows);
    bool ok = true;
    for (int y = 0; y < runs.height && ok; y += kBandRows) {
        const int rows = std::min(kBandRows, runs.height - y);
        runs.unpack(y, y + rows, band_.data(), pitch);
        ok = device_.updateTexture(t, 0, y, runs.width, rows, band_.data(), static_cast<int>(pitch));
    }
    return ok;
}

bool LargePictureCache::refill(LargePicture& pic, const PicturePainter::Painted& p) {
    const Texture* t = pic.whole.texture.get();
    const int w = p.runs ? p.runs.width : p.image.width, h = p.runs ? p.runs.height : p.image.height;
    if (!t || !p.strips.empty() || (!p.runs && p.image.rgba.empty()) || t->width() != w || t->height() != h) return false;
    if (p.runs ? !unpackInto(*t, p.runs) : !device_.updateTexture(*t, 0, 0, w, h, p.image.rgba.data(), w * 4)) return false;
    pic.whole.extent = p.extent;
    pic.corePx = corePxOf(p.core, w);
    return true;
}

LargePicture LargePictureCache::get(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                    const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture, bool* soon) {
    if (soon) *soon = false;
    if (!mesh || !sizeOk(*mesh, sizePx)) return {};
    std::string key = pictureKey(mesh->id, color, sizePx, look);
    if (LargePicture* hit = mesh->id.empty() ? nullptr : cache_.find(key)) return *hit;
    if (look.texture && texture.get() == look.texture && painter_ && !mesh->id.empty()) {
        // A texture on uvs that are a plane: the colour-free layers times the texture, a pass
        // made off the frame (the size of a board's face takes it several milliseconds).
        SpriteLook plain = look;
        plain.texture = nullptr;
        auto* layers = layers_.find(pictureKey(mesh->id, Color{0, 0, 0, 0}, sizePx, plain));
        if (layers && **layers && (*layers)->uvs) {
            painter_->submit(key,
                             [layers = *layers, texture, color, generation = generation_] {
                                 PicturePainter::Painted p;
                                 p.generation = generation;
                                 p.image = tint(*layers, color, *texture);
                                 p.extent = layers->extent;
                                 p.core = layers->core;
                                 p.strips = stripsOf(p.image, p.core);
                                 return p;
                             },
                             false, owner_);
            if (soon) *soon = true;
            return {};
        }
    }
    if (!look.texture && !mesh->id.empty()) {
        SpriteLook plain = look;
        auto* layers = layers_.find(pictureKey(mesh->id, Color{0, 0, 0, 0}, sizePx, plain));
        if (layers && **layers && painter_) {
            // Tinted on the painter's thread first of all, the painted one after it; the frame
            // only uploads (the picture on show stands in meanwhile).
            painter_->submit(key + std::string(kTintedKey),
                             [from = *layers, color, generation = generation_] {
                                 PicturePainter::Painted p;
                                 p.generation = generation;
                                 p.extent = from->extent;
                                 p.core = from->core;
                                 // Whole: its runs are the layers' runs, no picture's four bytes a pixel.
                                 if (coreWorthIt(p.core, from->width)) {
                                     p.runs = tintRuns(*from, color);
                                     return p;
                                 }
                                 p.image = tint(*from, color);
                                 p.strips = stripsOf(p.image, p.core);
                                 return p;
                             },
                             false, owner_);
            painter_->submit(key, job(mesh, color, sizePx, look, texture), true, owner_, true);
            if (soon) *soon = true;
            return {};
        }
        if (layers && **layers) {
            ++renders_;
            LargePicture pic = upload(tint(**layers, color), (*layers)->extent, (*layers)->core);
            if (pic) {
                // Within a level of the painted one; that follows, off the frame, and replaces it.
                if (painter_) painter_->submit(key, job(mesh, color, sizePx, look, texture), true, owner_, true);
                return cache_.put(key, pic, bytesOf(pic));
            }
        }
    }
    // Off the frame when the painter can hold all it needs (a texture it cannot keep is painted here).
    if (painter_ && !mesh->id.empty() && (!look.texture || texture.get() == look.texture)) {
        // While its layers are on their way, they bring it; painted in full, it follows later.
        const bool layersComing = !look.texture && painter_->inFlight(pictureKey(mesh->id, Color{0, 0, 0, 0}, sizePx, look));
        painter_->submit(key, job(mesh, color, sizePx, look, texture), layersComing, owner_, layersComing);
        return {};
    }
    PicturePainter::Painted p = job(mesh, color, sizePx, look, texture)();
    ++renders_;
    LargePicture pic = upload(p);
    if (!pic || mesh->id.empty()) return pic;  // nothing to key it by: made again next time
    return cache_.put(key, pic, bytesOf(pic));
}

void LargePictureCache::paintAhead(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                   const SpriteLook& look, const std::shared_ptr<const RgbaImage>& texture) {
    if (!painter_ || !mesh || mesh->id.empty() || mesh->empty() || sizePx <= 2 || sizePx > 2048) return;
    if (look.texture && texture.get() != look.texture) return;
    std::string key = pictureKey(mesh->id, color, sizePx, look);
    // The whole square: what it would add to the budget (a ring adds less).
    const size_t estimate = static_cast<size_t>(sizePx) * sizePx * 4;
    if (cache_.contains(key) || painter_->inFlight(key) || cache_.bytes() + estimate > cache_.byteBudget()) return;
    painter_->submit(key, job(mesh, color, sizePx, look, texture), true, owner_);
}

LargePicture LargePictureCache::find(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx,
                                     const SpriteLook& look) {
    if (!mesh || mesh->id.empty()) return {};
    LargePicture* hit = cache_.find(pictureKey(mesh->id, color, sizePx, look));
    return hit ? *hit : LargePicture{};
}

void LargePictureCache::forget(const std::shared_ptr<const Mesh>& mesh, Color color, int sizePx, const SpriteLook& look) {
    if (!mesh || mesh->id.empty()) return;
    cache_.erase(pictureKey(mesh->id, color, sizePx, look));
    SpriteLook plain = look;
    plain.texture = nullptr;
    layers_.erase(pictureKey(mesh->id, Color{0, 0, 0, 0}, sizePx, plain));
}

void LargePictureCache::paintLayersAhead(const std::shared_ptr<const Mesh>& mesh, int sizePx, const SpriteLook& look,
                                         bool wanted, bool textured) {
    if (!painter_ || !mesh || mesh->id.empty() || mesh->empty() || look.texture || sizePx <= 2 || sizePx > 2048) return;
    std::string key = pictureKey(mesh->id, Color{0, 0, 0, 0}, sizePx, look);
    if (layers_.contains(key) || painter_->inFlight(key)) return;
    Surface s;
    s.specular = look.specular;
    s.shininess = look.shininess;
    s.doubleSided = look.doubleSided;
    painter_->submit(key,
                     [mesh, s, light = light_, sizePx, rotation = look.rotation, generation = generation_, textured] {
                         const Mat4 model = Mat4::rotate(rotation.normalized());
                         PicturePainter::Painted p;
                         p.generation = generation;
                         const float extent = meshExtent(*mesh, model) * sizePx / (sizePx - 2.0f);
                         auto layers = std::make_shared<TintLayers>(makeTintLayers(*mesh, model, s, light, sizePx, extent));
                         // A ring (a rim) is cheap as geometry: only a face keeps its layers.
                         // (an empty set marks one not kept, so that it is not asked for again).
                         // One that will wear a texture is kept when it can.
                         const bool keep = textured ? layers->uvs.has_value() : layers->core.w * layers->core.h >= 0.25f * sizePx * sizePx;
                         if (!keep) *layers = {};
                         p.layers = std::move(layers);
                         return p;
                     },
                     !wanted, owner_);
}

bool LargePictureCache::collect() {
    if (!painter_) return false;
    bool any = false;
    std::vector<PicturePainter::Painted> done = painter_->takeDone(owner_);
    // A tinted stand-in whose painted picture came in the same batch is never shown: not uploaded.
    auto paintedToo = [&](const std::string& key, size_t from) {
        for (size_t j = from; j < done.size(); ++j)
            if (done[j].key == key && done[j].generation == generation_) return true;
        return false;
    };
    for (size_t i = 0; i < done.size(); ++i) {
        PicturePainter::Painted& p = done[i];
        if (p.generation != generation_) continue;  // painted under a light that has gone
        if (p.layers) {
            layers_.put(p.key, p.layers, p.layers->bytes(), pictureSceneLoads() - p.loads);
            continue;
        }
        // A tinted stand-in is kept under the painted one's key, unless that came first.
        const bool tinted = p.key.size() > kTintedKey.size() && p.key.ends_with(kTintedKey);
        if (tinted) p.key.resize(p.key.size() - kTintedKey.size());
        if (tinted && (cache_.contains(p.key) || paintedToo(p.key, i + 1))) continue;
        ++renders_;
        // A picture painted again (in full after its tinted stand-in) goes into the texture it
        // replaces: no second one beside it, nor a new texture's cost.
        LargePicture* old = cache_.peek(p.key);
        LargePicture pic = old ? *old : LargePicture{};
        if (!refill(pic, p)) pic = upload(p);
        // Its pixels go now, not with the rest of the batch.
        p.image = {};
        p.runs = {};
        if (!pic) continue;
        cache_.put(p.key, pic, bytesOf(pic), pictureSceneLoads() - p.loads);
        any = true;
    }
    return any;
}

}  // namespace engine

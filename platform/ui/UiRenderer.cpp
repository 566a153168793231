/*
 * Draws the canvases by walking their object trees, a parent's graphics before its children, and
 * turns images, raw images and texts into calls on the device, the shapes and the text cache.
 * Fade, scale and turn are gathered on the way down, and a scroll view clips its children to its
 * rect. The text cache is one object for the whole run, while the shapes are tied to a device and
 * made anew when its serial changes. Before drawing, draw() may also prepare the texts of one
 * queued subtree.
 */
#include "platform/ui/UiRenderer.h"

#include <cmath>
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextCache.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiShapes.h"

namespace engine {

namespace {

// How an object sits on the canvas beyond its rect: scale and turn gathered from the objects
// between it and its canvas.
struct Pose {
    Vec2 scale{1, 1};
    float angle = 0;  // degrees, counter-clockwise
};

struct DeviceState {
    uint64_t serial = 0;
    std::unique_ptr<UiShapes> shapes;
};

DeviceState& deviceState() {
    static DeviceState s;
    return s;
}

DeviceState& stateFor(RenderDevice& device) {
    DeviceState& s = deviceState();
    // The shapes are built with a reference to one device, so a different serial means they must
    // be replaced, not reused.
    if (!s.shapes || s.serial != device.serial()) {
        s.serial = device.serial();
        s.shapes = std::make_unique<UiShapes>(device);
    }
    return s;
}

class Walker {
public:
    Walker(RenderDevice& d, UiShapes& s, TextCache& t) : dev_(d), shapes_(s), text_(t) {}

    // alpha and pose are passed by value, so what one object adds reaches its children but not its
    // siblings.
    void walk(const SceneObject& o, float alpha, Pose pose, bool isRoot) {
        // Returning here skips the whole subtree, also when an object without a UI rect has
        // children that have one.
        if (!o.activeSelf() || o.destroyed() || !o.hasUi()) return;
        for (auto* g : o.getComponents<AlphaGroup>())
            if (g->enabled()) alpha *= g->alpha;
        if (alpha <= 0) return;
        // The canvas root's own scale and turn are left out; the pose counts from its children
        // down.
        if (!isRoot) {
            pose.scale = {pose.scale.x * o.transform.localScale.x, pose.scale.y * o.transform.localScale.y};
            pose.angle += o.transform.localRotation.eulerAngles().z;
        }
        Rect r = o.canvasRect();
        // This only decides whether the object's own graphics are drawn. The children are walked
        // anyway, because they may lie outside their parent's rect.
        bool visible = intersectRects(r, dev_.clip()).w > 0;
        for (auto& c : o.components()) {
            if (!visible) break;
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            Color col = g->drawColor();
            col.a *= alpha;
            if (auto* img = dynamic_cast<const Image*>(g)) drawImage(*img, o, r, col, alpha, pose);
            else if (auto* raw = dynamic_cast<const RawImage*>(g)) drawRaw(*raw, o, r, col, pose);
            else if (auto* txt = dynamic_cast<const Text*>(g)) drawText(*txt, r, col, alpha, pose);
        }
        auto* sv = o.getComponent<ScrollView>();
        bool clip = sv && sv->enabled();
        // Pushed after the view's own graphics, so the clip applies to the children alone.
        if (clip) dev_.pushClip(r);
        // With an empty clip no child could show, so a view scrolled out of sight costs no walk.
        // The popClip below still has to run to match the push.
        if (!clip || dev_.clip().w > 0)
            for (auto& ch : o.children()) walk(*ch, alpha, pose, false);
        if (clip) dev_.popClip();
    }

private:
    static bool turned(const Pose& p) {
        // Whole turns count as unturned, and so does a rounding error just below one: 359.995
        // degrees is treated as 0.
        float a = std::fmod(std::fabs(p.angle), 360.0f);
        return a > 0.01f && a < 359.99f;
    }

    // The object's own rect, unturned, around the centre of its canvas bounds.
    static Rect unturned(const SceneObject& o, Rect bounds, const Pose& p) {
        // The bounds of a turned object are larger than the object: a 100 x 100 square at 45
        // degrees has bounds about 141 wide. Only their centre is used, and the size comes from
        // the object itself.
        Vec2 s = o.rectSize();
        Vec2 size{s.x * std::fabs(p.scale.x), s.y * std::fabs(p.scale.y)};
        Vec2 c = bounds.center();
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }

    void picture(const Texture& tex, const SceneObject& o, Rect r, Color col, const Pose& pose, Rect uv,
                 bool keepAspect) {
        Rect dst = turned(pose) ? unturned(o, r, pose) : r;
        // The aspect is that of the uv window in pixels, not of the whole texture: half the width
        // of a 200 x 100 texture has aspect 1. The height test avoids dividing by zero.
        if (keepAspect && tex.height() > 0)
            dst = fitAspect(dst, uv.w * tex.width() / (uv.h * tex.height()));
        dev_.drawTexture(tex, dst, col, turned(pose) ? pose.angle : 0, uv);
    }

    void flat(const SceneObject& o, Rect r, Color col, const Pose& pose) {
        if (!turned(pose)) {
            dev_.drawRect(r, col);
            return;
        }
        Rect u = unturned(o, r, pose);
        Vec2 c = u.center();
        // drawRect takes no angle, so the corners are rotated about the centre here and drawn as
        // two triangles.
        float a = pose.angle * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](float x, float y) {
            Vec2 d{x - c.x, y - c.y};
            return Vertex2D{{c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs}, col, {}};
        };
        quad_ = {corner(u.x, u.y), corner(u.x + u.w, u.y), corner(u.x + u.w, u.y + u.h), corner(u.x, u.y + u.h)};
        dev_.drawTriangles(quad_, kQuadIndices, nullptr);
    }

    void drawImage(const Image& img, const SceneObject& o, Rect r, Color col, float alpha, const Pose& pose) {
        if (col.a <= 0) return;
        // The radius follows the vertical scale, so 40 at scale 0.5 becomes 20, and is then held
        // to half the shorter side.
        float radius = clampCornerRadius(r, img.cornerRadius * std::fabs(pose.scale.y));
        // Filled images leave here, so shadow, gradient, turn and kept aspect do not apply to
        // them.
        if (img.type == ImageType::Filled) {
            drawFill(img, r, col, radius);
            return;
        }
        const float scale = std::fabs(pose.scale.y);
        if (img.shadow) {
            // A sprite can have see-through parts, so only a plain colour at full alpha counts as
            // opaque.
            bool opaque = col.a >= 0.999f && !img.sprite;
            shapes_.shadow(r, radius, img.shadowBlur, img.shadowOffset, img.shadowColor, alpha * img.color.a, opaque,
                           scale);
        }
        if (img.sprite) {
            if (img.type == ImageType::Sliced && img.cornerRadius > 0)
                shapes_.nineSlice(*img.sprite, r, img.cornerRadius, radius, col);
            else
                picture(*img.sprite, o, r, col, pose, {0, 0, 1, 1}, img.preserveAspect);
        } else if (radius > 0) {
            // The group's fade is applied when drawn, so a fading panel keeps its pictures.
            Color own = col;
            // col.a already contains the group's alpha, and dividing takes it out again: 0.4 under
            // a group at 0.5 gives 0.8. The cap catches rounding above 1.
            own.a = alpha > 0 ? std::min(1.0f, col.a / alpha) : 0;
            shapes_.roundedRect(r, radius, own, alpha, scale);
        } else if (img.verticalGradient && !turned(pose)) {
            Color bottom = img.gradientBottom * img.tint;
            bottom.a *= alpha;
            shapes_.verticalGradient(r, col, bottom);
        } else {
            flat(o, r, col, pose);
        }
    }

    void drawFill(const Image& img, Rect r, Color col, float radius) {
        if (img.fillAmount <= 0) return;
        if (img.fillMethod != FillMethod::Radial360) {
            auto poly = fillPolygon(r, img.fillMethod, img.fillOrigin, img.fillAmount, img.fillClockwise);
            if (poly.empty()) return;
            // For straight fills, points 0 and 2 are the lower-left and upper-right corners.
            Rect fr{poly[0].x, poly[0].y, poly[2].x - poly[0].x, poly[2].y - poly[0].y};
            if (img.sprite) {
                // The uv window is the same part of the sprite as fr is of r, so the sprite is
                // uncovered, not squeezed: a quarter from the right shows uv {0.75, 0, 0.25, 1}. r
                // has a positive size here, since fillPolygon returns nothing otherwise.
                Rect uv{(fr.x - r.x) / r.w, (fr.y - r.y) / r.h, fr.w / r.w, fr.h / r.h};
                dev_.drawTexture(*img.sprite, fr, col, 0, uv);
            } else {
                // A rounded bar keeps round ends however short it gets.
                shapes_.roundedRect(fr, radius, col);
            }
            return;
        }
        drawRadial(img, r, col, radius);
    }

    // Whole quadrants are the shape drawn through a clip; only the part-swept one needs triangles,
    // which are slow in software.
    void drawRadial(const Image& img, Rect r, Color col, float radius) {
        float quarters = clamp01(img.fillAmount) * 4;
        // A fill of 0.6 is 2.4 quarters: two whole ones and a rest of 0.4. The small addition lets
        // a value just short of a whole quarter count as whole, which can leave the rest slightly
        // negative; the test after the loop covers that.
        int whole = std::min(4, static_cast<int>(quarters + 1e-4f));
        for (int k = 0; k < whole; ++k) {
            // Each pass starts at the origin the previous quarter ended on, and the full shape is
            // drawn with only that quadrant showing.
            dev_.pushClip(radialQuadrant(r, radialOriginAfter(img.fillOrigin, k, img.fillClockwise), img.fillClockwise));
            if (img.sprite) dev_.drawTexture(*img.sprite, r, col);
            else shapes_.roundedRect(r, radius, col);
            dev_.popClip();
        }
        float rest = quarters - static_cast<float>(whole);
        if (whole >= 4 || rest <= 1e-4f) return;
        // The rest is a part of one quarter, while fillPolygon wants a part of the full turn: 0.4
        // becomes 0.1, or 36 degrees.
        auto poly = fillPolygon(r, FillMethod::Radial360, radialOriginAfter(img.fillOrigin, whole, img.fillClockwise),
                                rest / 4, img.fillClockwise);
        if (poly.size() < 3) return;
        std::shared_ptr<Texture> tex = img.sprite;
        Color vertexColor = col;
        if (!tex && radius > 0) {
            // The shape's whole picture laid over the rect, so a round timer has a smooth rim.
            int px = std::min(UiShapes::kMaxRadiusPx, static_cast<int>(std::lround(radius)));
            // A radius under half a unit rounds to 0 and keeps the plain vertex colour.
            if (px > 0) {
                tex = shapes_.roundedSquare(px, col);
                // The picture is made in col already, so white vertices keep the colour from being
                // applied twice.
                vertexColor = Color::white();
            }
        }
        fan_.clear();
        // Texture coordinates come from the position within the full rect, so the swept part lines
        // up with the quadrants drawn above.
        for (Vec2 p : poly) fan_.push_back({p, vertexColor, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}});
        fanIndices_.clear();
        // Triangles share point 0, the centre: four points give 0 1 2 and 0 2 3.
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) fanIndices_.insert(fanIndices_.end(), {0, i, i + 1});
        dev_.drawTriangles(fan_, fanIndices_, tex.get());
    }

    void drawRaw(const RawImage& raw, const SceneObject& o, Rect r, Color col, const Pose& pose) {
        if (col.a <= 0) return;
        if (raw.texture) picture(*raw.texture, o, r, col, pose, raw.uvRect, false);
        else flat(o, r, col, pose);
    }

    void drawText(const Text& t, Rect r, Color col, float alpha, const Pose& pose) {
        if (col.a <= 0 || t.text.empty()) return;
        // Scaled text (a panel popping in) is its resting picture drawn scaled, not a new one a frame.
        const float scale = std::fabs(pose.scale.y);
        if (std::lround(t.fontSize * scale) < 1) return;
        // The tolerance absorbs the rounding of multiplied scales, so text at rest is drawn at
        // exactly 1.
        const bool rest = std::fabs(scale - 1) < 1e-3f;
        const int size = static_cast<int>(std::lround(rest ? t.fontSize * scale : t.fontSize));
        const float drawScale = rest ? 1 : scale;
        if (t.shadow) {
            Color sc = t.shadowColor;
            // The shadow fades with the group and also with the text's own colour.
            sc.a *= alpha * t.color.a;
            Rect sr{r.x + t.shadowOffset.x, r.y + t.shadowOffset.y, r.w, r.h};
            text_.drawText(dev_, t.text, sr, size, sc, t.hAlign, t.vAlign, t.wrap, t.bold, drawScale, t.mayShowLate);
        }
        text_.drawText(dev_, t.text, r, size, col, t.hAlign, t.vAlign, t.wrap, t.bold, drawScale, t.mayShowLate);
    }

    static inline const std::vector<int> kQuadIndices{0, 1, 2, 0, 2, 3};
    RenderDevice& dev_;
    UiShapes& shapes_;
    TextCache& text_;
    // Members instead of locals, so their memory is reused from one shape to the next within a
    // draw.
    std::vector<Vertex2D> quad_, fan_;
    std::vector<int> fanIndices_;
};

}  // namespace

// Created on first use and shared by measuring, warming and drawing.
TextCache& UiRenderer::textCache() {
    static TextCache cache;
    return cache;
}

void UiRenderer::sceneLoaded() {
    // The shapes do not exist before the first draw, hence the null test here and in dropUnused.
    if (auto& shapes = deviceState().shapes) shapes->sceneLoaded();
    textCache().sceneLoaded();
}

size_t UiRenderer::dropUnused() {
    size_t bytes = textCache().dropUnused();
    if (auto& shapes = deviceState().shapes) bytes += shapes->dropUnused();
    return bytes;
}

namespace {

// About a millisecond of rendering.
constexpr int kLateTextsPerFrame = 32;

struct WarmEntry {
    Ref<SceneObject> root;
    int wait;  // draws to let pass first: not the heavy frames right after a load
};

std::vector<WarmEntry>& warmQueue() {
    static std::vector<WarmEntry> q;
    return q;
}

// Unlike walk, this does not look at activeSelf, so the texts of a panel that is still hidden are
// prepared too. Children are visited even below an object without a UI rect. The result counts the
// warm calls that returned true.
int warmTexts(TextCache& text, RenderDevice& device, const SceneObject& o) {
    if (o.destroyed()) return 0;
    int made = 0;
    if (o.hasUi()) {
        const Rect r{0, 0, o.rectSize().x, o.rectSize().y};
        for (auto* t : o.getComponents<Text>()) {
            if (!t->enabled() || t->text.empty()) continue;
            Color col = t->drawColor();
            col.a = 1;
            if (t->shadow) {
                Color sc = t->shadowColor;
                sc.a = 1;
                // Uses the unscaled font size, the one drawText also asks for while a panel is
                // scaled.
                made += text.warm(device, t->text, r, t->fontSize, sc, t->hAlign, t->wrap, t->bold) ? 1 : 0;
            }
            made += text.warm(device, t->text, r, t->fontSize, col, t->hAlign, t->wrap, t->bold) ? 1 : 0;
        }
    }
    for (auto& ch : o.children()) made += warmTexts(text, device, *ch);
    return made;
}

}  // namespace

void UiRenderer::warmAhead(SceneObject& root) { warmQueue().push_back({Ref<SceneObject>(&root), 3}); }

int UiRenderer::warm(RenderDevice& device, const SceneObject& root) {
    return warmTexts(textCache(), device, root);
}

void UiRenderer::draw(RenderDevice& device) {
    auto& q = warmQueue();
    // Only the front entry counts down, and at most one root is handled per draw. Queued with a
    // wait of 3, a root is warmed at the start of the third draw, and a second one queued with it
    // at the sixth.
    if (!q.empty() && --q.front().wait <= 0) {
        // Copied out first, because erasing destroys the entry. The object itself may have gone
        // while it waited, so the Ref is tested before use.
        const Ref<SceneObject> root = q.front().root;
        q.erase(q.begin());
        if (root) warm(device, *root);
    }
    DeviceState& s = stateFor(device);
    // The allowance for late texts is set again on each draw, before the walk that uses it.
    textCache().allowLate(kLateTextsPerFrame);
    Walker w(device, *s.shapes, textCache());
    // Each canvas starts with full alpha and an empty pose, so nothing carries over from the one
    // before.
    for (Canvas* c : Canvas::inDrawOrder()) w.walk(c->object(), 1, {}, true);
}

}  // namespace engine

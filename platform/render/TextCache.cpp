/*
 * Measures, renders and draws strings with SDL_ttf. drawText and warm both go through lookup,
 * which builds a key, searches the cache and, on a miss, wraps the text and has render turn the
 * lines into one texture. Measuring goes through wrapLines and lineWidth, which remembers widths
 * in a table of its own. Both paths get their fonts from font(), which opens each size and weight
 * on first use; when it returns null, measuring gives 0 and drawing does nothing. paint bypasses
 * the cache and returns pixels.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxMeasured = 8192;
constexpr size_t kTextBytes = 6u << 20;  // rendered strings kept, in texture bytes
int clampSize(int sizePx) { return std::clamp(sizePx, 1, 512); }
}  // namespace

TextCache::TextCache(size_t capacity)
    : TextCache(Assets::path("fonts/DejaVuSans.ttf"), Assets::path("fonts/DejaVuSans-Bold.ttf"), capacity) {}

TextCache::TextCache(std::string regularFont, std::string boldFont, size_t capacity)
    : paths_{std::move(regularFont), std::move(boldFont)}, cache_(capacity, kTextBytes) {
    // On failure ttfStarted_ stays false, which makes font() return null and keeps the destructor
    // from calling TTF_Quit.
    if (TTF_Init() != 0) {
        Log::error(std::string("Text: cannot start SDL_ttf (") + TTF_GetError() + "); text is skipped");
        return;
    }
    ttfStarted_ = true;
}

TextCache::~TextCache() {
    cache_.clear();
    // Fonts must be closed before TTF_Quit shuts down the library they belong to.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int sizePx, bool bold) {
    if (!ttfStarted_) return nullptr;
    sizePx = clampSize(sizePx);
    // Size and weight share one number: 24 regular is 48, 24 bold is 49.
    int key = sizePx * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = paths_[bold ? 1 : 0];
    // One failed open blocks that file for further sizes, which keeps the log to one line. Sizes
    // already open are found above and go on working. The returned font stays owned by this
    // object.
    if (failed_.count(path)) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), sizePx);
    if (!f) {
        failed_.insert(path);
        Log::error("Text: cannot read font " + path + " (" + TTF_GetError() + "); its text is skipped");
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

bool TextCache::available(bool bold) { return font(16, bold) != nullptr; }

float TextCache::lineWidth(std::string_view line, int sizePx, bool bold) {
    if (line.empty()) return 0;
    std::string text(line);
    std::string key = std::to_string(clampSize(sizePx) * 2 + (bold ? 1 : 0)) + '|' + text;
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    TTF_Font* f = font(sizePx, bold);
    int w = 0, h = 0;
    // A failure returns 0 without being stored in the table.
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    // The whole table is emptied at the limit; widths are cheap to measure again.
    if (widths_.size() >= kMaxMeasured) widths_.clear();
    widths_[key] = static_cast<float>(w);
    return static_cast<float>(w);
}

float TextCache::lineHeight(int sizePx, bool bold) {
    TTF_Font* f = font(sizePx, bold);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0.0f;
}

std::vector<std::string> TextCache::wrapLines(const std::string& text, int sizePx, bool bold, float maxWidth) {
    // A maxWidth of 0 splits at '\n' only, which is how measure() gets its unwrapped size.
    return wrapText(text, maxWidth, [&](std::string_view s) { return lineWidth(s, sizePx, bold); });
}

Vec2 TextCache::measureWrapped(const std::string& text, int sizePx, bool bold, float maxWidth) {
    TTF_Font* f = font(sizePx, bold);
    if (!f || text.empty()) return {};
    std::vector<std::string> lines = wrapLines(text, sizePx, bold, maxWidth);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, lineWidth(l, sizePx, bold));
    // The first line takes the full font height and each further one a line skip: height 28, skip
    // 30 and three lines give 28 + 60 = 88. render sizes its picture by the same rule.
    float h = TTF_FontHeight(f) + TTF_FontLineSkip(f) * (static_cast<float>(lines.size()) - 1);
    return {w, h};
}

Vec2 TextCache::measure(const std::string& text, int sizePx, bool bold) { return measureWrapped(text, sizePx, bold, 0); }

float TextCache::preferredWidth(const std::string& text, int sizePx, bool bold) { return measure(text, sizePx, bold).x; }

std::shared_ptr<Texture> TextCache::render(RenderDevice& device, const std::vector<std::string>& lines, int sizePx,
                                           bool bold, HAlign h, Color color) {
    TTF_Font* f = font(sizePx, bold);
    if (!f) return nullptr;
    const int skip = TTF_FontLineSkip(f), height = TTF_FontHeight(f);
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                // RGBA32 fixes the byte order on any platform, so alpha is the fourth byte of each
                // pixel below.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
            if (!s) Log::warn(std::string("Text: cannot render a line (") + TTF_GetError() + ")");
        }
        if (s) width = std::max(width, s->w);
        // Null is pushed for an empty or failed line too, so the index still gives the line's row.
        rendered.push_back(s);
    }
    RgbaImage img(width, std::max(1, height + skip * (static_cast<int>(lines.size()) - 1)));
    const uint8_t r = color.r8(), g = color.g8(), b = color.b8();
    // The colour goes into clear pixels as well, and the glyphs then write alpha only; a scaled
    // copy can thus blend at glyph edges without picking up another colour.
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
    }
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        // In a picture 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
        int x0 = h == HAlign::Left ? 0 : (h == HAlign::Center ? (width - s->w) / 2 : width - s->w);
        int y0 = static_cast<int>(i) * skip;
        for (int y = 0; y < s->h && y0 + y < img.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w && x0 + x < img.width; ++x) img.at(x0 + x, y0 + y)[3] = row[x * 4 + 3];
        }
        SDL_FreeSurface(s);
    }
    ++renders_;
    return device.createTexture(img, false, true);
}

RgbaImage TextCache::paint(const std::string& text, int sizePx, bool bold, Color color) {
    TTF_Font* f = font(sizePx, bold);
    if (!f || text.empty()) return {};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) {
        Log::warn(std::string("Text: cannot render a line (") + TTF_GetError() + ")");
        return {};
    }
    RgbaImage img(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            uint8_t* px = img.at(x, y);
            px[0] = color.r8();
            px[1] = color.g8();
            px[2] = color.b8();
            // Here the colour's alpha is baked into the pixels, unlike in render: 255 at alpha 0.5
            // is stored as 128.
            px[3] = static_cast<uint8_t>(row[x * 4 + 3] * color.a + 0.5f);
        }
    }
    SDL_FreeSurface(s);
    return img;
}

std::shared_ptr<Texture> TextCache::lookup(RenderDevice& device, const std::string& text, int sizePx, Color color,
                                           HAlign h, int wrapWidth, bool multiLine, bool bold, bool* made,
                                           bool mayShowLate) {
    // Alignment shapes the picture only when lines of different widths share it.
    HAlign keyAlign = multiLine ? h : HAlign::Left;
    const Color opaque{color.r, color.g, color.b, 1};
    char head[96];
    // Everything that changes the pixels is in the key, along with the device's serial. Alpha is
    // left out because it is applied at drawing. The text comes last, so a '|' inside it cannot be
    // mistaken for a separator.
    int n = std::snprintf(head, sizeof head, "%llu|%d|%c|%d|%d|%02x%02x%02x|",
                          static_cast<unsigned long long>(device.serial()), sizePx, bold ? 'b' : 'r', wrapWidth,
                          static_cast<int>(keyAlign), opaque.r8(), opaque.g8(), opaque.b8());
    key_.assign(head, static_cast<size_t>(std::max(0, n)));
    key_ += text;
    if (std::shared_ptr<Texture>* hit = cache_.find(key_)) return *hit;
    // Hits have already returned, so only misses use up the allowance. After allowLate(2) two late
    // strings pass and the third gets null; nothing is cached for it, so a later call can still
    // render it.
    if (mayShowLate && lateLeft_-- <= 0) return nullptr;
    if (!font(sizePx, bold)) return nullptr;
    std::shared_ptr<Texture> tex =
        render(device, wrapLines(text, sizePx, bold, static_cast<float>(wrapWidth)), sizePx, bold, keyAlign, opaque);
    // A failed render is kept too, so it is not retried every frame.
    cache_.put(key_, tex, tex ? static_cast<size_t>(tex->width()) * tex->height() * 4 : 0);
    if (made) *made = true;
    return tex;
}

bool TextCache::warm(RenderDevice& device, const std::string& text, Rect box, int sizePx, Color color, HAlign h,
                     bool wrap, bool bold) {
    if (text.empty() || color.a <= 0) return false;
    sizePx = clampSize(sizePx);
    // Wrap width, clamped size and multi-line flag must be worked out as in drawText, or the key
    // would differ and the warmed picture would not be found. At least 1, since 0 means no
    // wrapping.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(box.w))) : 0;
    bool made = false;
    lookup(device, text, sizePx, color, h, wrapWidth, wrap || text.find('\n') != std::string::npos, bold, &made);
    return made;
}

void TextCache::drawText(RenderDevice& device, const std::string& text, Rect box, int sizePx, Color color,
                         HAlign h, VAlign v, bool wrap, bool bold, float scale, bool mayShowLate) {
    if (text.empty() || color.a <= 0 || !(scale > 0)) return;
    sizePx = clampSize(sizePx);
    // The text is laid out before scaling: a box 300 wide at scale 0.5 wraps at 600.
    int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(box.w / scale))) : 0;
    bool multiLine = wrap || text.find('\n') != std::string::npos;
    std::shared_ptr<Texture> tex = lookup(device, text, sizePx, color, h, wrapWidth, multiLine, bold, nullptr, mayShowLate);
    if (!tex) return;
    float w = static_cast<float>(tex->width()) * scale, ht = static_cast<float>(tex->height()) * scale;
    float x = h == HAlign::Left ? box.x : (h == HAlign::Center ? box.x + (box.w - w) * 0.5f : box.x + box.w - w);
    // y runs up: a box at y 10, 50 high, puts text 20 high at 40 for top, 25 for middle and 10 for
    // bottom.
    float y = v == VAlign::Top ? box.y + box.h - ht : (v == VAlign::Middle ? box.y + (box.h - ht) * 0.5f : box.y);
    // Whole units keep glyphs sharp on the full-size canvas.
    if (scale == 1) device.drawTexture(*tex, {std::round(x), std::round(y), w, ht}, Color{1, 1, 1, color.a});
    else device.drawTexture(*tex, {x, y, w, ht}, Color{1, 1, 1, color.a});
}

}  // namespace engine

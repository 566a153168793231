#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/LruCache.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text through SDL_ttf with the bundled DejaVu Sans (regular and bold). Strings are rendered once
// in their colour into textures kept in a bounded cache (least recently used out first), so that an
// opaque label is a plain copy, about a third of the cost of a tinted one on the software renderer;
// only the colour's alpha is applied when drawn, so fading costs no rendering. A string seen in a
// new colour is rendered again. Sizes are font sizes in canvas units. A font that cannot be read
// gives one log line; its text then measures 0 and draws nothing.
class TextCache {
public:
    explicit TextCache(size_t capacity = 512);
    TextCache(std::string regularFont, std::string boldFont, size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // One line per '\n', no wrapping.
    Vec2 measure(const std::string& text, int sizePx, bool bold = false);
    float preferredWidth(const std::string& text, int sizePx, bool bold = false);
    std::vector<std::string> wrapLines(const std::string& text, int sizePx, bool bold, float maxWidth);
    Vec2 measureWrapped(const std::string& text, int sizePx, bool bold, float maxWidth);
    float lineHeight(int sizePx, bool bold = false);  // baseline to baseline

    // Places the text in box (canvas units, y up) by the alignments; wrap breaks lines at the box's
    // width. Text wider or taller than the box overflows it (push a clip to cut it). `scale` draws the
    // text rendered at sizePx shrunk or grown by that much (and wraps at the box's width / scale).
    void drawText(RenderDevice& device, const std::string& text, Rect box, int sizePx, Color color,
                  HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool wrap = false, bool bold = false,
                  float scale = 1, bool mayShowLate = false);
    // Of the strings that may show late (mayShowLate), at most `n` are rendered from now until the
    // next call; the others draw nothing until a later call leaves room (a grid of labels appearing
    // at once is spread over a few frames instead of rendering them all in one).
    void allowLate(int n) { lateLeft_ = n; }

    // Renders the text as drawText would in that box (at rest, scale 1) without drawing it, so its
    // first appearance is a plain copy. Returns whether a string was rendered.
    bool warm(RenderDevice& device, const std::string& text, Rect box, int sizePx, Color color,
              HAlign h = HAlign::Left, bool wrap = false, bool bold = false);

    // One line of text as straight-alpha pixels in the colour, for pictures painted on the CPU.
    // Empty (0 x 0) when the font cannot be read or the text is empty.
    RgbaImage paint(const std::string& text, int sizePx, bool bold, Color color);

    bool available(bool bold = false);  // the font opens
    size_t cachedStrings() const { return cache_.size(); }
    int renders() const { return renders_; }  // strings rendered to textures so far
    void clear() { cache_.clear(); }
    // Between screens: strings the new screen does not draw go (see LruCache).
    void sceneLoaded() { cache_.sceneLoaded(); }
    size_t dropUnused() { return cache_.dropUnused(1u << 20); }

private:
    TTF_Font* font(int sizePx, bool bold);
    float lineWidth(std::string_view line, int sizePx, bool bold);
    // The cached picture of the text, rendered on a miss; `made` says whether it was.
    std::shared_ptr<Texture> lookup(RenderDevice& device, const std::string& text, int sizePx, Color color, HAlign h,
                                    int wrapWidth, bool multiLine, bool bold, bool* made, bool mayShowLate = false);
    std::shared_ptr<Texture> render(RenderDevice& device, const std::vector<std::string>& lines, int sizePx,
                                    bool bold, HAlign h, Color color);

    std::string paths_[2];
    bool ttfStarted_ = false;
    std::set<std::string> failed_;
    std::map<int, TTF_Font*> fonts_;
    LruCache<std::shared_ptr<Texture>> cache_;
    std::unordered_map<std::string, float> widths_;  // measured lines, dropped when large
    std::string key_;  // reused for every lookup, so a cached string draws without allocating
    int renders_ = 0;
    int lateLeft_ = 1 << 30;
};

}  // namespace engine

/*
 * Tells how wide a string is when only '\n' breaks its lines: measured by the shared text cache
 * when that has the font, otherwise estimated from the character count.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/TextCache.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

float Text::estimateWidth(const std::string& s, int size) {
    size_t widest = 0, line = 0;
    for (unsigned char c : s) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
            ++line;
        }
    }
    // The last line has no '\n' to close it, so it is compared here. "ab\nabc" at size 40 gives
    // 0.55 x 40 x 3 = 66.
    return 0.55f * static_cast<float>(size) * static_cast<float>(std::max(widest, line));
}

float Text::preferredWidth() const {
    TextCache& cache = UiRenderer::textCache();
    if (cache.available(bold)) return cache.preferredWidth(text, fontSize, bold);
    return estimateWidth(text, fontSize);
}

}  // namespace engine

/*
 * Breaks text into lines no wider than a limit, using a width function from the caller. wrapText
 * splits at '\n', then fills each line greedily with words. A word too wide for a line of its own
 * goes to breakWord, which cuts it between characters and leaves the last piece as the line being
 * filled, so following words can join it.
 */
#include "platform/render/TextLayout.h"

namespace engine {

namespace {

// UTF-8 bytes of the form 10xxxxxx belong to the character before them, so no cut may fall in
// front of one.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Splits a word too wide for a line into pieces that fit (at least one character each).
void breakWord(std::string_view word, float maxWidth, const std::function<float(std::string_view)>& widthOf,
               std::vector<std::string>& lines, std::string& line) {
    size_t start = 0;
    while (start < word.size()) {
        size_t end = start, lastFit = start;
        while (end < word.size()) {
            size_t next = end + 1;
            while (next < word.size() && continuation(static_cast<unsigned char>(word[next]))) ++next;
            // The lastFit test lets the first character through even when it is too wide; without
            // it the loop would never advance. At 10 per character and a limit of 25, "abcde"
            // gives "ab" and "cd", with "e" left in line.
            if (widthOf(word.substr(start, next - start)) > maxWidth && lastFit > start) break;
            lastFit = next;
            end = next;
        }
        std::string_view piece = word.substr(start, lastFit - start);
        start = lastFit;
        if (start < word.size()) lines.emplace_back(piece);
        else line = std::string(piece);
    }
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& widthOf) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a limit the paragraph is kept as it is, spaces included.
        if (maxWidth <= 0) {
            lines.emplace_back(para);
        } else {
            std::string line;
            size_t w = 0;
            bool any = false;
            while (w <= para.size()) {
                size_t sp = para.find(' ', w);
                std::string_view word = para.substr(w, sp == std::string_view::npos ? std::string_view::npos : sp - w);
                // One past the end stops the loop after the last word.
                w = sp == std::string_view::npos ? para.size() + 1 : sp + 1;
                // Runs of spaces yield empty words, so they shrink to one space, and leading or
                // trailing ones vanish.
                if (word.empty()) continue;
                any = true;
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (widthOf(candidate) <= maxWidth) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) lines.push_back(std::move(line));
                // A moved-from string has no guaranteed content, so it is emptied before reuse.
                line.clear();
                if (widthOf(word) <= maxWidth) line = std::string(word);
                else breakWord(word, maxWidth, widthOf, lines, line);
            }
            // A paragraph without words still gives one empty line, which keeps blank lines in the
            // text.
            if (!line.empty() || !any) lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

}  // namespace engine

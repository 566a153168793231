#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Breaks text into lines no wider than maxWidth (as widthOf measures them): at spaces, inside a
// word only when the word alone is too wide (between UTF-8 characters), and at every '\n'.
// maxWidth <= 0 breaks at '\n' only.
std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& widthOf);

}  // namespace engine

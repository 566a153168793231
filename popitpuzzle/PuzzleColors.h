#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"

// The colours a finished puzzle can take: each a painted texture for the board and a tint for the
// pop particles. The scene's texture and tint lists are both made from this one table, so they
// stay index-aligned.
namespace PuzzleColors {

enum class Pattern { Marble, Stripes, Dots, Rainbow };

struct Entry {
    std::string name;
    engine::Color base, accent;  // the texture's two colours
    engine::Color tint;          // of the pop particles
    Pattern pattern = Pattern::Marble;
};

const std::vector<Entry>& all();
// A seamless size x size texture of the colour, opaque.
engine::RgbaImage texture(const Entry& e, int size);

constexpr int kTextureSize = 128;

}  // namespace PuzzleColors

namespace PuzzleColors {
// The colour as a round, raised button face: its texture on a lit dome with a white rim, on
// transparent.
engine::RgbaImage swatch(const Entry& e, int size);
}  // namespace PuzzleColors

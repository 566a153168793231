#pragma once
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// The tile puzzle's pictures, painted once in code: bevelled hexagon cells in one colour per piece
// id, stones, recessed board slots, the board plate, shadows, resting outlines and highlights.
namespace TileLook {

enum class Kind { Cell, Stone, Slot, Plate, Shadow, Rest, Highlight };

constexpr int kPieceColours = 16;
engine::Color pieceColour(int id);

// Pixel size of each picture (one pixel a board unit; the plate overlaps its neighbours).
int widthOf(Kind kind);
int heightOf(Kind kind);

engine::RgbaImage paint(Kind kind, engine::Color colour = engine::Color::white());

// Cached per device; null where nothing draws.
std::shared_ptr<engine::Texture> texture(Kind kind);
const std::vector<std::shared_ptr<engine::Texture>>& tileSprites();

}  // namespace TileLook

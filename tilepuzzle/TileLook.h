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

// Kept by the picture baker; null where nothing draws. `bake` starts painting a level's pictures
// on the picture thread while the level list shows.
std::shared_ptr<engine::Texture> texture(Kind kind);
std::vector<std::shared_ptr<engine::Texture>> tileSprites();  // a cell in each piece colour
void bake();

}  // namespace TileLook

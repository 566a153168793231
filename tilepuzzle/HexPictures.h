#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

// Pictures of the tile puzzle's menus, painted once in code: a soft, glossy flat-topped hexagon
// tile with a drop shadow, and a round pop bubble on it when `bubble` is set.
engine::RgbaImage paintHexFace(int size, engine::Color color, bool bubble);
// Kept by the picture baker; `bake...` starts painting on the picture thread.
std::shared_ptr<engine::Texture> hexFaceTexture(int size, engine::Color color, bool bubble = false);
void bakeHexFace(int size, engine::Color color, bool bubble = false);
// The same tile in grey with a padlock on it, for what cannot be played yet.
std::shared_ptr<engine::Texture> lockedFaceTexture(int size);
void bakeLockedFace(int size);

// A cell of a finished board, the size of a piece cell, in greys to be tinted with the piece's
// colour: a raised bubble (armed) or the same bubble pressed in (popped).
engine::RgbaImage paintBubbleCell(bool popped);
std::shared_ptr<engine::Texture> bubbleCellTexture(bool popped);
void bakeBubbleCells();

#pragma once
#include <cstddef>  // RgbaImage.h uses size_t

#include "platform/render/RgbaImage.h"
#include "popit/BoardData.h"

// Pictures of boards painted in code: the small picture on a selection button, and the body
// texture of the multi-coloured look (each part of the body tinted like the bubbles on it).
namespace BoardPainter {

// A size x size picture of the whole board, raised bubbles lit from the upper left, on transparent.
engine::RgbaImage picture(const popit::BoardDef& board, int size);
// The body texture over the outline's bounds (as the body mesh maps it), opaque.
engine::RgbaImage bodyTexture(const popit::BoardDef& board, int size);
// The body colour of the multi-coloured look at a point of the board.
engine::Color bodyColorAt(const popit::BoardDef& board, engine::Vec2 p);

}  // namespace BoardPainter

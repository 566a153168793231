#pragma once
#include <cstddef>  // RgbaImage.h uses size_t
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/RgbaImage.h"
#include "popitpuzzle/PuzzleData.h"

// Pictures of a level painted on the CPU: the whole board as the pop-it picture shows it, each
// piece cut from that picture (so a piece shows its part of the board, with a bevel on its cut
// edges), each slot's highlight and the empty frame the slots lie in.
namespace PuzzleArt {

// A picture of part of the board: its pixels, and where its middle lies and how large it is in
// board units.
struct Cutout {
    engine::RgbaImage image;
    engine::Vec2 center, size;
};

// A slot's highlight is one colour: only its coverage is kept, a byte a pixel, and it becomes a
// picture (highlightPixels) while it shows.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // rows top first
};
struct Highlight {
    Mask mask;
    engine::Vec2 center, size;
};

struct LevelArt {
    std::vector<Cutout> pieces;     // in the level's piece order
    std::vector<Highlight> glows;   // the slot highlights, same order
    Cutout frame;                   // the shape without its pieces, with the cuts marked
};

// Pixels a board unit at which the pictures are painted: the size they are drawn at while the
// pieces are put together (a board unit is 0.72 world units, 100 pixels each), so that every
// frame copies them one to one.
constexpr float kPixelsPerUnit = 72;

// Where each picture lies, without painting: the same centres and sizes as paint() gives, with
// empty images. Cheap enough for a scene's assembly.
LevelArt layout(const popitpuzzle::PuzzleLevel& level);
// Every picture painted (tens of milliseconds: not for the main thread). Touches no device.
LevelArt paint(const popitpuzzle::PuzzleLevel& level);
// A highlight's picture: its colour under its coverage.
engine::RgbaImage highlightPixels(const Mask& mask);

}  // namespace PuzzleArt

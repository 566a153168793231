#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "popitpuzzle/PuzzleArt.h"
#include "popitpuzzle/PuzzleData.h"

// The authored levels and what is made from them, each made once and kept for the whole run, so
// that replaying a level reads no file and paints nothing twice. A level's pictures and board
// meshes take tens of milliseconds: they are made on a worker thread, ahead of need.
namespace Puzzles {
// The level with this index, read and checked on first use; null when missing or invalid.
const popitpuzzle::PuzzleLevel* get(int index);
// Where its pictures lie (no pixels); null without a level.
const PuzzleArt::LevelArt* layout(int index);

// A level's pictures on the CPU and its board's body (face and back plates, rim).
struct Prepared {
    PuzzleArt::LevelArt art;
    std::shared_ptr<engine::Mesh> plates, rim;
};
// Starts making them on a worker thread, unless they are made or under way.
void prepare(int index);
// Them once made, else null; never waits.
std::shared_ptr<const Prepared> ready(int index);
// Them, made on the spot or waited for; null without a level.
std::shared_ptr<const Prepared> wait(int index);

// A made level's pictures as textures on the current device, kept for the last few levels shown
// so that a replay uploads nothing; null until the level is made.
struct Textures {
    std::vector<std::shared_ptr<engine::Texture>> pieces, glows;
    std::shared_ptr<engine::Texture> frame;
};
std::shared_ptr<const Textures> textures(int index);

// A colour's texture pixels (kept for the whole run) and its texture on the current device.
std::shared_ptr<const engine::RgbaImage> colorPixels(int colorId);
std::shared_ptr<engine::Texture> colorTexture(int colorId);
// Its round button face (PuzzleColors::swatch) on the current device, painted once a run.
std::shared_ptr<engine::Texture> swatchTexture(int colorId);
constexpr int kSwatchSize = 180;

constexpr float kThickness = 0.34f;
constexpr float kBevel = 0.15f;
}  // namespace Puzzles

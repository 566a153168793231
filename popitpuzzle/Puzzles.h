#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "popitpuzzle/PuzzleArt.h"
#include "popitpuzzle/PuzzleData.h"

// The authored levels and what is made from them. A level's pictures and board meshes take tens of
// milliseconds: they are made on a low-priority thread ahead of need (the levels' files are read
// there too), and once a level's pictures are textures its CPU pixels go. What the scene holds is
// let go when the player leaves the puzzle (release).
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
// Starts making them on a worker thread, unless they are made or under way. `ahead`: only ahead of
// need (the level after the one on show), in the idle class, below the scene's own off-frame
// pictures; otherwise soon wanted (the mode selection's level), which a frame may wait for.
void prepare(int index, bool ahead = false);
// Them once made, else null; never waits.
std::shared_ptr<const Prepared> ready(int index);
// Them, made on the spot or waited for; null without a level. A level already on textures is
// not painted again: it is returned as made (meshes, no pixels).
std::shared_ptr<const Prepared> wait(int index);
// True once the level can be shown without waiting: made, or on textures of the current device.
bool isMade(int index);

// A made level's pictures as textures on the current device, with its board's meshes; kept for the
// last levels shown within kKeptTextureBytes so that a replay uploads nothing; null until the
// level is made. The slot highlights stay coverage masks: one shows at a time, and only while a
// piece is over its slot (PuzzleArt::highlightPixels makes its picture then).
struct Textures {
    std::vector<std::shared_ptr<engine::Texture>> pieces;
    std::vector<PuzzleArt::Mask> glows;
    std::shared_ptr<engine::Texture> frame;
    std::shared_ptr<engine::Mesh> plates, rim;
    size_t bytes = 0;
};
std::shared_ptr<const Textures> textures(int index);
constexpr size_t kKeptTextureBytes = 8u << 20;
// A level that no longer shows its pieces (its board is out): its kept textures go. Shown again
// (a restart), it is painted again.
void forgetTextures(int index);

// Lets go of what the scene holds: every level's textures and pixels, the colour and swatch
// textures (the colours' small pixels stay). Work under way finishes and is dropped.
void release();
// Bytes of pictures held: CPU pixels of made levels and swatches, and kept level textures.
size_t heldBytes();
// Of those, the CPU pixels alone.
size_t heldPixelBytes();

// A colour's texture pixels (kept for the whole run) and its texture on the current device.
std::shared_ptr<const engine::RgbaImage> colorPixels(int colorId);
std::shared_ptr<engine::Texture> colorTexture(int colorId);
// Its round button face (PuzzleColors::swatch) on the current device, painted with the colours
// on the first prepare.
std::shared_ptr<engine::Texture> swatchTexture(int colorId);
constexpr int kSwatchSize = 180;
// The backdrop's strip of tiles (PuzzleBackdrop::paintStrip), painted with the colours, as an
// opaque texture on the current device.
std::shared_ptr<engine::Texture> backdropTexture();
// Once every swatch and the backdrop are textures on the current device, their CPU pixels go
// (the colours' stay).
void letGoOfUploadedPixels();

constexpr float kThickness = 0.34f;
constexpr float kBevel = 0.15f;
}  // namespace Puzzles

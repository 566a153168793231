#pragma once
#include <chrono>
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "popit/BoardData.h"

// The authored boards and what is made from them, each made once and kept for the whole run, so
// that loading a board scene reads no file and builds no mesh twice.
namespace Boards {
// The board with this id, read and checked on first use; null when it is missing or invalid.
const popit::BoardDef* get(int id);
// The body's meshes (face and back plates, rim); null without a board.
std::shared_ptr<engine::Mesh> plates(int id);
std::shared_ptr<engine::Mesh> rim(int id);
// Pictures on the current device (made again for a new device); null without a device or board.
// The body texture is made from bodyPixels; only the bodies in use are kept (a new one lets go of
// the others nobody holds).
std::shared_ptr<engine::Texture> bodyTexture(int id);
// The multi-coloured body's texture on the CPU, for the world renderer's cached picture; null
// without a board or when it has one colour.
std::shared_ptr<const engine::RgbaImage> bodyPixels(int id);
// The selection picture: painted ahead (waited for until `until` at most, then null: it is still
// on its way), or painted here when nothing is to paint it.
std::shared_ptr<engine::Texture> picture(int id, std::chrono::steady_clock::time_point until);
// The selection picture once painted ahead (uploaded here), else null; never waits or paints.
std::shared_ptr<engine::Texture> readyPicture(int id);
// A board is up: only the first `count` selection pictures (those the selection opens on) stay;
// the others go, to be painted again once the selection is back (see warmPictures).
void keepPictures(int count);
// Makes one selection picture painted ahead a texture; false when none is waiting. Called each
// frame on the mode selection, so that the selection's load finds its first screen made.
bool uploadAhead();

// Ahead of need, on a thread below the frame's priority: the selection's pictures of boards
// first .. first + count - 1 (those on its first screen while the mode selection shows, the rest
// once the selection shows), each ready as soon as it is painted; and one board's meshes and body
// pixels (asked for when the selection's loading bar starts). What is not finished when it is
// wanted by picture() is waited for a little, or made then when nothing is to paint it. True when
// it asked for any (none was there or on its way).
bool warmPictures(int first = 0, int count = popit::kBoardCount);
void warmBoard(int id);
// Lets go of the pictures, meshes and pixels made so far (the pop-it scenes are left); work still
// running finishes on its thread and is dropped.
void release();
void waitWarm();  // until the work ahead asked for so far is finished (tests, benchmarks)
// Bytes of pixels and meshes held on the CPU, and of textures made (tests, benchmarks).
size_t heldBytes();

constexpr float kThickness = 0.6f;  // a slab, seen edge-on in the turn
constexpr float kBevel = 0.1f;  // its rounded edge; a wider one pinches the face of sharp or narrow parts
constexpr int kPictureSize = 250;  // drawn at its own size on the selection cards
// The body texture at about the size the board is drawn (100 pixels a board unit), so that the
// edges between colours stay sharp.
constexpr float kTexturePixelsPerUnit = 100;
constexpr int kMaxTextureSize = 1024;
}  // namespace Boards

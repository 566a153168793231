#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "popitpuzzle/PuzzleArt.h"
#include "popitpuzzle/PuzzleData.h"

// The authored levels and what is made from them, each made once and kept for the whole run, so
// that replaying a level reads no file and paints nothing twice.
namespace Puzzles {
// The level with this index, read and checked on first use; null when missing or invalid.
const popitpuzzle::PuzzleLevel* get(int index);
// Its pictures on the CPU and its board's meshes (face and back plates, rim); null without a level.
std::shared_ptr<const PuzzleArt::LevelArt> art(int index);
std::shared_ptr<engine::Mesh> plates(int index);
std::shared_ptr<engine::Mesh> rim(int index);
// A colour's texture pixels (kept for the whole run) and its texture on the current device.
std::shared_ptr<const engine::RgbaImage> colorPixels(int colorId);
std::shared_ptr<engine::Texture> colorTexture(int colorId);

constexpr float kThickness = 0.34f;
constexpr float kBevel = 0.15f;
}  // namespace Puzzles

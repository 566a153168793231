#pragma once
#include <cstddef>  // RgbaImage.h uses size_t

#include "platform/render/RgbaImage.h"

// The pop-it puzzle's backdrop: soft polka dots on pink in whole tiles of kTile pixels. The scene
// lays rows of one strip of tiles as wide as the screen, one row more than the screen's height, so
// it can slide down by a tile and start over.
namespace PuzzleBackdrop {
constexpr int kTile = 360, kBackdropW = 1080, kBackdropH = 1920 + kTile;

// kBackdropW x kTile, opaque. Touches no device: may be painted on any thread.
engine::RgbaImage paintStrip();
}  // namespace PuzzleBackdrop

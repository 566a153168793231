#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "shell/PictureBaker.h"

// The opening's, home's, the mode selection's and the board's loading card's pictures, painted
// ahead at the opening. Nothing on a mode's screens draws home's and the selection's (nor, but on
// the board screens, the card), so once one of those loads they are let go (textures and pixels),
// and the way back paints them again: a load of home, the mode selection or the board selection
// waits, a few frames at most, until what its first frames show is painted and uploaded.
namespace HomePictures {
// What the screen's first frames show (nothing for the other modes' screens).
std::vector<PictureBaker::Picture> shownOn(const std::string& scene);
// Starts painting what the opening and the screens one tap from home need, first needed first.
void bakeAhead();
// A scene was loaded: lets go of what neither it nor a screen a tap from it shows (but what a
// screen still holds); on home and the mode selection, asks again for what a tap from them shows.
void loaded(const std::string& scene);
// What those `scene` lets go of hold now (textures and pixels).
size_t heldBytesBeside(const std::string& scene);

// The most frames a load waits for its pictures (LoadWait), and
// each frame's share of their uploads.
constexpr int kMostFrames = 12;
constexpr double kFrameShareMs = 2;
// True when the load of `scene` may go ahead; false while it waits for its pictures.
bool readyToLoad(const std::string& scene);

// Hooks the above into loads and gates them (the game's loop does this); `uninstall` undoes it.
void install();
void uninstall();
}  // namespace HomePictures

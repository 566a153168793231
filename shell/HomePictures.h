#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "shell/PictureBaker.h"

// The opening's, home's and the mode selection's pictures, painted ahead at the opening. Nothing
// on a mode's screens draws them, so once one of those loads they are let go (textures and
// pixels), and the way back paints them again: a load of home or the mode selection waits, a few
// frames at most, until what its first frame shows is painted and uploaded.
namespace HomePictures {
// What the screen's first frame shows (nothing for other screens).
std::vector<PictureBaker::Picture> shownOn(const std::string& scene);
// Starts painting what the opening and the screens one tap from home need, first needed first.
void bakeAhead();
// Lets go of what no screen holds: the opening's alone (`modes` false) or with home's and the
// mode selection's.
void letGo(bool modes);
// What the opening's, home's and the mode selection's pictures hold now (textures and pixels), but
// for those a mode's screens show too.
size_t heldBytes();

// The most frames a load of home or the mode selection waits for its pictures (LoadWait), and
// each frame's share of their uploads.
constexpr int kMostFrames = 12;
constexpr double kFrameShareMs = 2;
// True when the load of `scene` may go ahead; false while it waits for its pictures.
bool readyToLoad(const std::string& scene);

// Lets go and gates the loads as above (the game's loop does this); `uninstall` undoes it.
void install();
void uninstall();
}  // namespace HomePictures

#pragma once
#include "platform/math/Quaternion.h"

namespace engine {

// When a mesh may be shown as a picture rendered once instead of as geometry.

// How the mesh faces the camera, given its rotation relative to the camera's: straight on
// (Front), turned half a turn about y (Behind), or neither within maxDegrees.
enum class SpriteFacing { None, Front, Behind };
SpriteFacing spriteFacing(Quat relativeToCamera, float maxDegrees);

// Every axis of the scale positive and within `tolerance` (a share, 0.03 = 3%) of their mean.
bool nearlyUniform(Vec3 scale, float tolerance);

// Picture side in pixels for a mesh `pixels` across on screen: a pixel of margin on each side,
// rounded up to a step, so that a gently changing size reuses pictures. 0 when too large to cache.
int spriteSizeFor(float pixels);

}  // namespace engine

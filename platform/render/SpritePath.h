#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/render/Mesh.h"

namespace engine {

// When a mesh may be shown as a picture rendered once instead of as geometry.

// How the mesh faces the camera, given its rotation relative to the camera's: straight on
// (Front), turned half a turn about y (Behind), or neither within maxDegrees.
enum class SpriteFacing { None, Front, Behind };
SpriteFacing spriteFacing(Quat relativeToCamera, float maxDegrees);

// Every axis of the scale positive and within `tolerance` (a share, 0.03 = 3%) of their mean.
bool nearlyUniform(Vec3 scale, float tolerance);

// Picture side in pixels for a mesh `pixels` across on screen, with a pixel of margin on each side;
// 0 when too large to cache. Pictures are made at the size they are drawn: the software renderer
// copies an unscaled picture about twice as fast as a scaled one.
int spriteSizeFor(float pixels);

// What a picture of the mesh turned by `look` needs to know, measured once per mesh and look (the
// picture sees the turned mesh along +z).
struct TurnedShape {
    float extent = 0;       // largest |x| or |y|
    Rect bounds;            // of x and y
    float silhouetteZ = 0;  // z of the outline: the nearest of the points at the extent
    bool showsFront = true;  // some triangle faces the viewer (a shell seen from behind does not)
};
TurnedShape measureTurned(const Mesh& mesh, Quat look);

}  // namespace engine

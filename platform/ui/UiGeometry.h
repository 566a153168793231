#pragma once
#include <vector>

#include "platform/math/Rect.h"

namespace engine {

// Pure layout and geometry of the UI widgets: no scene, no device.

enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method.
enum FillOriginHorizontal { kFillLeft = 0, kFillRight = 1 };
enum FillOriginVertical { kFillBottom = 0, kFillTop = 1 };
enum FillOrigin360 { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

// The part of r that a fill of `amount` (0..1) covers, as a polygon that can be drawn as a triangle
// fan from its first point (radial fills start at the centre). Empty when nothing is covered.
std::vector<Vec2> fillPolygon(Rect r, FillMethod method, int origin, float amount, bool clockwise = true);
// A radial fill sweeps one quadrant of the rect per quarter turn: the origin reached after `quarters`
// of them, and the quadrant swept first from an origin.
int radialOriginAfter(int origin, int quarters, bool clockwise);
Rect radialQuadrant(Rect r, int origin, bool clockwise);
// Area of a simple polygon (shoelace), positive whatever the winding.
float polygonArea(const std::vector<Vec2>& poly);

// Where a picture of aspect `aspect` (w / h) sits inside r when it keeps its aspect: centred, as large
// as fits.
Rect fitAspect(Rect r, float aspect);

// Scrolling along one axis. `view` and `content` are the extents [min, max] of the viewport and of
// the content on that axis; content shorter than the view rests at its pivot side (pivot 0..1).
struct ScrollAxis {
    float viewMin = 0, viewMax = 0;
    float contentMin = 0, contentMax = 0;
    float contentPivot = 0.5f;
};
// How far the content must move to be back in range (0 when it is).
float scrollOffset(const ScrollAxis& a);
// 0 with the content's min edge at the view's min edge, 1 with its max edge at the view's max edge.
float scrollNormalized(const ScrollAxis& a);
// The content move that brings it to normalized position n.
float scrollMoveForNormalized(const ScrollAxis& a, float n);
// Pulling content past its end moves it less and less: how much of an overshoot `over` shows.
float rubberBand(float over, float viewSize);
// Critically damped spring toward target that settles in about smoothTime seconds; velocity is kept
// between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

// Corner radius that fits r: at most half its shorter side, never negative.
float clampCornerRadius(Rect r, float radius);

}  // namespace engine

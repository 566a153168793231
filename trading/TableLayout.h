#pragma once
#include "platform/math/Vector.h"

// Where things sit on the trading screen, in canvas units (1080 x 1920, origin bottom left, y up).
// The world camera maps these one to one: a world unit is 100 canvas units, and the canvas centre
// is the world origin.
namespace TableLayout {
constexpr float kTableX0 = 30, kTableX1 = 1050, kTableY0 = 250, kTableY1 = 1385;
constexpr float kMatX0 = 190, kMatX1 = 890;
constexpr float kTheirMatY0 = 1010, kTheirMatY1 = 1350;
constexpr float kYourMatY0 = 300, kYourMatY1 = 640;
constexpr float kPadY = 825, kPadW = 250, kPadH = 160;
constexpr float kPadX[3] = {250, 540, 830};  // Add, Deal, End
constexpr float kPressOffset = 45;           // a hand presses this far from a pad's centre, on its side
constexpr engine::Vec2 kYourRest{965, 500}, kTheirRest{115, 1125};  // fingertips at rest
constexpr float kToySize = 145;
constexpr float kSweepY = kPadY;
constexpr float kSweepFromX = -260, kSweepStartX = 60, kSweepEndX = 1420;
// The score card over the table and the tray of item buttons under it.
constexpr float kCardY0 = 1400, kCardY1 = 1665;
constexpr float kTrayY0 = 15, kTrayY1 = 235;

inline engine::Vec2 toWorld(engine::Vec2 canvas) { return {(canvas.x - 540.0f) / 100.0f, (canvas.y - 960.0f) / 100.0f}; }
}  // namespace TableLayout

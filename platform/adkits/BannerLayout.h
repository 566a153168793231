#pragma once
#include "platform/math/Rect.h"

namespace engine {

// Banner sizes of the Orla kit.
enum class OrlaAdSize { Banner = 0, SmartBanner = 1 };
// Banner positions of the Orla kit, in the kit's order.
enum class OrlaAdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Height of every banner strip in canvas units; the standard banner is 320 x 50 scaled by three.
constexpr float kBannerHeight = 150.0f;
constexpr float kStandardBannerWidth = 960.0f;

// Where a banner strip sits on the 1080 x 1920 canvas (lower-left origin, y up).
Rect bannerRect(OrlaAdSize size, OrlaAdPosition position);
// Whether an int names a position (0..6).
bool validBannerPosition(int position);

}  // namespace engine

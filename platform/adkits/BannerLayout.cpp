/*
 * Turns a banner's size and named position into the rectangle its strip fills.
 */
#include "platform/adkits/BannerLayout.h"

#include "platform/core/UiRect.h"

namespace engine {

Rect bannerRect(OrlaAdSize size, OrlaAdPosition position) {
    const float w = size == OrlaAdSize::SmartBanner ? kCanvasWidth : kStandardBannerWidth;
    const float h = kBannerHeight;
    // On the 1080 x 1920 canvas a 960-wide banner gets centre 60, right 120, middle 885 and top
    // 1770; a smart banner spans the canvas, so its left, centre and right are all 0.
    const float left = 0, centre = (kCanvasWidth - w) * 0.5f, right = kCanvasWidth - w;
    const float bottom = 0, middle = (kCanvasHeight - h) * 0.5f, top = kCanvasHeight - h;
    switch (position) {
        case OrlaAdPosition::Top: return {centre, top, w, h};
        case OrlaAdPosition::Bottom: return {centre, bottom, w, h};
        case OrlaAdPosition::TopLeft: return {left, top, w, h};
        case OrlaAdPosition::TopRight: return {right, top, w, h};
        case OrlaAdPosition::BottomLeft: return {left, bottom, w, h};
        case OrlaAdPosition::BottomRight: return {right, bottom, w, h};
        case OrlaAdPosition::Center: return {centre, middle, w, h};
    }
    return {centre, bottom, w, h};
}

// The bounds are the first and last enumerators, Top and Center, so a new position must move the 6
// as well.
bool validBannerPosition(int position) { return position >= 0 && position <= 6; }

}  // namespace engine

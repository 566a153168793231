#pragma once
#include "platform/math/Rect.h"

namespace engine {

// How the portrait canvas (y up) sits in a target of pixels (y down): scaled to fit, centred,
// with bars on the long sides.
struct CanvasMapping {
    float scale = 1, offsetX = 0, offsetY = 0;
    int targetWidth = 1080, targetHeight = 1920;
    float canvasWidth = 1080, canvasHeight = 1920;

    Vec2 toTarget(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + (canvasHeight - canvas.y) * scale};
    }
    Vec2 toCanvas(Vec2 target) const {
        return {(target.x - offsetX) / scale, canvasHeight - (target.y - offsetY) / scale};
    }
    // Rect in target pixels (top-left corner, y down).
    Rect toTargetRect(const Rect& canvas) const {
        return {offsetX + canvas.x * scale, offsetY + (canvasHeight - canvas.y - canvas.h) * scale,
                canvas.w * scale, canvas.h * scale};
    }
    bool insideCanvas(Vec2 canvas) const {
        return canvas.x >= 0 && canvas.x <= canvasWidth && canvas.y >= 0 && canvas.y <= canvasHeight;
    }
};

// Fits a canvas of canvasW x canvasH into targetW x targetH.
CanvasMapping letterbox(int targetW, int targetH, float canvasW = 1080, float canvasH = 1920);

}  // namespace engine

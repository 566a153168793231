/*
 * Fits a canvas into a pixel target at one uniform scale and splits the leftover space evenly.
 */
#include "platform/render/CanvasMapping.h"

namespace engine {

CanvasMapping letterbox(int targetW, int targetH, float canvasW, float canvasH) {
    CanvasMapping m;
    m.targetWidth = std::max(1, targetW);
    m.targetHeight = std::max(1, targetH);
    m.canvasWidth = canvasW;
    m.canvasHeight = canvasH;
    // The smaller ratio fits both ways: 1080 x 1920 in 1920 x 1080 gives 0.5625 and offsetX
    // 656.25.
    m.scale = std::min(m.targetWidth / canvasW, m.targetHeight / canvasH);
    m.offsetX = (m.targetWidth - canvasW * m.scale) * 0.5f;
    m.offsetY = (m.targetHeight - canvasH * m.scale) * 0.5f;
    return m;
}

}  // namespace engine

#include "popitpuzzle/ScrollingBackdrop.h"

#include <cmath>

#include "platform/core/SceneObject.h"

void ScrollingBackdrop::follow() {
    if (!sprite || !sprite->sharedMaterial()) return;
    float v = sprite->sharedMaterial()->getTextureOffset(engine::Material::kMainTex).y;
    v -= std::floor(v);
    // Sampling further up the texture moves the pattern down. Whole pixels (0.01 world units)
    // only: the device then copies rows as they are instead of resampling the picture.
    transform().localPosition.y = restY - std::round(v * tileWorld * 100) / 100;
}

#include "popitpuzzle/ScrollingBackdrop.h"

#include <cmath>

#include "platform/core/SceneObject.h"

void ScrollingBackdrop::follow() {
    if (!sprite || !sprite->sharedMaterial()) return;
    float v = sprite->sharedMaterial()->getTextureOffset(engine::Material::kMainTex).y;
    v -= std::floor(v);
    // Sampling further up the texture moves the pattern down.
    transform().localPosition.y = restY - v * tileWorld;
}

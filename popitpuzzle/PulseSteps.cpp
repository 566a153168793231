/*
 * Rounds the source's x scale to steps counted from 1, so rest stays exact.
 */
#include "popitpuzzle/PulseSteps.h"

#include <cmath>

float PulseSteps::stepped(float scale, float step) {
    if (!(step > 0)) return scale;
    // At step 0.025, 1.06 is 2.4 steps out, giving 1.05.
    return 1 + std::round((scale - 1) / step) * step;
}

void PulseSteps::follow() {
    if (!source) return;
    const float s = stepped(source->transform.localScale.x, step);
    transform().localScale = {s, s, s};
}

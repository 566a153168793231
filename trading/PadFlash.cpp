/*
 * Any fingertip within 0.05 units of any point holds the glow at peak; otherwise its alpha falls
 * evenly to zero over fadeSeconds, where the renderer is switched off.
 */
#include "trading/PadFlash.h"

#include <algorithm>

#include "platform/core/Time.h"

using namespace engine;

void PadFlash::onFrame() {
    if (!glow) return;
    bool pressed = false;
    for (const auto& tip : fingertips)
        for (const auto& p : points)
            if (tip && p && Vec3::distance(tip->transform.position(), p->transform.position()) <= 0.05f) pressed = true;
    float a = pressed ? peak : std::max(0.0f, glow->color.a - peak * Time::deltaTime() / fadeSeconds);
    glow->color.a = a;
    glow->setEnabled(a > 0);
}

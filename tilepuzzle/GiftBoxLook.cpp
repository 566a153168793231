/*
 * Computes the pose of box and lid afresh each frame from the animator's state and time; only the
 * burst stays switched on.
 */
#include "tilepuzzle/GiftBoxLook.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Easing.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/AlphaGroup.h"

using namespace engine;

void GiftBoxLook::onFrame() {
    if (!animator || !box || !lid) return;
    // Capped at 1, so the opened pose holds however long the state lasts.
    const float t = std::min(animator->normalizedTime(0), 1.0f);
    float sway = 0, lift = 0, puff = 1, lidAlpha = 1;
    if (animator->currentStateName(0) == "Open") {
        if (t < 0.55f) {
            // The swing grows from 0 to 9 as t nears 0.55.
            sway = 9.0f * std::sin(t * 60.0f) * (t / 0.55f);
        } else {
            const float k = ease(EaseType::OutQuad, (t - 0.55f) / 0.45f);
            lift = 170 * k;
            // The lid is invisible from k = 0.625 on, before its flight ends.
            lidAlpha = 1 - std::min(1.0f, k * 1.6f);
            if (burst && !burst->activeSelf()) burst->setActive(true);
            puff = 1 + 0.12f * std::sin(k * 3.14159265f);
        }
    } else {
        sway = 3.0f * std::sin(Time::time() * 2.4f);
    }
    box->transform.localRotation = Quat::euler(0, 0, sway);
    box->transform.localScale = {puff, puff, 1};
    lid->setAnchoredPosition({0, 95 + lift});
    if (auto* g = lid->getComponent<AlphaGroup>()) g->alpha = lidAlpha;
}

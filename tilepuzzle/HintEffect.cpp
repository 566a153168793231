/*
 * Starts an endless linear tween on creation that writes the layer's alpha.
 */
#include "tilepuzzle/HintEffect.h"

#include "platform/anim/Motion.h"
#include "platform/core/SceneObject.h"

void HintEffect::onCreate() {
    canvasG = object().getComponent<engine::AlphaGroup>();
    engine::MotionArgs args;
    args.time = 0.6f;
    args.loop = engine::LoopType::PingPong;
    args.ease = engine::EaseType::Linear;
    // The callback checks that component and group still exist.
    engine::Ref<HintEffect> self = this;
    engine::Motion::valueTo(*this, 0.2f, 0.65f, args, [self](float v) {
        if (self && self->canvasG) self->canvasG->alpha = v;
    });
}

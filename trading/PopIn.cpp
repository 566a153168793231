/*
 * Shrinks the object to from times its own scale, then tweens it back with an ease that overshoots
 * before settling.
 */
#include "trading/PopIn.h"

#include "platform/anim/Motion.h"
#include "platform/core/SceneObject.h"

using namespace engine;

void PopIn::onCreate() {
    SceneObject& o = object();
    const Vec3 size = o.transform.localScale;
    o.transform.localScale = size * from;
    MotionArgs args;
    args.time = seconds;
    args.ease = EaseType::OutBack;
    Motion::scaleTo(o, size, args);
}

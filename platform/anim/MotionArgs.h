#pragma once
#include <functional>
#include <string>

#include "platform/anim/Easing.h"

namespace engine {

enum class LoopType { None, Loop, PingPong };

// Settings of one motion tween (see Motion.h).
struct MotionArgs {
    float time = 1;       // seconds
    float speed = 0;      // units per second; when above 0 it sets the time: distance / speed
    float delay = 0;      // seconds before the tween begins
    EaseType ease = EaseType::OutExpo;  // the package's usual default: fast start, soft arrival
    LoopType loop = LoopType::None;     // looping tweens never complete
    bool isLocal = false;               // moves and rotations in the parent's space, not the world's
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;  // once, on arrival
    std::string name;                  // for stop(obj, name)
};

}  // namespace engine

#pragma once

namespace engine {

// Easing curves over a tween's 0..1 progress. Every curve maps 0 to 0 and 1 to 1, except Punch,
// which kicks out towards the target and settles back at the start (ends at 0): a punch tween
// leaves its value where it began. Back and Elastic overshoot the 0..1 range in between.
enum class EaseType {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring,
    Punch,
};
constexpr int kEaseTypeCount = static_cast<int>(EaseType::Punch) + 1;

// t is clamped to 0..1 first.
float ease(EaseType type, float t);

}  // namespace engine

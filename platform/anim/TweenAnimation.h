#pragma once
#include <cstdint>
#include <string>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/math/Vector.h"

namespace engine {

// An authored tween on its own object, played by the game directly or by id (see Tweens.h).
// - Values: the start is `from` when useFrom is set, otherwise the object's value; the end is
//   `to`. With relative set, `from` and `to` are offsets added to the object's value. The
//   object's value is read once, when the tween first plays, so restarts replay the same path.
// - Move and rotate act on the local pose unless isLocal is cleared; rotations are Euler degrees
//   (so a turn of 360 spins fully); scale is the local scale; fade drives the alpha (x) of the
//   first Fadeable component on the object.
// - Timing: `delay`, then `loops` cycles of `duration` (-1: for ever). Yoyo runs every second
//   cycle backwards, so 2 yoyo loops go there and back. onComplete fires once at the end of the
//   last cycle, never for endless loops.
// - It advances only while its object is active and it is enabled, starting the frame after it
//   was played; while off it holds where it is. Autoplay starts it on its first frame.
// - play() starts or resumes; a finished tween stays finished (restart or rewind it).
//   restart() goes back to the start (and the delay) and plays; rewind() goes back and pauses.
class TweenAnimation : public Component {
    ENGINE_COMPONENT(TweenAnimation)
public:
    enum class Kind { Move, Scale, Rotate, Fade };
    enum class LoopType { Restart, Yoyo };

    Kind kind = Kind::Move;
    Vec3 from{}, to{};
    bool useFrom = false;
    bool relative = false;
    bool isLocal = true;
    float duration = 1;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    EaseType ease = EaseType::OutQuad;
    bool autoplay = true;
    bool ignoreTimeScale = false;
    std::string id;
    Signal<> onComplete;

    void play();
    void restart();
    void pause();
    void rewind();
    bool isPlaying() const { return playing_ && !complete_; }
    bool isComplete() const { return complete_; }

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    // Engine side: one Late-phase step.
    void step(int64_t scaledMicros, int64_t unscaledMicros);

private:
    void capture();
    void apply(float t);
    Vec3 read() const;
    void write(Vec3 v);

    bool captured_ = false;
    bool playing_ = false;
    bool complete_ = false;
    bool everPlayed_ = false;
    Vec3 start_{}, end_{};
    int64_t elapsed_ = 0;  // since the start of the delay
    int64_t heldFrame_ = -1;
};

}  // namespace engine

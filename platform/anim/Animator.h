#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// What lets a transition fire: a trigger, a bool flag having a value, or nothing (exit time alone).
struct AnimatorCondition {
    enum class Kind { None, Trigger, Flag };
    Kind kind = Kind::None;
    std::string name;
    bool value = true;

    static AnimatorCondition trigger(std::string name) { return {Kind::Trigger, std::move(name), true}; }
    static AnimatorCondition flag(std::string name, bool value = true) { return {Kind::Flag, std::move(name), value}; }
    static AnimatorCondition none() { return {}; }
};

// A small state machine per layer, stepped in the Late phase. The rules:
// - Layers are numbered from 0 and made as states are added. The first state added to a layer is
//   its entry state, where the layer starts and returns to.
// - A state has a length in seconds. Normalized time is time in state / length (a zero length is
//   at once 1). A looping state's normalized time keeps growing (its whole part counts the loops);
//   any other state stops at 1 and stays at its end until a transition takes it away.
// - Transitions are instant. Each step, per layer, in layer order: the state's time advances
//   (not on the frame the animator was enabled), then the first transition that may fire does:
//   transitions from any state ("" or "*") first, in the order added, then those from the
//   current state. An any-state transition never fires into the state the layer is already in.
// - A transition may fire when its condition holds (trigger set, or flag equal to its value; none
//   needs nothing) and, with an exit time, once the normalized time has reached it. A condition
//   of none needs an exit time.
// - A trigger stays set until a transition fires on it, which clears it, or resetTrigger().
//   Setting it twice is setting it once: it fires one transition. Triggers and flags belong to
//   the whole animator, so a trigger fires in the first layer that uses it.
// - At most one transition per layer per step; the new state starts at time 0.
// - Turning the animator off (object deactivated or component disabled) puts every layer back
//   in its entry state and clears triggers and flags.
// - play(name, layer) jumps to a state at once, at time 0.
// Add states before the transitions that name them.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    bool unscaledTime = false;  // step on real time instead of game time

    void addState(int layer, const std::string& name, float lengthSeconds, bool loop = false);
    void addTransition(int layer, const std::string& from, const std::string& to, AnimatorCondition when,
                       std::optional<float> exitTime = std::nullopt);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    std::string currentStateName(int layer = 0) const;  // "" for a layer without states
    bool isInState(int layer, const std::string& name) const;
    float normalizedTime(int layer = 0) const;
    void play(const std::string& stateName, int layer = 0);
    int layerCount() const { return static_cast<int>(layers_.size()); }

    void onEnable() override;
    void onDisable() override;
    // Engine side: one Late-phase step.
    void step(int64_t scaledMicros, int64_t unscaledMicros);

private:
    struct State {
        std::string name;
        int64_t lengthMicros = 0;
        bool loop = false;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        AnimatorCondition when;
        std::optional<float> exitTime;
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = 0;
        int64_t timeMicros = 0;
    };
    const Layer* layer(int i) const;
    int findState(const Layer& l, const std::string& name) const;
    bool canFire(const Layer& l, const Transition& t) const;
    float normalized(const Layer& l) const;
    void enter(Layer& l, int state);
    void resetToEntry();
    std::string where() const;

    std::vector<Layer> layers_;
    std::vector<std::string> triggers_;
    std::vector<std::string> flags_;  // names of the flags that are true
    int64_t enabledFrame_ = -1;
};

}  // namespace engine

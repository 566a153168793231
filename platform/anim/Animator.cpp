/*
 * Runs one small state machine per layer. Setup calls fill layers_ and turn state names into
 * indices; gameplay calls set triggers and flags or jump to a state; step() advances the time and
 * asks canFire() which transition to take. Triggers and flags are shared by the layers, so a
 * trigger used up by an earlier layer is gone for later ones in the same step. Setup calls that
 * make no sense are logged and ignored.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/TweenProgress.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

std::string Animator::where() const { return "animator on '" + object().name + "'"; }

void Animator::addState(int layer, const std::string& name, float lengthSeconds, bool loop) {
    if (layer < 0 || name.empty()) {
        Log::warn(where() + ": state needs a layer from 0 and a name, ignored");
        return;
    }
    // Skipped numbers become layers without states: adding to layer 2 first also makes 0 and 1,
    // which layer() reports as null and step() passes over.
    if (static_cast<int>(layers_.size()) <= layer) layers_.resize(static_cast<size_t>(layer) + 1);
    Layer& l = layers_[static_cast<size_t>(layer)];
    if (findState(l, name) >= 0) {
        Log::warn(where() + ": state '" + name + "' added twice on one layer, ignored");
        return;
    }
    l.states.push_back({name, toMicros(lengthSeconds), loop});
}

void Animator::addTransition(int layer, const std::string& from, const std::string& to, AnimatorCondition when,
                             std::optional<float> exitTime) {
    const Layer* cl = this->layer(layer);
    if (!cl) {
        Log::warn(where() + ": transition on layer " + std::to_string(layer) + " without states, ignored");
        return;
    }
    Layer& l = layers_[static_cast<size_t>(layer)];
    Transition t;
    // -1 means any state but is also findState()'s answer for not found, so the next check looks
    // at the name again to tell them apart.
    t.from = (from.empty() || from == "*") ? -1 : findState(l, from);
    t.to = findState(l, to);
    if ((t.from < 0 && !(from.empty() || from == "*")) || t.to < 0) {
        Log::warn(where() + ": transition '" + from + "' -> '" + to + "' names an unknown state, ignored");
        return;
    }
    // With neither, the transition would fire on the first step that finds its from state current,
    // without waiting for anything.
    if (when.kind == AnimatorCondition::Kind::None && !exitTime) {
        Log::warn(where() + ": transition '" + from + "' -> '" + to + "' has neither condition nor exit time, ignored");
        return;
    }
    t.when = std::move(when);
    t.exitTime = exitTime;
    l.transitions.push_back(std::move(t));
}

void Animator::setTrigger(const std::string& name) {
    bool used = false;
    for (auto& l : layers_)
        for (auto& t : l.transitions)
            used = used || (t.when.kind == AnimatorCondition::Kind::Trigger && t.when.name == name);
    // Only a warning: the trigger is still stored, so a transition added later can fire on it.
    if (!used) Log::warn(where() + ": no transition uses trigger '" + name + "'");
    if (!isTriggerSet(name)) triggers_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::isTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::setBool(const std::string& name, bool value) {
    // Erasing first keeps a name in the list at most once. A flag never set reads as false, so a
    // Flag condition with value false holds from the start.
    std::erase(flags_, name);
    if (value) flags_.push_back(name);
}

bool Animator::getBool(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

const Animator::Layer* Animator::layer(int i) const {
    // A non-null result has at least one state, so callers index states with current without a
    // further check.
    if (i < 0 || i >= static_cast<int>(layers_.size()) || layers_[static_cast<size_t>(i)].states.empty())
        return nullptr;
    return &layers_[static_cast<size_t>(i)];
}

int Animator::findState(const Layer& l, const std::string& name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Animator::currentStateName(int layer) const {
    const Layer* l = this->layer(layer);
    return l ? l->states[static_cast<size_t>(l->current)].name : std::string();
}

bool Animator::isInState(int layer, const std::string& name) const {
    const Layer* l = this->layer(layer);
    return l && l->states[static_cast<size_t>(l->current)].name == name;
}

float Animator::normalized(const Layer& l) const {
    const State& s = l.states[static_cast<size_t>(l.current)];
    if (s.lengthMicros <= 0) return 1;
    float n = static_cast<float>(static_cast<double>(l.timeMicros) / static_cast<double>(s.lengthMicros));
    // Half way through its third pass a looping state gives 2.5, so exit times above 1 work there;
    // a one-shot state is capped at 1 and never reaches them.
    return s.loop ? n : std::min(n, 1.0f);
}

float Animator::normalizedTime(int layer) const {
    const Layer* l = this->layer(layer);
    return l ? normalized(*l) : 0.0f;
}

void Animator::play(const std::string& stateName, int layer) {
    const Layer* cl = this->layer(layer);
    int s = cl ? findState(*cl, stateName) : -1;
    if (s < 0) {
        Log::warn(where() + ": no state '" + stateName + "' on layer " + std::to_string(layer));
        return;
    }
    // Playing the current state restarts it. Triggers stay set, so a pending one can take the new
    // state away on the next step.
    enter(layers_[static_cast<size_t>(layer)], s);
}

void Animator::enter(Layer& l, int state) {
    l.current = state;
    l.timeMicros = 0;
}

void Animator::resetToEntry() {
    for (auto& l : layers_) enter(l, 0);
    triggers_.clear();
    flags_.clear();
}

void Animator::onEnable() {
    enabledFrame_ = Time::frameCount();
    AnimSystem::add(this);
}

void Animator::onDisable() {
    AnimSystem::remove(this);
    resetToEntry();
}

bool Animator::canFire(const Layer& l, const Transition& t) const {
    // A transition from a named state to itself passes this test and restarts the state; only the
    // any-state kind is kept from re-entering the current one.
    if (t.from < 0 ? t.to == l.current : t.from != l.current) return false;
    if (t.exitTime && normalized(l) < *t.exitTime) return false;
    switch (t.when.kind) {
        case AnimatorCondition::Kind::None: return true;
        case AnimatorCondition::Kind::Trigger: return isTriggerSet(t.when.name);
        case AnimatorCondition::Kind::Flag: return getBool(t.when.name) == t.when.value;
    }
    return false;
}

void Animator::step(int64_t scaledMicros, int64_t unscaledMicros) {
    bool advance = Time::frameCount() != enabledFrame_;
    for (auto& l : layers_) {
        if (l.states.empty()) continue;
        const State& s = l.states[static_cast<size_t>(l.current)];
        if (advance) {
            // With a one-shot length of 500000, a time of 490000 plus a step of 16000 gives
            // 506000, cut to 500000: normalized time is then exactly 1 and an exit time of 1 can
            // fire.
            l.timeMicros += unscaledTime ? unscaledMicros : scaledMicros;
            // A finished one-shot state rests at its end; keep the count from running away.
            if (!s.loop) l.timeMicros = std::min(l.timeMicros, std::max<int64_t>(s.lengthMicros, 0));
        }
        const Transition* fire = nullptr;
        // Pass 0 looks at any-state transitions, pass 1 at those from a named state; within a pass
        // the order of adding decides.
        for (int pass = 0; pass < 2 && !fire; ++pass)
            for (auto& t : l.transitions)
                if ((t.from < 0) == (pass == 0) && canFire(l, t)) {
                    fire = &t;
                    break;
                }
        if (!fire) continue;
        // Cleared before the next layer is looked at, so the same trigger can't fire there too.
        // Other triggers that are set stay pending.
        if (fire->when.kind == AnimatorCondition::Kind::Trigger) resetTrigger(fire->when.name);
        enter(l, fire->to);
    }
}

}  // namespace engine

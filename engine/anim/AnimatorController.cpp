/*
 * Builds the tables of parameters, states and transitions that animators read by index. State
 * names become indices as a transition is added, so its states must exist by then. Conditions keep
 * the parameter's name and are looked up when tested, so parameters may be added after them.
 * Adding a state or transition returns a reference into a deque, which push_back leaves valid, and
 * the transition setters return *this so that they chain on it.
 */
#include "engine/anim/AnimatorController.h"

#include <cassert>

namespace engine {

// Conditions add up and must all hold: WhenTrigger("a").WhenBool("b", true) needs both. The exit
// time and duration setters replace the earlier value instead.
AnimatorTransition& AnimatorTransition::WhenTrigger(std::string name) {
    conditions.push_back({std::move(name), true});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(std::string name, bool value) {
    conditions.push_back({std::move(name), value});
    return *this;
}

AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
    // Negative values and NaN become 0, which still counts as having an exit time.
    exitTime = normalizedTime > 0.0f ? normalizedTime : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::WithDuration(float seconds) {
    duration = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

void AnimatorController::AddTrigger(std::string name) {
    assert(ParameterIndex(name) < 0 && "a parameter of that name exists");
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, false});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    assert(ParameterIndex(name) < 0 && "a parameter of that name exists");
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    assert(StateIndex(name) < 0 && "a state of that name exists");
    // A speed of 0, which negative values and NaN also become, holds the clip on its first frame.
    // The state's time then never grows, so an exit time above 0 is not reached if the clip has a
    // length.
    states_.push_back({std::move(name), std::move(clip), speed > 0.0f ? speed : 0.0f});
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int i = StateIndex(name);
    assert(i >= 0 && "SetDefaultState: no state of that name");
    // Where asserts are compiled out, an unknown name leaves the default as it was.
    if (i >= 0) defaultState_ = i;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.from = StateIndex(from);
    // An unknown target is kept as -1 where asserts are compiled out; Validate then lists it.
    t.to = StateIndex(to);
    assert(t.from >= 0 && "AddTransition: no source state of that name");
    assert(t.to >= 0 && "AddTransition: no target state of that name");
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    t.from = -1;
    t.to = StateIndex(to);
    assert(t.to >= 0 && "AddAnyStateTransition: no target state of that name");
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

// Only reports and changes nothing, so it can be run once the controller is fully built. One
// transition can give several messages.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> faults;
    auto where = [&](const AnimatorTransition& t) {
        std::string from = t.from < 0 ? std::string("any state") : "\"" + states_[size_t(t.from)].name + "\"";
        std::string to = (t.to >= 0 && t.to < int(states_.size())) ? states_[size_t(t.to)].name : "?";
        return name_ + ": transition from " + from + " to \"" + to + "\"";
    };
    if (states_.empty()) faults.push_back(name_ + ": no states");
    for (const auto& t : transitions_) {
        if (t.to < 0 || t.to >= int(states_.size()) || t.from >= int(states_.size())) {
            faults.push_back(where(t) + ": names a state that does not exist");
            // Skips the condition checks, so a transition with a bad state index gets just this
            // one message.
            continue;
        }
        // An exit time alone is enough, since it makes the transition wait for the source clip.
        if (t.conditions.empty() && !t.exitTime)
            faults.push_back(where(t) + ": has neither a condition nor an exit time, so it would fire every frame");
        for (const auto& c : t.conditions) {
            int p = ParameterIndex(c.parameter);
            if (p < 0) {
                faults.push_back(where(t) + ": tests \"" + c.parameter + "\", which is not a parameter");
            } else if (parameters_[size_t(p)].type == AnimatorParameterType::Trigger && !c.value) {
                faults.push_back(where(t) + ": tests trigger \"" + c.parameter + "\" for false, which never holds");
            }
        }
    }
    return faults;
}

}  // namespace engine

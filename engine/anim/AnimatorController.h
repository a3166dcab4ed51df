#pragma once
// AnimatorController: the state machine an Animator runs, shared by every animator that uses it.
// Parameters (triggers and flags) are what the game sets; states play clips; transitions move from a
// state (or from any state) to another when their conditions hold.
//
//   auto c = std::make_shared<AnimatorController>("crew");
//   c->AddBool("play");
//   c->AddState("Idle", idleClip);
//   c->AddState("Change", changeClip);
//   c->AddTransition("Idle", "Change").WhenBool("play", true);
//   c->AddTransition("Change", "Idle").AtExitTime(1.0f);
//
// Rules, checked once per frame in this order: transitions from any state first, then the current
// state's own, each in the order added; the first whose conditions all hold (and whose exit time, if
// it has one, has come) is taken, and it uses up the triggers it tested. One transition per frame;
// none while a cross-fade runs. A trigger stays set until a transition uses it (or ResetTrigger).
//
// Built once, in code, before animators use it; Validate() names what is wrong with it.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    // For a flag: the value it must have. A trigger must be set.
    bool value = true;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: a state of no length that plays nothing
    float speed = 1.0f;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // Normalised time of the source state (1 = the end of its clip) before which it cannot be taken.
    std::optional<float> exitTime;
    // Cross-fade, seconds: the old state plays on and fades out while the new one fades in.
    float duration = 0.0f;
    // An any-state transition may restart the state it leads to. Off by default.
    bool canTransitionToSelf = false;

    AnimatorTransition& WhenTrigger(std::string name);
    AnimatorTransition& WhenBool(std::string name, bool value);
    AnimatorTransition& AtExitTime(float normalizedTime);
    AnimatorTransition& WithDuration(float seconds);
    AnimatorTransition& ToSelf(bool allowed);
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    void AddTrigger(std::string name);
    void AddBool(std::string name, bool defaultValue = false);

    // The first state added is the one animators start in, unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(std::string_view name);

    // Between states added before. References stay valid as more are added.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    // What is wrong with the controller, one message per fault ("no states", a condition on an
    // unknown parameter, a transition that could fire every frame); empty when it is sound.
    std::vector<std::string> Validate() const;

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::deque<AnimatorState>& States() const { return states_; }
    const std::deque<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    // -1 when there is none of that name.
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine

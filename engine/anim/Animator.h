#pragma once
// Animator: runs an AnimatorController on its object. The game sets its parameters (SetTrigger,
// SetBool) and its playback speed; every frame, on game time, it takes a transition when one is due,
// plays the current state's clip on the object and the objects under it, and calls the clip's events
// as their moments pass (AnimatorController.h has the transition rules).
//
// Events go to every enabled component of this object that is an AnimationEventReceiver, and to the
// handlers given to OnEvent; an event that reaches nobody is logged as an error once, since it is
// usually a misspelt name. The events between the last frame's clip time and this frame's are called
// in time order, every loop of a looping clip; events at time 0 are called as the state starts.
// A handler may change the animator (a new state, a trigger): the rest of that frame's events are
// then dropped, and triggers take effect from the next frame.
//
// Enabling the animator (again) starts it over in the default state; its parameters keep their
// values. A disabled animator stands still. Setting a parameter the controller does not have is
// logged as an error once per name.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace engine {

class AnimatorSystem;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Starts over in the new controller's default state, with its parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Playback speed, a multiplier of every state's own; 0 holds. Default 1; negative reads as 0.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);

    // Jumps to `state` at once, at `normalizedTime` of its clip (events before that are skipped).
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Seconds the current state has played (at its speed); it runs on past the end of a clip that
    // does not loop, whose last frame then holds.
    float StateTime() const { return float(current_.time); }
    // StateTime over the clip's length: 1 at the end of the first run. A state of no length is at 1.
    float NormalizedTime() const;

    // A cross-fade in progress: the state fading out, and how far in the new one is (0 .. 1).
    bool IsInTransition() const { return inTransition_; }
    const std::string& PreviousStateName() const;
    float TransitionWeight() const;

    // Calls `fn` for every event of that function name.
    [[nodiscard]] Subscription OnEvent(const std::string& function, std::function<void(const AnimationEvent&)> fn);

    // Moves the animator on by `dt` seconds of game time (before Speed). The frame does this for
    // every enabled animator, in the advance step after timers, tweens and frame streams.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Playing {
        int state = -1;
        double time = 0.0;  // summed in double so that whole frames reach an event's moment
        bool fresh = true;  // its events at time 0 are still to come
    };
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::vector<Ptr<GameObject>> targets;  // one per track
    };

    void Restart();
    const AnimatorState* StateAt(int index) const;
    int Param(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool TryTransition();
    bool Holds(const AnimatorTransition& t) const;
    void Enter(const AnimatorTransition& t);
    void Bind(Binding& b, const AnimationClip* clip);
    void Apply();
    // Fires the current clip's events passed between state times `from` and `to`; false if the
    // animator was changed or destroyed by a handler.
    bool FireEvents(double from, double to, bool inclusive);
    bool Dispatch(const AnimationEvent& e);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> params_;
    float speed_ = 1.0f;
    Playing current_;
    Playing previous_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    uint64_t epoch_ = 0;  // grows whenever the current state is replaced
    Binding currentBinding_, previousBinding_;
    std::map<std::string, std::unique_ptr<Subject<AnimationEvent>>, std::less<>> handlers_;
    mutable std::vector<std::string> reported_;  // names already logged as faults
    AnimatorSystem* system_ = nullptr;            // set while active and enabled
};

}  // namespace engine

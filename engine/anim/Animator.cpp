/*
 * Moves an object through the controller's states and writes the sampled clip values to it and its
 * children. Step drives it: it may take one transition, advances the clocks of the current and
 * fading states, has Apply write the pose, then lets FireEvents call handlers, which therefore see
 * the new pose. Whatever replaces the current state raises epoch_, and FireEvents compares it
 * after each dispatch to notice a handler that did so. params_ runs parallel to the controller's
 * parameter list, so one index serves both.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const std::string kNoState;
// A looping clip runs through at most this many loops in one step; a longer step skips the rest.
constexpr int kMaxLoopsPerStep = 64;
// Clip moments are compared with this much slack, in seconds.
constexpr double kSlack = 1e-6;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    // One slot per parameter, in the controller's order, sized only here: the controller must have
    // all its parameters by now. A trigger starts unset whatever its defaultValue.
    if (controller_)
        for (auto& p : controller_->Parameters()) params_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    Restart();
}

// Leaves params_ alone, which is how values survive disabling and enabling. Without states
// current_.state stays -1 and Step does nothing.
void Animator::Restart() {
    ++epoch_;
    inTransition_ = false;
    previous_ = {};
    current_ = {};
    if (controller_ && !controller_->States().empty()) current_.state = controller_->DefaultState();
}

const AnimatorState* Animator::StateAt(int index) const {
    if (!controller_ || index < 0 || index >= int(controller_->States().size())) return nullptr;
    return &controller_->States()[size_t(index)];
}

// Gives the index only when both name and type match, so callers need just the test for -1. The
// fault key joins the calling method and the name: SetTrigger and ResetTrigger with the same
// misspelt name are logged once each.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* what) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i >= 0 && controller_->Parameters()[size_t(i)].type == type) return i;
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.push_back(key);
        std::string ctrl = controller_ ? "\"" + controller_->Name() + "\"" : "no controller";
        Log::Error("Animator on \"" + gameObject().Path() + "\" (" + ctrl + "): " + what + " \"" + std::string(name) +
                   "\": " + (i >= 0 ? "the parameter is of another type" : "there is no such parameter"));
    }
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) params_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) params_[size_t(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && params_[size_t(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) params_[size_t(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[size_t(i)];
}

// The comparison is false for NaN too, so that also becomes 0.
void Animator::SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = controller_ ? controller_->StateIndex(state) : -1;
    if (i < 0) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": Play \"" + std::string(state) + "\": there is no such state");
        return;
    }
    // Raised even when the state is already the current one, so playing it again from inside an
    // event handler still ends that round of events.
    ++epoch_;
    inTransition_ = false;
    previous_ = {};
    const AnimatorState* s = StateAt(i);
    float length = s->clip ? s->clip->Length() : 0.0f;
    float nt = normalizedTime > 0.0f ? normalizedTime : 0.0f;
    // On a 2 s clip, 0.5 gives a time of 1.0 with fresh off, so events at time 0 are not called.
    // The pose itself is written by the next Step.
    current_ = {i, double(nt) * double(length), nt == 0.0f};
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* s = StateAt(current_.state);
    return s ? s->name : kNoState;
}

const std::string& Animator::PreviousStateName() const {
    const AnimatorState* s = inTransition_ ? StateAt(previous_.state) : nullptr;
    return s ? s->name : kNoState;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = StateAt(current_.state);
    float length = (s && s->clip) ? s->clip->Length() : 0.0f;
    // Not wrapped for looping clips: 3 s into a 2 s loop reads 1.5, so an exit time above 1 can
    // wait for a later loop. The slack lets a sum of frame times that ends just short of the
    // clip's length still count as 1.
    return length > 0.0f ? float(current_.time / double(length) + kSlack) : 1.0f;
}

float Animator::TransitionWeight() const {
    if (!inTransition_) return 1.0f;
    // 0.1 s into a 0.4 s fade gives 0.25.
    return transitionDuration_ > 0.0f ? std::min(transitionElapsed_ / transitionDuration_, 1.0f) : 1.0f;
}

Subscription Animator::OnEvent(const std::string& function, std::function<void(const AnimationEvent&)> fn) {
    auto& subject = handlers_[function];
    // The subject stays in the map after its last subscriber leaves, which is why Dispatch asks
    // for SubscriberCount and not just for an entry.
    if (!subject) subject = std::make_unique<Subject<AnimationEvent>>();
    return subject->Subscribe(std::move(fn));
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.exitTime && NormalizedTime() < *t.exitTime) return false;
    for (const auto& c : t.conditions) {
        int i = controller_->ParameterIndex(c.parameter);
        // An unknown parameter blocks the transition. Enter relies on this when it indexes the
        // parameters without a check.
        if (i < 0) return false;
        bool v = params_[size_t(i)] != 0;
        if (controller_->Parameters()[size_t(i)].type == AnimatorParameterType::Trigger ? !v : v != c.value) return false;
    }
    return true;
}

// Call only after Holds has accepted `t`. Triggers that `t` does not test stay set for later
// transitions.
void Animator::Enter(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        int i = controller_->ParameterIndex(c.parameter);
        if (controller_->Parameters()[size_t(i)].type == AnimatorParameterType::Trigger) params_[size_t(i)] = 0;
    }
    ++epoch_;
    if (t.duration > 0.0f) {
        // Must be copied before current_ is overwritten; it carries the old state's time along, so
        // the old clip plays on from where it was.
        previous_ = current_;
        inTransition_ = true;
        transitionElapsed_ = 0.0f;
        transitionDuration_ = t.duration;
    } else {
        inTransition_ = false;
    }
    // Time left over past the source's exit time is not carried across: the new state starts at 0,
    // with its events at 0 still due.
    current_ = {t.to, 0.0, true};
}

// The self check applies to any-state transitions, where a flag that stays true would otherwise
// restart the target each time. A transition added from a state to itself is not held back by it.
bool Animator::TryTransition() {
    const auto& all = controller_->Transitions();
    for (const auto& t : all)
        if (t.from < 0 && (t.to != current_.state || t.canTransitionToSelf) && Holds(t)) {
            Enter(t);
            return true;
        }
    for (const auto& t : all)
        if (t.from == current_.state && Holds(t)) {
            Enter(t);
            return true;
        }
    return false;
}

void Animator::Step(float dt) {
    if (!controller_ || current_.state < 0) return;
    // Done before the clocks move, so a new state already plays for this frame's dt, and exit
    // times are judged on the time the previous step reached. It does not depend on speed: a held
    // animator can still change state.
    if (!inTransition_) TryTransition();

    // The fade runs on this value, without the state's own speed. With dt 0.1, speed_ 2 and a
    // state speed of 0.5, the state moves 0.1 s and the fade 0.2 s.
    float d = (dt > 0.0f ? dt : 0.0f) * speed_;
    const AnimatorState* state = StateAt(current_.state);
    double from = current_.time;
    bool inclusive = current_.fresh;
    current_.time += double(d * state->speed);
    // Cleared before any handler runs, so that a Play from a handler can set it again without
    // losing it here.
    current_.fresh = false;
    if (inTransition_) {
        if (const AnimatorState* p = StateAt(previous_.state)) previous_.time += double(d * p->speed);
        transitionElapsed_ += d;
        // Ended before Apply, so the step that completes the fade already shows the new clip
        // alone.
        if (transitionElapsed_ >= transitionDuration_) inTransition_ = false;
    }
    Apply();
    // Must stay last: a handler may destroy this animator, and its members cannot be touched after
    // that.
    FireEvents(from, current_.time, inclusive);
}

namespace {

// Turns state time into clip time. For a 2 s clip, time 5 gives 1 when looping and holds at 2
// otherwise. The early return for zero length also keeps fmod from dividing by 0.
float ClipTime(const AnimationClip& clip, double t) {
    double len = clip.Length();
    if (len <= 0.0) return 0.0f;
    if (clip.Loop()) return float(std::fmod(t, len));
    return float(t < len ? t : len);
}

Vec3 Sample(const AnimationTrack& track, float t) {
    return Vec3(track.curves[0].Evaluate(t), track.curves[1].Evaluate(t), track.curves[2].Evaluate(t));
}

void Write(GameObject& g, AnimatedProperty p, const Vec3& v) {
    Transform& t = g.transform();
    switch (p) {
        case AnimatedProperty::LocalPosition: t.SetLocalPosition(v); break;
        case AnimatedProperty::LocalScale: t.SetLocalScale(v); break;
        case AnimatedProperty::LocalEulerAngles: t.SetLocalEulerAngles(v); break;
        // Apply sends Float tracks to the track's own setter instead of here.
        case AnimatedProperty::Float: break;
    }
}

}  // namespace

// Looks paths up only when the clip changes, so an object that appears under a missing path later
// is not picked up while the same clip stays bound.
void Animator::Bind(Binding& b, const AnimationClip* clip) {
    if (b.clip == clip) return;
    b.clip = clip;
    b.targets.clear();
    if (!clip) return;
    for (const auto& track : clip->Tracks()) {
        GameObject* g = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
        if (!g) {
            std::string key = "path:" + clip->Name() + ":" + track.path;
            if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                reported_.push_back(key);
                Log::Error("Animator on \"" + gameObject().Path() + "\": clip \"" + clip->Name() +
                           "\" animates \"" + track.path + "\", which is not under it");
            }
        }
        // A missing target is stored as null, not left out: Apply uses the track's index for
        // targets too.
        b.targets.emplace_back(g);
    }
}

void Animator::Apply() {
    const AnimatorState* cur = StateAt(current_.state);
    const AnimationClip* clip = cur ? cur->clip.get() : nullptr;
    Bind(currentBinding_, clip);
    const AnimatorState* prev = inTransition_ ? StateAt(previous_.state) : nullptr;
    const AnimationClip* prevClip = prev ? prev->clip.get() : nullptr;
    Bind(previousBinding_, prevClip);
    float w = TransitionWeight();

    // The fading-out clip's own tracks first, so that the new clip has the last word.
    if (prevClip) {
        float t = ClipTime(*prevClip, previous_.time);
        const auto& tracks = prevClip->Tracks();
        for (size_t i = 0; i < tracks.size(); ++i) {
            GameObject* g = previousBinding_.targets[i].get();
            if (!g) continue;
            const AnimationTrack& tr = tracks[i];
            // A track found in both clips is left to the second loop, which blends it. Float
            // tracks never count as shared: the old one is set here and the new one after it,
            // without blending. Tracks of the old clip alone are written at full value throughout
            // the fade.
            bool shared = clip && std::any_of(clip->Tracks().begin(), clip->Tracks().end(), [&](const AnimationTrack& o) {
                              return o.path == tr.path && o.property == tr.property && o.property != AnimatedProperty::Float;
                          });
            if (shared) continue;
            if (tr.property == AnimatedProperty::Float)
                tr.set(*g, tr.curves[0].Evaluate(t));
            else
                Write(*g, tr.property, Sample(tr, t));
        }
    }
    // A state without a clip writes nothing, so objects keep the values they last had.
    if (!clip) return;
    float t = ClipTime(*clip, current_.time);
    float tp = prevClip ? ClipTime(*prevClip, previous_.time) : 0.0f;
    const auto& tracks = clip->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        GameObject* g = currentBinding_.targets[i].get();
        if (!g) continue;
        const AnimationTrack& tr = tracks[i];
        if (tr.property == AnimatedProperty::Float) {
            tr.set(*g, tr.curves[0].Evaluate(t));
            continue;
        }
        Vec3 v = Sample(tr, t);
        if (prevClip && w < 1.0f)
            for (const auto& o : prevClip->Tracks())
                if (o.path == tr.path && o.property == tr.property) {
                    // With the old value at 0, the new one at 10 and a weight of 0.25, the result
                    // is 2.5. The first matching track of the old clip is the one used.
                    v = Lerp(Sample(o, tp), v, w);
                    break;
                }
        Write(*g, tr.property, v);
    }
}

bool Animator::FireEvents(double from, double to, bool inclusive) {
    const AnimatorState* s = StateAt(current_.state);
    const AnimationClip* clip = s ? s->clip.get() : nullptr;
    // An empty window still goes on when inclusive, so a state entered at speed 0 gets its events
    // at time 0.
    if (!clip || clip->Events().empty() || (to <= from && !inclusive)) return true;
    const double len = clip->Length();
    const uint64_t epoch = epoch_;
    Ptr<Animator> self(this);
    // Each run of the clip that the window [from, to] touches, as an offset of state time.
    bool loops = clip->Loop() && len > 0.0;
    int firstRun = loops ? std::max(0, int(std::floor((from - kSlack) / len))) : 0;
    // For a 1 s loop, a window from 0.9 to 2.1 touches runs 0, 1 and 2; an event at 0.2 then fires
    // once, at 1.2. The slack brings in the next run when `to` falls a hair short of a full loop.
    int lastRun = loops ? int(std::floor((to + kSlack) / len)) : 0;
    lastRun = std::min(lastRun, firstRun + kMaxLoopsPerStep);
    for (int run = firstRun; run <= lastRun; ++run) {
        double base = double(run) * len;
        for (const auto& e : clip->Events()) {
            // With a little slack, so that an event exactly one frame's worth in is not a frame late.
            double at = base + double(e.time) - kSlack;
            // The start is normally excluded so that an event fires once. One at 0.5 has `at`
            // 0.499999: it passes in the window ending at 0.5, and fails `at > from` in the one
            // starting there. For a fresh state, the event at 0 has `at` just below 0 and needs
            // the wider test.
            bool after = inclusive ? at >= from - 2 * kSlack : at > from;
            if (!after || at > to) continue;
            bool handled = Dispatch(e);
            // self is tested first, since epoch_ cannot be read once the animator is gone. After a
            // change of state the clip in hand may no longer be the current one, so the loop has
            // to end here.
            if (!self || epoch_ != epoch || !IsActiveAndEnabled()) return false;
            if (!handled) {
                std::string key = "event:" + e.function;
                if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                    reported_.push_back(key);
                    Log::Error("Animator on \"" + gameObject().Path() + "\": event \"" + e.function + "\" of clip \"" +
                               clip->Name() + "\" has no receiver");
                }
            }
        }
    }
    return true;
}

bool Animator::Dispatch(const AnimationEvent& e) {
    bool handled = false;
    // Receivers are collected before any is called, because a handler may add or remove components
    // while the event is being delivered.
    std::vector<Ptr<Component>> list;
    for (auto& c : gameObject().Components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) list.emplace_back(c.get());
    Ptr<Animator> self(this);
    for (auto& h : list) {
        Component* c = h.get();
        // Tested again just before each call, as an earlier receiver may have destroyed or
        // disabled this one. A skipped receiver does not count as having handled the event.
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
        handled = true;
        // With the animator gone, handlers_ is gone too.
        if (!self) return true;
    }
    auto it = handlers_.find(e.function);
    if (it != handlers_.end() && it->second->SubscriberCount() > 0) {
        it->second->OnNext(e);
        handled = true;
    }
    return handled;
}

void Animator::OnEnable() {
    // Also raises epoch_, so a handler that disables and re-enables the animator still stops the
    // events in progress.
    Restart();
    system_ = &scene().System<AnimatorSystem>();
    system_->Add(this);
}

void Animator::OnDisable() {
    // system_ is null here if the system was destroyed first, since its destructor clears it.
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace engine

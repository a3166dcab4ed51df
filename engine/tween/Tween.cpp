/*
 * Creates tweens, advances them each frame and ends them. The functions in Tweens build a state
 * and give it to the current scene's TweenRunner, which owns it, while the returned Tween holds a
 * weak reference and edits that state directly. Run advances each live state, which turns elapsed
 * time into progress and writes a value through its setter. Ending only marks a state done; the
 * runner erases it once no walk of the list is under way.
 */
#include "engine/tween/Tween.h"

#include <cassert>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace detail {

float TweenState::FinalProgress() const {
    if (Punch()) return 1.0f;
    // An even number of yoyo loops ends where it began.
    if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) return 0.0f;
    // Endless loops land here too, so completing an endless yoyo by Kill puts it on its end value.
    return 1.0f;
}

void TweenState::Finish() {
    if (done) return;
    // A tween completed during its delay has not read its start value yet, and Apply needs it.
    if (!begun) {
        begun = true;
        Begin();
    }
    Apply(Punch() ? 1.0f : Evaluate(ease, FinalProgress()));
    // Set before the completion runs, so a completion that kills this same tween finds it done and
    // cannot run twice.
    done = true;
    if (onComplete) {
        // Moved out first, so replacing or clearing onComplete during the call cannot destroy the
        // running function.
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

bool TweenState::Advance(float dt) {
    if (done) return true;
    elapsed += dt;
    if (elapsed < delay) return false;
    if (!begun) {
        begun = true;
        Begin();
    }
    // Time past the delay counts: a delay of 0.5 and an elapsed 0.52 start the tween at 0.02.
    float t = elapsed - delay;
    // Testing the duration first keeps the divisions below from dividing by zero, and ends a
    // zero-length tween even when it loops forever. Three loops of 0.5 end once t reaches 1.5; any
    // excess is dropped, since Finish applies the final value.
    if (duration <= 0.0f || (loops > 0 && t >= duration * float(loops))) {
        Finish();
        return true;
    }
    // With a duration of 0.5, t 0.8 is loop 1 at local 0.6; a yoyo runs that loop backwards and
    // eases 0.4.
    float loopIndex = std::floor(t / duration);
    float local = (t - loopIndex * duration) / duration;
    if (Punch()) {
        Apply(local);
        return false;
    }
    // Progress is flipped before easing, so the way back retraces the same curve in reverse.
    bool backwards = loopType == LoopType::Yoyo && (int64_t(loopIndex) % 2 == 1);
    Apply(Evaluate(ease, backwards ? 1.0f - local : local));
    return false;
}

void PunchTween::Apply(float t) {
    if (t >= 1.0f) {
        set(start);
        return;
    }
    // A sine of `vibrato` half-swings under a linear decay; backward half-swings scaled by elasticity.
    float phase = t * float(vibrato) * kPi;
    // With vibrato 10, t 0.05 is the first forward peak, k 0.95. At t 0.15 the sine is -1 and k is
    // -0.85, which an elasticity of 0.5 reduces to -0.425.
    float s = std::sin(phase);
    float k = (1.0f - t) * s;
    if (s < 0.0f) k *= elasticity;
    set(start + punch * k);
}

}  // namespace detail

namespace {
// Creating, counting and killing by target all go through here, so each acts on the scene that is
// current at the call.
TweenRunner& Runner() {
    Scene* s = Scene::Current();
    assert(s && "tweens need a current scene");
    return s->System<TweenRunner>();
}

template <class V>
Tween MakeValue(std::function<V()> get, std::function<void(const V&)> set, V end, float duration) {
    // The getter is not called here: the start value is read when the delay is over, unless From
    // supplied one.
    auto s = std::make_shared<detail::ValueTween<V>>();
    s->get = std::move(get);
    s->set = std::move(set);
    s->end = end;
    s->duration = duration;
    return Runner().Add(std::move(s));
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    // The setters write to the live state, so a change applies from the next advance; once the
    // state is gone they do nothing.
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = seconds;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        // Advance takes any count not above 0 as endless, so 0 becomes a single run.
        s->loops = loops == 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock()) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetTarget(const Object& target) {
    if (auto s = state_.lock()) {
        // The address serves only for matching in Kill; the life record tells whether the object
        // still exists.
        s->target = &target;
        s->targetLife = target.LifeRecord();
    }
    return *this;
}
void Tween::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->done) return;
    // With a dead target the setter must not run, as it may write through a pointer to the
    // destroyed object.
    if (complete && !s->TargetDead())
        s->Finish();
    else
        s->done = true;
}
bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && !s->done && !s->TargetDead();
}

Tween TweenRunner::Add(std::shared_ptr<detail::TweenState> s) {
    // The runner's list holds the lasting reference, so handles expire when the state is erased.
    std::weak_ptr<detail::TweenState> weak = s;
    tweens_.push_back(std::move(s));
    return Tween(weak);
}

void TweenRunner::Run(FramePhase, const Clock& clock) {
    ++running_;
    // The count is fixed up front: tweens added by a completion wait for the next Run.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A plain pointer is enough: Add may move the list's elements but not the states, and
        // running_ holds off erasing.
        detail::TweenState* s = tweens_[i].get();
        if (s->done) continue;
        // Checked before advancing, so a destroyed target is never written to and no completion is
        // called.
        if (s->TargetDead()) {
            s->done = true;
            continue;
        }
        s->Advance(s->unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    // A nested Kill leaves the count above 0, so only the outermost walk erases and shifts
    // indices.
    if (--running_ == 0) std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

int TweenRunner::Kill(const void* target, bool complete) {
    // A completion called from here may add tweens or kill another target's; the walk holds off
    // their compaction so that the indices stay put.
    ++running_;
    int killed = 0;
    // Tweens that a completion adds for the same target lie past this count and survive the kill.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = tweens_[i];  // keep alive: a completion may add tweens
        if (s->done || s->target != target) continue;
        ++killed;
        if (complete && !s->TargetDead())
            s->Finish();
        else
            s->done = true;
    }
    if (--running_ == 0) std::erase_if(tweens_, [](const auto& s) { return s->done; });
    return killed;
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    // Finished tweens can linger until a walk ends, so the list's size would count too many.
    for (auto& s : tweens_)
        if (!s->done && !s->TargetDead()) ++n;
    return n;
}

namespace Tweens {

Tween To(std::function<float()> get, std::function<void(const float&)> set, float end, float duration) {
    return MakeValue<float>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vec2()> get, std::function<void(const Vec2&)> set, Vec2 end, float duration) {
    return MakeValue<Vec2>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end, float duration) {
    return MakeValue<Vec3>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end, float duration) {
    return MakeValue<Vec4>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Quat()> get, std::function<void(const Quat&)> set, Quat end, float duration) {
    return MakeValue<Quat>(std::move(get), std::move(set), end, duration);
}

Tween Move(Transform& t, Vec3 end, float duration) {
    // The lambdas hold a plain pointer; SetTarget makes the runner drop the tween before using it
    // after the transform is destroyed.
    Transform* p = &t;
    return To([p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration)
        .SetTarget(t);
}
Tween LocalMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return To([p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end,
              duration)
        .SetTarget(t);
}
Tween Rotate(Transform& t, Quat end, float duration) {
    Transform* p = &t;
    return To([p] { return p->Rotation(); }, [p](const Quat& v) { p->SetRotation(v); }, end, duration)
        .SetTarget(t);
}
Tween LocalRotate(Transform& t, Quat end, float duration) {
    Transform* p = &t;
    return To([p] { return p->LocalRotation(); }, [p](const Quat& v) { p->SetLocalRotation(v); }, end,
              duration)
        .SetTarget(t);
}
Tween Scale(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return To([p] { return p->LocalScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end, duration)
        .SetTarget(t);
}
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto s = std::make_shared<detail::PunchTween>();
    s->get = [p] { return p->LocalScale(); };
    s->set = [p](const Vec3& v) { p->SetLocalScale(v); };
    s->punch = punch;
    s->duration = duration;
    // A vibrato of 0 would keep the sine at 0 and nothing would move.
    s->vibrato = vibrato < 1 ? 1 : vibrato;
    // Below 0 the backward swings would turn forward; above 1 they would outgrow the forward ones.
    s->elasticity = Clamp01(elasticity);
    return Runner().Add(std::move(s)).SetTarget(t);
}

int Kill(const Object& target, bool complete) {
    // Passed as an Object address, the same form SetTarget stores, so the two compare equal.
    return Runner().Kill(&target, complete);
}
size_t ActiveCount() {
    return Runner().ActiveCount();
}

}  // namespace Tweens

}  // namespace engine

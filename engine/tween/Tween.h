#pragma once
// Tweens: values animated over game time. A tween starts in the frame it is made (in the frame's
// advance step, after Update), waits its delay, reads its start value (unless given one with From,
// which is applied at once), and runs on the scaled clock, so a time scale of 0 holds it.
// Tweens bound to a target (the transform they move, or SetTarget) end silently when the target is
// destroyed, and Tweens::Kill(target) finds them.
//
//   Tweens::Move(car.transform(), goal, 0.5f).SetEase(Ease::InBack).OnComplete([&] { ... });
//
// Tween is a handle; dropping it does not stop the tween.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenState> s) : state_(std::move(s)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` runs of the tween (< 0: forever). A yoyo runs every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time instead of the game's: on through a pause and a stopped clock (the time scale
    // at 0), as an animation of a menu shown then must.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> fn);
    // Binds the tween to `target`: it ends with it, and Kill(target) reaches it.
    Tween& SetTarget(const Object& target);
    // Starts from `value` instead of the current one, and applies it at once.
    template <class V>
    Tween& From(const V& value);

    // Stops the tween. With `complete` it first jumps to its end value and calls its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<detail::TweenState> state_;
};

namespace detail {

struct TweenState {
    virtual ~TweenState() = default;
    virtual void Begin() = 0;             // reads the start value
    virtual void Apply(float eased) = 0;  // 0 = start, 1 = end (may overshoot)
    virtual bool Punch() const { return false; }

    const void* target = nullptr;
    std::shared_ptr<Life> targetLife;  // empty when not bound
    float delay = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    bool begun = false;
    bool done = false;
    bool unscaled = false;
    std::function<void()> onComplete;

    bool TargetDead() const { return targetLife && !targetLife->object; }
    // The eased value at the end of the last loop.
    float FinalProgress() const;
    // Advances by dt; true when it has finished (its completion already called).
    bool Advance(float dt);
    void Finish();
};

template <class V>
V Blend(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Quat Blend(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, t);
}

template <class V>
struct ValueTween : TweenState {
    std::function<V()> get;
    std::function<void(const V&)> set;
    V start{}, end{};
    bool hasFrom = false;

    void Begin() override {
        if (!hasFrom) start = get();
    }
    void Apply(float eased) override { set(Blend(start, end, eased)); }
};

// Shakes a vector around its start value and comes back to it exactly.
struct PunchTween : TweenState {
    std::function<Vec3()> get;
    std::function<void(const Vec3&)> set;
    Vec3 start{0.0f}, punch{0.0f};
    int vibrato = 10;
    float elasticity = 1.0f;

    void Begin() override { start = get(); }
    void Apply(float t) override;
    bool Punch() const override { return true; }
};

}  // namespace detail

template <class V>
Tween& Tween::From(const V& value) {
    if (auto s = state_.lock()) {
        auto* vt = dynamic_cast<detail::ValueTween<V>*>(s.get());
        if (vt) {
            vt->start = value;
            vt->hasFrom = true;
            vt->set(value);
        }
    }
    return *this;
}

// Runs the tweens of one scene.
class TweenRunner : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::Advance);
    static constexpr int kOrder = 10;  // after timers, before frame streams

    explicit TweenRunner(Scene&) {}
    void Run(FramePhase phase, const Clock& clock) override;

    Tween Add(std::shared_ptr<detail::TweenState> s);
    int Kill(const void* target, bool complete);
    size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    // Walks of tweens_ under way (Run, Kill, and those their completions start): finished tweens
    // are only removed when the outermost one ends.
    int running_ = 0;
};

namespace Tweens {

// A value through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(const float&)> set, float end, float duration);
Tween To(std::function<Vec2()> get, std::function<void(const Vec2&)> set, Vec2 end, float duration);
Tween To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end, float duration);
Tween To(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end, float duration);
Tween To(std::function<Quat()> get, std::function<void(const Quat&)> set, Quat end, float duration);

// Transforms (bound to the transform).
Tween Move(Transform& t, Vec3 end, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween Rotate(Transform& t, Quat end, float duration);
Tween LocalRotate(Transform& t, Quat end, float duration);
Tween Scale(Transform& t, Vec3 end, float duration);
// Scales by up to `punch` around the current scale and settles back on it. `vibrato` is the number
// of swings; `elasticity` 0 .. 1 is how far a swing goes back past the start (1: as far as forward).
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Kills every tween bound to `target`; returns how many.
int Kill(const Object& target, bool complete = false);
// Running tweens of the current scene.
size_t ActiveCount();

}  // namespace Tweens

}  // namespace engine

/*
 * A standing figure watches for spinning cars, goes limp when one comes near, and later returns to
 * the pose recorded in Start. The _down flag splits Update in two: while standing it looks for
 * cars, while lying it counts time until GetUp. Physics and tweens both move the body parts, so
 * they take turns: KnockOver kills the tweens before it enables the ragdoll, and GetUp disables
 * the ragdoll before it starts new tweens.
 */
#include "game/Racing/TrackMarshal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing {

void TrackMarshal::Start() {
    _ragdoll = engine::Ptr<Vorlo::Utility::RagdollEnabler>(GetComponent<Vorlo::Utility::RagdollEnabler>());
    _standing.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        _standing.push_back({engine::Ptr<engine::Rigidbody>(body), body->transform().LocalPosition(),
                             body->transform().LocalRotation()});
}

void TrackMarshal::Update() {
    if (_down) {
        _downTime += engine::Time::DeltaTime();
        if (_downTime >= DownFor) GetUp();
        return;
    }
    const engine::Vec3 here = transform().Position();
    for (const auto& handle : Cars) {
        const Car::CarStateManager* car = handle.get();
        if (!car || !car->IsSpinning()) continue;
        const engine::Vec3 at = car->transform().Position();
        // The car's height is replaced by the figure's own, so only the horizontal distance
        // counts.
        if (glm::distance(engine::Vec3(at.x, here.y, at.z), here) <= KnockRadius) {
            KnockOver(at);
            return;
        }
    }
}

void TrackMarshal::KnockOver(const engine::Vec3& from) {
    Vorlo::Utility::RagdollEnabler* ragdoll = _ragdoll.get();
    if (_down || !ragdoll) return;
    _down = true;
    _downTime = 0.0f;
    // GetUp clears _down as its tweens begin, so a new hit can land while they still run and would
    // pull against the physics.
    for (const Pose& pose : _standing)
        if (engine::Rigidbody* body = pose.body.get()) engine::Tweens::Kill(body->transform());
    ragdoll->SetState(true);
    // Away from the car and a little up; the upper body harder, so the figure topples.
    engine::Vec3 away = transform().Position() - from;
    away.y = 0.0f;
    // A car almost exactly on the spot gives no usable direction to normalise, so the figure falls
    // backwards.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : transform().Forward() * -1.0f;
    for (const Pose& pose : _standing) {
        engine::Rigidbody* body = pose.body.get();
        if (!body) continue;
        // The push grows with local height: a part at 0 gets 0.4 of ShoveSpeed, one at 1.5 gets
        // 0.4 + 0.6, the full speed.
        const float height = body->transform().LocalPosition().y;
        const engine::Vec3 velocity =
            away * ShoveSpeed * (0.4f + 0.4f * height) + engine::Vec3(0.0f, 1.2f, 0.0f);
        // Multiplying by the mass gives heavy and light parts at the same height the same change
        // of speed.
        body->AddImpulse(velocity * body->Mass());
    }
}

void TrackMarshal::GetUp() {
    _down = false;
    if (auto* ragdoll = _ragdoll.get()) ragdoll->SetState(false);
    // Back into the standing pose, the parts drawn together by tweens while they are kinematic.
    for (const Pose& pose : _standing) {
        engine::Rigidbody* body = pose.body.get();
        if (!body) continue;
        engine::Transform& t = body->transform();
        engine::Tweens::LocalMove(t, pose.position, GetUpTime).SetEase(engine::Ease::InOutSine);
        engine::Tweens::LocalRotate(t, pose.rotation, GetUpTime).SetEase(engine::Ease::InOutSine);
    }
}

}  // namespace Racing

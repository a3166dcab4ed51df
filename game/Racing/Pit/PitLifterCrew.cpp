/*
 * Raises and lowers the car by tweening its height, and plays the lifter's animation alongside;
 * the tween alone moves the car.
 */
#include "game/Racing/Pit/PitLifterCrew.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Racing::Pit {

void PitLifterCrew::Awake() { _anim = engine::Ptr<engine::Animator>(GetComponent<engine::Animator>()); }

void PitLifterCrew::Prepare() {
    if (auto* anim = _anim.get()) anim->SetTrigger("ready");
}

void PitLifterCrew::Lift(engine::Transform& target, bool state) {
    // Held by handle, so a tween that outlives the car reads 0 and writes nothing.
    engine::Ptr<engine::Transform> car(&target);
    auto get = [car] { return car ? car->Position().y : 0.0f; };
    auto set = [car](const float& y) {
        if (engine::Transform* t = car.get()) {
            // Only the height is replaced, read fresh on each step, so x and z keep whatever else
            // sets them.
            engine::Vec3 p = t->Position();
            p.y = y;
            t->SetPosition(p);
        }
    };
    if (state)
        engine::Tweens::To(get, set, kLiftHeight, 1.0f).SetDelay(0.25f).SetTarget(target);
    else
        engine::Tweens::To(get, set, 0.0f, 0.25f).SetTarget(target);
    if (auto* anim = _anim.get()) anim->SetBool("play", state);
}

}  // namespace Racing::Pit

/*
 * Changes one wheel by swapping what is visible: the car's own wheel is hidden, then shown again
 * in the new compound's colour as the figure's wheel disappears. Prepare stores that colour,
 * ChangeTyre stores the car and the completion, and the animation events do the rest. Prepare must
 * therefore come first, and the completion runs only when the attach event arrives.
 */
#include "game/Racing/Pit/PitTyreCrew.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reactive/Timers.h"
#include "engine/render/Material.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Pit {

namespace {
void PaintBand(engine::MeshRenderer* wheel, const engine::Color& color) {
    // A missing wheel or a wheel without a second material is left unpainted.
    if (!wheel) return;
    if (engine::MaterialPtr band = wheel->GetMaterial(1)) band->SetColor(color);
}
}  // namespace

void PitTyreCrew::Awake() {
    _anim = engine::Ptr<engine::Animator>(GetComponent<engine::Animator>());
    if (auto* anim = _anim.get()) anim->SetEnabled(true);
}

void PitTyreCrew::Start() {
    if (auto* wheel = _newTyre.get()) wheel->gameObject().SetActive(false);
}

void PitTyreCrew::Prepare(const Properties::TyreRef& oldTyre, const Properties::TyreRef& newTyre) {
    if (oldTyre) PaintBand(_oldTyre.get(), oldTyre->Color);
    if (newTyre) {
        PaintBand(_newTyre.get(), newTyre->Color);
        // Kept for TyreAttach, which paints the car's wheel with it. Without a new tyre the colour
        // from the last preparation stays.
        _newColor = newTyre->Color;
    }
    if (auto* wheel = _newTyre.get()) wheel->gameObject().SetActive(true);
    if (auto* anim = _anim.get()) anim->SetBool("play", false);
}

void PitTyreCrew::ChangeTyre(Car::CarStateManager& car, std::function<void()> onComplete) {
    _car = engine::Ptr<Car::CarStateManager>(&car);
    _onComplete = std::move(onComplete);
    const float wait = engine::Random::Range(0.5f, 1.0f);
    // A wait of 0.5 to 1 second and a speed of 1 to 2 are drawn per figure, so the wheels of one
    // car finish at different moments.
    engine::Timer(double(wait), [this] {
        const float speed = engine::Random::Range(1.0f, 2.0f);
        if (auto* anim = _anim.get()) {
            anim->SetSpeed(speed);
            anim->SetBool("play", true);
        }
    }).AddTo(gameObject());
}

engine::MeshRenderer* PitTyreCrew::CarWheel() const {
    Car::CarStateManager* car = _car.get();
    if (!car || !car->PropertyManager) return nullptr;
    auto& wheels = car->PropertyManager->TyreMesh;
    // The key is checked before indexing, so a car without this wheel gives null and both
    // animation steps pass over it.
    return wheels.ContainsKey(_targetTyre) ? wheels[_targetTyre].get() : nullptr;
}

void PitTyreCrew::TyreDetach() {
    // Only the renderer goes off; the wheel object stays active for TyreAttach to show again.
    if (engine::MeshRenderer* wheel = CarWheel()) wheel->SetEnabled(false);
}

void PitTyreCrew::TyreAttach() {
    // The figure's wheel vanishes in the same call that shows the car's, so it seems to pass from
    // hand to hub.
    if (auto* wheel = _newTyre.get()) wheel->gameObject().SetActive(false);
    if (engine::MeshRenderer* wheel = CarWheel()) {
        wheel->SetEnabled(true);
        PaintBand(wheel, _newColor);
    }
    // Taken first: the completion may start the next stage at once.
    if (auto done = std::move(_onComplete)) done();
}

void PitTyreCrew::OnAnimationEvent(const engine::AnimationEvent& e) {
    // Events with other names are ignored.
    if (e.function == "TyreDetach") TyreDetach();
    else if (e.function == "TyreAttach") TyreAttach();
}

}  // namespace Racing::Pit

/*
 * Maps the car's state and the sign of its acceleration to an engine clip every frame. SwitchTo
 * ignores a clip that is already set, so these repeated calls do not restart the sound.
 */
#include "game/Racing/Car/CarSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car {

void CarSoundManager::Awake() {
    _car = engine::Ptr<CarStateManager>(GetComponentInParent<CarStateManager>());
    _source = engine::Ptr<engine::AudioSource>(GetComponent<engine::AudioSource>());
    // No two cars sound alike.
    if (engine::AudioSource* source = _source.get()) source->SetPitch(engine::Random::Range(0.9f, 1.1f));
}

void CarSoundManager::Update() {
    const CarStateManager* car = _car.get();
    if (!car) return;
    // Tested first because GetAcc reads the racing state even while another state is current.
    if (!car->IsRacing()) {
        SwitchTo(_idle);
        return;
    }
    const float acc = car->GetAcc();
    if (acc > 0.0f) SwitchTo(_speedUp);
    else if (acc < 0.0f) SwitchTo(_slowDown);
}

void CarSoundManager::SwitchTo(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = _source.get();
    if (!source || !clip || source->Clip() == clip) return;
    source->SetClip(clip);
    if (source->IsActiveAndEnabled()) source->Play();
}

void CarSoundManager::PlayKO() {
    // The impact has its own source, so it leaves the engine clip in place.
    if (engine::AudioSource* oneShot = _oneShot.get())
        if (_ko && oneShot->IsActiveAndEnabled()) oneShot->PlayOneShot(_ko, 2.0f);
}

}  // namespace Racing::Car

#pragma once
// CarSoundManager: the car's engine sound, chosen every frame from what the car does — idle while it
// is not racing (grid, pit lane, knock-out, spin), the rising clip while it accelerates, the falling
// one while it brakes; coasting keeps the clip that plays — and the knock-out impact. On the car or
// one of its children; reads the car only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Racing::Car {

class CarStateManager;

class CarSoundManager : public engine::Component {
public:
    // --- Authored.
    engine::AudioClipPtr _speedUp;
    engine::AudioClipPtr _slowDown;
    engine::AudioClipPtr _idle;
    engine::AudioClipPtr _ko;
    // The engine sound; replaced on creation by the audio source on this component's own object.
    engine::Ptr<engine::AudioSource> _source;
    // Plays the knock-out impact.
    engine::Ptr<engine::AudioSource> _oneShot;

    // The knock-out impact, once, at twice the one-shot source's volume.
    void PlayKO();

protected:
    void Awake() override;
    void Update() override;

private:
    void SwitchTo(const engine::AudioClipPtr& clip);

    engine::Ptr<CarStateManager> _car;
};

}  // namespace Racing::Car

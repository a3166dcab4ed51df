#pragma once
// AudioManager: plays the game's short interface sounds (FXType) from a small pool of audio sources,
// so that a few of them can overlap; a request that finds every source busy is dropped. Clicks get a
// random pitch. One per scene, in the game's one scene; the engine sounds of the cars are not played
// here. Whether anything is heard is the listener's volume, the player's sound setting: when the
// manager is created it applies the saved setting, so sound is right even before the settings view has
// run.
//
// The pitch comes from a random source of the manager's own, seeded from the game's seed: taps never
// change what the race's random draws give.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/Game/FXType.h"
#include "game/Vorlo/Utility/GenericSingleton.h"
#include "game/Vorlo/Utility/SerializedDictionary.h"

class AudioManager : public Vorlo::Utility::GenericSingleton<AudioManager> {
public:
    // The pitch range of a pitched sound.
    static constexpr float kMinPitch = 0.75f;
    static constexpr float kMaxPitch = 1.25f;
    // The save key of the player's sound setting (true: on).
    static constexpr const char* kSoundKey = "sound_enabled";

    // --- Authored: the clip of every effect. A missing one is a set-up fault (the lookup throws).
    Vorlo::Utility::SerializedDictionary<FXType, engine::AudioClipPtr> Clips;

    // Plays the clip of `fx` once on the first free source, at a pitch drawn from 0.75 .. 1.25 when
    // `randomPitch`, else at 1. Dropped when every source is busy.
    void PlayFX(FXType fx, bool randomPitch);

    // The pool: every audio source on the manager's object, in component order.
    const std::vector<engine::Ptr<engine::AudioSource>>& Sources() const { return _sources; }

protected:
    void Awake() override;

private:
    float NextPitch();

    std::vector<engine::Ptr<engine::AudioSource>> _sources;
    uint64_t _pitchState = 0;
};

namespace Scenes {
// A clip the build made (sounds/NAME.ogg or .wav), loaded once for the run; without the file, a
// silent clip of `silentLength` seconds keeps its place, so what waits for the sound behaves the same.
engine::AudioClipPtr LoadGameClip(const std::string& name, double silentLength);

// Makes the game's AudioManager under `parent` (a root when null): `sources` audio sources and the
// generated clip of every effect (a silent stand-in of the same role where a clip file is missing).
AudioManager& BuildAudioManager(engine::Scene& scene, int sources = 4, engine::GameObject* parent = nullptr);
}  // namespace Scenes

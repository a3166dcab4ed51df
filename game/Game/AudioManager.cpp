/*
 * Plays short effects through a pool of audio sources and builds the object that holds them.
 * BuildAudioManager loads the shared clips, then creates the sources and the manager; Awake
 * gathers those sources, seeds the pitch generator and applies the saved sound setting. PlayFX
 * then looks for an idle source on each request.
 */
#include "game/Game/AudioManager.h"

#include <map>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "game/Vorlo/Data/VorloDataManager.h"

std::string_view ToString(FXType fx) {
    switch (fx) {
        case FXType::Click:
            return "Click";
        case FXType::Finish:
            return "Finish";
        case FXType::RedLight:
            return "RedLight";
        case FXType::GreenLight:
            return "GreenLight";
        case FXType::PitWork:
            return "PitWork";
    }
    // Reached only by a value that matches no case above.
    return "?";
}

// The list is cleared first so that a repeated call cannot enter a source twice. The generator
// state is forced odd because an xorshift state of zero would stay zero for good. With no saved
// sound setting, the listener's volume is left as it is.
void AudioManager::Awake() {
    _sources.clear();
    for (engine::AudioSource* source : gameObject().GetComponents<engine::AudioSource>())
        _sources.emplace_back(source);
    // Any odd state will do for the generator; the game's seed makes it repeatable.
    _pitchState = (engine::Random::Seed() ^ 0x9E3779B97F4A7C15ull) | 1ull;

    auto& store = Vorlo::Data::VorloDataManager::Instance();
    if (store.HasKey(kSoundKey))
        engine::AudioListener::SetVolume(store.GetObject<bool>(kSoundKey, true) ? 1.0f : 0.0f);
}

float AudioManager::NextPitch() {
    // xorshift64*: enough for a pitch, and apart from the race's random draws.
    _pitchState ^= _pitchState >> 12;
    _pitchState ^= _pitchState << 25;
    _pitchState ^= _pitchState >> 27;
    const uint64_t bits = (_pitchState * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
    // 24 bits fit a float exactly, and dividing by the largest value makes both ends reachable: 0
    // gives pitch 0.75 and 16777215 gives 1.25.
    const float unit = float(bits) / float((1u << 24) - 1u);
    return kMinPitch + (kMaxPitch - kMinPitch) * unit;
}

void AudioManager::PlayFX(FXType fx, bool randomPitch) {
    engine::AudioSource* free = nullptr;
    for (const auto& handle : _sources) {
        engine::AudioSource* source = handle.get();
        // A handle may have become empty since Awake, and a disabled source is passed over like a
        // busy one.
        if (source && source->IsActiveAndEnabled() && !source->IsPlaying()) {
            free = source;
            break;
        }
    }
    if (!free) return;
    // The pitch is set on every play, since the source may still hold the one from an earlier
    // sound. It is drawn only after a source is found, so a dropped request does not advance the
    // generator.
    free->SetPitch(randomPitch ? NextPitch() : 1.0f);
    free->PlayOneShot(Clips[fx]);
}

namespace Scenes {

// The cache is keyed by name alone and also keeps silent clips, so the first call for a name
// decides the result; a later call with another `silentLength` gets the same clip.
engine::AudioClipPtr LoadGameClip(const std::string& name, double silentLength) {
    static std::map<std::string, engine::AudioClipPtr> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    engine::AudioClipPtr clip;
    // The .ogg file is tried first; if it is absent or yields no clip, the .wav file gets its
    // turn.
    for (const char* ext : {".ogg", ".wav"}) {
        const std::string path = engine::FindAsset("sounds/" + name + ext);
        if (!path.empty()) clip = engine::LoadSoundClip(path, name);
        if (clip) break;
    }
    if (!clip) clip = std::make_shared<engine::AudioClip>(name, silentLength);
    return loaded.emplace(name, clip).first->second;
}

AudioManager& BuildAudioManager(engine::Scene& scene, int sources, engine::GameObject* parent) {
    struct Effect {
        FXType fx;
        const char* file;
        double silentLength;
    };
    // Static, so the captureless lambda below can read it.
    static const Effect kEffects[] = {{FXType::Click, "click", 0.05},
                                      {FXType::Finish, "finish", 1.5},
                                      {FXType::RedLight, "red_light", 0.42},
                                      {FXType::GreenLight, "green_light", 0.95},
                                      {FXType::PitWork, "pit_work", 0.35}};
    // The clips are loaded once and shared by every manager of the run.
    static const std::vector<std::pair<FXType, engine::AudioClipPtr>> clips = [] {
        std::vector<std::pair<FXType, engine::AudioClipPtr>> out;
        for (const Effect& e : kEffects) out.emplace_back(e.fx, LoadGameClip(e.file, e.silentLength));
        return out;
    }();

    // The builder captures `sources` by reference, which holds because the template is
    // instantiated before this function returns. The sources are added ahead of the manager, so
    // they already exist whenever its Awake runs.
    engine::Template t{"AudioManager", [&](engine::Scene& s) -> engine::GameObject& {
                           engine::GameObject& g = s.CreateGameObject("AudioManager");
                           for (int i = 0; i < sources; ++i) g.AddComponent<engine::AudioSource>();
                           g.AddComponent<AudioManager>().Clips.Load(clips);
                           return g;
                       }};
    return *scene.Instantiate(t, parent).GetComponent<AudioManager>();
}

}  // namespace Scenes

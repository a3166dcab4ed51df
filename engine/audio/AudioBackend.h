#pragma once
// The sound output behind the audio model. The model decides what plays (sources, their clips,
// lengths, pitch and volume, AudioSource.h); a backend only makes it heard. The app installs one
// (OpenAL natively and on the web); until then, and in headless runs, the silent backend plays
// nothing, and the model behaves exactly the same.
//
// Every call comes from the main thread, during the frame. A voice is one playing clip: the model
// names it with an id it never reuses, starts it once, may change its parameters, and stops it once
// — also when it ran to its end by itself, so the backend can free what it holds (it must accept a
// stop for a voice it already finished).

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;

struct VoiceParams {
    // Linear gain: the source's volume (0 .. 1) times a one-shot's scale (which may take it above 1),
    // mute and distance; not the listener's volume (see SetListenerVolume).
    float gain = 1.0f;
    // Playback rate; 1 is the recorded speed and pitch. The magnitude counts; 0 holds the voice.
    float pitch = 1.0f;
    bool loop = false;

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning. The clip outlives the voice.
    virtual void StartVoice(VoiceId voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // The global volume, 0 .. 1, applied over every voice.
    virtual void SetListenerVolume(float volume) = 0;
    // Once per frame, after the frame's changes.
    virtual void EndFrame() {}
};

class SilentAudioBackend : public AudioBackend {
public:
    void StartVoice(VoiceId, const AudioClip&, const VoiceParams&) override {}
    void UpdateVoice(VoiceId, const VoiceParams&) override {}
    void StopVoice(VoiceId) override {}
    void SetListenerVolume(float) override {}
};

class Audio {
public:
    // Installs the output (null: the silent one) and tells it the listener's volume. Returns the one
    // it replaced. Voices already playing stay with the old backend's fate: install before sounds play.
    static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
};

}  // namespace engine

#pragma once
// OpenAlAudio: the sound output through OpenAL, natively and on the web (WebAudio underneath). Each
// voice plays on a source from a small pool; a clip's samples are uploaded once, on its first voice.
// A voice's gain, pitch and looping go to OpenAL only when they changed enough to be heard (a pitch
// by a quarter of a percent, a gain by half a percent): an engine's pitch follows its car every step,
// and on the web each new pitch reschedules the sound in WebAudio.
// Without a sound device (a server, a container) it plays nothing and says so once in the log, and
// the game runs on exactly as with sound.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class OpenAlAudio : public AudioBackend {
public:
    OpenAlAudio();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // A device is open and playing.
    bool HasDevice() const { return context_ != nullptr; }
    // Voices sounding now (for tests).
    size_t PlayingVoices() const { return voices_.size(); }

    void StartVoice(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    void SetListenerVolume(float volume) override;
    void EndFrame() override;

    static constexpr int kMaxSources = 32;

private:
    struct Voice {
        unsigned source = 0;
        VoiceParams applied;   // what OpenAL has
        bool held = false;     // paused by a pitch of 0
        bool fresh = true;     // nothing applied yet
        bool started = false;  // alSourcePlay called
    };
    unsigned BufferFor(const AudioClip& clip);
    // Sends what changed (enough to be heard) of `params`; pauses at a pitch of 0 and plays again after.
    void Apply(Voice& voice, const VoiceParams& params);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::unordered_map<uint64_t, unsigned> buffers_;  // by clip id
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<unsigned> free_;
    int sourcesMade_ = 0;
    bool exhaustedReported_ = false;
};

}  // namespace engine::audio

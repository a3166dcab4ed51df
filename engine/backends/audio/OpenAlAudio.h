#pragma once
// OpenAlAudio: the sound output through OpenAL, natively and on the web (WebAudio underneath). Each
// voice plays on a source from a small pool; a clip's samples are uploaded once, on its first voice.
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
    unsigned BufferFor(const AudioClip& clip);
    void Apply(unsigned source, const VoiceParams& params);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::unordered_map<uint64_t, unsigned> buffers_;  // by clip id
    std::unordered_map<VoiceId, unsigned> voices_;    // voice -> source
    std::vector<unsigned> free_;
    int sourcesMade_ = 0;
    bool exhaustedReported_ = false;
};

}  // namespace engine::audio

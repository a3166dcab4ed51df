#pragma once
// Inside the audio model: every call to the backend goes through here, so that recorders see it too.

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioOut {
public:
    static VoiceId NewVoiceId();
    static void Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params);
    static void Update(VoiceId voice, const VoiceParams& params);
    static void Stop(VoiceId voice);
    static void ListenerVolume(float volume);
    static void EndFrame();
};

}  // namespace engine

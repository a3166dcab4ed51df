#pragma once
// Records what the audio model sends to the backend while it lives: every voice started, changed and
// stopped, and the listener volume, in order. The installed backend still gets every call. For tests
// that check what was heard ("a click at pitch 1.1, then the finish sound").

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Start, Update, Stop, ListenerVolume };
    Kind kind;
    VoiceId voice = 0;
    std::string clip;  // Start only
    VoiceParams params;
    float volume = 0.0f;  // ListenerVolume only
};

class AudioRecorder {
public:
    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<AudioEvent>& Events() const { return events_; }
    // The Start events, oldest first.
    std::vector<AudioEvent> Started() const;
    // Names of the clips started, oldest first.
    std::vector<std::string> StartedClips() const;
    void Clear() { events_.clear(); }

private:
    friend class AudioOut;
    std::vector<AudioEvent> events_;
};

}  // namespace engine

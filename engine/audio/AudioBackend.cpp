/*
 * Passes voice and volume calls to one process-wide backend and copies them to the registered
 * recorders. AudioOut's Start, Update, Stop and ListenerVolume append an event to each recorder
 * before calling the backend, so a recording does not depend on which backend is set. Volume and
 * pause are stored separately and combined in Heard. The shared state has no lock, so calls from
 * several threads need ordering by the caller.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOut.h"
#include "engine/audio/AudioRecorder.h"

namespace engine {

namespace {
struct State {
    // Never null: SetBackend swaps in a silent backend when given none, so the calls below use it
    // without a check.
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::vector<AudioRecorder*> recorders;
    VoiceId nextVoice = 1;
    float volume = 1.0f;
    bool paused = false;
    Vec3 listener{0.0f};

    // What the output hears.
    float Heard() const { return paused ? 0.0f : volume; }
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // After the swap `backend` holds the old one, which the caller now owns. The new one gets the
    // volume directly and not through AudioOut, so recorders log no event for the change.
    std::swap(S().backend, backend);
    S().backend->SetListenerVolume(S().Heard());
    return backend;
}

AudioBackend& Audio::Backend() { return *S().backend; }

void AudioListener::SetVolume(float volume) {
    float v = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;  // NaN reads as 0
    if (v == S().volume) return;
    S().volume = v;
    // While paused the new volume is only stored. Pausing at 0.8 sends 0, setting 0.5 then sends
    // nothing, and resuming sends 0.5.
    if (!S().paused) AudioOut::ListenerVolume(v);
}

float AudioListener::Volume() { return S().volume; }

void AudioListener::SetPaused(bool paused) {
    if (paused == S().paused) return;
    S().paused = paused;
    AudioOut::ListenerVolume(S().Heard());
}

bool AudioListener::Paused() {
    return S().paused;
}
void AudioListener::SetPosition(const Vec3& position) { S().listener = position; }
Vec3 AudioListener::Position() { return S().listener; }

// Ids count up from 1, which leaves 0 for events that belong to no voice, as in ListenerVolume.
VoiceId AudioOut::NewVoiceId() { return S().nextVoice++; }

void AudioOut::Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
    for (auto* r : S().recorders) r->events_.push_back({AudioEvent::Kind::Start, voice, clip.Name(), params, 0.0f});
    S().backend->StartVoice(voice, clip, params);
}

void AudioOut::Update(VoiceId voice, const VoiceParams& params) {
    for (auto* r : S().recorders) r->events_.push_back({AudioEvent::Kind::Update, voice, {}, params, 0.0f});
    S().backend->UpdateVoice(voice, params);
}

void AudioOut::Stop(VoiceId voice) {
    for (auto* r : S().recorders) r->events_.push_back({AudioEvent::Kind::Stop, voice, {}, {}, 0.0f});
    S().backend->StopVoice(voice);
}

void AudioOut::ListenerVolume(float volume) {
    for (auto* r : S().recorders) r->events_.push_back({AudioEvent::Kind::ListenerVolume, 0, {}, {}, volume});
    S().backend->SetListenerVolume(volume);
}

void AudioOut::EndFrame() { S().backend->EndFrame(); }

AudioRecorder::AudioRecorder() { S().recorders.push_back(this); }
// The list holds plain pointers, so a recorder must leave it before it dies or the next event
// would be written to freed memory.
AudioRecorder::~AudioRecorder() { std::erase(S().recorders, this); }

std::vector<AudioEvent> AudioRecorder::Started() const {
    std::vector<AudioEvent> out;
    for (auto& e : events_)
        if (e.kind == AudioEvent::Kind::Start) out.push_back(e);
    return out;
}

std::vector<std::string> AudioRecorder::StartedClips() const {
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.kind == AudioEvent::Kind::Start) out.push_back(e.clip);
    return out;
}

}  // namespace engine

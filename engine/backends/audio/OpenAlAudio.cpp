/*
 * Plays the model's voices through OpenAL, with one source for each voice and one buffer for each
 * clip, shared by its voices. StartVoice finds or uploads the buffer, takes a source from free_ or
 * makes one, and sets it up through Apply; StopVoice returns the source to free_. A voice that
 * gets no context, buffer or source is not entered in voices_, so later calls for it find nothing
 * and return.
 */
#include "engine/backends/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {

OpenAlAudio::OpenAlAudio() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        Log::Info("Audio: no sound device; the game plays silently");
        return;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::Info("Audio: the sound device cannot play; the game plays silently");
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return;
    }
    device_ = dev;
    context_ = ctx;
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // The sources of playing voices join free_, so the next loop deletes them too. Sources go
    // before buffers, because OpenAL refuses to delete a buffer still attached to one.
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        free_.push_back(voice.source);
    }
    for (unsigned s : free_) {
        ALuint id = s;
        alDeleteSources(1, &id);
    }
    // A clip that failed to upload is held as 0, which alDeleteBuffers ignores.
    for (auto& [clip, buf] : buffers_) {
        ALuint id = buf;
        alDeleteBuffers(1, &id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudio::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.Id());
    if (it != buffers_.end()) return it->second;
    const AudioData* d = clip.Data();
    // Clips without samples or with more than two channels get no buffer and stay unheard.
    if (!d || d->samples.empty() || (d->channels != 1 && d->channels != 2)) return 0;
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, d->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d->samples.data(),
                 ALsizei(d->samples.size() * sizeof(int16_t)), ALsizei(d->sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buf);
        Log::Warning("Audio: clip " + clip.Name() + " cannot be played");
        // Remembered as 0, so later starts neither upload nor warn again.
        buffers_[clip.Id()] = 0;
        return 0;
    }
    buffers_[clip.Id()] = buf;
    return buf;
}

void OpenAlAudio::Apply(Voice& v, const VoiceParams& p) {
    const float gain = std::clamp(p.gain, 0.0f, 1.0f);
    const float pitch = std::abs(p.pitch);
    // Gain steps under 0.005 are held back, but measured from the last value sent, so a slow fade
    // adds up: from 0.500, 0.503 waits and 0.506 goes out. Reaching or leaving 0 is sent however
    // small the step. v.fresh forces the value out, because a reused source keeps its former gain.
    if (v.fresh || std::abs(gain - std::clamp(v.applied.gain, 0.0f, 1.0f)) >= 0.005f ||
        (gain == 0.0f) != (v.applied.gain <= 0.0f)) {
        alSourcef(v.source, AL_GAIN, gain);
        v.applied.gain = gain;
    }
    if (v.fresh || p.loop != v.applied.loop) {
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        v.applied.loop = p.loop;
    }
    if (pitch < 1e-3f) {
        // A pitch of 0 holds the voice where it is.
        if (v.started && !v.held) alSourcePause(v.source);
        v.held = true;
        v.fresh = false;
        return;
    }
    const float played = std::clamp(pitch, 0.05f, 4.0f);
    // The step is relative here, 0.25 percent: from 1.0, 1.002 waits and 1.003 goes out.
    if (v.fresh || std::abs(played - v.applied.pitch) >= 0.0025f * v.applied.pitch) {
        alSourcef(v.source, AL_PITCH, played);
        v.applied.pitch = played;
    }
    if (v.held && v.started) alSourcePlay(v.source);  // on from where it was held
    v.held = false;
    v.fresh = false;
}

void OpenAlAudio::StartVoice(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
    if (!context_) return;
    unsigned buf = BufferFor(clip);
    if (!buf) return;
    unsigned src = 0;
    if (!free_.empty()) {
        src = free_.back();
        free_.pop_back();
    } else if (sourcesMade_ < kMaxSources) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) return;
        src = id;
        ++sourcesMade_;
        // Fixed on the listener, so OpenAL adds no distance falloff; the model has it in the gain
        // already.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        if (!exhaustedReported_) Log::Warning("Audio: more voices at once than sources; some sounds are dropped");
        exhaustedReported_ = true;
        return;
    }
    alSourcei(src, AL_BUFFER, ALint(buf));
    Voice& v = voices_[voice] = Voice{};
    v.source = src;
    Apply(v, params);
    // A voice started at a pitch of 0 waits, unplayed, for a pitch.
    if (!v.held) {
        alSourcePlay(src);
        v.started = true;
    }
}

void OpenAlAudio::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    Apply(v, params);
    // First play of a voice that began on hold. Playing an already started one again would rewind
    // it.
    if (!v.started && !v.held) {
        alSourcePlay(v.source);
        v.started = true;
    }
}

void OpenAlAudio::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    // Detached only after the stop, since OpenAL rejects a buffer change on a playing or paused
    // source.
    alSourcei(it->second.source, AL_BUFFER, 0);
    free_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenAlAudio::SetListenerVolume(float volume) {
    if (context_) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::EndFrame() {
    // The model stops every voice it started, finished ones included; nothing to reap here. Errors
    // are cleared so they are not blamed on the next frame's calls.
    if (context_) alGetError();
}

}  // namespace engine::audio

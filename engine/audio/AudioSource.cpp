/*
 * Keeps the list of voices a source is playing and works out from the scene's unscaled clock when
 * each one ends, without asking the output. Play and PlayOneShot both go through StartVoice;
 * Advance then moves the voices on and drops the finished ones. Most setters only store a value,
 * and a playing voice takes up the change at the next Sync. Starting needs system_, which OnEnable
 * sets and OnDisable clears.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOut.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Clip ends are compared with this much slack, so that frame times summed in floating point end a
// clip in the frame that reaches its length.
constexpr double kEndSlack = 1e-6;

float Clamped(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }  // NaN -> lo
}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    StopOwn();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = Clamped(volume, 0.0f, 1.0f); }

// NaN is caught first because Clamped would turn it into -3, triple speed.
void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : Clamped(pitch, -3.0f, 3.0f); }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetMute(bool mute) { mute_ = mute; }

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Clamped(blend, 0.0f, 1.0f); }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    // A minimum above 0 keeps the division in CurrentGain defined at distance 0, and a maximum not
    // below it is what std::clamp there requires.
    minDistance_ = minDistance > 0.0f ? minDistance : 0.0001f;
    maxDistance_ = maxDistance > minDistance_ ? maxDistance : minDistance_;
}

void AudioSource::Play() {
    if (!system_) {
        Log::Warning("AudioSource on \"" + gameObject().Path() + "\" cannot play while it is disabled");
        return;
    }
    // At most one voice may be own: StopOwn and PlaybackTime settle for the first they find.
    StopOwn();
    if (clip_) StartVoice(clip_, 1.0f, true);
}

void AudioSource::Stop() {
    for (auto& v : voices_) AudioOut::Stop(v.id);
    voices_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Error("AudioSource on \"" + gameObject().Path() + "\": PlayOneShot without a clip");
        return;
    }
    if (!system_) {
        Log::Warning("AudioSource on \"" + gameObject().Path() + "\" cannot play while it is disabled");
        return;
    }
    StartVoice(std::move(clip), volumeScale > 0.0f ? volumeScale : 0.0f, false);
}

bool AudioSource::IsClipPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.own; });
}

double AudioSource::PlaybackTime() const {
    for (auto& v : voices_)
        if (v.own) return v.position;
    return 0.0;
}

float AudioSource::CurrentGain() const {
    if (mute_) return 0.0f;
    float gain = volume_;
    if (spatialBlend_ > 0.0f) {
        float d = glm::length(transform().Position() - AudioListener::Position());
        // With distances 1 and 500, a listener 4 units away gives 0.25; at blend 0.5 the factor is
        // then 0.5 + 0.125 = 0.625.
        float atten = minDistance_ / std::clamp(d, minDistance_, maxDistance_);
        gain *= (1.0f - spatialBlend_) + atten * spatialBlend_;
    }
    return gain;
}

VoiceParams AudioSource::ParamsFor(const Voice& v) const {
    VoiceParams p;
    p.gain = CurrentGain() * v.scale;
    p.pitch = pitch_;
    p.loop = v.own && loop_;
    return p;
}

void AudioSource::StartVoice(AudioClipPtr clip, float scale, bool own) {
    Voice v{AudioOut::NewVoiceId(), std::move(clip), 0.0, scene().clock().unscaledTime, scale, own, {}};
    // Recorded as sent, so the next Sync stays quiet unless something changes.
    v.sent = ParamsFor(v);
    AudioOut::Start(v.id, *v.clip, v.sent);
    voices_.push_back(std::move(v));
}

void AudioSource::StopOwn() {
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
        if (it->own) {
            AudioOut::Stop(it->id);
            voices_.erase(it);
            return;
        }
}

void AudioSource::Advance(double now) {
    double rate = std::abs(double(pitch_));
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        double length = v.clip->Length();
        // The current pitch applies to the whole step since clockAt: at pitch -2, half a second
        // moves the voice 1 s on.
        v.position += (now - v.clockAt) * rate;
        v.clockAt = now;
        bool loops = v.own && loop_;
        if (v.position + kEndSlack < length) {
            ++i;
        } else if (loops && length > 0.0) {
            // Keeps the overshoot, so loops do not drift: 2.3 s into a 2 s clip becomes 0.3 s,
            // even when one step spans several rounds.
            v.position = std::fmod(v.position, length);
            ++i;
        } else {
            AudioOut::Stop(v.id);
            // i stays put, since the next voice moves into this slot.
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
        }
    }
}

void AudioSource::Sync() {
    for (auto& v : voices_) {
        VoiceParams p = ParamsFor(v);
        if (p == v.sent) continue;
        v.sent = p;
        AudioOut::Update(v.id, p);
    }
}

void AudioSource::OnEnable() {
    system_ = &scene().System<AudioSystem>();
    system_->Add(this);
    // Comes after system_ is set, or Play would refuse.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace engine

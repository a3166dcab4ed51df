#pragma once
// AudioSource: plays clips from a scene object. It has one clip of its own (Play, Stop, Loop: an
// engine sound) and can lay any number of one-shot sounds over it (PlayOneShot: a click), each played
// once at the source's pitch and volume times its own scale.
//
// Sound runs on real time, not game time: a time scale of 0 does not hold it. A voice lasts its
// clip's length divided by |pitch| (pitch changes while it plays are followed), from the frame time at
// which it started: a 1 s clip started during frame 0, at 60 frames a second, is over at the start of
// frame 60. IsPlaying() is true while the source's own clip or any one-shot plays. Muting or a
// listener volume of 0 silences a source but does not stop it.
//
// A source plays while it is active and enabled; disabling or destroying it stops everything it
// plays, and Play on a disabled source is refused (with a warning). Distance: with a spatial blend
// above 0 the gain falls off with the distance from the listener (AudioListener), as MinDistance /
// distance between MinDistance and MaxDistance, blended with the plain gain by SpatialBlend.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return clip_; }
    // Changing the clip stops the source's own clip if it plays (one-shots play on).
    void SetClip(AudioClipPtr clip);

    // 0 .. 1; default 1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // -3 .. 3; default 1. Negative pitches play as fast as their magnitude.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // The source's own clip starts over at its end, until stopped. Default false.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip whenever the source becomes active and enabled. Default false.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0 (default): heard the same everywhere; 1: fully attenuated by distance.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Defaults 1 and 500 world units.
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);

    // Plays the source's clip from the beginning (again, if it already plays). No clip: nothing.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever plays, at volume times `volumeScale` (0 .. any).
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    bool IsPlaying() const { return !voices_.empty(); }
    // Whether the source's own clip plays (one-shots aside).
    bool IsClipPlaying() const;
    // Where the source's own clip is, in seconds of the clip; 0 when it does not play.
    double PlaybackTime() const;
    // Voices playing: the clip, if it plays, and the one-shots.
    size_t VoiceCount() const { return voices_.size(); }
    // The gain a voice of scale 1 is played at now: volume, mute and distance.
    float CurrentGain() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        double position;  // seconds into the clip
        double clockAt;   // the scene's unscaled time that `position` was reached at
        float scale;      // a one-shot's volume scale; 1 for the clip
        bool own;         // the source's own clip, not a one-shot
        VoiceParams sent;
    };

    void StartVoice(AudioClipPtr clip, float scale, bool own);
    void StopOwn();
    VoiceParams ParamsFor(const Voice& v) const;
    // Called by the audio system every frame: moves voices on to the real time `now` and ends those
    // that ran out.
    void Advance(double now);
    // Called by the audio system after the frame: sends changed parameters to the backend.
    void Sync();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    std::vector<Voice> voices_;
    AudioSystem* system_ = nullptr;  // set while active and enabled
};

}  // namespace engine

#pragma once
// ParticleSystem: an emitter of short-lived sprites (smoke, sparks, a boost flame). This is the model
// the renderer draws from: whether it plays, how many particles a second it emits, how long one
// lives. A system that does not loop stops by itself `duration` seconds of game time after Play.
// Play and Stop reach the particle systems of the children too unless told otherwise.
// Registers with the scene's RenderWorld while active and enabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleSystem : public Component {
public:
    bool looping = false;
    float duration = 1.0f;
    // Particles a second, times the multiplier (what damage smoke turns up and down).
    float rateOverTime = 20.0f;
    float rateOverTimeMultiplier = 1.0f;
    // A burst emitted at once on Play.
    int burstCount = 0;
    float startLifetime = 1.0f;
    float startSize = 0.5f;
    float startSpeed = 2.0f;
    Color startColor{1.0f};
    // How particles look and move, for the renderer. They leave the emitter in all directions (a
    // sphere) or within `coneAngle` degrees of `direction` (the object's own space); gravity pulls
    // them down (negative: they rise, as smoke does); they grow to `endSizeScale` times their start
    // size and fade out over their life.
    enum class Shape { Sphere, Cone };
    Shape shape = Shape::Sphere;
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;
    float gravity = -0.5f;
    float endSizeScale = 1.8f;
    // Without a material a translucent start colour blends (smoke) and an opaque one glows (flames,
    // sparks); a material decides for itself (its shader and its "_BaseMap").
    MaterialPtr material;
    // Plays as soon as it is enabled.
    bool playOnAwake = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    // Times Play was called on this system, for tests and the renderer's bursts.
    int PlayCount() const { return playCount_; }
    // The game time of the last Play.
    double StartTime() const { return startTime_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    double startTime_ = 0.0;
};

}  // namespace engine

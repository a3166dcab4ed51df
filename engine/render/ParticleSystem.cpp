/*
 * Keeps the play state of an emitter: Play stamps the game time, and Update measures from that
 * stamp to end a system that does not loop.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    ++playCount_;
    startTime_ = Time::Now();
    if (!withChildren) return;
    // Each system found is played without its children; passing true would walk nested subtrees
    // again and raise playCount_ repeatedly.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (!withChildren) return;
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (p != this) p->Stop(false);
}

void ParticleSystem::OnEnable() {
    scene().System<RenderWorld>().Add(this);
    if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnDisable() { scene().System<RenderWorld>().Remove(this); }

void ParticleSystem::Update() {
    if (playing_ && !looping && Time::Now() - startTime_ >= double(duration)) playing_ = false;
}

}  // namespace engine

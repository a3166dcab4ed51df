/*
 * Dresses the qualifying car once in Start, then reads the spline follower each frame to drive the
 * engine sound and the banner. _followed remembers that the car has moved, which tells the wait
 * before the lap from the stop after it.
 */
#include "game/Game/QualiCar.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/Racing/Car/CarPropertyManager.h"

void QualiCar::Start() {
    _sf = engine::Ptr<engine::SplineFollower>(GetComponent<engine::SplineFollower>());
    _source = engine::Ptr<engine::AudioSource>(GetComponent<engine::AudioSource>());

    if (engine::MeshRenderer* body = BodyMesh.get(); body && Car) {
        // The race cars' livery textures come from the same source.
        auto& liveries = Racing::Car::CarPropertyManager::LiveryTextures;
        // With no texture source, or no texture for this skin, the body keeps its own look.
        if (engine::TexturePtr livery = liveries ? liveries(Car->Skin) : nullptr)
            if (engine::MaterialPtr own = body->GetMaterial(0)) own->SetTexture(engine::Material::kBaseMap, livery);
    }
    if (auto* skip = _skip.get()) skip->AddListener([this] { Hurry(); });
    if (Driver) {
        engine::MaterialPtr suit = engine::Material::Create(Driver->Material.Name, Driver->Material.BaseColor);
        for (const auto& handle : DriverMesh)
            if (engine::MeshRenderer* mesh = handle.get()) mesh->SetSharedMaterial(suit, 0);
    }
}

void QualiCar::Hurry() {
    engine::SplineFollower* sf = _sf.get();
    // Without this check a second tap would multiply the speed again: 36 times at the default
    // factor of 6.
    if (_hurried || !sf) return;
    _hurried = true;
    sf->SetFollowSpeed(sf->FollowSpeed() * _hurry);
}

void QualiCar::Update() {
    const engine::SplineFollower* sf = _sf.get();
    const bool moving = sf && sf->IsFollowing();
    if (engine::AudioSource* source = _source.get()) source->SetMute(!moving);
    _followed = _followed || moving;
    // Before the car drives off and while it laps; once it has stopped, the grid screen takes over.
    const bool banner = !(_followed && !moving);
    if (engine::GameObject* b = _banner.get(); b && b->ActiveSelf() != banner) b->SetActive(banner);
}

// Update does not run while the component is disabled, so a banner still showing has to be hidden
// here.
void QualiCar::OnDisable() {
    if (engine::GameObject* b = _banner.get()) b->SetActive(false);
}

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
        if (engine::TexturePtr livery = liveries ? liveries(Car->Skin) : nullptr)
            if (engine::MaterialPtr own = body->GetMaterial(0)) own->SetTexture(engine::Material::kBaseMap, livery);
    }
    if (Driver) {
        engine::MaterialPtr suit = engine::Material::Create(Driver->Material.Name, Driver->Material.BaseColor);
        for (const auto& handle : DriverMesh)
            if (engine::MeshRenderer* mesh = handle.get()) mesh->SetSharedMaterial(suit, 0);
    }
}

void QualiCar::Update() {
    engine::AudioSource* source = _source.get();
    if (!source) return;
    const engine::SplineFollower* sf = _sf.get();
    source->SetMute(!(sf && sf->IsFollowing()));
}

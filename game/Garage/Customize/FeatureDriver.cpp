/*
 * Dresses a figure in the chosen driver colour through a subscription, and turns it toward the
 * main camera in Update.
 */
#include "game/Garage/Customize/FeatureDriver.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/Game/GameCore.h"
#include "game/Garage/Customize/ResourceManager.h"

namespace Garage::Customize {

void FeatureDriver::Start() {
    // Gathered before subscribing, so the handler's first run already has renderers to dress; ones
    // added later are not included.
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>())
        _renderers.emplace_back(r);
    _driver = GameCore::Profile().DriverId.Subscribe([this](const int& id) {
        _shown = ResourceManager::Instance().GetDriver(id);
        // One new material per change, shared by all the renderers.
        engine::MaterialPtr suit = engine::Material::Create(_shown.Name, _shown.BaseColor);
        for (const auto& handle : _renderers)
            if (engine::MeshRenderer* r = handle.get()) r->SetSharedMaterial(suit, 0);
    });
}

void FeatureDriver::Update() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Vec3 toward = camera->transform().Position() - transform().Position();
    toward.y = 0.0f;
    // Within 0.001 units horizontally there is no usable direction to normalize, so the figure
    // keeps its last facing.
    if (toward.x * toward.x + toward.z * toward.z < 1e-6f) return;
    transform().SetRotation(engine::LookRotation(glm::normalize(toward), engine::Vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace Garage::Customize

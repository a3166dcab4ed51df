/*
 * Repaints the display car's material whenever the saved livery id changes, going from id to skin
 * name to shared texture.
 */
#include "game/Garage/Customize/FeatureCar.h"

#include "engine/render/MeshRenderer.h"
#include "game/Game/GameCore.h"
#include "game/Garage/Customize/Liveries.h"
#include "game/Garage/Customize/ResourceManager.h"

namespace Garage::Customize {

void FeatureCar::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // Fetched before subscribing, because the handler also runs for the current id and needs the
    // material then.
    if (renderer) _material = renderer->GetMaterial(0);
    _livery = GameCore::Profile().LiveryId.Subscribe([this](const int& id) {
        _shown = ResourceManager::Instance().GetLivery(id);
        if (_material) _material->SetTexture(engine::Material::kBaseMap, LiveryTexture(_shown));
    });
}

}  // namespace Garage::Customize

/*
 * Dresses a crew figure by creating one material from the driver's colour and sharing it between
 * its meshes in slot 0.
 */
#include "game/Racing/Pit/PitCrew.h"

#include "engine/render/Material.h"

namespace Racing::Pit {

void PitCrew::SetMaterial(const Properties::DriverMaterial& mat) {
    engine::MaterialPtr suit = engine::Material::Create(mat.Name, mat.BaseColor);
    for (const auto& handle : _rends)
        if (engine::MeshRenderer* mesh = handle.get()) mesh->SetSharedMaterial(suit, 0);
}

}  // namespace Racing::Pit

/*
 * Keeps a mesh with its list of materials, and is registered with the scene's RenderWorld while
 * enabled. The material list and the ownership flags stay the same length: a material set from
 * outside marks its slot as shared, and the first GetMaterial on a slot swaps in a clone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

MeshRenderer::MeshRenderer(MeshPtr mesh, std::vector<MaterialPtr> materials) : mesh_(std::move(mesh)) {
    SetSharedMaterials(std::move(materials));
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

MaterialPtr MeshRenderer::SharedMaterial(int index) const {
    return index >= 0 && index < int(materials_.size()) ? materials_[size_t(index)] : nullptr;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material, int index) {
    if (index < 0) return;
    if (int(materials_.size()) <= index) {
        // Slots skipped by the growth hold null: setting index 2 on an empty list leaves 0 and 1
        // empty.
        materials_.resize(size_t(index) + 1);
        owned_.resize(size_t(index) + 1, false);
    }
    materials_[size_t(index)] = std::move(material);
    owned_[size_t(index)] = false;
}

MaterialPtr MeshRenderer::GetMaterial(int index) {
    if (index < 0 || index >= int(materials_.size()) || !materials_[size_t(index)]) return nullptr;
    if (!owned_[size_t(index)]) {
        // The clone takes the shared material's place in the list, so SharedMaterial returns it
        // from then on too.
        materials_[size_t(index)] = materials_[size_t(index)]->Clone();
        owned_[size_t(index)] = true;
    }
    return materials_[size_t(index)];
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return Bounds{transform().Position(), transform().Position()};
    return mesh_->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { scene().System<RenderWorld>().Add(this); }
void MeshRenderer::OnDisable() { scene().System<RenderWorld>().Remove(this); }

}  // namespace engine

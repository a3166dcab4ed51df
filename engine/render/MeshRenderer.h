#pragma once
// MeshRenderer: draws a mesh at its object's transform, submesh i with material i. Materials are
// shared (SharedMaterials) until GetMaterial(i) is asked for: that gives the renderer its own copy
// of material i, made once, so that painting one car does not paint every car.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    MeshRenderer(MeshPtr mesh, std::vector<MaterialPtr> materials);

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr SharedMaterial(int index = 0) const;
    // Replaces material `index` (0 by default); growing the list if needed.
    void SetSharedMaterial(MaterialPtr material, int index = 0);
    // The renderer's own copy of material `index` (cloned on the first call; null when the slot is
    // empty). Later calls return the same copy until the slot is replaced.
    MaterialPtr GetMaterial(int index = 0);
    int MaterialCount() const { return int(materials_.size()); }

    bool castShadows = true;

    // The mesh's bounds moved into world space.
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // material i is this renderer's own copy
};

}  // namespace engine

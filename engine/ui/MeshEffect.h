#pragma once
// MeshEffect: a component that changes the look of the Graphic on its object by rewriting its
// geometry after the graphic built it (Outline, Gradient). Enabling, disabling or changing an effect
// makes the graphic rebuild; a disabled effect does nothing.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class Graphic;

class MeshEffect : public Component {
public:
    // Rewrites `mesh`, the geometry of a graphic whose rectangle (in its own space) is `rect`.
    virtual void Modify(UiMeshBuilder& mesh, const Rect& rect) const = 0;

protected:
    // Tells the graphic on this object to rebuild.
    void MarkGraphicDirty() const;
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }
    void OnDestroy() override { MarkGraphicDirty(); }

private:
    // The graphic on this object, looked up again only when the scene's hierarchy changed (an effect
    // tweened every frame would otherwise search the object's components each time).
    mutable Ptr<Graphic> graphic_;
    mutable uint64_t graphicSeen_ = ~uint64_t(0);
};

}  // namespace engine::ui

#pragma once
// Billboard: keeps its object turned the same way as a target — by default the main camera — so that
// a flat label in the 3D world always faces the viewer, also while the camera rolls. It turns after
// every frame's updates, once the camera has taken its place for the frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Subscription.h"

namespace Vorlo::Utility {

class Billboard : public engine::Component {
public:
    // --- Authored, or empty: the main camera's transform, taken when the component is created.
    engine::Ptr<engine::Transform> Target;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Looks at its own position plus the target's forward, with the target's up as up.
    void Turn();

    engine::Subscription _turning;
};

}  // namespace Vorlo::Utility

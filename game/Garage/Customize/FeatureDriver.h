#pragma once
// FeatureDriver: the garage's display driver figure. Every renderer on it and under it wears the
// chosen driver colour, following the saved driver id from the first run on; every frame the figure
// turns about the vertical to face the camera, whichever way the garage's view has moved.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/render/MeshRenderer.h"
#include "game/Properties/DriverPropertiesSO.h"

namespace Garage::Customize {

class FeatureDriver : public engine::Component {
public:
    // The colour on show.
    const Properties::DriverMaterial& Shown() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ptr<engine::MeshRenderer>> _renderers;
    Properties::DriverMaterial _shown;
    engine::Subscription _driver;
};

}  // namespace Garage::Customize

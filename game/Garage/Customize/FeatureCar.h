#pragma once
// FeatureCar: the garage's display car. On a mesh renderer; its own copy of the material wears the
// chosen livery, following the saved livery id from the first run on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/render/Material.h"

namespace Garage::Customize {

class FeatureCar : public engine::Component {
public:
    // The livery on show (its skin name).
    const std::string& Shown() const { return _shown; }

protected:
    void Start() override;

private:
    engine::MaterialPtr _material;
    std::string _shown;
    engine::Subscription _livery;
};

}  // namespace Garage::Customize

#pragma once
// GraphicColorLerper: makes the interface graphic on its object pulse back and forth between two
// colours — a warning that draws the eye. Each leg, from one colour to the other, lasts 1 / Speed
// seconds of game time; a frame longer than what is left of a leg ends it on its end colour and the
// next leg starts from its beginning.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Vorlo::Utility {

class GraphicColorLerper : public engine::Component {
public:
    // --- Authored.
    // Legs per second.
    float Speed = 2.0f;
    engine::Color Base{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color Secondary{1.0f, 1.0f, 1.0f, 0.3f};

protected:
    void Start() override;
    void Update() override;

private:
    float _t = 0.0f;    // progress of the current leg
    bool _rev = false;  // on the way back from Secondary to Base
    engine::Ptr<engine::ui::Graphic> _graphic;
};

}  // namespace Vorlo::Utility

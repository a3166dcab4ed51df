/*
 * Each frame adds to the leg's progress and blends the two colours by it; a full leg resets the
 * progress and swaps the direction.
 */
#include "game/Vorlo/Utility/GraphicColorLerper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vorlo::Utility {

void GraphicColorLerper::Start() {
    _graphic = engine::Ptr<engine::ui::Graphic>(GetComponent<engine::ui::Graphic>());
}

void GraphicColorLerper::Update() {
    _t += engine::Time::DeltaTime() * Speed;
    // Progress can overshoot: 0.9 plus 0.2 is 1.1, held to 1 here for the exact end colour.
    const float s = std::clamp(_t, 0.0f, 1.0f);
    const engine::Color& from = _rev ? Secondary : Base;
    const engine::Color& to = _rev ? Base : Secondary;
    if (engine::ui::Graphic* graphic = _graphic.get()) graphic->SetColor(from + (to - from) * s);
    if (_t >= 1.0f) {
        _t = 0.0f;
        _rev = !_rev;
    }
}

}  // namespace Vorlo::Utility

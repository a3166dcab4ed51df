/*
 * Linear blend between two authored bounds, driven by a curve whose output is clamped first.
 */
#include "game/Properties/CarPropertyModifier.h"

#include <algorithm>

namespace Properties {

float CarPropertyModifier::Evaluate(float lifetime) const {
    const float c = std::clamp(Curve.Evaluate(lifetime), 0.0f, 1.0f);
    return MinValue + (MaxValue - MinValue) * c;
}

}  // namespace Properties

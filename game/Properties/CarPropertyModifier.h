#pragma once
// CarPropertyModifier: how a tyre compound shifts one car figure as the tyre wears. The curve maps the
// remaining tyre life (1 = new, 0 = worn out) to a blend factor, clamped to 0 .. 1, between MinValue
// (factor 0) and MaxValue (factor 1). Embedded by value in a tyre definition.

#include "engine/curve/Curve.h"

namespace Properties {

struct CarPropertyModifier {
    float MinValue = 0.0f;
    float MaxValue = 0.0f;
    engine::Curve Curve;

    // The modifier's value for a remaining tyre life `lifetime`. A MinValue above MaxValue gives a
    // modifier that falls as the curve rises.
    float Evaluate(float lifetime) const;
};

}  // namespace Properties

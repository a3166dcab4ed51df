#pragma once
// Easing curves: a progress t in 0 .. 1 mapped to an eased progress (Back curves overshoot).

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
    // What a tween uses unless told otherwise.
    Default = OutQuad,
};

float Evaluate(Ease ease, float t);

}  // namespace engine

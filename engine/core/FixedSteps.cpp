#include "engine/core/FixedSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Rounding slack, in steps: a frame time given as a float (0.1 s is 5.9999998 steps) still runs its
// whole steps.
constexpr double kSlack = 1e-4;
constexpr int kMaxSpeed = 1000;
}  // namespace

FixedStepper::FixedStepper(Scene& scene, FixedStepOptions options) : scene_(scene), options_(options) {
    SetSpeed(options.speed);
    options_.maxSteps = std::max(0, options_.maxSteps);
    options_.snap = std::clamp(options_.snap, 0.0, 0.5);
}

void FixedStepper::SetSpeed(int speed) {
    options_.speed = std::clamp(speed, 1, kMaxSpeed);
}

int FixedStepper::Advance(double seconds, const std::function<bool()>& beforeStep) {
    double real = seconds / double(kFixedStep);
    if (!(real > 0.0) || !std::isfinite(real)) real = 0.0;  // NaN, a clock that went back, a frame of 0
    if (options_.snap > 0.0) {
        const double whole = std::round(real);
        if (whole >= 1.0 && std::fabs(real - whole) <= options_.snap) real = whole;
    }
    owed_ += real * double(options_.speed);

    int steps = int(std::min(std::floor(owed_ + kSlack), 1e9));
    if (options_.maxSteps > 0 && steps > options_.maxSteps * options_.speed) {
        // Behind by more than the bound: run the bound and let the rest go.
        steps = options_.maxSteps * options_.speed;
        owed_ = 0.0;
    } else {
        owed_ -= double(steps);
    }
    if (steps == 0 && scene_.clock().frameCount == 0) {
        // A scene that never stepped is set up at once, so that the first picture shows it.
        steps = 1;
        owed_ = std::max(0.0, owed_ - 1.0);
    }
    for (int i = 0; i < steps; ++i) {
        if (beforeStep && !beforeStep()) {
            owed_ = 0.0;
            return i;
        }
        scene_.Step(kFixedStep);
    }
    return steps;
}

}  // namespace engine

#pragma once
// The demo's scene: a small circuit in the countryside with a few cars lapping it, seen from a TV
// camera, and a race screen over it. Built the same natively and on the web.

#include <string>

#include "engine/core/Scene.h"

namespace demo {

struct DemoState {
    int taps = 0;            // clicks on the pit button
    bool pitRequested = false;
};

// Builds everything into `scene`; `state` outlives the scene.
void BuildDemoScene(engine::Scene& scene, DemoState& state);

}  // namespace demo

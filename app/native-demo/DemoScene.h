#pragma once
// The demo's scene: a small circuit in the countryside with a few cars lapping it, seen from a TV
// camera, and a race screen over it. Built the same natively and on the web.

#include <string>

#include "engine/core/Scene.h"

namespace demo {

struct DemoState {
    int taps = 0;  // clicks on the pit button this run
    int storedTaps = 0;  // clicks of every run, kept in the persistent data
    bool pitRequested = false;
};

// The count of taps of earlier runs, read from and written next to the persistent data path (the
// browser's storage on the web).
int LoadStoredTaps();
void SaveStoredTaps(int taps);

struct DemoOptions {
    int cars = 5;      // at most 20
    bool hud = true;
};

// Builds everything into `scene`; `state` outlives the scene. The benchmarks build the same scene
// with a full grid.
void BuildDemoScene(engine::Scene& scene, DemoState& state, const DemoOptions& options = {});

}  // namespace demo

#pragma once
// GameSession: the game from start to frame loop, shared by every front end (the headless harness,
// the window, the web page). Making one seeds the game's random source, points the persistent data
// path at its directory (made if missing), takes the save's lock for as long as it lives (a second
// copy of the game finds it taken and writes nothing), and builds the main scene; each Step runs one
// frame.
//
//   Scenes::GameSession game({.dataDir = dir, .seed = 42});
//   while (running) game.Step(frameTime);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "game/Scenes/MainScene.h"
#include "game/Vorlo/Data/SaveLock.h"

namespace Scenes {

struct GameSessionOptions {
    // The persistent data path; empty keeps the platform's default.
    std::string dataDir;
    // A fixed seed repeats a run exactly; without one the seed is unpredictable.
    std::optional<uint64_t> seed;
    MainSceneSettings scene;
};

class GameSession {
public:
    explicit GameSession(const GameSessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Scene& scene() { return *_scene; }
    // Runs one frame of `dt` unscaled seconds.
    void Step(float dt) { _scene->Step(dt); }
    uint64_t Seed() const { return _seed; }
    // The save file's full path.
    std::string SavePath() const;

    // False when another copy of the game holds the save.
    bool HoldsSave() const;

private:
    // Taken before the scene is built and released after it is gone.
    std::unique_ptr<Vorlo::Data::SaveLock> _saveLock;
    std::unique_ptr<engine::Scene> _scene;
    uint64_t _seed = 0;
};

}  // namespace Scenes

#pragma once
// The usual front end of a game with a window, natively and on the web: opens the window, installs
// the OpenAL sound output and the platform's haptics, mounts the browser storage (web), then builds
// the scene once storage is ready and, every frame of the shared main loop, steps it by the fixed
// steps the frame's real time calls for (engine/core/FixedSteps.h) and draws it once. Keys: f3
// switches the debug lines, f12 writes a screenshot (screenshots/screenshot-N.png in the game's data
// folder, numbered on from those there). On the web the page can read the frames drawn, the
// interface's clicks, the game time, the steps run and whether the game is paused
// (Module.undercutState.frames, .clicks, .gameTime, .steps, .paused); a game may publish where a test
// should tap (.tapX, .tapY: fractions of the screen from the top left) with PublishToPage.
//
// Natively RunGame returns the exit code when the window is closed; on the web it never returns.

#include <functional>
#include <string>

#include "engine/backends/platform/MainLoop.h"
#include "engine/backends/platform/Window.h"

namespace engine {
class Scene;
namespace gl {
class Renderer;
}
}  // namespace engine

namespace engine::platform {

struct GameHostOptions {
    WindowOptions window;
    LoopOptions loop;
    std::string debugKey = "f3";
    std::string screenshotKey = "f12";
    // The browser storage is mounted here and the persistent data path set inside it (web only).
    std::string webDataDir = "/data";
};

struct GameHooks {
    // Builds (or finds) the scene to run; called once, when storage is ready. Null ends the run.
    std::function<Scene*()> start;
    // After each frame's steps, before it is drawn (optional).
    std::function<void(Scene&)> afterStep;
    // After each frame is drawn, before it is shown: pictures, statistics (optional).
    std::function<void(Scene&, gl::Renderer&)> afterDraw;
    // Once the renderer works, for whoever takes pictures with it (optional).
    std::function<void(gl::Renderer&)> rendererReady;
    // Asked after every frame; true ends the run (optional).
    std::function<bool()> done;
};

int RunGame(const GameHostOptions& options, GameHooks hooks);

}  // namespace engine::platform

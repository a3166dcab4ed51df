#pragma once
// Pictures of a scene without the game's window: what the automation harness's screenshot step
// uses. The first capture makes a GL context of its own — a headless one (no display needed), or
// else a hidden window (needs a display, such as xvfb-run's) — and keeps it with its renderer for the
// rest of the process. The picture has the size of engine::Screen, so it shows the interface laid
// out exactly as the run sees it. For runs without the game's window: a game with a window takes its
// pictures with its own renderer (Renderer::SaveScreenshot).

#include <string>

namespace engine {
class Scene;
}

namespace engine::platform {

// Draws `scene` as it is now into a PNG at `path`. False with `error` set when there is no way to
// draw here or the file cannot be written.
bool CaptureScene(Scene& scene, const std::string& path, std::string& error);

}  // namespace engine::platform

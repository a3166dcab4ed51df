/*
 * Draws a scene into an image file with a GL context and renderer that are built on the first call
 * and shared by later ones through a function-local static. CaptureScene first asks Ready whether
 * drawing is possible, then renders offscreen at the current Screen size and saves the result.
 */
#include "engine/backends/platform/SceneCapture.h"

#include <memory>

#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/HeadlessContext.h"
#include "engine/backends/platform/Window.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::platform {

namespace {
struct Capture {
    // The contexts are declared before the renderer because members are destroyed in reverse
    // order: the renderer goes while its context still exists.
    std::unique_ptr<HeadlessContext> headless;
    std::unique_ptr<Window> window;
    std::unique_ptr<gl::Renderer> renderer;
    bool tried = false;
    std::string why;

    bool Ready() {
        // The first outcome stands: after a failure, later calls return false at once and report
        // the same reason.
        if (tried) return renderer != nullptr;
        tried = true;
        headless = HeadlessContext::Create();
        if (!headless) {
            WindowOptions o;
            o.visible = false;
            o.width = 64;
            o.height = 64;
            window = Window::Open(o);
        }
        if (!headless && !window) {
            why = "no GL context: neither a headless one nor a window (try xvfb-run -a)";
            return false;
        }
        renderer = std::make_unique<gl::Renderer>();
        if (!renderer->Init()) {
            why = "the renderer cannot start on this GL";
            renderer.reset();
            return false;
        }
        return true;
    }
};
Capture& TheCapture() {
    static Capture c;
    return c;
}
}  // namespace

bool CaptureScene(Scene& scene, const std::string& path, std::string& error) {
    Capture& c = TheCapture();
    if (!c.Ready()) {
        error = c.why;
        return false;
    }
    if (c.headless) c.headless->MakeCurrent();
    int w = Screen::Width(), h = Screen::Height();
    c.renderer->SetOffscreenSize(w, h);
    c.renderer->Render(scene, w, h);
    if (!c.renderer->SaveScreenshot(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::platform

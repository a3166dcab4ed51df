#pragma once
// Window: the game's window with an OpenGL ES 3.0 context (GLFW natively, the page's canvas on the
// web). It turns the platform's input into engine::Input events — the mouse stands in for touch
// (button 0 is the primary pointer), real touches arrive as touches, keys as lower-case names — in
// screen pixels (the framebuffer's), origin at the bottom left, y up. Events go to the input of the
// scene that is current when they arrive (Scene::Current), or to the one set with SetInputTarget.
//
// One window per process; it must outlive everything that draws into it.

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {
class Input;
}

namespace engine::platform {

struct WindowOptions {
    std::string title = "Undercut";
    int width = 1280;
    int height = 720;
    bool visible = true;
    bool vsync = true;
    bool resizable = true;
    int samples = 4;  // multisampling; 0 for none
};

class Window {
public:
    // Null (with the reason in the log) when there is no display or no OpenGL ES 3.0.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the events that arrived since the last call; on the web, also follows the page's size.
    void PollEvents();
    // Sleeps until an event arrives or `seconds` pass (used while minimised).
    void WaitEvents(double seconds);
    void SwapBuffers();

    bool ShouldClose() const;
    void RequestClose();
    // Minimised (native) — a minimised game does not run.
    bool Minimized() const;

    // The drawable size in pixels; what engine::Screen reports after PollEvents.
    int Width() const { return fbWidth_; }
    int Height() const { return fbHeight_; }

    // Null: the current scene's input at the time of each event.
    void SetInputTarget(Input* input) { target_ = input; }
    GLFWwindow* Handle() const { return window_; }

private:
    Window() = default;
    Input* Target() const;
    void UpdateSize();
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
#ifdef __EMSCRIPTEN__
    void InstallTouch();
public:
    // Called by the page's touch handlers (web only).
    void Touch(int kind, int id, double cssX, double cssY);
private:
#endif

    GLFWwindow* window_ = nullptr;
    Input* target_ = nullptr;
    int fbWidth_ = 0, fbHeight_ = 0;
    unsigned sizeChecks_ = 0;               // frames since the page's size was last read (web)
    double cursorX_ = 0.0, cursorY_ = 0.0;  // window coordinates, y down
    bool touchActive_ = false;                // touches drive the pointer; ignore emulated mouse
    int touchesDown_ = 0;
};

// The name the game uses for a GLFW key code ("a", "7", "space", "escape", "f1", "left"), or "".
std::string KeyName(int glfwKey);

}  // namespace engine::platform

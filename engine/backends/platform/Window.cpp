/*
 * Opens the process's one GLFW window and turns platform events into Input calls in framebuffer
 * pixels with y up. The static callbacks find their object through the window's user pointer, ask
 * Target who receives the event and convert positions with the stored framebuffer size. UpdateSize
 * keeps that size and Screen in step after events are polled. On the web touches come through
 * canvas handlers of their own, and the first touch turns the mouse path off for the rest of the
 * window's life.
 */
#include "engine/backends/platform/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/backends/platform/PageState.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine::platform {

namespace {
// Not an owner: it only lets Open refuse a second window while one exists.
Window* g_window = nullptr;

void OnGlfwError(int code, const char* text) { Log::Warning("GLFW (" + std::to_string(code) + "): " + text); }
}  // namespace

// GLFW numbers letters, digits, function keys and keypad digits consecutively, so the offset from
// the first key of a range gives the name: GLFW_KEY_A + 2 is "c" and GLFW_KEY_KP_0 + 7 is "[7]". A
// key not covered gives an empty string, which OnKey drops.
std::string KeyName(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, char('a' + (key - GLFW_KEY_A)));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return std::string(1, char('0' + (key - GLFW_KEY_0)));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return "f" + std::to_string(1 + key - GLFW_KEY_F1);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return std::string("[") + char('0' + (key - GLFW_KEY_KP_0)) + "]";
    switch (key) {
        case GLFW_KEY_SPACE: return "space";
        case GLFW_KEY_ESCAPE: return "escape";
        // The main Enter key is "return"; "enter" means the keypad's.
        case GLFW_KEY_ENTER: return "return";
        case GLFW_KEY_KP_ENTER: return "enter";
        case GLFW_KEY_TAB: return "tab";
        case GLFW_KEY_BACKSPACE: return "backspace";
        case GLFW_KEY_DELETE: return "delete";
        case GLFW_KEY_LEFT: return "left";
        case GLFW_KEY_RIGHT: return "right";
        case GLFW_KEY_UP: return "up";
        case GLFW_KEY_DOWN: return "down";
        case GLFW_KEY_LEFT_SHIFT: return "left shift";
        case GLFW_KEY_RIGHT_SHIFT: return "right shift";
        case GLFW_KEY_LEFT_CONTROL: return "left ctrl";
        case GLFW_KEY_RIGHT_CONTROL: return "right ctrl";
        case GLFW_KEY_LEFT_ALT: return "left alt";
        case GLFW_KEY_RIGHT_ALT: return "right alt";
        case GLFW_KEY_MINUS: return "-";
        case GLFW_KEY_EQUAL: return "=";
        case GLFW_KEY_COMMA: return ",";
        case GLFW_KEY_PERIOD: return ".";
        case GLFW_KEY_SLASH: return "/";
        default: return "";
    }
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    if (g_window) {
        Log::Error("Window: only one window per process");
        return nullptr;
    }
    // GLFW allows this before glfwInit, so a failing initialisation also gets its reason into the
    // log.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("Window: no display to open a window on");
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, o.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, o.samples);
    // GLFW rejects sizes below 1, hence the clamp.
    GLFWwindow* w = glfwCreateWindow(std::max(o.width, 1), std::max(o.height, 1), o.title.c_str(), nullptr, nullptr);
    if (!w && o.samples > 0) {
        // Hints stay set between creations, so the second attempt differs only in asking for no
        // multisampling.
        glfwWindowHint(GLFW_SAMPLES, 0);
        w = glfwCreateWindow(std::max(o.width, 1), std::max(o.height, 1), o.title.c_str(), nullptr, nullptr);
    }
    if (!w) {
        Log::Error("Window: cannot open a window with OpenGL ES 3.0");
        glfwTerminate();
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    g_window = win.get();
    // The swap interval applies to the current context, so the context must be made current first.
    glfwMakeContextCurrent(w);
    glfwSwapInterval(o.vsync ? 1 : 0);
    glfwSetWindowUserPointer(w, win.get());
    glfwSetKeyCallback(w, OnKey);
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwSetCursorPosCallback(w, OnCursor);
#ifndef __EMSCRIPTEN__
    // A window that loses the focus or is minimised interrupts the game (which pauses); the page
    // reports its own (PageState.h). Only changes count: a window that never had the focus (a test's
    // window with no window manager) is not an interruption.
    glfwSetWindowFocusCallback(w, [](GLFWwindow*, int focused) {
        Application::SetInterrupted(Interruption::Unfocused, focused == GLFW_FALSE);
    });
    glfwSetWindowIconifyCallback(w, [](GLFWwindow*, int iconified) {
        Application::SetInterrupted(Interruption::Hidden, iconified == GLFW_TRUE);
    });
#endif
#ifdef __EMSCRIPTEN__
    win->InstallTouch();
#endif
    // Gives Width, Height and Screen their values before the first PollEvents.
    win->UpdateSize();
    return win;
}

Window::~Window() {
    // The window must be destroyed before glfwTerminate, after which no other GLFW window call is
    // valid.
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
    if (g_window == this) g_window = nullptr;
}

// Looked up again for every event, so a scene change redirects input at once. The result is null
// when no target is set and no scene is current; the handlers then drop the event.
Input* Window::Target() const {
    if (target_) return target_;
    Scene* s = Scene::Current();
    return s ? &s->input() : nullptr;
}

void Window::UpdateSize() {
#ifdef __EMSCRIPTEN__
    // Reading the page's layout costs the main thread: only when the page was resized or turned (it
    // says so), and twice a second in case a change went unsaid.
    if (!TakePageResized() && ++sizeChecks_ % 30 != 0 && fbWidth_ > 0) return;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // Phones report up to 3 pixels per CSS pixel; 2 keeps text sharp at a third of the fill cost.
    double ratio = std::min(emscripten_get_device_pixel_ratio(), 2.0);
    // A canvas of 800 x 400 CSS pixels at a device ratio of 3 is capped to 2 and gets 1600 x 800
    // pixels. A collapsed canvas still gets 1 x 1.
    int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    // Setting a canvas's size clears it, even to the same size, so this is done only on a change.
    if (w != fbWidth_ || h != fbHeight_) emscripten_set_canvas_element_size("#canvas", w, h);
    fbWidth_ = w;
    fbHeight_ = h;
    // The page's safe area, from CSS pixels into the drawing's.
    double css[4];
    PageSafeAreaCss(css);
    // Uses the size after rounding and capping: with 1600 pixels for 800 CSS pixels, an inset of
    // 44 becomes 88.
    const double kx = double(w) / std::max(cssW, 1.0), ky = double(h) / std::max(cssH, 1.0);
    Screen::SetSafeArea(
        ScreenInsets{float(css[0] * kx), float(css[1] * ky), float(css[2] * kx), float(css[3] * ky)});
#else
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
#endif
    // A minimised window can report a size of 0; Screen then keeps its last usable size while the
    // zero stays in the fields for Minimized to see.
    if (fbWidth_ > 0 && fbHeight_ > 0) Screen::SetSize(fbWidth_, fbHeight_);
}

void Window::PollEvents() {
    glfwPollEvents();
    UpdateSize();
}

void Window::WaitEvents(double seconds) {
#ifndef __EMSCRIPTEN__
    glfwWaitEventsTimeout(seconds);
#else
    (void)seconds;
#endif
    UpdateSize();
}

void Window::SwapBuffers() {
#ifndef __EMSCRIPTEN__
    glfwSwapBuffers(window_);
#endif
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(window_) != 0; }
// Only raises the flag that ShouldClose reads; the window stays open until it is destroyed.
void Window::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

bool Window::Minimized() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0 || fbWidth_ == 0 || fbHeight_ == 0;
#endif
}

void Window::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    Input* in = self ? self->Target() : nullptr;
    // Key repeats are dropped, so a held key gives one KeyDown and, on release, one KeyUp.
    if (!in || action == GLFW_REPEAT) return;
    std::string name = KeyName(key);
#ifndef __EMSCRIPTEN__
    // Printable keys follow the keyboard's layout.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
        // On a French layout the key GLFW calls Q gives "a". Only one-byte names are taken; a
        // longer UTF-8 name leaves the one from KeyName. The cast is needed because tolower is
        // undefined for negative char values.
        const char* n = glfwGetKeyName(key, 0);
        if (n && n[0] && !n[1]) name = std::string(1, char(std::tolower(static_cast<unsigned char>(n[0]))));
    }
#endif
    if (name.empty()) return;
    if (action == GLFW_PRESS)
        in->KeyDown(name);
    else if (action == GLFW_RELEASE)
        in->KeyUp(name);
}

namespace {
Vec2 ToScreen(GLFWwindow* w, double x, double y, int fbW, int fbH) {
#ifdef __EMSCRIPTEN__
    (void)w;
    (void)fbW;
    // The page's GLFW already reports canvas pixels.
    return Vec2(float(x), float(fbH) - float(y));
#else
    // Cursor positions are in window units, which differ from pixels on scaled displays. With a
    // 1280 x 720 window and a 2560 x 1440 framebuffer, (100, 50) becomes (200, 1340).
    int ww = 1, wh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    double sx = ww > 0 ? double(fbW) / double(ww) : 1.0, sy = wh > 0 ? double(fbH) / double(wh) : 1.0;
    return Vec2(float(x * sx), float(double(fbH) - y * sy));
#endif
}
}  // namespace

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    Input* in = self ? self->Target() : nullptr;
    if (!in || self->touchActive_ || button < 0 || button > 2) return;
    // GLFW's button callback carries no position, so the last one stored by OnCursor is used.
    Vec2 p = ToScreen(w, self->cursorX_, self->cursorY_, self->fbWidth_, self->fbHeight_);
    if (action == GLFW_PRESS)
        in->PointerDown(p, button);
    else if (action == GLFW_RELEASE)
        in->PointerUp(p, button);
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self) return;
    // Stored before the checks below, so the position stays current even while no input receives
    // it.
    self->cursorX_ = x;
    self->cursorY_ = y;
    Input* in = self->Target();
    if (!in || self->touchActive_) return;
    in->PointerMove(ToScreen(w, x, y, self->fbWidth_, self->fbHeight_));
}

#ifdef __EMSCRIPTEN__
namespace {
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Window*>(user);
    // A cancelled touch counts as an end, so a finger the browser takes away is still released.
    int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1 : 2;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; passing those on would repeat their
        // begin, move or end.
        if (!t.isChanged) continue;
        self->Touch(kind, int(t.identifier), double(t.targetX), double(t.targetY));
    }
    // Marks the event as handled, which suppresses the browser's default action for it.
    return EM_TRUE;
}
}  // namespace

void Window::InstallTouch() {
    emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", this, EM_TRUE, OnTouch);
}

void Window::Touch(int kind, int id, double cssX, double cssY) {
    touchActive_ = true;
    Input* in = Target();
    if (!in) return;
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // With a canvas of 800 x 400 CSS pixels and a 1600 x 800 framebuffer, a touch at (100, 50)
    // lands at (200, 700).
    Vec2 p(float(cssX * double(fbWidth_) / std::max(cssW, 1.0)),
           float(double(fbHeight_) - cssY * double(fbHeight_) / std::max(cssH, 1.0)));
    if (kind == 0) {
        ++touchesDown_;
        in->TouchBegin(id, p);
    } else if (kind == 1) {
        in->TouchMove(id, p);
    } else {
        touchesDown_ = std::max(0, touchesDown_ - 1);
        in->TouchEnd(id, p);
    }
}
#endif

}  // namespace engine::platform

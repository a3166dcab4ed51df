/*
 * Creates an OpenGL ES 3 context through EGL without any surface, and makes it current before
 * handing it over. Drawing therefore needs a framebuffer object, as there is no default one to
 * draw into. The object owns both display and context, and web builds get stubs that report
 * failure.
 */
#include "engine/backends/platform/HeadlessContext.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

#include "engine/core/Log.h"

namespace engine::platform {

#ifdef __EMSCRIPTEN__
std::unique_ptr<HeadlessContext> HeadlessContext::Create() { return nullptr; }
HeadlessContext::~HeadlessContext() = default;
bool HeadlessContext::MakeCurrent() { return false; }
#else
std::unique_ptr<HeadlessContext> HeadlessContext::Create() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        Log::Warning("Headless drawing: EGL has no surfaceless platform here");
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // No config is needed, since no surface has to match the context.
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (c == EGL_NO_CONTEXT) {
        Log::Warning("Headless drawing: no OpenGL ES 3 context without a window");
        eglTerminate(d);
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> h(new HeadlessContext());
    // Stored before MakeCurrent, which uses them; if it fails, the destructor releases both.
    h->display_ = d;
    h->context_ = c;
    if (!h->MakeCurrent()) return nullptr;
    return h;
}

HeadlessContext::~HeadlessContext() {
    if (!display_) return;
    // Released first, because EGL defers destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

bool HeadlessContext::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)) == EGL_TRUE;
}
#endif

}  // namespace engine::platform

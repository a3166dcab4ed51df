#pragma once
// HeadlessContext: an OpenGL ES 3 context with no window and no display at all (EGL's surfaceless
// platform, which Mesa's software renderer offers), for drawing into offscreen images: the harness's
// screenshots on a machine without a screen. Not on the web, where the page always has its canvas.

#include <memory>

namespace engine::platform {

class HeadlessContext {
public:
    // Null (with the reason in the log) when the platform has no such context.
    static std::unique_ptr<HeadlessContext> Create();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool MakeCurrent();

private:
    HeadlessContext() = default;
    // Unused on the web, which has no headless context.
    [[maybe_unused]] void* display_ = nullptr;
    [[maybe_unused]] void* context_ = nullptr;
};

}  // namespace engine::platform

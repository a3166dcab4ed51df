// The one place that carries the PNG writer's implementation.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/backends/gl/Renderer.h"
#include "engine/core/Log.h"

namespace engine::gl {

bool Renderer::SaveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadPixels(w, h);
    // An empty vector is how ReadPixels reports that no frame exists, so the writer is not called
    // without pixels.
    if (px.empty()) {
        Log::Error("Screenshot " + path + ": nothing drawn yet");
        return false;
    }
    // The last argument is the row stride in bytes: four per RGBA pixel with no padding, so 1920
    // pixels give 7680. The writer returns 0 on failure.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("Screenshot " + path + ": cannot write the file");
        return false;
    }
    Log::Info("Screenshot " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

}  // namespace engine::gl

#pragma once
// Texture: an image in memory that materials and sprites refer to. Shared through TexturePtr; the
// renderer uploads it on first use and again whenever its version changes, so code that edits the
// pixels calls MarkChanged() once it is done. A painted texture (Painted) makes its pixels only when
// something first reads or writes them, so a run that never draws (headless) never paints it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat {
    RGBA8,  // 4 bytes a texel, straight (not premultiplied) alpha
    R8,     // 1 byte a texel (coverage or distance fields)
};
enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    // A small texture of one colour.
    static std::shared_ptr<Texture> Solid(const Color& color);
    // A texture whose pixels `paint` fills (starting from all zero) the first time they are read or
    // written, once. Its version already counts that painting, as if it had been done here, so the
    // texture reads the same in every way as one painted at once; `paint` must depend only on what it
    // captured.
    static std::shared_ptr<Texture> Painted(int width, int height, TextureFormat format,
                                            std::function<void(Texture&)> paint);

    std::string name = "Texture";
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }

    // Rows from the top of the image down (row 0 is v = 0 in texture coordinates).
    std::vector<uint8_t>& Pixels() {
        MakePixels();
        return pixels_;
    }
    const std::vector<uint8_t>& Pixels() const {
        MakePixels();
        return pixels_;
    }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);

    void MarkChanged() { ++version_; }
    // Unique for the run; never reused, so a renderer can key its caches on it.
    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

private:
    // Runs a painted texture's paint, the first time only.
    void MakePixels() const {
        if (paint_) Paint();
    }
    void Paint() const;

    int width_;
    int height_;
    TextureFormat format_;
    // Made on first use for a painted texture (hence mutable).
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<void(Texture&)> paint_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// Colour <-> 8-bit components, rounded and clamped.
uint8_t ToByte(float v);
uint32_t PackRgba(const Color& c);  // little end first: r, g, b, a

}  // namespace engine

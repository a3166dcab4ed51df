/*
 * Stores an image as bytes and can put off painting it until the pixels are first needed. Pixel
 * access first runs any pending paint callback, then works on the buffer. SetPixel leaves the
 * version alone, so a caller making its own edits must mark the change afterwards, while Fill does
 * so itself.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Atomic, so textures created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextTextureId{1};
}

// The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128 and 1.0 stays 255.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t PackRgba(const Color& c) {
    return uint32_t(ToByte(c.x)) | uint32_t(ToByte(c.y)) << 8 | uint32_t(ToByte(c.z)) << 16 |
           uint32_t(ToByte(c.w)) << 24;
}

// Sizes below 1 become 1, so there is always a texel for GetPixel to clamp to.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), id_(g_nextTextureId++) {
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(BytesPerPixel()), 0);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, TextureFormat format,
                                          std::function<void(Texture&)> paint) {
    auto t = Create(width, height, format);
    if (!paint) return t;
    t->pixels_ = {};  // made when first used
    t->paint_ = std::move(paint);
    t->MarkChanged();
    return t;
}

void Texture::Paint() const {
    // The callback is taken out first because its own pixel calls come back through MakePixels,
    // which would otherwise start the painting again.
    auto paint = std::move(paint_);
    paint_ = nullptr;
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(BytesPerPixel()), 0);
    // The version already counts this painting.
    const uint64_t version = version_;
    paint(const_cast<Texture&>(*this));
    // Undoes version bumps made by the callback, such as through Fill, so a mere read does not
    // look like an edit.
    const_cast<Texture&>(*this).version_ = version;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
    auto t = Create(4, 4);
    t->name = "Solid";
    t->Fill(color);
    return t;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    MakePixels();
    // Writes outside the image are dropped, whereas GetPixel clamps to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    if (format_ == TextureFormat::R8) {
        pixels_[i] = ToByte(c.x);
        return;
    }
    pixels_[i + 0] = ToByte(c.x);
    pixels_[i + 1] = ToByte(c.y);
    pixels_[i + 2] = ToByte(c.z);
    pixels_[i + 3] = ToByte(c.w);
}

Color Texture::GetPixel(int x, int y) const {
    MakePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    if (format_ == TextureFormat::R8) {
        float v = float(pixels_[i]) / 255.0f;
        return Color(v, v, v, 1.0f);
    }
    return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f);
}

void Texture::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
    MarkChanged();
}

}  // namespace engine

#include "engine/render/AtlasPacker.h"

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int gap) : width_(width), height_(height), gap_(gap), top_(gap) {}

bool AtlasPacker::Pack(int w, int h, PackedRect& out) {
    if (w <= 0 || h <= 0 || w + 2 * gap_ > width_ || h + 2 * gap_ > height_) return false;
    // The lowest shelf that fits without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (auto& s : shelves_)
        if (h <= s.h && h * 3 >= s.h * 2 - 2 && s.x + w + gap_ <= width_ && (!best || s.h < best->h)) best = &s;
    if (!best) {
        if (top_ + h + gap_ > height_) {
            // No new shelf fits: take any shelf tall enough.
            for (auto& s : shelves_)
                if (h <= s.h && s.x + w + gap_ <= width_) {
                    best = &s;
                    break;
                }
            if (!best) return false;
        } else {
            shelves_.push_back(Shelf{top_, h, gap_});
            top_ += h + gap_;
            best = &shelves_.back();
        }
    }
    out = PackedRect{best->x, best->y, w, h};
    best->x += w + gap_;
    area_ += (long long)w * h;
    return true;
}

float AtlasPacker::Used() const { return float(double(area_) / (double(width_) * double(height_))); }

}  // namespace engine

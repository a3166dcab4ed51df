#pragma once
// AtlasPacker: places rectangles in a fixed-size page, shelf by shelf (rows of similar height), with
// a gap between neighbours so that filtering never bleeds one picture into the next.

#include <vector>

namespace engine {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class AtlasPacker {
public:
    AtlasPacker(int width, int height, int gap = 2);
    // False when the page has no room left for it.
    bool Pack(int w, int h, PackedRect& out);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The share of the page's area used so far, 0 .. 1.
    float Used() const;

private:
    struct Shelf {
        int y, h, x;
    };
    int width_, height_, gap_;
    int top_;  // first free row below the shelves
    long long area_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace engine

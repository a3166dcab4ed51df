#pragma once
// Painter: draws anti-aliased vector shapes into an RGBA image in memory — what the game's icons and
// panels are made of, since the game ships no pictures. Coordinates are pixels of the image, origin at
// the top left, y down. Every shape is a signed distance (negative inside), so edges get one pixel of
// smooth coverage at any size. The image is kept with premultiplied alpha.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color a{1.0f}, b{1.0f};
    Vec2 p0{0.0f}, p1{0.0f};  // Linear: from p0 (colour a) to p1 (colour b); Radial: centre p0, p1.x radius

    static Paint Solid(const Color& c) { return Paint{Kind::Solid, c, c, {}, {}}; }
    static Paint Linear(Vec2 from, const Color& a, Vec2 to, const Color& b) { return Paint{Kind::Linear, a, b, from, to}; }
    static Paint Radial(Vec2 center, float radius, const Color& inner, const Color& outer) {
        return Paint{Kind::Radial, inner, outer, center, Vec2(radius, 0.0f)};
    }
    Color At(Vec2 p) const;
};

// A signed distance in pixels (negative inside the shape) and the box outside which the shape has
// no coverage, so that painting touches only the pixels it can change.
struct Shape {
    std::function<float(Vec2)> distance;
    Vec2 min{-1e9f}, max{1e9f};

    Shape() = default;
    template <class F>
    Shape(F f, Vec2 lo = Vec2(-1e9f), Vec2 hi = Vec2(1e9f)) : distance(std::move(f)), min(lo), max(hi) {}
    float operator()(Vec2 p) const { return distance(p); }
};

namespace shapes {
Shape Circle(Vec2 center, float radius);
Shape Ellipse(Vec2 center, Vec2 radii);
Shape Ring(Vec2 center, float outer, float inner);
Shape RoundedRect(Vec2 min, Vec2 max, float radius);
Shape Polygon(std::vector<Vec2> corners);
// A thick line through the points with round ends and joins.
Shape Stroke(std::vector<Vec2> points, float width, bool closed = false);
// A piece of ring between two angles (radians, 0 = +x, growing clockwise on screen since y is down).
Shape Arc(Vec2 center, float radius, float width, float from, float to);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// A regular star with `points` tips.
Shape Star(Vec2 center, float outer, float inner, int points, float rotation = 0.0f);
}  // namespace shapes

class Painter {
public:
    Painter(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints `shape` over the image.
    void Fill(const Shape& shape, const Paint& paint);
    // Removes what the shape covers (holes).
    void Erase(const Shape& shape);
    // Paints only where the image already has paint, keeping its coverage (shading, highlights).
    void FillInside(const Shape& shape, const Paint& paint);
    // A soft shadow of everything painted so far, beneath it.
    void DropShadow(Vec2 offset, float blur, const Color& color);
    // A line of text, centred on `center`, `pixelHeight` the em size.
    void Text(const Font& font, std::string_view text, Vec2 center, float pixelHeight, const Paint& paint);

    // Premultiplied RGBA, rows from the top.
    const std::vector<Color>& Pixels() const { return px_; }
    Color At(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }

private:
    enum class Mode { Over, Erase, Atop };
    void Apply(const Shape& shape, const Paint* paint, Mode mode);

    int width_, height_;
    std::vector<Color> px_;
};

}  // namespace engine

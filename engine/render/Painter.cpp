/*
 * Turns signed distance functions into anti-aliased pixels. The shape functions each return a
 * closure giving the distance at a point, together with a bounding box, and the combining ones
 * wrap other closures. Fill, Erase and FillInside all go through Apply, which walks the box, turns
 * distance into coverage and blends into the shared premultiplied image. Text wraps each glyph's
 * distance field as a shape and fills it the same way. DropShadow works from the alpha already in
 * the image, so it has to come after the painting that should cast the shadow.
 */
#include "engine/render/Painter.h"


#include <algorithm>
#include <cmath>

namespace engine {

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid: return a;
        case Kind::Linear: {
            Vec2 d = p1 - p0;
            float l2 = glm::dot(d, d);
            // Projects p onto the line from p0 to p1, so colour changes only along that direction
            // and holds beyond both ends. Equal end points would divide by zero, so they give
            // colour a.
            float t = l2 > 0.0f ? Clamp01(glm::dot(p - p0, d) / l2) : 0.0f;
            return glm::mix(a, b, t);
        }
        case Kind::Radial: {
            float t = p1.x > 0.0f ? Clamp01(glm::length(p - p0) / p1.x) : 0.0f;
            return glm::mix(a, b, t);
        }
    }
    return a;
}

namespace shapes {

namespace {
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float l2 = glm::dot(ba, ba);
    // h is the position of the nearest point along the segment, clamped so that points past an end
    // measure to that end. A segment of zero length counts as its point a.
    float h = l2 > 0.0f ? std::clamp(glm::dot(pa, ba) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}
}  // namespace

Shape Circle(Vec2 c, float r) {
    return Shape([c, r](Vec2 p) { return glm::length(p - c) - r; }, c - Vec2(r), c + Vec2(r));
}

Shape Ellipse(Vec2 c, Vec2 r) {
    return Shape(
        [c, r](Vec2 p) {
            // Scaled circle distance; close enough for icons (exact on the axes).
            Vec2 q = (p - c) / r;
            float l = glm::length(q);
            return (l - 1.0f) * std::min(r.x, r.y);
        },
        c - r, c + r);
}

Shape Ring(Vec2 c, float outer, float inner) {
    // The ring is a band around its middle radius. With outer 10 and inner 6, mid is 8 and half is
    // 2, so a point 7 from the centre gives |7 - 8| - 2 = -1, inside.
    float mid = (outer + inner) * 0.5f, half = (outer - inner) * 0.5f;
    return Shape([c, mid, half](Vec2 p) { return std::abs(glm::length(p - c) - mid) - half; }, c - Vec2(outer),
                 c + Vec2(outer));
}

Shape RoundedRect(Vec2 mn, Vec2 mx, float r) {
    Vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
    // A radius above half the shorter side would leave no straight edge to round from: a 20 by 10
    // box asked for 8 gets 5.
    r = std::min({r, h.x, h.y});
    return Shape(
        [c, h, r](Vec2 p) {
            Vec2 q = glm::abs(p - c) - h + Vec2(r);
            // The first term measures distance outside the box shrunk by r, which rounds the
            // corners; the second is negative only when p is within that inner box. Subtracting r
            // moves the outline back out to full size.
            return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        mn, mx);
}

Shape Polygon(std::vector<Vec2> v) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& q : v) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Shape([v = std::move(v)](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        size_t n = v.size();
        // j trails i and starts at the last corner, so the closing edge is included. Each edge
        // crossed by a ray towards +x flips inside; the first test also ensures that the two y
        // values differ before the division.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            d = std::min(d, SegmentDistance(p, v[j], v[i]));
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    }, lo, hi);
}

Shape Stroke(std::vector<Vec2> pts, float width, bool closed) {
    float half = width * 0.5f;
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& q : pts) {
        lo = glm::min(lo, q - Vec2(half));
        hi = glm::max(hi, q + Vec2(half));
    }
    return Shape([pts = std::move(pts), half, closed](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
        if (closed && pts.size() > 2) d = std::min(d, SegmentDistance(p, pts.back(), pts.front()));
        // A single point has no segments, so it is drawn as a dot of the stroke's width.
        if (pts.size() == 1) d = glm::length(p - pts[0]);
        return d - half;
    }, lo, hi);
}

Shape Arc(Vec2 c, float r, float width, float from, float to) {
    float half = width * 0.5f;
    Vec2 a(std::cos(from), std::sin(from)), b(std::cos(to), std::sin(to));
    Vec2 ea = c + a * r, eb = c + b * r;
    float span = to - from;
    return Shape([=](Vec2 p) {
        Vec2 d = p - c;
        float ang = std::atan2(d.y, d.x);
        // atan2 jumps at half a turn, so the angle is measured from the start of the arc and
        // wrapped into one turn. With from at 270 degrees, a point at 0 degrees gives -270,
        // wrapped to 90. This needs `to` to be no smaller than `from`.
        float rel = ang - from;
        while (rel < 0.0f) rel += 2.0f * kPi;
        while (rel >= 2.0f * kPi) rel -= 2.0f * kPi;
        if (rel <= span) return std::abs(glm::length(d) - r) - half;
        return std::min(glm::length(p - ea), glm::length(p - eb)) - half;  // round ends
    }, c - Vec2(r + half), c + Vec2(r + half));
}

Shape Union(Shape a, Shape b) {
    Vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.max, b.max);
    return Shape([a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); }, lo, hi);
}
Shape Subtract(Shape a, Shape b) {
    Vec2 lo = a.min, hi = a.max;
    // Negating b swaps its inside and outside, so the maximum is negative only within a and
    // outside b. The result can't outgrow a, hence a's box.
    return Shape([a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); }, lo, hi);
}
Shape Intersect(Shape a, Shape b) {
    Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return Shape([a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); }, lo, hi);
}

Shape Star(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between tip and notch, half a tip's spacing apart: 36 degrees for 5
        // points. The quarter turn back puts the first tip at the top, as y runs down.
        float a = rotation - kPi * 0.5f + kPi * float(i) / float(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(std::move(v));
}

}  // namespace shapes

Painter::Painter(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), px_(size_t(width_) * size_t(height_), Color(0.0f)) {}

void Painter::Apply(const Shape& shape, const Paint* paint, Mode mode) {
    // One pixel of edge falls outside the shape's box.
    int x0 = std::max(0, int(std::floor(std::max(shape.min.x, -1e6f))) - 2);
    // The limit of 1e6 keeps the conversion to int in range for shapes with an unbounded box.
    int y0 = std::max(0, int(std::floor(std::max(shape.min.y, -1e6f))) - 2);
    int x1 = std::min(width_, int(std::ceil(std::min(shape.max.x, 1e6f))) + 2);
    int y1 = std::min(height_, int(std::ceil(std::min(shape.max.y, 1e6f))) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Distance is taken at the pixel's centre: 0.5 outside gives no coverage, on the
            // outline a half, and 0.5 inside full coverage.
            float cov = Clamp01(0.5f - shape(p));
            if (cov <= 0.0f) continue;
            Color& d = px_[size_t(y) * size_t(width_) + size_t(x)];
            if (mode == Mode::Erase) {
                // With premultiplied alpha, colour and alpha fade by the same factor. Erase leaves
                // the loop body here, before paint is read, since it is passed as null.
                d *= (1.0f - cov);
                continue;
            }
            Color s = paint->At(p);
            float a = s.w * cov;
            // Where the image is empty this makes a zero, so nothing is painted there.
            if (mode == Mode::Atop) a *= d.w;
            Vec3 rgb = Vec3(s) * a;
            if (mode == Mode::Atop) {
                d = Color(Vec3(d) * (1.0f - a) + rgb, d.w);
            } else {
                // Source over destination: a half-covered pixel painted again at half gives alpha
                // 0.5 + 0.5 * 0.5 = 0.75.
                d = Color(rgb + Vec3(d) * (1.0f - a), a + d.w * (1.0f - a));
            }
        }
}

void Painter::Fill(const Shape& shape, const Paint& paint) { Apply(shape, &paint, Mode::Over); }
void Painter::Erase(const Shape& shape) { Apply(shape, nullptr, Mode::Erase); }
void Painter::FillInside(const Shape& shape, const Paint& paint) { Apply(shape, &paint, Mode::Atop); }

void Painter::DropShadow(Vec2 offset, float blur, const Color& color) {
    std::vector<float> a(px_.size(), 0.0f), tmp(px_.size(), 0.0f);
    int ox = int(std::lround(offset.x)), oy = int(std::lround(offset.y));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            int sx = x - ox, sy = y - oy;
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_)
                a[size_t(y) * size_t(width_) + size_t(x)] = px_[size_t(sy) * size_t(width_) + size_t(sx)].w;
        }
    // Three box blurs come close to a gaussian.
    int r = std::max(1, int(std::lround(blur / 3.0f)));
    // Three passes of radius r spread the shadow by about `blur` pixels: blur 9 gives r = 3. Rows
    // go from a into tmp and columns back into a, because blurring in place would read values
    // already blurred.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float s = 0.0f;
                int n = 0;
                for (int k = -r; k <= r; ++k) {
                    int xx = x + k;
                    if (xx < 0 || xx >= width_) continue;
                    s += a[size_t(y) * size_t(width_) + size_t(xx)];
                    ++n;
                }
                // Dividing by the full window, even at the border, treats pixels beyond the image
                // as transparent.
                tmp[size_t(y) * size_t(width_) + size_t(x)] = n ? s / float(2 * r + 1) : 0.0f;
            }
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float s = 0.0f;
                for (int k = -r; k <= r; ++k) {
                    int yy = y + k;
                    if (yy < 0 || yy >= height_) continue;
                    s += tmp[size_t(yy) * size_t(width_) + size_t(x)];
                }
                a[size_t(y) * size_t(width_) + size_t(x)] = s / float(2 * r + 1);
            }
    }
    for (size_t i = 0; i < px_.size(); ++i) {
        float sa = a[i] * color.w;
        Color& d = px_[i];
        // The shadow goes under: d over shadow.
        Vec3 rgb = Vec3(d) + Vec3(color) * sa * (1.0f - d.w);
        d = Color(rgb, d.w + sa * (1.0f - d.w));
    }
}

void Painter::Text(const Font& font, std::string_view text, Vec2 center, float pixelHeight, const Paint& paint) {
    // Rasterise through the font's distance field, which gives the same smooth edge as shapes.
    std::u32string cps = DecodeUtf8(text);
    // The width is summed first, with the same advances and kerning as the drawing loop below; the
    // two must agree for the line to stay centred.
    float width = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        width += font.Advance(uint32_t(cps[i])) * pixelHeight;
        if (i + 1 < cps.size()) width += font.Kerning(uint32_t(cps[i]), uint32_t(cps[i + 1])) * pixelHeight;
    }
    // Centre on the cap height (about 0.7 em for the fonts we ship).
    float capHalf = 0.355f * pixelHeight;
    float pen = center.x - width * 0.5f;
    float baseline = center.y + capHalf;
    const int pad = 4;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = uint32_t(cps[i]);
        Font::Bitmap b = font.BakeSdf(cp, pixelHeight, pad);
        // Glyphs without a bitmap draw nothing, but the pen still moves on after them.
        if (b.width > 0) {
            float x0 = pen + float(b.xoff), y0 = baseline + float(b.yoff);
            const float unit = 128.0f / float(pad);  // field steps per pixel
            auto sample = [&](Vec2 p) {
                // Apply asks at pixel centres, so taking off 0.5 makes whole numbers fall on
                // bitmap samples before blending the four neighbours.
                float fx = p.x - x0 - 0.5f, fy = p.y - y0 - 0.5f;
                int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                float tx = fx - float(ix), ty = fy - float(iy);
                auto at = [&](int xx, int yy) {
                    if (xx < 0 || yy < 0 || xx >= b.width || yy >= b.height) return 0.0f;
                    return float(b.pixels[size_t(yy) * size_t(b.width) + size_t(xx)]);
                };
                float v = glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), tx), glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
                // The field is 128 on the outline and higher inside, at 32 steps per pixel: 160
                // becomes -1, and the 0 returned beyond the bitmap becomes 4, well outside.
                return (128.0f - v) / unit;
            };
            Fill(Shape(sample, Vec2(x0, y0), Vec2(x0 + float(b.width), y0 + float(b.height))), paint);
        }
        pen += font.Advance(cp) * pixelHeight;
        if (i + 1 < cps.size()) pen += font.Kerning(cp, uint32_t(cps[i + 1])) * pixelHeight;
    }
}

}  // namespace engine

/*
 * Collects vertices and one index list per submesh, then copies them into a Mesh. The shape
 * methods pass their corners through AddVertex, which applies the top transform, the UV mapping
 * and the current colour, and AddIndex adds to the current submesh; such settings therefore affect
 * the shapes added after them. Append writes its vertices directly, to keep their own UVs and
 * colours. Most solids compare a face's normal with an outward direction and swap two corners if
 * it points inwards, so their corner lists need not follow the winding rule.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Turns an axis into the component index used to read a Vec3.
int AxisIndex(Axis a) { return a == Axis::X ? 0 : (a == Axis::Y ? 1 : 2); }

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(Axis axis, Vec3& u, Vec3& w, Vec3& a) {
    // In each case the vectors follow the cyclic order, so cross(u, w) = a; for Y that is z cross
    // x = y.
    switch (axis) {
        case Axis::X: a = {1, 0, 0}; u = {0, 1, 0}; w = {0, 0, 1}; break;
        case Axis::Y: a = {0, 1, 0}; u = {0, 0, 1}; w = {1, 0, 0}; break;
        case Axis::Z: a = {0, 0, 1}; u = {1, 0, 0}; w = {0, 1, 0}; break;
    }
}

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// `sign` is -1 for a clockwise outline, which lets one test serve both directions. The comparisons
// are strict, so a point on an edge counts as outside and does not block an ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float sign) {
    float d1 = Cross2(b - a, p - a) * sign;
    float d2 = Cross2(c - b, p - b) * sign;
    float d3 = Cross2(a - c, p - c) * sign;
    return d1 > 0.0f && d2 > 0.0f && d3 > 0.0f;
}

}  // namespace

// Starts with one submesh and an identity matrix, so AddIndex and stack_.back() have something to
// work on from the first call.
MeshBuilder::MeshBuilder() : submeshes_(1), stack_{Mat4(1.0f)} {}

void MeshBuilder::SetSubmesh(int index) {
    assert(index >= 0 && "MeshBuilder: negative submesh index");
    submesh_ = index;
    // Grows the list up to the index asked for; submeshes skipped on the way stay empty.
    if (int(submeshes_.size()) <= index) submeshes_.resize(size_t(index) + 1);
}

// The new matrix goes on the right, so it acts on a point first and the outer transforms follow.
// Each push needs its own PopTransform.
void MeshBuilder::PushTransform(const Mat4& m) { stack_.push_back(stack_.back() * m); }
void MeshBuilder::PushTranslate(const Vec3& t) { PushTransform(glm::translate(Mat4(1.0f), t)); }
void MeshBuilder::PushRotate(const Quat& q) { PushTransform(glm::mat4_cast(q)); }
void MeshBuilder::PopTransform() {
    assert(stack_.size() > 1 && "MeshBuilder: PopTransform without PushTransform");
    // The identity at the bottom stays even when asserts are compiled out and there is one pop too
    // many.
    if (stack_.size() > 1) stack_.pop_back();
}

// The box is compared with positions that have already been transformed, so it has to be given in
// the space of the finished mesh.
void MeshBuilder::SetPlanarUv(Axis uAxis, Axis vAxis, const Bounds& box, Vec2 scale) {
    planar_ = true;
    uAxis_ = uAxis;
    vAxis_ = vAxis;
    planarBox_ = box;
    planarScale_ = scale;
}

Vec3 MeshBuilder::ToSpace(const Vec3& p) const { return Vec3(stack_.back() * Vec4(p, 1.0f)); }
// The 3x3 part leaves the translation out. The result is scaled to unit length, so callers can
// pass raw cross products or sums of directions; one that is almost zero becomes straight up.
Vec3 MeshBuilder::NormalToSpace(const Vec3& n) const {
    Vec3 r = glm::mat3(stack_.back()) * n;
    float l = glm::length(r);
    return l > 1e-12f ? r / l : Vec3(0, 1, 0);
}

// Without planar mapping the face's own UV passes through. With it, a box from 2 to 6 and a
// position of 3 give (3 - 2) / 4 = 0.25, times the scale. A box with no extent along an axis gives
// 0 there, which avoids dividing by zero.
Vec2 MeshBuilder::UvFor(const Vec3& p, Vec2 faceUv) const {
    if (!planar_) return faceUv;
    int ui = AxisIndex(uAxis_), vi = AxisIndex(vAxis_);
    float du = planarBox_.max[ui] - planarBox_.min[ui];
    float dv = planarBox_.max[vi] - planarBox_.min[vi];
    float u = du != 0.0f ? (p[ui] - planarBox_.min[ui]) / du : 0.0f;
    float v = dv != 0.0f ? (p[vi] - planarBox_.min[vi]) / dv : 0.0f;
    return Vec2(u, v) * planarScale_;
}

uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, Vec2 uv) {
    Vertex v;
    v.position = ToSpace(p);
    v.normal = NormalToSpace(n);
    // Uses the position after the transform, so planar UVs run on across parts placed with
    // different transforms.
    v.uv = UvFor(v.position, uv);
    v.color = color_;
    vertices_.push_back(v);
    return uint32_t(vertices_.size() - 1);
}

void MeshBuilder::AddIndex(uint32_t i) { submeshes_[size_t(submesh_)].push_back(i); }

// The corners keep the order given, which decides the side the triangle faces. Each call adds
// three vertices of its own, so neighbouring triangles do not share normals and the edges look
// hard.
void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    AddIndex(AddVertex(a, n, {0, 0}));
    AddIndex(AddVertex(b, n, {0, 1}));
    AddIndex(AddVertex(c, n, {1, 1}));
}

// Corners go round the outline, and the split runs from a to c. Adding the normals of both halves
// gives a mean direction for a bent quad, and still a usable one when one half has collapsed to a
// line.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    Vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    uint32_t ia = AddVertex(a, n, {0, 0});
    uint32_t ib = AddVertex(b, n, {0, 1});
    uint32_t ic = AddVertex(c, n, {1, 1});
    uint32_t id = AddVertex(d, n, {1, 0});
    for (uint32_t i : {ia, ib, ic, ia, ic, id}) AddIndex(i);
}

// Fills a flat outline, convex or not, by cutting off ears: corners whose triangle holds no other
// corner. With n corners a simple outline gives n - 2 triangles, so a pentagon loses two ears and
// the closing fan adds the third. The triangles face the way the outline winds, so callers reverse
// the list to turn the face round.
void MeshBuilder::Polygon(const std::vector<Vec3>& p) {
    size_t n = p.size();
    if (n < 3) return;
    Vec3 normal(0.0f);
    // The fan's cross products add up to twice the area along the normal. At a dent the terms
    // point backwards and subtract, so the sum is right for concave outlines too.
    for (size_t i = 1; i + 1 < n; ++i) normal += glm::cross(p[i] - p[0], p[i + 1] - p[0]);
    float len = glm::length(normal);
    // An outline with no area has no direction to face, so nothing is added.
    if (len < 1e-12f) return;
    normal /= len;
    // Project to 2D and clip ears; triangles keep the polygon's own winding.
    Vec3 t = std::abs(normal.y) < 0.9f ? glm::normalize(glm::cross(normal, Vec3(0, 1, 0)))
                                       : glm::normalize(glm::cross(normal, Vec3(1, 0, 0)));
    // t and b span the polygon's plane. The helper axis for t is switched to X when the normal is
    // nearly vertical, since a cross product with a parallel vector would be zero.
    Vec3 b = glm::cross(normal, t);
    std::vector<Vec2> q(n);
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) q[i] = Vec2(glm::dot(p[i], t), glm::dot(p[i], b));
    for (size_t i = 0; i < n; ++i) area += Cross2(q[i], q[(i + 1) % n]);
    // The sign of the doubled area gives the outline's direction in 2D, and the corner tests below
    // multiply by it.
    float sign = area >= 0.0f ? 1.0f : -1.0f;

    std::vector<uint32_t> ids(n);
    // Each corner becomes one vertex shared by the triangles that meet there; they lie in one
    // plane, so one normal serves them all.
    for (size_t i = 0; i < n; ++i) ids[i] = AddVertex(p[i], normal, Vec2(0.0f));
    std::vector<size_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = i;
    size_t guard = 0;
    // Every pass removes one corner or leaves the loop, and the guard puts a firm limit on the
    // number of passes.
    while (left.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t k = 0; k < left.size(); ++k) {
            size_t i0 = left[(k + left.size() - 1) % left.size()], i1 = left[k], i2 = left[(k + 1) % left.size()];
            // Corners on a straight line give 0 and are passed over as well, since their triangle
            // would be empty.
            if (Cross2(q[i1] - q[i0], q[i2] - q[i1]) * sign <= 0.0f) continue;  // reflex corner
            bool inside = false;
            // Testing the corners still in the list is enough, as the ones already cut off lie
            // outside the remaining outline.
            for (size_t j : left)
                if (j != i0 && j != i1 && j != i2 && InTriangle(q[j], q[i0], q[i1], q[i2], sign)) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            AddIndex(ids[i0]);
            AddIndex(ids[i1]);
            AddIndex(ids[i2]);
            // Erasing shifts the list that is being walked, so the search stops here and starts
            // again from the first corner.
            left.erase(left.begin() + std::ptrdiff_t(k));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: fan the rest
    }
    // Normally three corners remain and this adds the last triangle.
    for (size_t k = 1; k + 1 < left.size(); ++k) {
        AddIndex(ids[left[0]]);
        AddIndex(ids[left[k]]);
        AddIndex(ids[left[k + 1]]);
    }
}

namespace {
// Orders a quad so that it faces `outward`.
template <class F>
void FacingQuad(F&& quad, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
    Vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    // Swapping b and d reverses the winding but keeps a first and the split along a-c, so the quad
    // covers the same surface.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, d);
    quad(a, b, c, d);
}
}  // namespace

// A tapered box without inset has a top as large as its base.
void MeshBuilder::Box(const Vec3& center, const Vec3& size) { TaperedBox(center, size, Vec2(0.0f)); }

// The inset is taken off both sides of the top: a width of 2 with inset.x = 0.25 leaves 1.5.
// inset.y works along Z. The base keeps the full size, and each of the six faces is given its
// rough outward direction to settle the winding.
void MeshBuilder::TaperedBox(const Vec3& c, const Vec3& size, Vec2 inset) {
    Vec3 h = size * 0.5f;
    Vec3 lo = c - h, hi = c + h;
    float tx0 = lo.x + inset.x, tx1 = hi.x - inset.x, tz0 = lo.z + inset.y, tz1 = hi.z - inset.y;
    Vec3 b0{lo.x, lo.y, lo.z}, b1{hi.x, lo.y, lo.z}, b2{hi.x, lo.y, hi.z}, b3{lo.x, lo.y, hi.z};
    Vec3 t0{tx0, hi.y, tz0}, t1{tx1, hi.y, tz0}, t2{tx1, hi.y, tz1}, t3{tx0, hi.y, tz1};
    auto q = [this](Vec3 a, Vec3 b, Vec3 cc, Vec3 d) { Quad(a, b, cc, d); };
    FacingQuad(q, t0, t1, t2, t3, {0, 1, 0});
    FacingQuad(q, b0, b1, b2, b3, {0, -1, 0});
    FacingQuad(q, b0, b1, t1, t0, {0, 0, -1});
    FacingQuad(q, b2, b3, t3, t2, {0, 0, 1});
    FacingQuad(q, b1, b2, t2, t1, {1, 0, 0});
    FacingQuad(q, b3, b0, t0, t3, {-1, 0, 0});
}

void MeshBuilder::Cylinder(const Vec3& c, Axis axis, float r, float length, int segments, bool smooth, bool caps) {
    // Three is the least that encloses a volume; with two, the neighbouring directions would
    // cancel and `out` below would be zero.
    segments = std::max(segments, 3);
    Vec3 u, w, a;
    Basis(axis, u, w, a);
    Vec3 e0 = c - a * (length * 0.5f), e1 = c + a * (length * 0.5f);
    std::vector<Vec3> ring0, ring1, dirs;
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * kPi * float(i) / float(segments);
        Vec3 d = u * std::cos(t) + w * std::sin(t);
        dirs.push_back(d);
        ring0.push_back(e0 + d * r);
        ring1.push_back(e1 + d * r);
    }
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        // The last side wraps to vertex 0, but its u still goes up to 1. Each side has its own
        // four vertices, so the texture does not run backwards across the seam.
        float ui = float(i) / float(segments), uj = float(i + 1) / float(segments);
        // The sum of the two edge directions points through the middle of the side. It decides the
        // winding and is also the normal for flat shading.
        Vec3 out = dirs[size_t(i)] + dirs[size_t(j)];
        Vec3 p[4] = {ring0[size_t(i)], ring0[size_t(j)], ring1[size_t(j)], ring1[size_t(i)]};
        Vec3 n[4] = {dirs[size_t(i)], dirs[size_t(j)], dirs[size_t(j)], dirs[size_t(i)]};
        Vec2 uv[4] = {{ui, 0}, {uj, 0}, {uj, 1}, {ui, 1}};
        Vec3 fn = glm::cross(p[1] - p[0], p[2] - p[0]);
        int order[4] = {0, 1, 2, 3};
        if (glm::dot(fn, out) < 0.0f) std::swap(order[1], order[3]);
        uint32_t ids[4];
        for (int k = 0; k < 4; ++k) {
            int o = order[k];
            // Normal and UV are picked with the same reordered index as the position, so a swap
            // keeps each corner's data together.
            ids[k] = AddVertex(p[o], smooth ? n[o] : out, uv[o]);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) AddIndex(ids[k]);
    }
    if (caps) {
        // Polygon faces the way its list winds, so each cap takes the ring or its reverse,
        // whichever points away from the body: -a for the first end, +a for the second. The caps
        // get vertices of their own, which keeps the rim sharp.
        std::vector<Vec3> cap0(ring0.rbegin(), ring0.rend());
        Vec3 n0(0.0f);
        for (size_t i = 1; i + 1 < cap0.size(); ++i) n0 += glm::cross(cap0[i] - cap0[0], cap0[i + 1] - cap0[0]);
        Polygon(glm::dot(n0, -a) >= 0.0f ? cap0 : ring0);
        std::vector<Vec3> cap1(ring1.rbegin(), ring1.rend());
        Vec3 n1(0.0f);
        for (size_t i = 1; i + 1 < ring1.size(); ++i) n1 += glm::cross(ring1[i] - ring1[0], ring1[i + 1] - ring1[0]);
        Polygon(glm::dot(n1, a) >= 0.0f ? ring1 : cap1);
    }
}

// Each segment adds four quads: the outer skin, the inner wall facing the axis, and a piece of the
// flat ring at each end. The outer skin has a normal per edge and looks round; the other three go
// through Quad and are flat.
void MeshBuilder::Tube(const Vec3& c, Axis axis, float ro, float ri, float length, int segments) {
    segments = std::max(segments, 3);
    Vec3 u, w, a;
    Basis(axis, u, w, a);
    Vec3 e0 = c - a * (length * 0.5f), e1 = c + a * (length * 0.5f);
    auto q = [this](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) { Quad(p0, p1, p2, p3); };
    for (int i = 0; i < segments; ++i) {
        float t0 = 2.0f * kPi * float(i) / float(segments), t1 = 2.0f * kPi * float(i + 1) / float(segments);
        Vec3 d0 = u * std::cos(t0) + w * std::sin(t0), d1 = u * std::cos(t1) + w * std::sin(t1);
        Vec3 out = d0 + d1;
        // Outer skin shades round.
        {
            Vec3 p[4] = {e0 + d0 * ro, e0 + d1 * ro, e1 + d1 * ro, e1 + d0 * ro};
            Vec3 n[4] = {d0, d1, d1, d0};
            int order[4] = {0, 1, 2, 3};
            if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), out) < 0.0f) std::swap(order[1], order[3]);
            uint32_t ids[4];
            for (int k = 0; k < 4; ++k) ids[k] = AddVertex(p[order[k]], n[order[k]], Vec2(float(k & 1), float(k >> 1)));
            for (int k : {0, 1, 2, 0, 2, 3}) AddIndex(ids[k]);
        }
        FacingQuad(q, e0 + d0 * ri, e0 + d1 * ri, e1 + d1 * ri, e1 + d0 * ri, -out);
        FacingQuad(q, e0 + d0 * ri, e0 + d1 * ri, e0 + d1 * ro, e0 + d0 * ro, -a);
        FacingQuad(q, e1 + d0 * ri, e1 + d1 * ri, e1 + d1 * ro, e1 + d0 * ro, a);
    }
}

void MeshBuilder::Sphere(const Vec3& c, float r, int rings, int segments, bool smooth) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int ring, int seg) {
        // Ring 0 is the top pole and the last ring the bottom one; phi runs from 0 to pi between
        // them.
        float phi = kPi * float(ring) / float(rings);
        float th = 2.0f * kPi * float(seg) / float(segments);
        return Vec3(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            Vec3 d[4] = {point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)};
            Vec3 out = d[0] + d[1] + d[2] + d[3];
            int order[4] = {0, 1, 2, 3};
            // Both halves are added because at a pole one of them is empty: at the top the first
            // two corners coincide, and just the second half gives a direction.
            Vec3 fn = glm::cross(d[1] - d[0], d[2] - d[0]) + glm::cross(d[2] - d[0], d[3] - d[0]);
            if (glm::dot(fn, out) < 0.0f) std::swap(order[1], order[3]);
            uint32_t ids[4];
            for (int k = 0; k < 4; ++k) {
                Vec3 dir = d[order[k]];
                // The directions have unit length, so they serve as smooth normals; the flat
                // variant uses the sum of the four instead.
                ids[k] = AddVertex(c + dir * r, smooth ? dir : out, Vec2(float(j) / float(segments), float(i) / float(rings)));
            }
            // Quads at the poles collapse one edge; their empty triangle draws nothing.
            for (int k : {0, 1, 2, 0, 2, 3}) AddIndex(ids[k]);
        }
}

// Lies in XZ with c in its middle, and size.y is the length along Z. UVs run from 0 to 1 over the
// whole plane, not per cell. Cells do not share vertices: 2 divisions make 4 cells, 16 vertices
// and 8 triangles.
void MeshBuilder::Plane(const Vec3& c, Vec2 size, int divisions) {
    divisions = std::max(divisions, 1);
    Vec3 origin = c - Vec3(size.x * 0.5f, 0.0f, size.y * 0.5f);
    float sx = size.x / float(divisions), sz = size.y / float(divisions);
    for (int i = 0; i < divisions; ++i)
        for (int j = 0; j < divisions; ++j) {
            Vec3 p0 = origin + Vec3(float(i) * sx, 0, float(j) * sz);
            // Going first along Z and then along X makes cross(b - a, cc - a) point up, so the
            // cells need no facing test.
            Vec3 a = p0, b = p0 + Vec3(0, 0, sz), cc = p0 + Vec3(sx, 0, sz), d = p0 + Vec3(sx, 0, 0);
            Vec3 n(0, 1, 0);
            Vec2 uv0(float(i) / float(divisions), float(j) / float(divisions));
            float du = 1.0f / float(divisions);
            uint32_t ia = AddVertex(a, n, uv0), ib = AddVertex(b, n, uv0 + Vec2(0, du)),
                     ic = AddVertex(cc, n, uv0 + Vec2(du, du)), id = AddVertex(d, n, uv0 + Vec2(du, 0));
            for (uint32_t k : {ia, ib, ic, ia, ic, id}) AddIndex(k);
        }
}

// The outline is given as (z, y) pairs and drawn out along X from -hw to hw, so the full width is
// twice hw. It may wind either way: the signed area and the facing test below sort out the walls
// and the two ends.
void MeshBuilder::Extrude(const std::vector<Vec2>& zy, float hw) {
    size_t n = zy.size();
    if (n < 3) return;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += Cross2(zy[i], zy[(i + 1) % n]);
    std::vector<Vec3> right, leftSide;
    for (auto& p : zy) {
        right.push_back({hw, p.y, p.x});
        leftSide.push_back({-hw, p.y, p.x});
    }
    auto facing = [](const std::vector<Vec3>& poly, const Vec3& out) {
        Vec3 nn(0.0f);
        for (size_t i = 1; i + 1 < poly.size(); ++i) nn += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
        return glm::dot(nn, out) >= 0.0f;
    };
    std::vector<Vec3> rightRev(right.rbegin(), right.rend()), leftRev(leftSide.rbegin(), leftSide.rend());
    // Both ends come from the same outline seen from opposite sides, so one of them needs the
    // reversed list.
    Polygon(facing(right, {1, 0, 0}) ? right : rightRev);
    Polygon(facing(leftSide, {-1, 0, 0}) ? leftSide : leftRev);
    auto q = [this](Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Quad(a, b, c, d); };
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = zy[i], b = zy[(i + 1) % n];
        Vec2 d = b - a;
        // Outward normal of the edge in (z, y) for the outline's orientation.
        Vec2 en = area >= 0.0f ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x);
        // For the square (0,0), (1,0), (1,1), (0,1) the area is positive and the first edge gives
        // en = (0, -1), so that wall faces down.
        FacingQuad(q, Vec3(-hw, a.y, a.x), Vec3(hw, a.y, a.x), Vec3(hw, b.y, b.x), Vec3(-hw, b.y, b.x), Vec3(0, en.y, en.x));
    }
}

// Joins neighbouring rings with quads and closes both ends. Corner i of one ring connects to
// corner i of the next, so rings need the same number of points in matching order; a pair whose
// count differs from the first ring's is skipped. The sections should run towards larger z,
// because the first cap is made to face -Z and the last +Z.
void MeshBuilder::Loft(const std::vector<Section>& s, bool smooth) {
    if (s.size() < 2) return;
    size_t m = s[0].ringXY.size();
    auto centroid = [](const std::vector<Vec2>& r) {
        Vec2 c(0.0f);
        for (auto& p : r) c += p;
        return r.empty() ? c : c / float(r.size());
    };
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const auto& r0 = s[k].ringXY;
        const auto& r1 = s[k + 1].ringXY;
        if (r0.size() != m || r1.size() != m) continue;
        Vec2 c0 = centroid(r0), c1 = centroid(r1);
        for (size_t i = 0; i < m; ++i) {
            size_t j = (i + 1) % m;
            Vec3 a(r0[i], s[k].z), b(r0[j], s[k].z), c(r1[j], s[k + 1].z), d(r1[i], s[k + 1].z);
            // The quad's middle seen from the average of both ring centres serves as the outward
            // direction, which suits rings whose sides face away from their centre.
            Vec2 mid = (r0[i] + r0[j] + r1[i] + r1[j]) * 0.25f - (c0 + c1) * 0.5f;
            Vec3 out(mid, 0.0f);
            if (!smooth) {
                FacingQuad([this](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) { Quad(p0, p1, p2, p3); }, a, b, c, d, out);
                continue;
            }
            Vec3 p[4] = {a, b, c, d};
            // Smooth normals point from the ring's centre to the corner and lie in XY, so a change
            // of size between sections does not tilt them.
            Vec3 n[4] = {Vec3(r0[i] - c0, 0), Vec3(r0[j] - c0, 0), Vec3(r1[j] - c1, 0), Vec3(r1[i] - c1, 0)};
            int order[4] = {0, 1, 2, 3};
            if (glm::dot(glm::cross(b - a, c - a), out) < 0.0f) std::swap(order[1], order[3]);
            uint32_t ids[4];
            for (int q = 0; q < 4; ++q) ids[q] = AddVertex(p[order[q]], n[order[q]], Vec2(0.0f));
            for (int q : {0, 1, 2, 0, 2, 3}) AddIndex(ids[q]);
        }
    }
    auto cap = [this](const Section& sec, float dir) {
        std::vector<Vec3> poly;
        for (auto& p : sec.ringXY) poly.push_back(Vec3(p, sec.z));
        Vec3 nn(0.0f);
        for (size_t i = 1; i + 1 < poly.size(); ++i) nn += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
        // Reverses the ring when its normal points along Z against `dir`, so the cap faces out of
        // the body.
        if (nn.z * dir < 0.0f) std::reverse(poly.begin(), poly.end());
        Polygon(poly);
    };
    cap(s.front(), -1.0f);
    cap(s.back(), 1.0f);
}

// Lays a strip between two rows of points, paired by index; surplus points in the longer row are
// ignored. A closed strip gets one more piece from the last pair back to the first.
void MeshBuilder::Ribbon(const std::vector<Vec3>& l, const std::vector<Vec3>& r, float vScale, bool closed) {
    size_t n = std::min(l.size(), r.size());
    if (n < 2) return;
    float v = 0.0f;
    size_t last = closed ? n : n - 1;
    for (size_t i = 0; i < last; ++i) {
        size_t j = (i + 1) % n;
        // The distance between the midpoints of the pairs, times vScale: pairs 3 units apart with
        // a scale of 0.5 advance v by 1.5. The texture thus keeps its density however the points
        // are spaced.
        float step = glm::length((l[j] + r[j]) - (l[i] + r[i])) * 0.5f * vScale;
        Vec3 a = l[i], b = l[j], c = r[j], d = r[i];
        Vec3 nrm = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
        // The strip is made to face up. When the corners wind downwards, the normal is turned here
        // and the index order reversed below, so both agree.
        Vec3 up = nrm.y >= 0.0f ? nrm : -nrm;
        uint32_t ia = AddVertex(a, up, {0, v}), ib = AddVertex(b, up, {0, v + step}),
                 ic = AddVertex(c, up, {1, v + step}), id = AddVertex(d, up, {1, v});
        if (nrm.y >= 0.0f)
            for (uint32_t k : {ia, ib, ic, ia, ic, id}) AddIndex(k);
        else
            for (uint32_t k : {ia, ic, ib, ia, id, ic}) AddIndex(k);
        v += step;
    }
}

// Adds another mesh under the current transform. Its indices are shifted by the vertex count from
// before the copy, and its submesh s goes to the current one plus s: with 1 selected, two
// submeshes land in 1 and 2. The selected submesh is restored afterwards.
void MeshBuilder::Append(const Mesh& other) {
    uint32_t base = uint32_t(vertices_.size());
    for (auto v : other.vertices) {
        Vec3 p = v.position;
        v.position = ToSpace(p);
        v.normal = NormalToSpace(v.normal);
        vertices_.push_back(v);
    }
    int keep = submesh_;
    for (size_t s = 0; s < other.submeshes.size(); ++s) {
        SetSubmesh(keep + int(s));
        for (uint32_t i : other.submeshes[s]) AddIndex(base + i);
    }
    SetSubmesh(keep);
}

MeshPtr MeshBuilder::Build(std::string name) {
    auto m = Mesh::Create(std::move(name));
    BuildInto(*m);
    return m;
}

// Replaces the mesh's arrays with copies, so the builder keeps its contents and can be added to
// and built from again. The bounds are taken after the vertices are in place, and the version is
// raised last so that the renderer uploads the new data.
void MeshBuilder::BuildInto(Mesh& mesh) {
    mesh.vertices = vertices_;
    mesh.submeshes = submeshes_;
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace engine

#pragma once
// SplineTree: a bounding-volume tree over the stretches of a spline, for nearest-point queries.
// A stretch is one sample interval (a piece of the spline divided by its sample rate); the leaves are
// the stretches in curve order and every node bounds a run of consecutive stretches, so a range of
// percent is a range of leaves. A query walks the tree nearest bound first and skips every bound that
// is farther than the best point found so far: the answer is the nearest point over the whole range,
// whatever the shape of the curve, and on a track only the few bounds around the query are opened.
//
// Leaves. Each stretch is a capsule: its chord, thickened by how far the curve strays from it, which
// is much tighter than a box along a diagonal and spares most solves on the stretches beside the
// answer. Consecutive chords share their ends, so the tree keeps one point per stretch and one radius.
//
// Layout. The tree is complete and four-way. Level 1 is the groups of four consecutive leaves, which a
// query measures with the four capsules themselves; the nodes of level 2 take the groups four by four
// and hold their boxes side by side, so one visit measures all four; level 3 takes those four by four,
// and so on up to a single root. Only the last entry of a level can be short. Child k of entry i of
// level L is entry 4i + k of level L - 1 and covers the leaves from (4i + k) * 4^(L-1) on: where an
// entry's children are and which leaves they cover follow from its place, so a node is just its four
// boxes. Built from the bottom up whenever the spline's shape changes; owned by the spline.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/spline/Cubic.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace engine {

class SplineTree {
public:
    // Building: Reset to the number of stretches; set every point, then every stretch's radius; Build.
    void Reset(int count);
    // Points first .. first + n - 1 (of 0 .. count), by axis: stretch k runs from point k to point
    // k + 1.
    void SetPoints(int first, int n, const double* x, const double* y, const double* z);
    // The radii of stretches first .. first + n - 1, whose points are set and have no coordinate
    // larger than `reach` in magnitude: no point of a stretch is farther than its radius from its
    // chord.
    void SetRadii(int first, int n, const double* radius, double reach);
    void Build();
    void Clear();
    int LeafCount() const { return count_; }

    // Visits the leaves first .. last (inclusive) that can still hold a point nearer than `bestSq`.
    // `leaf(index, bestSq)` solves one stretch and lowers `bestSq` when it finds a nearer point.
    template <class LeafFn>
    void Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const;

private:
    // Boxes are floats, rounded outwards, so they still enclose the curve; distances measured from
    // them are shrunk by a hair before they prune, to stay below the true distance after rounding.
    static constexpr float kShrink = 1.0f - 1e-5f;
    // 4^15 leaves is far beyond any spline.
    static constexpr int kMaxLevels = 16;

    // Four lanes, one per child. Vector extensions of GCC and Clang: SIMD where the target has it,
    // plain code where it does not.
    typedef float F4 __attribute__((vector_size(16)));
    typedef int32_t I4 __attribute__((vector_size(16)));
    struct Node {
        F4 lo[3], hi[3];  // child boxes by axis; an empty lane has lo = +inf, hi = -inf
    };
    // The nearest float at or above v.
    static float Up(double v);
    static F4 Load(const float* p);
    static F4 Sqrt(F4 v);
    double CapsuleDistSq(int leaf, const DVec3& q) const;
    // Lower bounds of the squared distances from q to the four capsules of group i, given the
    // rounding slack of the query (see Search).
    F4 GroupDistSq(int group, const float qf[3], float slack) const;

    int count_ = 0;
    // Points and radii by axis, padded to whole groups: the padding repeats the last point and has
    // radius 0, so a group's lanes can be read four at a time.
    std::vector<float> x_, y_, z_, radius_;
    float extent_ = 0.0f;          // the largest coordinate or radius, in magnitude (within a float)
    std::vector<Node> nodes_;      // level 2 first, the root last
    int levels_ = 0;               // levels above the leaves: 1 when a single group is the root
    int32_t start_[kMaxLevels]{};  // where level L's nodes begin in nodes_ (L >= 2)
};

// Where the nearest float is below v this steps it up by its bits, which is what std::nextafter does
// for a finite float, without the library call and without a branch (which way the rounding went is
// a coin toss). Floats order as their bits do once the sign bit of a negative one is read as flipping
// the rest: one step up is then +1 on that key (+0 steps to the smallest positive float).
inline float SplineTree::Up(double v) {
    const float f = float(v);
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint32_t key = bits ^ ((bits >> 31) * 0x7fffffffu);
    const uint32_t above = key + 1u;
    const float stepped = std::bit_cast<float>(above ^ ((above >> 31) * 0x7fffffffu));
    return double(f) < v ? stepped : f;
}

inline void SplineTree::SetPoints(int first, int n, const double* x, const double* y, const double* z) {
    float* const fx = &x_[size_t(first)];
    float* const fy = &y_[size_t(first)];
    float* const fz = &z_[size_t(first)];
    for (int i = 0; i < n; ++i) {
        fx[i] = float(x[i]);
        fy[i] = float(y[i]);
        fz[i] = float(z[i]);
    }
}

// Rounding the chord's ends to floats moves them by up to half an ulp of the largest coordinate (the
// ends of consecutive pieces, shared here, agree to far less), and the stretch's box, the float
// chord's box widened by the radius in float arithmetic, loses up to half an ulp of a coordinate or
// of the radius at each bound: the radius is padded by more than both (2^-21 of each against 2^-24),
// so the capsule and its box still hold the whole stretch. The padded radius is rounded up to a float
// by a step larger than the float's own rounding.
inline void SplineTree::SetRadii(int first, int n, const double* radius, double reach) {
    float* const r = &radius_[size_t(first)];
    for (int i = 0; i < n; ++i)
        r[i] = float((radius[i] * (1.0 + 4e-7) + 4e-7 * reach + 1e-9) * (1.0 + 0x1p-22));
}

inline double SplineTree::CapsuleDistSq(int leaf, const DVec3& q) const {
    const size_t i = size_t(leaf), j = i + 1;
    const DVec3 a(x_[i], y_[i], z_[i]), b(x_[j], y_[j], z_[j]);
    const DVec3 ab = b - a, aq = q - a;
    const double len = glm::dot(ab, ab);
    const double t = len > 0.0 ? std::clamp(glm::dot(aq, ab) / len, 0.0, 1.0) : 0.0;
    const double d = std::max(glm::length(aq - t * ab) - double(radius_[i]), 0.0);
    return d * d;
}

inline SplineTree::F4 SplineTree::Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline SplineTree::F4 SplineTree::Sqrt(F4 v) {
#if defined(__SSE__)
    return F4(_mm_sqrt_ps(__m128(v)));
#elif defined(__aarch64__)
    return F4(vsqrtq_f32(float32x4_t(v)));
#elif defined(__wasm_simd128__)
    return F4(wasm_f32x4_sqrt(v128_t(v)));
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

inline SplineTree::F4 SplineTree::GroupDistSq(int group, const float qf[3], float slack) const {
    const size_t at = 4 * size_t(group);
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const F4 ax = Load(&x_[at]), ay = Load(&y_[at]), az = Load(&z_[at]);
    const F4 abx = Load(&x_[at + 1]) - ax, aby = Load(&y_[at + 1]) - ay, abz = Load(&z_[at + 1]) - az;
    const F4 aqx = qf[0] - ax, aqy = qf[1] - ay, aqz = qf[2] - az;
    const F4 len = abx * abx + aby * aby + abz * abz;
    const F4 along = aqx * abx + aqy * aby + aqz * abz;
    F4 t = along / (len > zero ? len : zero + 1.0f);
    t = len > zero ? t : zero;
    t = t > zero ? t : zero;
    t = t < zero + 1.0f ? t : zero + 1.0f;
    const F4 ex = aqx - t * abx, ey = aqy - t * aby, ez = aqz - t * abz;
    F4 d = Sqrt(ex * ex + ey * ey + ez * ez) - (Load(&radius_[at]) + slack);
    d = d > zero ? d : zero;
    return d * d;
}

template <class LeafFn>
void SplineTree::Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const {
    if (count_ == 0 || first > last) return;
    // An entry by its level and its place on that level: a leaf (level 0), a group (1) or a node.
    struct Entry {
        float distSq;
        int32_t level;
        int32_t index;
    };
    Entry stack[4 * kMaxLevels];
    int top = 0;
    const float qf[3] = {float(q.x), float(q.y), float(q.z)};
    // The groups' float capsules are measured with every term at most a few times the largest
    // coordinate of the query or the curve, so each float operation rounds by a few parts in 10^8 of
    // that, and a chord parameter rounded off the nearest point moves the measured point along the
    // chord by about as much; a slack of 10^-5 of it, taken off every capsule distance, keeps them
    // below the true distances. Leaves are then measured again in double before they are solved.
    const float slack = 1e-5f * (std::max({std::abs(qf[0]), std::abs(qf[1]), std::abs(qf[2])}) + extent_);
    float best = Up(bestSq);
    stack[top++] = {0.0f, levels_, 0};
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const I4 lanes = {0, 1, 2, 3};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.distSq >= best) continue;
        if (e.level == 0) {
            if (CapsuleDistSq(e.index, q) >= bestSq) continue;
            leaf(e.index, bestSq);
            best = Up(bestSq);
            continue;
        }
        F4 d;
        if (e.level == 1) {
            d = GroupDistSq(e.index, qf, slack);
        } else {
            // The four boxes at once, without branches.
            const Node& n = nodes_[size_t(start_[e.level] + e.index)];
            d = zero;
            for (int axis = 0; axis < 3; ++axis) {
                const F4 below = n.lo[axis] - qf[axis], above = qf[axis] - n.hi[axis];
                F4 v = below > above ? below : above;
                v = v > zero ? v : zero;
                d += v * v;
            }
            d *= kShrink;
        }
        // The children and the leaves they cover; lanes past the last leaf are outside any range.
        const I4 child = lanes + 4 * e.index;
        const int shift = 2 * (e.level - 1);
        const I4 from = child << shift, to = ((child + 1) << shift) - 1;
        const I4 outside = (to < first) | (from > last) | (from >= count_);
        d = outside ? zero + std::numeric_limits<float>::infinity() : d;
        // Push the children nearer than the best, the nearest last so that it is opened next.
        int nearest = 0;
        for (int i = 1; i < 4; ++i) nearest = d[i] < d[nearest] ? i : nearest;
        const int32_t below = e.level - 1;
        for (int i = 0; i < 4; ++i) {
            stack[top] = {d[i], below, child[i]};
            top += (d[i] < best) & (i != nearest);
        }
        stack[top] = {d[nearest], below, child[nearest]};
        top += d[nearest] < best;
        assert(top + 5 <= int(std::size(stack)) && "spline tree deeper than its search stack");
    }
}

}  // namespace engine

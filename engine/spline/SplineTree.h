#pragma once
// SplineTree: a bounding-volume tree over the stretches of a spline, for nearest-point queries.
// A stretch is one sample interval (a piece of the spline divided by its sample rate); the leaves are
// the stretches in curve order and every node bounds a run of consecutive stretches, so a range of
// percent is a range of leaves. A query walks the tree nearest bound first and skips every bound that
// is farther than the best point found so far: the answer is the nearest point over the whole range,
// whatever the shape of the curve, and on a track only the few bounds around the query are opened.
// Each node holds the boxes of its four children side by side, so one visit measures all four; each
// leaf also has a capsule (its chord, thickened by how far the curve strays from it), which is much
// tighter than a box along a diagonal and spares most solves on the stretches beside the answer. A
// leaf's box is its capsule's: the curve strays from its chord by a tiny fraction of a stretch, so the
// box is as good as the exact bounds, at the cost of a few additions.
//
// Layout. The tree is complete: the nodes of level 1 take the leaves four by four in curve order, the
// nodes of level 2 take those four by four, and so on up to a single root, so only the last node of a
// level can have empty lanes. Child k of node i of level L is entry 4i + k of level L - 1, and it
// covers the leaves from (4i + k) * 4^(L-1) on: where a node's children are and which leaves they
// cover follow from its place, and a node is just its four boxes. Built from the bottom up in one pass
// over the leaves whenever the spline's shape changes; owned by the spline.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/spline/Cubic.h"

namespace engine {

class SplineTree {
public:
    // Building: Reset to the number of stretches, set every leaf, then Build the nodes over them.
    void Reset(int count);
    // Leaf `index`: the stretch's chord from a to b, and a radius that no point of the stretch is
    // farther than from the chord.
    void SetLeaf(int index, const DVec3& a, const DVec3& b, double radius);
    void Build();
    void Clear();
    int LeafCount() const { return int(capsules_.size()); }

    // Visits the leaves first .. last (inclusive) that can still hold a point nearer than `bestSq`.
    // `leaf(index, bestSq)` solves one stretch and lowers `bestSq` when it finds a nearer point.
    template <class LeafFn>
    void Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const;

private:
    // Bounds are floats, rounded outwards, so they still enclose the curve; distances measured from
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
    struct Capsule {
        float a[3], b[3];
        float radius;
    };
    // The nearest float at or below / at or above v.
    static float Down(double v);
    static float Up(double v);
    static void SetEmpty(Node& n, int lane);
    double CapsuleDistSq(int leaf, const DVec3& q) const;

    std::vector<Node> nodes_;  // level 1 first, the root last
    std::vector<Capsule> capsules_;
    int levels_ = 0;               // node levels above the leaves; 0 for a lone leaf
    int32_t start_[kMaxLevels]{};  // where level L's nodes begin in nodes_
};

inline double SplineTree::CapsuleDistSq(int leaf, const DVec3& q) const {
    const Capsule& c = capsules_[size_t(leaf)];
    const DVec3 a(c.a[0], c.a[1], c.a[2]), b(c.b[0], c.b[1], c.b[2]);
    const DVec3 ab = b - a, aq = q - a;
    const double len = glm::dot(ab, ab);
    const double t = len > 0.0 ? std::clamp(glm::dot(aq, ab) / len, 0.0, 1.0) : 0.0;
    const double d = std::max(glm::length(aq - t * ab) - double(c.radius), 0.0);
    return d * d;
}

// Both roundings step one float by its bits where the nearest float is on the wrong side, which is
// what std::nextafter does for a finite float, without the library call and without a branch (which
// way the rounding went is a coin toss). Floats order as their bits do once the sign bit of a negative
// one is read as flipping the rest: one step is then +-1 on that key (the key of -0 is below +0's, so
// stepping down from either zero gives a float below 0).
inline float SplineTree::Down(double v) {
    const float f = float(v);
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint32_t key = bits ^ ((bits >> 31) * 0x7fffffffu);
    const uint32_t below = key - 1u;
    const float stepped = std::bit_cast<float>(below ^ ((below >> 31) * 0x7fffffffu));
    return double(f) > v ? stepped : f;
}

inline float SplineTree::Up(double v) {
    const float f = float(v);
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint32_t key = bits ^ ((bits >> 31) * 0x7fffffffu);
    const uint32_t above = key + 1u;
    const float stepped = std::bit_cast<float>(above ^ ((above >> 31) * 0x7fffffffu));
    return double(f) < v ? stepped : f;
}

inline void SplineTree::SetEmpty(Node& n, int lane) {
    for (int axis = 0; axis < 3; ++axis) {
        n.lo[axis][lane] = std::numeric_limits<float>::infinity();
        n.hi[axis][lane] = -std::numeric_limits<float>::infinity();
    }
}

// Rounding the chord's ends to floats moves them by up to half an ulp of the largest coordinate, and
// the leaf's box, the float chord's box widened by the radius in float arithmetic, loses up to half an
// ulp of a coordinate or of the radius at each bound: the radius is padded by more than both (2^-21 of
// each against 2^-24), so the capsule and its box still hold the whole stretch.
inline void SplineTree::SetLeaf(int index, const DVec3& a, const DVec3& b, double radius) {
    Capsule& c = capsules_[size_t(index)];
    double reach = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        c.a[axis] = float(a[axis]);
        c.b[axis] = float(b[axis]);
        reach = std::max({reach, std::abs(a[axis]), std::abs(b[axis])});
    }
    c.radius = Up(radius * (1.0 + 4e-7) + 4e-7 * reach + 1e-9);
}

template <class LeafFn>
void SplineTree::Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const {
    if (capsules_.empty() || first > last) return;
    // A leaf, or a node by its level and its place on that level.
    struct Entry {
        float distSq;
        int32_t level;
        int32_t index;
    };
    Entry stack[4 * kMaxLevels];
    int top = 0;
    const float qf[3] = {float(q.x), float(q.y), float(q.z)};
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
        const Node& n = nodes_[size_t(start_[e.level] + e.index)];
        // The four boxes at once, without branches.
        F4 d = zero;
        for (int axis = 0; axis < 3; ++axis) {
            const F4 below = n.lo[axis] - qf[axis], above = qf[axis] - n.hi[axis];
            F4 v = below > above ? below : above;
            v = v > zero ? v : zero;
            d += v * v;
        }
        // The children and the leaves they cover.
        const I4 child = lanes + 4 * e.index;
        const int shift = 2 * (e.level - 1);
        const I4 from = child << shift, to = ((child + 1) << shift) - 1;
        const I4 outside = (to < first) | (from > last);
        d = outside ? zero + std::numeric_limits<float>::infinity() : d * kShrink;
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

#pragma once
// SplineTree: a bounding-volume tree over the stretches of a spline, for nearest-point queries.
// A stretch is one sample interval (a piece of the spline divided by its sample rate); the leaves are
// the stretches in curve order and every node bounds a run of consecutive stretches, so a range of
// percent is a range of leaves. A query walks the tree nearest bound first and skips every bound that
// is farther than the best point found so far: the answer is the nearest point over the whole range,
// whatever the shape of the curve, and on a track only the few bounds around the query are opened.
// Each node holds the boxes of its four children side by side, so one visit measures all four; each
// leaf also has a capsule (its chord, thickened by how far the curve strays from it), which is much
// tighter than a box along a diagonal and spares most solves on the stretches beside the answer.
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
    struct Leaf {
        DVec3 lo, hi;   // bounds of the stretch (exact or wider)
        DVec3 a, b;     // its chord
        double radius;  // no point of the stretch is farther than this from the chord
    };
    // Builds the tree over `count` stretches. `leaf(index, out)` describes one stretch; it is called
    // once per stretch, in curve order (0, 1, 2, ...), so it may carry work over from one stretch to
    // the next.
    template <class LeafFn>
    void Build(int count, LeafFn&& leaf);
    void Build(const std::vector<Leaf>& leaves);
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
// what std::nextafter does for a finite float, without the library call.
inline float SplineTree::Down(double v) {
    const float f = float(v);
    if (!(double(f) > v)) return f;
    if (f == 0.0f) return -std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f > 0.0f ? bits - 1u : bits + 1u);
}

inline float SplineTree::Up(double v) {
    const float f = float(v);
    if (!(double(f) < v)) return f;
    if (f == 0.0f) return std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f > 0.0f ? bits + 1u : bits - 1u);
}

inline void SplineTree::SetEmpty(Node& n, int lane) {
    for (int axis = 0; axis < 3; ++axis) {
        n.lo[axis][lane] = std::numeric_limits<float>::infinity();
        n.hi[axis][lane] = -std::numeric_limits<float>::infinity();
    }
}

template <class LeafFn>
void SplineTree::Build(int count, LeafFn&& leaf) {
    Clear();
    if (count <= 0) return;
    capsules_.resize(size_t(count));
    // Nodes per level, from level 1 up to the single root.
    int size[kMaxLevels];
    size_t total = 0;
    for (int n = count; n > 1;) {
        n = (n + 3) / 4;
        assert(levels_ + 1 < kMaxLevels && "spline tree too deep");
        size[++levels_] = n;
        start_[levels_] = int32_t(total);
        total += size_t(n);
    }
    nodes_.reserve(total);
    Leaf l;
    // Level 1: the leaves' capsules and bounds, four to a node.
    for (int i = 0; levels_ > 0 && i < size[1]; ++i) {
        Node n;
        for (int k = 0; k < 4; ++k) {
            const int index = 4 * i + k;
            if (index >= count) {
                SetEmpty(n, k);
                continue;
            }
            leaf(index, l);
            Capsule& c = capsules_[size_t(index)];
            double reach = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                c.a[axis] = float(l.a[axis]);
                c.b[axis] = float(l.b[axis]);
                reach = std::max({reach, std::abs(l.a[axis]), std::abs(l.b[axis])});
                n.lo[axis][k] = Down(l.lo[axis]);
                n.hi[axis][k] = Up(l.hi[axis]);
            }
            // Rounding the chord's ends to floats moves it by up to an ulp of the largest coordinate.
            c.radius = Up(l.radius + 4e-7 * reach + 1e-9);
        }
        nodes_.push_back(n);
    }
    if (levels_ == 0) {
        // A lone leaf is its own root: it needs only its capsule.
        leaf(0, l);
        Capsule& c = capsules_[0];
        double reach = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            c.a[axis] = float(l.a[axis]);
            c.b[axis] = float(l.b[axis]);
            reach = std::max({reach, std::abs(l.a[axis]), std::abs(l.b[axis])});
        }
        c.radius = Up(l.radius + 4e-7 * reach + 1e-9);
        return;
    }
    // Higher levels: each lane is the union of its child's four lanes (empty lanes add nothing).
    for (int level = 2; level <= levels_; ++level) {
        for (int i = 0; i < size[level]; ++i) {
            Node n;
            for (int k = 0; k < 4; ++k) {
                const int index = 4 * i + k;
                if (index >= size[level - 1]) {
                    SetEmpty(n, k);
                    continue;
                }
                const Node& c = nodes_[size_t(start_[level - 1] + index)];
                for (int axis = 0; axis < 3; ++axis) {
                    n.lo[axis][k] = std::min(std::min(c.lo[axis][0], c.lo[axis][1]),
                                             std::min(c.lo[axis][2], c.lo[axis][3]));
                    n.hi[axis][k] = std::max(std::max(c.hi[axis][0], c.hi[axis][1]),
                                             std::max(c.hi[axis][2], c.hi[axis][3]));
                }
            }
            nodes_.push_back(n);
        }
    }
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

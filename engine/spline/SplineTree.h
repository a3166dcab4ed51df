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
// Built by the spline whenever its shape changes; owned by it.

#include <algorithm>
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
        DVec3 lo, hi;   // exact bounds of the stretch
        DVec3 a, b;     // its chord
        double radius;  // no point of the stretch is farther than this from the chord
    };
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
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

    // Four lanes, one per child. Vector extensions of GCC and Clang: SIMD where the target has it,
    // plain code where it does not.
    typedef float F4 __attribute__((vector_size(16)));
    typedef int32_t I4 __attribute__((vector_size(16)));
    struct Node {
        F4 lo[3], hi[3];  // child boxes by axis
        I4 child;         // >= 0: a node; < 0 and not kNone: leaf ~child
        I4 first, last;   // the run of leaves under each child
    };
    struct Capsule {
        float a[3], b[3];
        float radius;
    };
    int32_t BuildRange(const std::vector<Leaf>& leaves, int first, int count);
    static float UpperFloat(double v);
    double CapsuleDistSq(int leaf, const DVec3& q) const;

    std::vector<Node> nodes_;
    std::vector<Capsule> capsules_;
    int32_t root_ = kNone;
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

// The best distance as a float no smaller than it, so that pruning by it never drops a nearer point.
inline float SplineTree::UpperFloat(double v) {
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

template <class LeafFn>
void SplineTree::Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const {
    if (root_ == kNone || first > last) return;
    struct Entry {
        float distSq;
        int32_t code;
    };
    Entry stack[128];
    int top = 0;
    const float qf[3] = {float(q.x), float(q.y), float(q.z)};
    float best = UpperFloat(bestSq);
    stack[top++] = {0.0f, root_};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.distSq >= best) continue;
        if (e.code < 0) {
            const int index = ~e.code;
            if (CapsuleDistSq(index, q) >= bestSq) continue;
            leaf(index, bestSq);
            best = UpperFloat(bestSq);
            continue;
        }
        const Node& n = nodes_[size_t(e.code)];
        // The four boxes at once, without branches.
        const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
        F4 d = zero;
        for (int axis = 0; axis < 3; ++axis) {
            const F4 below = n.lo[axis] - qf[axis], above = qf[axis] - n.hi[axis];
            F4 v = below > above ? below : above;
            v = v > zero ? v : zero;
            d += v * v;
        }
        const I4 outside = (n.last < first) | (n.first > last);
        d = outside ? zero + std::numeric_limits<float>::infinity() : d * kShrink;
        // Push the children nearer than the best, the nearest last so that it is opened next.
        int nearest = 0;
        for (int i = 1; i < 4; ++i) nearest = d[i] < d[nearest] ? i : nearest;
        for (int i = 0; i < 4; ++i) {
            stack[top] = {d[i], n.child[i]};
            top += (d[i] < best) & (i != nearest);
        }
        stack[top] = {d[nearest], n.child[nearest]};
        top += d[nearest] < best;
        assert(top + 5 <= int(std::size(stack)) && "spline tree deeper than its search stack");
    }
}

}  // namespace engine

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
// Built by the spline whenever its shape changes, in one pass that hands every subtree's box up to its
// parent; owned by it.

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
        DVec3 lo, hi;   // exact bounds of the stretch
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
    struct Box {
        float lo[3], hi[3];
    };
    template <class LeafFn>
    int32_t BuildRange(LeafFn& leaf, int first, int count, Box& box);
    // The nearest float at or below / at or above v (v finite).
    static float Down(double v);
    static float Up(double v);
    static float UpperFloat(double v) { return Up(v); }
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

// The best distance is taken as a float no smaller than it (Up), so that pruning by it never drops a
// nearer point. Both roundings step one float by its bits, which is what std::nextafter does for a
// finite float, without the library call.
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

template <class LeafFn>
void SplineTree::Build(int count, LeafFn&& leaf) {
    Clear();
    if (count <= 0) return;
    capsules_.resize(size_t(count));
    // A balanced four-way tree over n leaves has fewer than n / 3 + 1 nodes.
    nodes_.reserve(size_t(count) / 3 + 1);
    Box box;
    root_ = BuildRange(leaf, 0, count, box);
}

// The code of the subtree over `count` leaves from `first` (a leaf's ~index, or a node's index), and
// its box. Leaves are described in order, as the children are built left to right.
template <class LeafFn>
int32_t SplineTree::BuildRange(LeafFn& leaf, int first, int count, Box& box) {
    if (count == 1) {
        Leaf l;
        leaf(first, l);
        Capsule& c = capsules_[size_t(first)];
        double reach = 0.0;
        for (int i = 0; i < 3; ++i) {
            c.a[i] = float(l.a[i]);
            c.b[i] = float(l.b[i]);
            reach = std::max({reach, std::abs(l.a[i]), std::abs(l.b[i])});
            box.lo[i] = Down(l.lo[i]);
            box.hi[i] = Up(l.hi[i]);
        }
        // Rounding the chord's ends to floats moves it by up to an ulp of the largest coordinate.
        c.radius = Up(l.radius + 4e-7 * reach + 1e-9);
        return ~int32_t(first);
    }
    const int32_t index = int32_t(nodes_.size());
    nodes_.emplace_back();
    const int parts = std::min(count, 4);
    int32_t child[4];
    int cFirst[4], cCount[4];
    Box cBox[4];
    for (int i = 0, at = first; i < parts; ++i) {
        cFirst[i] = at;
        cCount[i] = count / parts + (i < count % parts ? 1 : 0);
        at += cCount[i];
        child[i] = BuildRange(leaf, cFirst[i], cCount[i], cBox[i]);
    }
    Node& n = nodes_[size_t(index)];  // the children may have grown the vector
    for (int axis = 0; axis < 3; ++axis) {
        box.lo[axis] = cBox[0].lo[axis];
        box.hi[axis] = cBox[0].hi[axis];
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= parts) {
            for (int axis = 0; axis < 3; ++axis) {
                n.lo[axis][i] = std::numeric_limits<float>::infinity();
                n.hi[axis][i] = -std::numeric_limits<float>::infinity();
            }
            n.child[i] = kNone;
            n.first[i] = std::numeric_limits<int32_t>::max();
            n.last[i] = -1;
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            n.lo[axis][i] = cBox[i].lo[axis];
            n.hi[axis][i] = cBox[i].hi[axis];
            box.lo[axis] = std::min(box.lo[axis], cBox[i].lo[axis]);
            box.hi[axis] = std::max(box.hi[axis], cBox[i].hi[axis]);
        }
        n.child[i] = child[i];
        n.first[i] = cFirst[i];
        n.last[i] = cFirst[i] + cCount[i] - 1;
    }
    return index;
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

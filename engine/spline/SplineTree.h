#pragma once
// SplineTree: a bounding-box tree over the stretches of a spline, for nearest-point queries.
// A stretch is one sample interval (a piece of the spline divided by its sample rate); the leaves are
// the stretches in curve order, and each node boxes a run of consecutive stretches, so a range of
// percent is a range of leaves. A query walks the tree nearest box first and skips every box that is
// farther than the best point found so far: the answer is the nearest point over the whole range,
// whatever the shape of the curve, and on a track only the few boxes around the query point are opened.
// Built by the spline whenever its shape changes; owned by it.

#include <cstdint>
#include <vector>

#include "engine/spline/Cubic.h"

namespace engine {

class SplineTree {
public:
    // `leafLo` / `leafHi`: the exact bounds of every stretch, in curve order.
    void Build(const std::vector<DVec3>& leafLo, const std::vector<DVec3>& leafHi);
    void Clear() { nodes_.clear(); }
    int LeafCount() const { return nodes_.empty() ? 0 : nodes_[0].count; }

    // Visits the leaves first .. last (inclusive) that can still hold a point nearer than `bestSq`.
    // `leaf(index, bestSq)` solves one stretch and lowers `bestSq` when it finds a nearer point.
    template <class LeafFn>
    void Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const;

private:
    // Boxes are kept as floats rounded outwards, so they still enclose the curve.
    struct Node {
        float lo[3], hi[3];
        int32_t first, count;  // the run of leaves under the node
    };
    int BuildNode(const std::vector<DVec3>& leafLo, const std::vector<DVec3>& leafHi, int first, int count);
    static double DistSq(const Node& n, const DVec3& q) {
        double s = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double v = q[i] < n.lo[i] ? n.lo[i] - q[i] : (q[i] > n.hi[i] ? q[i] - n.hi[i] : 0.0);
            s += v * v;
        }
        return s;
    }

    // Depth-first order: a node's left child follows it; its right child follows the left subtree,
    // which holds 2 * leftCount - 1 nodes.
    std::vector<Node> nodes_;
};

template <class LeafFn>
void SplineTree::Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const {
    if (nodes_.empty() || first > last) return;
    struct Entry {
        int node;
        double distSq;
    };
    Entry stack[64];
    int top = 0;
    stack[top++] = {0, DistSq(nodes_[0], q)};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.distSq >= bestSq) continue;
        const Node& n = nodes_[size_t(e.node)];
        if (n.first > last || n.first + n.count - 1 < first) continue;
        if (n.count == 1) {
            leaf(int(n.first), bestSq);
            continue;
        }
        const int leftCount = n.count / 2;
        const int left = e.node + 1;
        const int right = e.node + 2 * leftCount;
        const double dl = DistSq(nodes_[size_t(left)], q);
        const double dr = DistSq(nodes_[size_t(right)], q);
        // Push the farther child first so the nearer one is opened next.
        if (dl <= dr) {
            if (dr < bestSq) stack[top++] = {right, dr};
            if (dl < bestSq) stack[top++] = {left, dl};
        } else {
            if (dl < bestSq) stack[top++] = {left, dl};
            if (dr < bestSq) stack[top++] = {right, dr};
        }
    }
}

}  // namespace engine

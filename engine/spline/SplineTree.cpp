#include "engine/spline/SplineTree.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kInfF = std::numeric_limits<float>::infinity();
float Down(double v) {
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -kInfF) : f;
}
float Up(double v) {
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, kInfF) : f;
}
}  // namespace

void SplineTree::Clear() {
    nodes_.clear();
    capsules_.clear();
    root_ = kNone;
}

void SplineTree::Build(const std::vector<Leaf>& leaves) {
    Clear();
    if (leaves.empty()) return;
    capsules_.reserve(leaves.size());
    for (const Leaf& l : leaves) {
        Capsule c;
        double reach = 0.0;
        for (int i = 0; i < 3; ++i) {
            c.a[i] = float(l.a[i]);
            c.b[i] = float(l.b[i]);
            reach = std::max({reach, std::abs(l.a[i]), std::abs(l.b[i])});
        }
        // Rounding the chord's ends to floats moves it by up to an ulp of the largest coordinate.
        c.radius = Up(l.radius + 4e-7 * reach + 1e-9);
        capsules_.push_back(c);
    }
    nodes_.reserve(leaves.size() / 3 + 1);
    root_ = BuildRange(leaves, 0, int(leaves.size()));
}

// The code of the subtree over `count` leaves from `first`: a leaf's ~index, or a node's index.
int32_t SplineTree::BuildRange(const std::vector<Leaf>& leaves, int first, int count) {
    if (count == 1) return ~int32_t(first);
    const int32_t index = int32_t(nodes_.size());
    nodes_.emplace_back();
    int32_t child[4];
    int cFirst[4], cCount[4];
    const int parts = std::min(count, 4);
    for (int i = 0, at = first; i < parts; ++i) {
        cFirst[i] = at;
        cCount[i] = count / parts + (i < count % parts ? 1 : 0);
        at += cCount[i];
    }
    for (int i = 0; i < parts; ++i) child[i] = BuildRange(leaves, cFirst[i], cCount[i]);
    Node& n = nodes_[size_t(index)];  // the children may have grown the vector
    for (int i = 0; i < 4; ++i) {
        if (i >= parts) {
            for (int axis = 0; axis < 3; ++axis) {
                n.lo[axis][i] = kInfF;
                n.hi[axis][i] = -kInfF;
            }
            n.child[i] = kNone;
            n.first[i] = std::numeric_limits<int32_t>::max();
            n.last[i] = -1;
            continue;
        }
        DVec3 lo = leaves[size_t(cFirst[i])].lo, hi = leaves[size_t(cFirst[i])].hi;
        for (int k = cFirst[i] + 1; k < cFirst[i] + cCount[i]; ++k) {
            lo = glm::min(lo, leaves[size_t(k)].lo);
            hi = glm::max(hi, leaves[size_t(k)].hi);
        }
        for (int axis = 0; axis < 3; ++axis) {
            n.lo[axis][i] = Down(lo[axis]);
            n.hi[axis][i] = Up(hi[axis]);
        }
        n.child[i] = child[i];
        n.first[i] = cFirst[i];
        n.last[i] = cFirst[i] + cCount[i] - 1;
    }
    return index;
}

}  // namespace engine

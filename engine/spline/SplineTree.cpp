#include "engine/spline/SplineTree.h"

namespace engine {

void SplineTree::Clear() {
    nodes_.clear();
    capsules_.clear();
    levels_ = 0;
}

void SplineTree::Reset(int count) {
    Clear();
    capsules_.resize(size_t(std::max(count, 0)));
}

void SplineTree::Build() {
    nodes_.clear();
    levels_ = 0;
    const int count = LeafCount();
    // Nodes per level, from level 1 up to the single root; a lone leaf is its own root.
    int size[kMaxLevels];
    size_t total = 0;
    for (int n = count; n > 1;) {
        n = (n + 3) / 4;
        assert(levels_ + 1 < kMaxLevels && "spline tree too deep");
        size[++levels_] = n;
        start_[levels_] = int32_t(total);
        total += size_t(n);
    }
    if (levels_ == 0) return;
    nodes_.resize(total);
    // Level 1: the leaves' boxes, four to a node.
    for (int i = 0; i < size[1]; ++i) {
        Node& n = nodes_[size_t(i)];
        for (int k = 0; k < 4; ++k) {
            const int index = 4 * i + k;
            if (index >= count) {
                SetEmpty(n, k);
                continue;
            }
            const Capsule& c = capsules_[size_t(index)];
            for (int axis = 0; axis < 3; ++axis) {
                n.lo[axis][k] = std::min(c.a[axis], c.b[axis]) - c.radius;
                n.hi[axis][k] = std::max(c.a[axis], c.b[axis]) + c.radius;
            }
        }
    }
    // Higher levels: each lane is the union of its child's four lanes (empty lanes add nothing).
    for (int level = 2; level <= levels_; ++level) {
        for (int i = 0; i < size[level]; ++i) {
            Node& n = nodes_[size_t(start_[level] + i)];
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
        }
    }
}

}  // namespace engine

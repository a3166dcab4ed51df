#include "engine/spline/SplineTree.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Down(double v) {
    float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
float Up(double v) {
    float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}
}  // namespace

void SplineTree::Build(const std::vector<DVec3>& leafLo, const std::vector<DVec3>& leafHi) {
    assert(leafLo.size() == leafHi.size());
    nodes_.clear();
    if (leafLo.empty()) return;
    nodes_.resize(2 * leafLo.size() - 1);
    int made = BuildNode(leafLo, leafHi, 0, int(leafLo.size()));
    (void)made;
    assert(size_t(made) == nodes_.size());
}

// Fills the subtree of `count` leaves from `first` in depth-first order from slot 0; returns the number
// of nodes written.
int SplineTree::BuildNode(const std::vector<DVec3>& leafLo, const std::vector<DVec3>& leafHi, int first,
                          int count) {
    struct Builder {
        SplineTree& tree;
        const std::vector<DVec3>& lo;
        const std::vector<DVec3>& hi;
        int cursor = 0;
        int Make(int first, int count) {
            const int index = cursor++;
            Node node;
            node.first = first;
            node.count = count;
            if (count == 1) {
                for (int i = 0; i < 3; ++i) {
                    node.lo[i] = Down(lo[size_t(first)][i]);
                    node.hi[i] = Up(hi[size_t(first)][i]);
                }
            } else {
                const int leftCount = count / 2;
                const int left = Make(first, leftCount);
                const int right = Make(first + leftCount, count - leftCount);
                assert(left == index + 1 && right == index + 2 * leftCount);
                const Node& l = tree.nodes_[size_t(left)];
                const Node& r = tree.nodes_[size_t(right)];
                for (int i = 0; i < 3; ++i) {
                    node.lo[i] = std::min(l.lo[i], r.lo[i]);
                    node.hi[i] = std::max(l.hi[i], r.hi[i]);
                }
            }
            tree.nodes_[size_t(index)] = node;
            return index;
        }
    };
    Builder b{*this, leafLo, leafHi};
    b.Make(first, count);
    return b.cursor;
}

}  // namespace engine

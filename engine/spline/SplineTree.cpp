#include "engine/spline/SplineTree.h"

namespace engine {

void SplineTree::Clear() {
    nodes_.clear();
    capsules_.clear();
    levels_ = 0;
}

void SplineTree::Build(const std::vector<Leaf>& leaves) {
    Build(int(leaves.size()), [&](int index, Leaf& out) { out = leaves[size_t(index)]; });
}

}  // namespace engine

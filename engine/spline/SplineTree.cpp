#include "engine/spline/SplineTree.h"

namespace engine {

void SplineTree::Clear() {
    count_ = 0;
    x_.clear();
    y_.clear();
    z_.clear();
    radius_.clear();
    extent_ = 0.0f;
    nodes_.clear();
    levels_ = 0;
}

void SplineTree::Reset(int count) {
    Clear();
    count_ = std::max(count, 0);
    const size_t padded = (size_t(count_) + 3) / 4 * 4;
    x_.resize(padded + 1);
    y_.resize(padded + 1);
    z_.resize(padded + 1);
    radius_.resize(padded);
}

void SplineTree::Build() {
    nodes_.clear();
    levels_ = 0;
    if (count_ == 0) return;
    const size_t count = size_t(count_), padded = radius_.size();
    for (size_t i = count + 1; i <= padded; ++i) {
        x_[i] = x_[count];
        y_[i] = y_[count];
        z_[i] = z_[count];
    }
    std::fill(radius_.begin() + ptrdiff_t(count), radius_.end(), 0.0f);
    // The largest coordinate or radius, four lanes at a time (the last point is read past the padding
    // once more, harmlessly).
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    F4 most[4] = {zero, zero, zero, zero};  // one per array, so that the four do not wait on each other
    const float* arrays[4] = {x_.data(), y_.data(), z_.data(), radius_.data()};
    for (size_t i = 0; i < padded; i += 4) {
        for (int a = 0; a < 4; ++a) {
            F4 v = Load(arrays[a] + i);
            v = v < zero ? -v : v;
            most[a] = v > most[a] ? v : most[a];
        }
    }
    F4 all = most[0];
    for (int a = 1; a < 4; ++a) all = most[a] > all ? most[a] : all;
    extent_ = std::max(
        {all[0], all[1], all[2], all[3], std::abs(x_[padded]), std::abs(y_[padded]), std::abs(z_[padded])});

    // Entries per level, from the groups (level 1) up to the single root.
    int size[kMaxLevels];
    size[1] = int(padded / 4);
    levels_ = 1;
    size_t total = 0;
    for (int n = size[1]; n > 1;) {
        n = (n + 3) / 4;
        assert(levels_ + 1 < kMaxLevels && "spline tree too deep");
        size[++levels_] = n;
        start_[levels_] = int32_t(total);
        total += size_t(n);
    }
    nodes_.resize(total);
    auto empty = [](Node& n, int lane) {
        for (int axis = 0; axis < 3; ++axis) {
            n.lo[axis][lane] = std::numeric_limits<float>::infinity();
            n.hi[axis][lane] = -std::numeric_limits<float>::infinity();
        }
    };
    const float* axes[3] = {x_.data(), y_.data(), z_.data()};
    // Level 2: each lane is the box of a group's four capsules (the padding's points repeat the last
    // one and have radius 0).
    for (int i = 0; levels_ >= 2 && i < size[2]; ++i) {
        Node& n = nodes_[size_t(i)];
        for (int k = 0; k < 4; ++k) {
            const size_t group = 4 * size_t(i) + size_t(k);
            if (group >= size_t(size[1])) {
                empty(n, k);
                continue;
            }
            const F4 r = Load(&radius_[4 * group]);
            for (int axis = 0; axis < 3; ++axis) {
                const F4 a = Load(&axes[axis][4 * group]), b = Load(&axes[axis][4 * group + 1]);
                const F4 lo = (a < b ? a : b) - r, hi = (a > b ? a : b) + r;
                n.lo[axis][k] = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
                n.hi[axis][k] = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
            }
        }
    }
    // Higher levels: each lane is the union of its child's four lanes (empty lanes add nothing).
    for (int level = 3; level <= levels_; ++level) {
        for (int i = 0; i < size[level]; ++i) {
            Node& n = nodes_[size_t(start_[level] + i)];
            for (int k = 0; k < 4; ++k) {
                const int index = 4 * i + k;
                if (index >= size[level - 1]) {
                    empty(n, k);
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

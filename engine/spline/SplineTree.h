#pragma once
// SplineTree: a bounding-volume tree over the stretches of a spline, for nearest-point queries.
// A stretch is one sample interval (a piece of the spline divided by its sample rate); the leaves are
// the stretches in curve order and every node bounds a run of consecutive stretches, so a range of
// percent is a range of leaves. A query walks the tree nearest bound first and skips every bound that
// is farther than the best point found so far: the answer is the nearest point over the whole range,
// whatever the shape of the curve, and on a track only the few bounds around the query are opened.
//
// Leaves. Each stretch is a capsule: its chord, thickened by how far the curve strays from it, which
// is much tighter than a box along a diagonal and spares most solves on the stretches beside the
// answer. Consecutive chords share their ends, so the tree keeps one point per stretch and one radius.
//
// Layout. The tree is complete and four-way. Level 1 is the groups of four consecutive leaves, which a
// query measures with the four capsules themselves; the nodes of level 2 take the groups four by four
// and hold their boxes side by side, so one visit measures all four; level 3 takes those four by four,
// and so on up to a single root. Only the last entry of a level can be short. Child k of entry i of
// level L is entry 4i + k of level L - 1 and covers the leaves from (4i + k) * 4^(L-1) on: where an
// entry's children are and which leaves they cover follow from its place, so a node is just its four
// boxes. Built from the bottom up whenever the spline's shape changes; owned by the spline.
//
// Searches. Search walks down from the root, as described above. SearchFrom starts at a leaf near the
// answer (a hint from the caller): it solves the leaves around it first, then measures the children
// hanging off the paths from the root down to them all at once, which usually rules out the rest of
// the tree in one comparison.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/spline/Cubic.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace engine {

class SplineTree {
public:
    // Building: Reset to the number of stretches; set every point, then every stretch's radius; Build.
    void Reset(int count);
    // Points first .. first + n - 1 (of 0 .. count), by axis: stretch k runs from point k to point
    // k + 1.
    void SetPoints(int first, int n, const double* x, const double* y, const double* z);
    // The radii of stretches first .. first + n - 1, whose points are set and have no coordinate
    // larger than `reach` in magnitude: no point of a stretch is farther than its radius from its
    // chord.
    void SetRadii(int first, int n, const double* radius, double reach);
    void Build();
    void Clear();
    int LeafCount() const { return count_; }

    // Visits the leaves first .. last (inclusive) that can still hold a point nearer than `bestSq`.
    // `leaf(index, bestSq)` solves one stretch and lowers `bestSq` when it finds a nearer point.
    // The order of the visits depends on q and the range alone (see the loop), so of several leaves
    // exactly as near the first visited is the same whatever `bestSq` the search starts from.
    template <class LeafFn>
    void Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const;
    // Visits every leaf that can hold a point as near as `bestSq` or nearer (not only nearer), over
    // the whole tree, in an order of its own that starts at leaf `from`: the leaves of its group and
    // the groups either side first, nearest bound first, then whatever else cannot be ruled out.
    // Where q is near `from` the first leaf solved is usually the answer, and a single comparison
    // then rules out the rest of the tree: the children hanging off the paths from the root down to
    // those three groups, all measured at once rather than one node after another down from the
    // root. Where q is plainly far from `from` (the rest of the tree is much nearer) it visits
    // nothing and returns false, for the caller to search from the root with Search.
    template <class LeafFn>
    bool SearchFrom(const DVec3& q, int from, double& bestSq, LeafFn&& leaf) const;

private:
    // Boxes are floats, rounded outwards, so they still enclose the curve; distances measured from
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
    // The nearest float at or above v.
    static float Up(double v);
    static F4 Load(const float* p);
    static F4 Sqrt(F4 v);
    // The lane of the smallest of four distances (the first of equals), and that distance, without
    // branches.
    static int NearestLane(const float lane[4], float& nearestDist) {
        int nearest = 0;
        nearestDist = lane[0];
        for (int i = 1; i < 4; ++i) {
            const bool nearer = lane[i] < nearestDist;
            nearest = nearer ? i : nearest;
            nearestDist = nearer ? lane[i] : nearestDist;
        }
        return nearest;
    }
    double CapsuleDistSq(int leaf, const DVec3& q) const;
    // Lower bounds of the squared distances from q to the four capsules of group i, given the
    // rounding slack of the query (see Search).
    F4 GroupDistSq(int group, const float qf[3], float slack) const;
    // Lower bounds of the squared distances from q to the four children of entry `index` of `level`
    // (a group at level 1, a node above), +inf for the children holding no leaf of first .. last
    // (first <= last, both leaves).
    F4 ChildDistSq(int level, int index, const float qf[3], float slack, int first, int last) const;
    // Lower bounds of the squared distances from q to the four child boxes of node `index` of
    // `level` (>= 2); +inf for an empty lane.
    F4 BoxDistSq(int level, int index, const float qf[3]) const;
    // The rounding slack of query q (see Search).
    float Slack(const float qf[3]) const;
    // Pushes the children of entry `index` of `level` (bounded by d) that can be as near as `best`
    // onto SearchFrom's stack at `top`, the nearest last so that it is opened first; the new top.
    // Lanes at +inf are left out.
    static int PushNear(F4 d, int32_t level, int32_t index, float best, float* dist, int32_t* levels,
                        int32_t* indices, int top);

    int count_ = 0;
    // Points and radii by axis, padded to whole groups: the padding repeats the last point and has
    // radius 0, so a group's lanes can be read four at a time.
    std::vector<float> x_, y_, z_, radius_;
    float extent_ = 0.0f;          // the largest coordinate or radius, in magnitude (within a float)
    std::vector<Node> nodes_;      // level 2 first, the root last
    int levels_ = 0;               // levels above the leaves: 1 when a single group is the root
    int32_t start_[kMaxLevels]{};  // where level L's nodes begin in nodes_ (L >= 2)
};

// Where the nearest float is below v this steps it up by its bits, which is what std::nextafter does
// for a finite float, without the library call and without a branch (which way the rounding went is
// a coin toss). Floats order as their bits do once the sign bit of a negative one is read as flipping
// the rest: one step up is then +1 on that key (+0 steps to the smallest positive float).
inline float SplineTree::Up(double v) {
    const float f = float(v);
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint32_t key = bits ^ ((bits >> 31) * 0x7fffffffu);
    const uint32_t above = key + 1u;
    const float stepped = std::bit_cast<float>(above ^ ((above >> 31) * 0x7fffffffu));
    return double(f) < v ? stepped : f;
}

inline void SplineTree::SetPoints(int first, int n, const double* x, const double* y, const double* z) {
    float* const fx = &x_[size_t(first)];
    float* const fy = &y_[size_t(first)];
    float* const fz = &z_[size_t(first)];
    for (int i = 0; i < n; ++i) {
        fx[i] = float(x[i]);
        fy[i] = float(y[i]);
        fz[i] = float(z[i]);
    }
}

// Rounding the chord's ends to floats moves them by up to half an ulp of the largest coordinate (the
// ends of consecutive pieces, shared here, agree to far less), and the stretch's box, the float
// chord's box widened by the radius in float arithmetic, loses up to half an ulp of a coordinate or
// of the radius at each bound: the radius is padded by more than both (2^-21 of each against 2^-24),
// so the capsule and its box still hold the whole stretch. The padded radius is rounded up to a float
// by a step larger than the float's own rounding.
inline void SplineTree::SetRadii(int first, int n, const double* radius, double reach) {
    float* const r = &radius_[size_t(first)];
    for (int i = 0; i < n; ++i)
        r[i] = float((radius[i] * (1.0 + 4e-7) + 4e-7 * reach + 1e-9) * (1.0 + 0x1p-22));
}

inline double SplineTree::CapsuleDistSq(int leaf, const DVec3& q) const {
    const size_t i = size_t(leaf), j = i + 1;
    const DVec3 a(x_[i], y_[i], z_[i]), b(x_[j], y_[j], z_[j]);
    const DVec3 ab = b - a, aq = q - a;
    const double len = glm::dot(ab, ab);
    const double t = len > 0.0 ? std::clamp(glm::dot(aq, ab) / len, 0.0, 1.0) : 0.0;
    const double d = std::max(glm::length(aq - t * ab) - double(radius_[i]), 0.0);
    return d * d;
}

inline SplineTree::F4 SplineTree::Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline SplineTree::F4 SplineTree::Sqrt(F4 v) {
#if defined(__SSE__)
    return F4(_mm_sqrt_ps(__m128(v)));
#elif defined(__aarch64__)
    return F4(vsqrtq_f32(float32x4_t(v)));
#elif defined(__wasm_simd128__)
    return F4(wasm_f32x4_sqrt(v128_t(v)));
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

inline SplineTree::F4 SplineTree::GroupDistSq(int group, const float qf[3], float slack) const {
    const size_t at = 4 * size_t(group);
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const F4 ax = Load(&x_[at]), ay = Load(&y_[at]), az = Load(&z_[at]);
    const F4 abx = Load(&x_[at + 1]) - ax, aby = Load(&y_[at + 1]) - ay, abz = Load(&z_[at + 1]) - az;
    const F4 aqx = qf[0] - ax, aqy = qf[1] - ay, aqz = qf[2] - az;
    const F4 len = abx * abx + aby * aby + abz * abz;
    const F4 along = aqx * abx + aqy * aby + aqz * abz;
    F4 t = along / (len > zero ? len : zero + 1.0f);
    t = len > zero ? t : zero;
    t = t > zero ? t : zero;
    t = t < zero + 1.0f ? t : zero + 1.0f;
    const F4 ex = aqx - t * abx, ey = aqy - t * aby, ez = aqz - t * abz;
    F4 d = Sqrt(ex * ex + ey * ey + ez * ez) - (Load(&radius_[at]) + slack);
    d = d > zero ? d : zero;
    return d * d;
}

// The groups' float capsules are measured with every term at most a few times the largest coordinate
// of the query or the curve, so each float operation rounds by a few parts in 10^8 of that, and a
// chord parameter rounded off the nearest point moves the measured point along the chord by about as
// much; a slack of 10^-5 of it, taken off every capsule distance, keeps them below the true
// distances. Leaves are then measured again in double before they are solved.
inline float SplineTree::Slack(const float qf[3]) const {
    return 1e-5f * (std::max({std::abs(qf[0]), std::abs(qf[1]), std::abs(qf[2])}) + extent_);
}

inline SplineTree::F4 SplineTree::BoxDistSq(int level, int index, const float qf[3]) const {
    // The four boxes at once, without branches.
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const Node& n = nodes_[size_t(start_[level] + index)];
    F4 d = zero;
    for (int axis = 0; axis < 3; ++axis) {
        const F4 below = n.lo[axis] - qf[axis], above = qf[axis] - n.hi[axis];
        F4 v = below > above ? below : above;
        v = v > zero ? v : zero;
        d += v * v;
    }
    return d * kShrink;
}

inline SplineTree::F4 SplineTree::ChildDistSq(int level, int index, const float qf[3], float slack, int first,
                                              int last) const {
    const F4 inf = F4{} + std::numeric_limits<float>::infinity();
    const I4 lanes = {0, 1, 2, 3};
    const I4 child = lanes + 4 * index;
    // The padding past the last leaf has bounds of its own; lanes past the last entry of a level
    // above the groups are empty boxes, whose bound is +inf.
    F4 d;
    if (level == 1) {
        d = GroupDistSq(index, qf, slack);
        d = child >= count_ ? inf : d;
    } else {
        d = BoxDistSq(level, index, qf);
    }
    if (first == 0 && last == count_ - 1) return d;
    // The leaves the children cover, against the range.
    const int shift = 2 * (level - 1);
    const I4 from = child << shift, to = ((child + 1) << shift) - 1;
    const I4 outside = (to < first) | (from > last);
    return outside ? inf : d;
}

template <class LeafFn>
void SplineTree::Search(const DVec3& q, int first, int last, double& bestSq, LeafFn&& leaf) const {
    if (count_ == 0 || first > last) return;
    // The entries still to open, each by its lower bound, its level (a leaf is level 0, a group 1)
    // and its place on that level, in three arrays: a push and the pop that reads it back move each
    // value with one store and one load of the same width, which the processor forwards at once (a
    // load that spans two stores cannot take its value from them, and waits until both are written
    // to the cache).
    constexpr int kStack = 3 * kMaxLevels + 1;
    float stackDist[kStack];
    int32_t stackLevel[kStack], stackIndex[kStack];
    int top = 0;
    const float qf[3] = {float(q.x), float(q.y), float(q.z)};
    const float slack = Slack(qf);
    float best = Up(bestSq);
    // The entry being opened. The nearest child of a node is opened straight after it, the others
    // wait on the stack, the farthest deepest: depth first, nearest bound first. Which entries are
    // opened depends on the best distance so far, but their order does not, so a search started with
    // a smaller bestSq opens a subsequence of what one started with a larger one opens.
    float eDist = 0.0f;
    int32_t eLevel = levels_, eIndex = 0;
    for (;;) {
        if (eDist < best) {
            if (eLevel == 0) {
                // The double check only prunes; before anything is found there is nothing to prune
                // against.
                if (bestSq == std::numeric_limits<double>::infinity() || CapsuleDistSq(eIndex, q) < bestSq) {
                    leaf(eIndex, bestSq);
                    best = Up(bestSq);
                }
            } else {
                const F4 d = ChildDistSq(eLevel, eIndex, qf, slack, first, last);
                // Push the children nearer than the best but the nearest (the first of the nearest),
                // which is opened next. The lanes are read by constant index, which stays in
                // registers.
                const float lane[4] = {d[0], d[1], d[2], d[3]};
                float nearestDist;
                const int nearest = NearestLane(lane, nearestDist);
                const int32_t below = eLevel - 1;
                for (int i = 0; i < 4; ++i) {
                    stackDist[top] = lane[i];
                    stackLevel[top] = below;
                    stackIndex[top] = 4 * eIndex + i;
                    top += (lane[i] < best) & (i != nearest);
                }
                assert(top + 3 < kStack && "spline tree deeper than its search stack");
                eDist = nearestDist;
                eLevel = below;
                eIndex = 4 * eIndex + nearest;
                continue;
            }
        }
        if (top == 0) break;
        --top;
        eDist = stackDist[top];
        eLevel = stackLevel[top];
        eIndex = stackIndex[top];
    }
}

inline int SplineTree::PushNear(F4 d, int32_t level, int32_t index, float best, float* dist, int32_t* levels,
                                int32_t* indices, int top) {
    const float lane[4] = {d[0], d[1], d[2], d[3]};
    float nearestDist;
    const int nearest = NearestLane(lane, nearestDist);
    // Lanes left out are +inf, which the best matches only when it is +inf too.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        dist[top] = lane[i];
        levels[top] = level - 1;
        indices[top] = 4 * index + i;
        top += (lane[i] <= best) & (lane[i] < kInf) & (i != nearest);
    }
    dist[top] = nearestDist;
    levels[top] = level - 1;
    indices[top] = 4 * index + nearest;
    return top + ((nearestDist <= best) & (nearestDist < kInf));
}

template <class LeafFn>
bool SplineTree::SearchFrom(const DVec3& q, int from, double& bestSq, LeafFn&& leaf) const {
    if (count_ == 0) return true;
    from = std::clamp(from, 0, count_ - 1);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const F4 inf = F4{} + kInf;
    const I4 lanes = {0, 1, 2, 3};
    const float qf[3] = {float(q.x), float(q.y), float(q.z)};
    const float slack = Slack(qf);
    float best = Up(bestSq);
    auto nearestOf = [](F4 d) { return std::min(std::min(d[0], d[1]), std::min(d[2], d[3])); };

    // The neighbourhood: the start's group and the groups either side, measured by their capsules
    // (the start's group first, which is all that a far start measures).
    const int32_t group = from >> 2, groups = (count_ + 3) >> 2;
    const int32_t low = std::max(group - 1, 0), high = std::min(group + 1, groups - 1);
    auto capsules = [&](int32_t g) {
        const F4 d = GroupDistSq(g, qf, slack);
        return lanes + 4 * g >= count_ ? inf : d;
    };
    F4 hood[3] = {inf, inf, inf};
    hood[group - low] = capsules(group);
    // The rest of the tree: the children of the nodes on the paths from the root down to the
    // neighbourhood (one or two nodes a level, as the neighbourhood is three consecutive groups),
    // but for the children on the paths themselves, which the levels below cover.
    auto offPath = [&](int32_t level, int32_t index, int32_t pathLow, int32_t pathHigh) {
        const I4 child = lanes + 4 * index;
        const I4 onPath = (child >= pathLow) & (child <= pathHigh);
        return onPath ? inf : BoxDistSq(level, index, qf);
    };
    F4 elsewhere = inf;
    // pathLow .. pathHigh: the entries of the level below on the paths.
    for (int32_t level = 2, pathLow = low, pathHigh = high; level <= levels_; ++level) {
        for (int32_t index = pathLow >> 2; index <= pathHigh >> 2; ++index) {
            const F4 d = offPath(level, index, pathLow, pathHigh);
            elsewhere = d < elsewhere ? d : elsewhere;
        }
        pathLow >>= 2;
        pathHigh >>= 2;
    }

    // Where the rest of the tree is certainly much nearer than the start's group can be, and q is
    // farther from it than the neighbourhood is long, q is not near the start.
    const size_t ends[2] = {size_t(4 * low), size_t(std::min(4 * high + 4, count_))};
    const float span[3] = {x_[ends[1]] - x_[ends[0]], y_[ends[1]] - y_[ends[0]], z_[ends[1]] - z_[ends[0]]};
    const float spanSq = span[0] * span[0] + span[1] * span[1] + span[2] * span[2];
    if (4.0f * nearestOf(elsewhere) + spanSq < nearestOf(hood[group - low])) return false;
    if (low < group) hood[0] = capsules(low);
    if (high > group) hood[high - low] = capsules(high);
    F4 hoodNearest = hood[0] < hood[1] ? hood[0] : hood[1];
    hoodNearest = hood[2] < hoodNearest ? hood[2] : hoodNearest;
    // The neighbourhood's leaves (twelve at most), nearest bound first, while they can still be as
    // near as the best. The first one solved needs no second look in double.
    for (int visits = 0; visits < 12; ++visits) {
        const float d = nearestOf(hoodNearest);
        if (!(d <= best && d < kInf)) break;
        int32_t k = 0;
        while (k < 2 && nearestOf(hood[k]) != d) ++k;
        const int32_t lane = hood[k][0] == d ? 0 : hood[k][1] == d ? 1 : hood[k][2] == d ? 2 : 3;
        hood[k] = lanes == lane ? inf : hood[k];
        hoodNearest = hood[0] < hood[1] ? hood[0] : hood[1];
        hoodNearest = hood[2] < hoodNearest ? hood[2] : hoodNearest;
        const int32_t at = 4 * (low + k) + lane;
        if (best == kInf || CapsuleDistSq(at, q) <= bestSq) {
            leaf(at, bestSq);
            best = Up(bestSq);
        }
    }
    // Usually nothing else can be as near, and the search ends on that one comparison; otherwise
    // the entries that can are opened, depth first as in Search: up to six a level off the paths
    // wait on the stack, and three a level below each one opened.
    if (!(nearestOf(elsewhere) <= best)) return true;
    constexpr int kStack = 10 * kMaxLevels;
    float stackDist[kStack];
    int32_t stackLevel[kStack], stackIndex[kStack];
    int top = 0;
    for (int32_t level = 2, pathLow = low, pathHigh = high; level <= levels_; ++level) {
        for (int32_t index = pathLow >> 2; index <= pathHigh >> 2; ++index) {
            const F4 d = offPath(level, index, pathLow, pathHigh);
            if (nearestOf(d) <= best) top = PushNear(d, level, index, best, stackDist, stackLevel, stackIndex, top);
        }
        pathLow >>= 2;
        pathHigh >>= 2;
    }
    while (top > 0) {
        assert(top + 4 <= kStack && "spline tree deeper than its search stack");
        --top;
        const float eDist = stackDist[top];
        const int32_t eLevel = stackLevel[top], eIndex = stackIndex[top];
        if (!(eDist <= best)) continue;
        if (eLevel == 0) {
            if (CapsuleDistSq(eIndex, q) <= bestSq) {
                leaf(eIndex, bestSq);
                best = Up(bestSq);
            }
        } else {
            top = PushNear(ChildDistSq(eLevel, eIndex, qf, slack, 0, count_ - 1), eLevel, eIndex, best, stackDist,
                           stackLevel, stackIndex, top);
        }
    }
    return true;
}

}  // namespace engine

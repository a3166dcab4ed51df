// PhysicsWorld's ray casts: one ray through the loose set and the grid's cells, and batches of rays
// near each other that share one gather of the colliders around them.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// A batch's rays share a gather while the cells over their box number at most this many times the
// cells they would walk one by one, plus a few: beyond that the gather reads more than it saves.
constexpr float kGatherCellsPerWalkedCell = 2.0f;
constexpr float kGatherSpareCells = 8.0f;
// The gather box is widened by this share of the largest coordinate and ray length it holds, plus a
// little: far more than the rounding of a ray's slab test can move where the ray seems to reach.
constexpr float kGatherPad = 1e-4f;
constexpr float kGatherMinPad = 1e-6f;

bool IsUnder(const GameObject& g, const GameObject* root) {
    for (const GameObject* p = &g; p; p = p->Parent())
        if (p == root) return true;
    return false;
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Largest(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Whether bounds are wholly on one side of a box along some axis. Bounds with a NaN are never
// apart: a ray's bounds test lets them through, as it does unless a comparison rules them out.
inline bool Apart(const Aabb& b, const Aabb& box) {
    return b.min.x > box.max.x || box.min.x > b.max.x || b.min.y > box.max.y || box.min.y > b.max.y ||
           b.min.z > box.max.z || box.min.z > b.max.z;
}

// How far to widen the box [lo, hi] round segments of at most `longest`.
float GatherPad(const Vec3& lo, const Vec3& hi, float longest) {
    return (std::max(Largest(glm::abs(lo)), Largest(glm::abs(hi))) + longest) * kGatherPad + kGatherMinPad;
}

// The slab test of a ray against bounds within [0, maxDistance]. A NaN (an origin on the face of a
// slab the ray runs along) fails every comparison and so leaves the range as it was: such a ray
// counts as inside that slab. Written without branches, so that a loop of it runs several bounds at
// a time.
inline bool CrossesBounds(float ox, float oy, float oz, float ix, float iy, float iz, float maxDistance,
                          float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    float ax = (minX - ox) * ix, bx = (maxX - ox) * ix;
    float ay = (minY - oy) * iy, by = (maxY - oy) * iy;
    float az = (minZ - oz) * iz, bz = (maxZ - oz) * iz;
    float t0 = 0.0f, t1 = maxDistance;
    t0 = std::max(t0, std::min(ax, bx));
    t1 = std::min(t1, std::max(ax, bx));
    t0 = std::max(t0, std::min(ay, by));
    t1 = std::min(t1, std::max(ay, by));
    t0 = std::max(t0, std::min(az, bz));
    t1 = std::min(t1, std::max(az, bz));
    return t0 <= t1;
}

// Four lanes. Vector extensions of GCC and Clang: SIMD where the target has it, plain code where it
// does not.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// std::min and std::max lane by lane, with their operand order (which decides what a NaN gives).
inline F4 Min(F4 a, F4 b) { return b < a ? b : a; }
inline F4 Max(F4 a, F4 b) { return a < b ? b : a; }

// CrossesBounds in four lanes, each lane running its very operations: four rays against one box,
// or one ray against four.
inline I4 CrossesBounds4(F4 ox, F4 oy, F4 oz, F4 ix, F4 iy, F4 iz, F4 maxDistance, F4 minX, F4 minY, F4 minZ,
                         F4 maxX, F4 maxY, F4 maxZ) {
    const F4 ax = (minX - ox) * ix, bx = (maxX - ox) * ix;
    const F4 ay = (minY - oy) * iy, by = (maxY - oy) * iy;
    const F4 az = (minZ - oz) * iz, bz = (maxZ - oz) * iz;
    F4 t0 = {0.0f, 0.0f, 0.0f, 0.0f}, t1 = maxDistance;
    t0 = Max(t0, Min(ax, bx));
    t1 = Min(t1, Max(ax, bx));
    t0 = Max(t0, Min(ay, by));
    t1 = Min(t1, Max(ay, by));
    t0 = Max(t0, Min(az, bz));
    t1 = Min(t1, Max(az, bz));
    return t0 <= t1;
}

inline F4 Splat(float v) {
    return F4{v, v, v, v};
}

// Bit j set where lane j of `lanes` (all bits set or none) is set.
inline unsigned LaneBits(I4 lanes) {
#if defined(__SSE__)
    return unsigned(_mm_movemask_ps(__m128(lanes)));
#elif defined(__wasm_simd128__)
    return unsigned(wasm_i32x4_bitmask(v128_t(lanes)));
#else
    return (lanes[0] ? 1u : 0u) | (lanes[1] ? 2u : 0u) | (lanes[2] ? 4u : 0u) | (lanes[3] ? 8u : 0u);
#endif
}

// The lowest set bit's place; `bits` is not 0.
inline int LowestBit(unsigned bits) {
    return std::countr_zero(bits);
}

}  // namespace

void PhysicsWorld::Consider(Cast& r, uint32_t i, const Aabb& b, bool trigger) const {
    if (trigger && !r.keepTriggers) return;
    if (!CrossesBounds(r.origin.x, r.origin.y, r.origin.z, r.inv.x, r.inv.y, r.inv.z, r.maxDistance, b.min.x,
                       b.min.y, b.min.z, b.max.x, b.max.y, b.max.z))
        return;
    ConsiderShape(r, i);
}

void PhysicsWorld::ConsiderShape(Cast& r, uint32_t i) const {
    if (!Eligible(entries_[i], r.mask, *r.options)) return;
    ConsiderContact(r, i);
}

bool PhysicsWorld::Eligible(const Entry& e, LayerMask mask, const RaycastOptions& options) {
    const GameObject& g = e.collider->gameObject();
    if (!mask.Contains(g.Layer())) return false;
    return !(options.ignore && IsUnder(g, options.ignore));
}

inline void PhysicsWorld::ConsiderContact(Cast& r, uint32_t i) const {
    RayContact c;
    if (!IntersectRay(r.origin, r.dir, r.best, entries_[i].volume, c)) return;
    // Of equally near colliders the one that joined first wins, whatever order they are met in.
    if (r.bestIndex != kNoEntry && !(c.distance < r.best || (c.distance == r.best && i < r.bestIndex)))
        return;
    r.best = c.distance;
    r.bestIndex = i;
    r.bestContact = c;
}

bool PhysicsWorld::Answer(const Cast& r, RaycastHit& hit) const {
    if (r.bestIndex == kNoEntry) return false;
    hit.point = r.origin + r.dir * r.bestContact.distance;
    hit.normal = r.bestContact.normal;
    hit.distance = r.bestContact.distance;
    hit.collider = entries_[r.bestIndex].collider;
    return true;
}

void PhysicsWorld::LooseColumns::Rebuild(const std::vector<uint32_t>& loose,
                                         const std::vector<Entry>& entries) {
    const size_t n = loose.size(), padded = (n + 3) & ~size_t(3);
    for (auto* v : {&minX, &minY, &minZ, &maxX, &maxY, &maxZ}) v->resize(padded);
    trigger.resize(padded);
    for (size_t k = 0; k < n; ++k) Set(k, entries[loose[k]]);
    for (size_t k = n; k < padded; ++k) {
        minX[k] = minY[k] = minZ[k] = maxX[k] = maxY[k] = maxZ[k] = 0.0f;
        trigger[k] = 0;
    }
}

void PhysicsWorld::LooseColumns::Set(size_t k, const Entry& e) {
    const Aabb& b = e.volume.bounds;
    minX[k] = b.min.x;
    minY[k] = b.min.y;
    minZ[k] = b.min.z;
    maxX[k] = b.max.x;
    maxY[k] = b.max.y;
    maxZ[k] = b.max.z;
    trigger[k] = e.trigger;
}

void PhysicsWorld::CastLoose(Cast& r) {
    const LooseColumns& c = LooseBounds();
    const size_t n = loose_.size();
    const F4 ox = Splat(r.origin.x), oy = Splat(r.origin.y), oz = Splat(r.origin.z);
    const F4 ix = Splat(r.inv.x), iy = Splat(r.inv.y), iz = Splat(r.inv.z);
    const F4 maxDistance = Splat(r.maxDistance);
    const uint8_t keepTriggers = r.keepTriggers;
    for (size_t k = 0; k < n; k += 4) {
        unsigned bits = LaneBits(CrossesBounds4(ox, oy, oz, ix, iy, iz, maxDistance, Load(&c.minX[k]),
                                                Load(&c.minY[k]), Load(&c.minZ[k]), Load(&c.maxX[k]),
                                                Load(&c.maxY[k]), Load(&c.maxZ[k])));
        if (n - k < 4) bits &= (1u << (n - k)) - 1u;  // the padding
        for (; bits; bits &= bits - 1) {
            const size_t at = k + size_t(LowestBit(bits));
            if (!c.trigger[at] || keepTriggers) ConsiderShape(r, loose_[at]);
        }
    }
}

bool PhysicsWorld::UnitDirection(const Vec3& direction, Vec3& unit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                           RaycastHit& hit, const RaycastOptions& options) {
    if (!(maxDistance >= 0.0f) || entries_.empty()) return false;
    Refresh();
    MaybeBuildGrid();
    return CastOne(origin, dir, maxDistance, mask, options, hit);
}

bool PhysicsWorld::CastOne(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                           const RaycastOptions& options, RaycastHit& hit) {
    Cast r(origin, dir, maxDistance, mask, options);
    if (!IsFinite(origin)) {
        // No cell to start from: every entry.
        for (size_t i = 0; i < entries_.size(); ++i)
            Consider(r, uint32_t(i), entries_[i].volume.bounds, entries_[i].trigger);
    } else {
        CastLoose(r);
        if (gridCount_ > 0) WalkGrid(r);
    }
    return Answer(r, hit);
}

void PhysicsWorld::WalkGrid(Cast& r) const {
    const Grid& g = grid_;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.dir.x, r.dir.y, r.dir.z};
    const float inv[3] = {r.inv.x, r.inv.y, r.inv.z};
    // Where the ray is within the cells' extent, by the same slab test as the bounds'.
    float t0 = 0.0f, t1 = r.maxDistance;
    for (int a = 0; a < 3; ++a) {
        float p = (g.lo[a] - o[a]) * inv[a], q = (g.hi[a] - o[a]) * inv[a];
        t0 = std::max(t0, std::min(p, q));
        t1 = std::min(t1, std::max(p, q));
    }
    // An infinite entry is a ray running beside the cells, parallel to their faces.
    if (!(t0 <= t1) || !(t0 < std::numeric_limits<float>::infinity()) || t0 > r.best + g.pad) return;

    if (++castNumber_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        castNumber_ = 1;
    }
    int cell[3], step[3];
    float next[3];
    for (int a = 0; a < 3; ++a) {
        float c = std::floor((o[a] + d[a] * t0 - g.lo[a]) * g.inv[a]);
        cell[a] = std::clamp(int(std::clamp(c, -1.0f, float(g.dims[a]))), 0, g.dims[a] - 1);
        step[a] = d[a] > 0.0f ? 1 : (d[a] < 0.0f ? -1 : 0);
        next[a] = step[a] == 0 ? std::numeric_limits<float>::infinity()
                               : (g.lo[a] + float(cell[a] + (step[a] > 0)) * g.size[a] - o[a]) * inv[a];
    }
    const size_t rows[3] = {1, size_t(g.dims[0]), size_t(g.dims[0]) * size_t(g.dims[1])};
    size_t k = size_t(cell[0]) * rows[0] + size_t(cell[1]) * rows[1] + size_t(cell[2]) * rows[2];
    const float stop = std::min(t1, r.best + g.pad);
    for (;;) {
        for (uint32_t n = g.start[k], end = g.start[k + 1]; n < end; ++n) {
            const GridItem& item = g.items[n];
            const uint32_t i = item.index;
            if (i == kNoEntry || visited_[i] == castNumber_) continue;
            visited_[i] = castNumber_;
            Consider(r, i, item.bounds, item.trigger != 0);
        }
        // On to the neighbour across the nearest cell face, while that face is within the range and
        // no farther than the nearest hit so far (within the rounding allowance).
        int a = next[0] <= next[1] ? (next[0] <= next[2] ? 0 : 2) : (next[1] <= next[2] ? 1 : 2);
        const float t = next[a];
        if (!(t <= stop) || t > r.best + g.pad) return;
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= g.dims[a]) return;
        k = step[a] > 0 ? k + rows[a] : k - rows[a];
        // From the origin each time rather than summed, so that long rays do not drift.
        next[a] = (g.lo[a] + float(cell[a] + (step[a] > 0)) * g.size[a] - o[a]) * inv[a];
    }
}

int PhysicsWorld::RaycastBatch(std::span<const RaycastQuery> queries, LayerMask mask, std::span<RaycastHit> hits,
                               const RaycastOptions& options) {
    assert(hits.size() == queries.size() && "a batch gives one hit per query");
    for (RaycastHit& h : hits) h = RaycastHit{};
    const size_t count = std::min(queries.size(), hits.size());
    if (entries_.empty()) return 0;

    // The rays as Raycast takes them; the ones that can hit nothing are left out.
    Batch& b = batch_;
    b.rays.resize(count);
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        const RaycastQuery& q = queries[i];
        BatchRay& r = b.rays[used];
        if (!(q.maxDistance >= 0.0f) || !UnitDirection(q.direction, r.dir)) continue;
        r.origin = q.origin;
        r.maxDistance = q.maxDistance;
        r.query = uint32_t(i);
        ++used;
    }
    b.rays.resize(used);
    if (used == 0) return 0;
    Refresh();
    MaybeBuildGrid();

    // The box of the segments that can share a gather (finite origins and ends), and the cells the
    // rays would walk one by one.
    Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    float longest = 0.0f, walked = 0.0f;
    size_t sharing = 0;
    for (BatchRay& r : b.rays) {
        const Vec3 end = r.origin + r.dir * r.maxDistance;
        r.gathered = IsFinite(r.origin) && IsFinite(end) && std::isfinite(r.maxDistance);
        if (!r.gathered) continue;
        ++sharing;
        lo = glm::min(lo, glm::min(r.origin, end));
        hi = glm::max(hi, glm::max(r.origin, end));
        longest = std::max(longest, r.maxDistance);
        // At most a row of cells along each axis, however long the ray.
        walked += 1.0f;
        for (int a = 0; a < 3; ++a)
            walked += std::min(std::abs(r.dir[a]) * r.maxDistance * grid_.inv[a], float(grid_.dims[a]));
    }
    bool gather = sharing >= 2;
    Aabb box;
    int from[3] = {0, 0, 0}, to[3] = {-1, -1, -1};
    if (gather) {
        const float pad = GatherPad(lo, hi, longest);
        box = {lo - Vec3(pad), hi + Vec3(pad)};
        gather = IsFinite(box.min) && IsFinite(box.max);
    }
    if (gather && gridCount_ > 0) {
        grid_.CellRange(box, from, to);
        float cells = 1.0f;
        for (int a = 0; a < 3; ++a) cells *= float(to[a] - from[a] + 1);
        gather = cells <= walked * kGatherCellsPerWalkedCell + kGatherSpareCells;
    }

    int hitCount = 0;
    if (gather) {
        Gather(box, from, to, mask, options);
        CastGathered(hits, mask, options);
        gatheredRays_ += sharing;
    }
    for (const BatchRay& r : b.rays) {
        RaycastHit& hit = hits[r.query];
        if (gather && r.gathered) hitCount += hit.collider ? 1 : 0;
        else hitCount += CastOne(r.origin, r.dir, r.maxDistance, mask, options, hit) ? 1 : 0;
    }
    return hitCount;
}

void PhysicsWorld::Gather(const Aabb& box, const int from[3], const int to[3], LayerMask mask,
                          const RaycastOptions& options) {
    Batch& b = batch_;
    b.candidates.clear();
    const bool keepTriggers = options.triggers == QueryTriggers::Collide;
    // A ray of the box crosses only bounds that are not apart from the box; of those, the entries
    // the batch's mask and options let it hit.
    auto take = [&](uint32_t i, const Aabb& bounds) {
        if (Apart(bounds, box)) return;
        const Entry& e = entries_[i];
        if (e.trigger && !keepTriggers) return;
        if (!Eligible(e, mask, options)) return;
        b.candidates.push_back({bounds, i});
    };
    if (gridCount_ > 0) {
        const Grid& g = grid_;
        if (++castNumber_ == 0) {
            std::fill(visited_.begin(), visited_.end(), 0u);
            castNumber_ = 1;
        }
        // An entry overlapping the box is listed in a cell of from .. to: both ranges are rounded
        // down the same way from bounds that overlap.
        for (int z = from[2]; z <= to[2]; ++z)
            for (int y = from[1]; y <= to[1]; ++y) {
                const size_t row = (size_t(z) * size_t(g.dims[1]) + size_t(y)) * size_t(g.dims[0]);
                for (uint32_t n = g.start[row + size_t(from[0])], end = g.start[row + size_t(to[0]) + 1]; n < end;
                     ++n) {
                    const GridItem& item = g.items[n];
                    const uint32_t i = item.index;
                    if (i == kNoEntry || visited_[i] == castNumber_) continue;
                    visited_[i] = castNumber_;
                    take(i, item.bounds);
                }
            }
    }
    // The loose entries' bounds against the box four at a time, as Apart tests them.
    const LooseColumns& c = LooseBounds();
    const size_t n = loose_.size();
    const F4 boxMinX = Splat(box.min.x), boxMinY = Splat(box.min.y), boxMinZ = Splat(box.min.z);
    const F4 boxMaxX = Splat(box.max.x), boxMaxY = Splat(box.max.y), boxMaxZ = Splat(box.max.z);
    for (size_t k = 0; k < n; k += 4) {
        const F4 minX = Load(&c.minX[k]), minY = Load(&c.minY[k]), minZ = Load(&c.minZ[k]);
        const F4 maxX = Load(&c.maxX[k]), maxY = Load(&c.maxY[k]), maxZ = Load(&c.maxZ[k]);
        unsigned bits = ~LaneBits((minX > boxMaxX) | (boxMinX > maxX) | (minY > boxMaxY) | (boxMinY > maxY) |
                                  (minZ > boxMaxZ) | (boxMinZ > maxZ)) &
                        15u;
        if (n - k < 4) bits &= (1u << (n - k)) - 1u;  // the padding
        for (; bits; bits &= bits - 1) {
            const size_t at = k + size_t(LowestBit(bits));
            const Entry& e = entries_[loose_[at]];
            if (e.trigger && !keepTriggers) continue;
            if (!Eligible(e, mask, options)) continue;
            b.candidates.push_back({e.volume.bounds, loose_[at]});
        }
    }
}

void PhysicsWorld::CastGathered(std::span<RaycastHit> hits, LayerMask mask, const RaycastOptions& options) {
    Batch& b = batch_;
    // The gathered rays in lanes of four, the longest first so that a group's rays reach alike; the
    // last group padded with a ray that crosses nothing.
    b.order.clear();
    for (uint32_t i = 0; i < b.rays.size(); ++i) {
        if (!b.rays[i].gathered) continue;
        // Insertion, as a batch is a handful of rays; equal ranges keep their order.
        const float range = b.rays[i].maxDistance;
        size_t at = b.order.size();
        b.order.push_back(i);
        for (; at > 0 && b.rays[b.order[at - 1]].maxDistance < range; --at) b.order[at] = b.order[at - 1];
        b.order[at] = i;
    }
    const size_t rays = b.order.size();
    b.casts.clear();
    for (uint32_t i : b.order) {
        const BatchRay& r = b.rays[i];
        b.casts.emplace_back(r.origin, r.dir, r.maxDistance, mask, options);
    }
    const size_t n = b.candidates.size();
    for (size_t l = 0; l < rays; l += 4) {
        const size_t width = std::min<size_t>(4, rays - l);
        float o[3][4] = {}, inv[3][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, range[4] = {-1, -1, -1, -1};
        // The group's own box, padded as the batch's is: a bounds test of one of its rays passes only
        // for bounds that overlap it.
        Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        float longest = 0.0f;
        for (size_t j = 0; j < width; ++j) {
            const Cast& c = b.casts[l + j];
            for (int a = 0; a < 3; ++a) {
                o[a][j] = c.origin[a];
                inv[a][j] = c.inv[a];
            }
            range[j] = c.maxDistance;
            const Vec3 end = c.origin + c.dir * c.maxDistance;
            lo = glm::min(lo, glm::min(c.origin, end));
            hi = glm::max(hi, glm::max(c.origin, end));
            longest = std::max(longest, c.maxDistance);
        }
        const float pad = GatherPad(lo, hi, longest);
        const Aabb box{lo - Vec3(pad), hi + Vec3(pad)};
        const F4 ox = Load(o[0]), oy = Load(o[1]), oz = Load(o[2]);
        const F4 ix = Load(inv[0]), iy = Load(inv[1]), iz = Load(inv[2]);
        const F4 range4 = Load(range);
        for (size_t k = 0; k < n; ++k) {
            const Aabb& bounds = b.candidates[k].bounds;
            if (Apart(bounds, box)) continue;
            // The padding lanes' ray crosses nothing.
            for (unsigned bits = LaneBits(CrossesBounds4(ox, oy, oz, ix, iy, iz, range4, Splat(bounds.min.x),
                                                         Splat(bounds.min.y), Splat(bounds.min.z),
                                                         Splat(bounds.max.x), Splat(bounds.max.y),
                                                         Splat(bounds.max.z)));
                 bits; bits &= bits - 1)
                ConsiderContact(b.casts[l + size_t(LowestBit(bits))], b.candidates[k].index);
        }
    }
    for (size_t k = 0; k < rays; ++k) Answer(b.casts[k], hits[b.rays[b.order[k]].query]);
}

}  // namespace engine

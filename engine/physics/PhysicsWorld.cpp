#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr uint32_t kNoEntry = UINT32_MAX;
// A loose collider that has kept still for this many trigger checks (frames) may go into the grid.
constexpr uint64_t kStillChecks = 30;
// The automatic cell edge, in mean largest extents of the still colliders' bounds.
constexpr float kCellPerExtent = 1.0f;

bool IsUnder(const GameObject& g, const GameObject* root) {
    for (const GameObject* p = &g; p; p = p->Parent())
        if (p == root) return true;
    return false;
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}

PhysicsWorld::~PhysicsWorld() {
    if (s_lastWorld == this) {
        s_lastWorld = nullptr;
        s_lastScene = nullptr;
    }
    // The scene removes every object before its systems; anything left only forgets this world.
    for (auto& e : entries_) e.collider->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (s_lastScene != &scene || !s_lastWorld) {
        s_lastWorld = &scene.System<PhysicsWorld>();
        s_lastScene = &scene;
    }
    return *s_lastWorld;
}

void PhysicsWorld::Run(FramePhase phase, const Clock&) {
    if (phase == FramePhase::Advance) CheckTriggers();
}

void PhysicsWorld::Add(Collider* c) {
    assert(c && !c->world_ && "a collider joins its world once per enable");
    assert(&c->scene() == &scene_ && "a collider joins its own scene's world");
    c->world_ = this;
    Entry e{};
    e.collider = c;
    e.transform = &c->transform();
    e.id = c->InstanceId();
    e.trigger = c->IsTrigger();
    e.inGrid = false;
    e.movedSinceJoin = false;
    entries_.push_back(e);
    visited_.push_back(0);
    Recompute(entries_.size() - 1);
    loose_.push_back(uint32_t(entries_.size() - 1));
    ++freshLoose_;
    looseDirty_ = true;
    if (e.trigger) triggers_.push_back(int(entries_.size()) - 1);
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [c](const Entry& e) { return e.collider == c; });
    assert(it != entries_.end() && "removing a collider that is not in this world");
    if (it == entries_.end()) return;
    size_t index = size_t(it - entries_.begin());
    uint64_t id = it->id;
    const bool wasInGrid = it->inGrid;
    if (!wasInGrid && !it->movedSinceJoin) --freshLoose_;
    entries_.erase(it);
    visited_.erase(visited_.begin() + std::ptrdiff_t(index));
    // The entries after it move down by one.
    const uint32_t gone = uint32_t(index);
    std::erase(loose_, gone);
    looseDirty_ = true;
    for (uint32_t& i : loose_)
        if (i > gone) --i;
    for (GridItem& item : grid_.items) {
        if (item.index == kNoEntry) continue;
        if (item.index == gone) item.index = kNoEntry;
        else if (item.index > gone) --item.index;
    }
    if (wasInGrid) {
        --gridCount_;
        watchDirty_ = true;
    }
    c->world_ = nullptr;
    RebuildTriggerList();
    std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::RebuildTriggerList() {
    triggers_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].trigger) triggers_.push_back(int(i));
}

void PhysicsWorld::Recompute(size_t index) {
    Entry& e = entries_[index];
    e.volume = e.collider->ComputeWorldVolume();
    e.stamp = Transform::GlobalChangeStamp();
    e.shapeVersion = e.collider->shapeVersion_;
    e.movedCheck = checkNumber_;
}

void PhysicsWorld::Loosen(size_t index) {
    Entry& e = entries_[index];
    assert(e.inGrid);
    e.inGrid = false;
    const uint32_t i = uint32_t(index);
    for (GridItem& item : grid_.items)
        if (item.index == i) item.index = kNoEntry;
    loose_.push_back(i);
    looseDirty_ = true;
    --gridCount_;
    watchDirty_ = true;
}

void PhysicsWorld::RebuildWatch() {
    for (auto& level : watch_) level.clear();
    for (const Entry& e : entries_) {
        if (!e.inGrid) continue;
        size_t level = 0;
        for (const GameObject* g = &e.collider->gameObject(); g; g = g->Parent(), ++level) {
            if (watch_.size() <= level) watch_.emplace_back();
            watch_[level].push_back(&g->transform());
        }
    }
    for (auto& level : watch_) {
        std::sort(level.begin(), level.end());
        level.erase(std::unique(level.begin(), level.end()), level.end());
    }
    while (!watch_.empty() && watch_.back().empty()) watch_.pop_back();
    watchDirty_ = false;
}

bool PhysicsWorld::StillMayHaveMoved() {
    if (gridCount_ == 0) return false;
    if (watchDirty_) RebuildWatch();
    // Level by level, and no further than the first level with a change: a transform deeper up may
    // have been destroyed after the one below it was re-parented away (which is a change), and the
    // lists are rebuilt before they are read again.
    const uint64_t since = refreshedAt_;
    for (const auto& level : watch_) {
        uint64_t newest = 0;
        for (const Transform* t : level) newest = std::max(newest, t->ChangeStamp());
        if (newest > since) return true;
    }
    return false;
}

void PhysicsWorld::Refresh() {
    uint64_t now = Transform::GlobalChangeStamp();
    if (now == refreshedAt_ && !dirty_) return;
    bool triggersChanged = false;
    // Brings entry i up to date; true when its volume was recomputed.
    auto update = [&](size_t i) {
        Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (c.shapeVersion_ == e.shapeVersion && e.transform->WorldChangeStamp() <= e.stamp) return false;
        Recompute(i);
        looseDirty_ = true;
        if (!e.movedSinceJoin) {
            e.movedSinceJoin = true;
            if (!e.inGrid) --freshLoose_;
        }
        if (e.trigger != c.IsTrigger()) {
            // What it overlapped was met under the other rule: start afresh.
            e.trigger = c.IsTrigger();
            triggersChanged = true;
            uint64_t id = e.id;
            std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
        }
        return true;
    };
    if (dirty_) {
        // A shape changed somewhere: look at every entry.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (update(i) && entries_[i].inGrid) Loosen(i);
    } else {
        for (uint32_t i : loose_) update(i);
        if (StillMayHaveMoved()) {
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].inGrid && update(i)) Loosen(i);
        }
    }
    if (triggersChanged) RebuildTriggerList();
    refreshedAt_ = now;
    dirty_ = false;
}

void PhysicsWorld::MaybeBuildGrid() {
    if (loose_.size() <= looseLimit_) return;
    if (freshLoose_ <= looseLimit_) {
        // Loose entries that kept still are counted at most once per trigger check.
        if (gridCheck_ == checkNumber_) return;
        gridCheck_ = checkNumber_;
        size_t still = 0;
        for (uint32_t i : loose_) {
            const Entry& e = entries_[i];
            if (!e.movedSinceJoin || checkNumber_ - e.movedCheck >= kStillChecks) ++still;
        }
        if (still < 1 + looseLimit_ / 2) return;
    }
    BuildGrid();
}

void PhysicsWorld::BuildGrid() {
    // Which loose entries join the grid.
    size_t kept = 0;
    for (uint32_t i : loose_) {
        Entry& e = entries_[i];
        const bool still = !e.movedSinceJoin || checkNumber_ - e.movedCheck >= kStillChecks;
        if (still && IsFinite(e.volume.bounds.min) && IsFinite(e.volume.bounds.max)) {
            e.inGrid = true;
            if (!e.movedSinceJoin) --freshLoose_;
            ++gridCount_;
        } else {
            loose_[kept++] = i;
        }
    }
    loose_.resize(kept);
    looseDirty_ = true;
    watchDirty_ = true;

    Grid& g = grid_;
    g.items.clear();
    g.start.clear();
    if (gridCount_ == 0) return;

    Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    double extentSum = 0.0;
    for (const Entry& e : entries_) {
        if (!e.inGrid) continue;
        const Aabb& b = e.volume.bounds;
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
        Vec3 size = b.max - b.min;
        extentSum += double(std::max(size.x, std::max(size.y, size.z)));
    }
    auto largest = [](const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); };
    const float magnitude = std::max(largest(glm::abs(lo)), largest(glm::abs(hi)));
    const float span = largest(hi - lo);
    double cell = cellSizeSetting_ > 0.0f ? double(cellSizeSetting_)
                                          : extentSum / double(gridCount_) * double(kCellPerExtent);
    // Points and flat boxes: cells from the spread instead; nothing at all: any size does.
    if (!(cell > 0.0)) cell = double(span) / 64.0;
    if (!(cell > 0.0)) cell = 1.0;
    cell = std::max(cell, double(magnitude) * 1e-6);
    // No more cells than a few per collider, however spread out they are.
    const double cap = 32.0 * double(gridCount_) + 256.0;
    double counts[3];
    float pad = 0.0f;
    Vec3 origin(0.0f);
    for (;;) {
        // Wide enough to cover the rounding of both the shapes' tests and the cell walk.
        pad = std::max(float(cell) * 1e-3f, magnitude * 1e-5f);
        double total = 1.0;
        for (int a = 0; a < 3; ++a) {
            double first = std::floor((double(lo[a]) - double(pad)) / cell);
            origin[a] = float(first * cell);
            counts[a] = std::floor((double(hi[a]) + double(pad) - double(origin[a])) / cell) + 1.0;
            total *= counts[a];
        }
        if (total <= cap) break;
        cell *= std::max(1.25, std::cbrt(total / cap));
    }
    g.cell = float(cell);
    g.pad = pad;
    for (int a = 0; a < 3; ++a) {
        g.dims[a] = int(counts[a]);
        g.lo[a] = origin[a];
        g.size[a] = g.cell;
        // A world about flat along an axis (a track, along the height) gets one layer there, fitted
        // to it, rather than two layers split where its colliders sit.
        const float depth = hi[a] - lo[a] + 2.0f * pad;
        if (g.dims[a] > 1 && depth <= g.cell) {
            g.dims[a] = 1;
            g.lo[a] = lo[a] - pad;
            g.size[a] = depth;
        }
        g.inv[a] = 1.0f / g.size[a];
        g.hi[a] = g.lo[a] + float(g.dims[a]) * g.size[a];
    }

    auto cellRange = [&g](const Aabb& b, int from[3], int to[3]) {
        for (int a = 0; a < 3; ++a) {
            float f = std::floor((b.min[a] - g.pad - g.lo[a]) * g.inv[a]);
            float t = std::floor((b.max[a] + g.pad - g.lo[a]) * g.inv[a]);
            from[a] = std::clamp(int(std::max(f, -1.0f)), 0, g.dims[a] - 1);
            to[a] = std::clamp(int(std::min(t, float(g.dims[a]))), 0, g.dims[a] - 1);
        }
    };
    const size_t cells = size_t(g.dims[0]) * size_t(g.dims[1]) * size_t(g.dims[2]);
    g.start.assign(cells + 1, 0);
    auto forCells = [&](const Aabb& b, auto&& fn) {
        int from[3], to[3];
        cellRange(b, from, to);
        for (int z = from[2]; z <= to[2]; ++z)
            for (int y = from[1]; y <= to[1]; ++y)
                for (int x = from[0]; x <= to[0]; ++x)
                    fn((size_t(z) * size_t(g.dims[1]) + size_t(y)) * size_t(g.dims[0]) + size_t(x));
    };
    for (const Entry& e : entries_)
        if (e.inGrid) forCells(e.volume.bounds, [&](size_t k) { ++g.start[k + 1]; });
    for (size_t k = 0; k < cells; ++k) g.start[k + 1] += g.start[k];
    g.items.assign(g.start[cells], GridItem{{}, kNoEntry, 0});
    std::vector<uint32_t> fill(g.start.begin(), g.start.end() - 1);
    // In entry order within each cell.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (const Entry& e = entries_[i]; e.inGrid)
            forCells(e.volume.bounds, [&](size_t k) { g.items[fill[k]++] = {e.volume.bounds, uint32_t(i), e.trigger}; });
}

struct PhysicsWorld::Cast {
    Vec3 origin, dir;
    Vec3 inv;
    float maxDistance;
    LayerMask mask;
    const RaycastOptions* options;
    uint8_t keepTriggers;  // 1 when triggers are hit
    float best;
    uint32_t bestIndex = kNoEntry;
    RayContact bestContact;
};

namespace {

// The slab test of a ray against bounds within [0, maxDistance]. A NaN (an origin on the face of a
// slab the ray runs along) fails every comparison and so leaves the range as it was: such a ray
// counts as inside that slab. Written without branches, so that a loop of it runs several bounds at
// a time.
inline bool CrossesBounds(float ox, float oy, float oz, float ix, float iy, float iz, float maxDistance, float minX,
                          float minY, float minZ, float maxX, float maxY, float maxZ) {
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

}  // namespace

void PhysicsWorld::Consider(Cast& r, uint32_t i, const Aabb& b, bool trigger) const {
    if (trigger && !r.keepTriggers) return;
    if (!CrossesBounds(r.origin.x, r.origin.y, r.origin.z, r.inv.x, r.inv.y, r.inv.z, r.maxDistance, b.min.x, b.min.y,
                       b.min.z, b.max.x, b.max.y, b.max.z))
        return;
    ConsiderShape(r, i);
}

void PhysicsWorld::ConsiderShape(Cast& r, uint32_t i) const {
    const Entry& e = entries_[i];
    const GameObject& g = e.collider->gameObject();
    if (!r.mask.Contains(g.Layer())) return;
    if (r.options->ignore && IsUnder(g, r.options->ignore)) return;
    RayContact c;
    if (!IntersectRay(r.origin, r.dir, r.best, e.volume, c)) return;
    // Of equally near colliders the one that joined first wins, whatever order they are met in.
    if (r.bestIndex != kNoEntry && !(c.distance < r.best || (c.distance == r.best && i < r.bestIndex))) return;
    r.best = c.distance;
    r.bestIndex = i;
    r.bestContact = c;
}

void PhysicsWorld::LooseColumns::Rebuild(const std::vector<uint32_t>& loose, const std::vector<Entry>& entries) {
    const size_t n = loose.size();
    for (auto* v : {&minX, &minY, &minZ, &maxX, &maxY, &maxZ}) v->resize(n);
    trigger.resize(n);
    crossed.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Entry& e = entries[loose[k]];
        const Aabb& b = e.volume.bounds;
        minX[k] = b.min.x;
        minY[k] = b.min.y;
        minZ[k] = b.min.z;
        maxX[k] = b.max.x;
        maxY[k] = b.max.y;
        maxZ[k] = b.max.z;
        trigger[k] = e.trigger;
    }
}

void PhysicsWorld::CastLoose(Cast& r) {
    if (looseDirty_) {
        looseColumns_.Rebuild(loose_, entries_);
        looseDirty_ = false;
    }
    LooseColumns& c = looseColumns_;
    const size_t n = loose_.size();
    const float ox = r.origin.x, oy = r.origin.y, oz = r.origin.z;
    const float ix = r.inv.x, iy = r.inv.y, iz = r.inv.z;
    const float maxDistance = r.maxDistance;
    const uint8_t keepTriggers = r.keepTriggers;
    const float* minX = c.minX.data();
    const float* minY = c.minY.data();
    const float* minZ = c.minZ.data();
    const float* maxX = c.maxX.data();
    const float* maxY = c.maxY.data();
    const float* maxZ = c.maxZ.data();
    const uint8_t* trigger = c.trigger.data();
    uint8_t* out = c.crossed.data();
    for (size_t k = 0; k < n; ++k)
        out[k] = uint8_t(CrossesBounds(ox, oy, oz, ix, iy, iz, maxDistance, minX[k], minY[k], minZ[k], maxX[k], maxY[k],
                                       maxZ[k]));
    for (size_t k = 0; k < n; ++k)
        if (out[k] & ((trigger[k] ^ 1) | keepTriggers)) ConsiderShape(r, loose_[k]);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask, RaycastHit& hit,
                           const RaycastOptions& options) {
    if (!(maxDistance >= 0.0f) || entries_.empty()) return false;
    Refresh();
    MaybeBuildGrid();

    Cast r;
    r.origin = origin;
    r.dir = dir;
    r.inv = Vec3(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    r.maxDistance = maxDistance;
    r.mask = mask;
    r.options = &options;
    r.keepTriggers = options.triggers == QueryTriggers::Collide;
    r.best = maxDistance;

    if (!IsFinite(origin)) {
        // No cell to start from: every entry.
        for (size_t i = 0; i < entries_.size(); ++i)
            Consider(r, uint32_t(i), entries_[i].volume.bounds, entries_[i].trigger);
    } else {
        CastLoose(r);
        if (gridCount_ > 0) WalkGrid(r);
    }
    if (r.bestIndex == kNoEntry) return false;
    hit.point = origin + dir * r.bestContact.distance;
    hit.normal = r.bestContact.normal;
    hit.distance = r.bestContact.distance;
    hit.collider = entries_[r.bestIndex].collider;
    return true;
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

void PhysicsWorld::CheckTriggers() {
    Refresh();
    const uint64_t check = checkNumber_;
    // Volumes computed from here on count as moved at the next check.
    ++checkNumber_;
    if (triggers_.empty()) return;

    std::vector<int> moved;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].movedCheck >= check) moved.push_back(int(i));
    if (moved.empty()) return;  // every pair's state stands

    struct Enter {
        Ptr<Collider> mover;    // the collider that entered
        Ptr<Collider> trigger;  // the trigger volume it entered
    };
    std::vector<Enter> enters;
    auto examine = [&](int ti, int j) {
        const Entry& t = entries_[size_t(ti)];
        const Entry& o = entries_[size_t(j)];
        if (j == ti) return;
        if (o.trigger && j < ti) return;  // two triggers: looked at once, from the earlier
        if (&o.collider->gameObject() == &t.collider->gameObject()) return;
        Pair key = MakePair(t.id, o.id);
        if (Overlap(t.volume, o.volume)) {
            if (overlaps_.insert(key).second) enters.push_back({Ptr<Collider>(o.collider), Ptr<Collider>(t.collider)});
        } else {
            overlaps_.erase(key);
        }
    };
    for (int ti : triggers_) {
        if (entries_[size_t(ti)].movedCheck >= check) {
            for (int j = 0; j < int(entries_.size()); ++j) examine(ti, j);
        } else {
            for (int j : moved) examine(ti, j);  // a pair of two still colliders keeps its state
        }
    }

    auto usable = [](const Ptr<Collider>& c) { return c && !c->IsDestroying() && c->world_ != nullptr; };
    // Every enabled component of `to`'s object, as long as both colliders stay in the world.
    auto deliver = [&](const Ptr<Collider>& to, const Ptr<Collider>& other) {
        std::vector<Ptr<Component>> list;
        for (auto& comp : to->gameObject().Components()) list.emplace_back(comp.get());
        for (auto& h : list) {
            if (!usable(to) || !usable(other)) return;
            Component* comp = h.get();
            if (!comp || comp->IsDestroying() || !comp->IsActiveAndEnabled()) continue;
            comp->OnTriggerEnter(*other);
        }
    };
    for (auto& e : enters) {
        if (!usable(e.mover) || !usable(e.trigger)) continue;
        deliver(e.mover, e.trigger);
        deliver(e.trigger, e.mover);
    }
}

}  // namespace engine

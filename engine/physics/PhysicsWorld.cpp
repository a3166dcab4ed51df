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

// A loose collider that has kept still for this many trigger checks (frames) may go into the grid.
constexpr uint64_t kStillChecks = 30;
// The automatic cell edge, in mean largest extents of the still colliders' bounds.
constexpr float kCellPerExtent = 1.0f;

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
    if (std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; }) > 0)
        RecountOverlaps();
}

void PhysicsWorld::RecountOverlaps() {
    for (Entry& e : entries_) e.overlapping = 0;
    if (overlaps_.empty()) return;
    std::vector<std::pair<uint64_t, uint32_t>> byId;
    byId.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) byId.emplace_back(entries_[i].id, uint32_t(i));
    std::sort(byId.begin(), byId.end());
    auto count = [&](uint64_t id) {
        auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<uint64_t, uint32_t>(id, 0));
        if (it != byId.end() && it->first == id) ++entries_[it->second].overlapping;
    };
    for (const Pair& p : overlaps_) {
        count(p.first);
        count(p.second);
    }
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
    watchNumber_ = Transform::StartWatch();
    for (const Entry& e : entries_) {
        if (!e.inGrid) continue;
        size_t level = 0;
        for (const GameObject* g = &e.collider->gameObject(); g; g = g->Parent(), ++level) {
            if (watch_.size() <= level) watch_.emplace_back();
            g->transform().Watch();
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
    const uint64_t since = refreshedAt_;
    if (watchDirty_ || watchNumber_ != Transform::CurrentWatch()) {
        // New lists, or a watch started since (another world's) that ended this one: a transform may
        // have changed while it was not watched, so they are all read this once.
        RebuildWatch();
    } else if (Transform::WatchedChangeStamp() <= since) {
        // Every listed transform was already watched at the last Refresh, and none changed since.
        return false;
    }
    // Level by level, and no further than the first level with a change: a transform deeper up may
    // have been destroyed after the one below it was re-parented away (which is a change), and the
    // lists are rebuilt before they are read again.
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
    bool recount = false;
    // Brings entry i up to date; true when its volume was recomputed.
    auto update = [&](size_t i) {
        Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (c.shapeVersion_ == e.shapeVersion && e.transform->WorldChangeStamp() <= e.stamp) return false;
        Recompute(i);
        if (!e.movedSinceJoin) {
            e.movedSinceJoin = true;
            if (!e.inGrid) --freshLoose_;
        }
        if (e.trigger != c.IsTrigger()) {
            // What it overlapped was met under the other rule: start afresh.
            e.trigger = c.IsTrigger();
            triggersChanged = true;
            uint64_t id = e.id;
            if (std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; }) > 0)
                recount = true;
        }
        return true;
    };
    if (dirty_) {
        // A shape changed somewhere: look at every entry.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!update(i)) continue;
            looseDirty_ = true;
            if (entries_[i].inGrid) Loosen(i);
        }
    } else {
        // A moved loose entry's bounds are written over its old ones, while the columns are whole.
        for (size_t k = 0; k < loose_.size(); ++k)
            if (update(loose_[k]) && !looseDirty_) looseColumns_.Set(k, entries_[loose_[k]]);
        if (StillMayHaveMoved()) {
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].inGrid && update(i)) Loosen(i);
        }
    }
    if (triggersChanged) RebuildTriggerList();
    if (recount) RecountOverlaps();
    refreshedAt_ = now;
    dirty_ = false;
}

void PhysicsWorld::Grid::CellRange(const Aabb& b, int from[3], int to[3]) const {
    for (int a = 0; a < 3; ++a) {
        const float f = std::floor((b.min[a] - pad - lo[a]) * inv[a]);
        const float t = std::floor((b.max[a] + pad - lo[a]) * inv[a]);
        // Clamped as floats, so that bounds far outside the cells convert safely.
        from[a] = int(std::clamp(f, 0.0f, float(dims[a] - 1)));
        to[a] = int(std::clamp(t, 0.0f, float(dims[a] - 1)));
    }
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

    const size_t cells = size_t(g.dims[0]) * size_t(g.dims[1]) * size_t(g.dims[2]);
    g.start.assign(cells + 1, 0);
    auto forCells = [&](const Aabb& b, auto&& fn) {
        int from[3], to[3];
        g.CellRange(b, from, to);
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

void PhysicsWorld::CheckTriggers() {
    Refresh();
    const uint64_t check = checkNumber_;
    // Volumes computed from here on count as moved at the next check.
    ++checkNumber_;
    if (triggers_.empty()) return;

    std::vector<int>& moved = movedScratch_;
    moved.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].movedCheck >= check) moved.push_back(int(i));
    if (moved.empty()) return;  // every pair's state stands

    struct Enter {
        Ptr<Collider> mover;    // the collider that entered
        Ptr<Collider> trigger;  // the trigger volume it entered
    };
    std::vector<Enter> enters;
    auto examine = [&](int ti, int j) {
        Entry& t = entries_[size_t(ti)];
        Entry& o = entries_[size_t(j)];
        if (j == ti) return;
        if (o.trigger && j < ti) return;  // two triggers: looked at once, from the earlier
        auto part = [&] {
            // Most pairs never met: only a pair of two overlapping entries can be in the set.
            if (t.overlapping > 0 && o.overlapping > 0 && overlaps_.erase(MakePair(t.id, o.id)) > 0) {
                --t.overlapping;
                --o.overlapping;
            }
        };
        // The bounds first: they sit in the entries, while the objects are a pointer away. (Colliders on
        // one object never form a pair, so parting them finds nothing to drop.)
        if (!t.volume.bounds.Overlaps(o.volume.bounds)) return part();
        if (&o.collider->gameObject() == &t.collider->gameObject()) return;
        if (!Overlap(t.volume, o.volume)) return part();
        if (overlaps_.insert(MakePair(t.id, o.id)).second) {
            ++t.overlapping;
            ++o.overlapping;
            enters.push_back({Ptr<Collider>(o.collider), Ptr<Collider>(t.collider)});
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

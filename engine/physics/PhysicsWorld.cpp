#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene removes every object before its systems; anything left only forgets this world.
    for (auto& e : entries_) e.collider->world_ = nullptr;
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
    entries_.push_back(e);
    columns_.PushBack();
    Recompute(entries_.size() - 1);
    if (e.trigger) triggers_.push_back(int(entries_.size()) - 1);
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [c](const Entry& e) { return e.collider == c; });
    assert(it != entries_.end() && "removing a collider that is not in this world");
    if (it == entries_.end()) return;
    size_t index = size_t(it - entries_.begin());
    uint64_t id = it->id;
    entries_.erase(it);
    columns_.Erase(index);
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
    columns_.Set(index, e.volume.bounds, e.trigger);
}

void PhysicsWorld::BoundsColumns::Set(size_t i, const Aabb& b, bool isTrigger) {
    minX[i] = b.min.x;
    minY[i] = b.min.y;
    minZ[i] = b.min.z;
    maxX[i] = b.max.x;
    maxY[i] = b.max.y;
    maxZ[i] = b.max.z;
    trigger[i] = isTrigger;
}

void PhysicsWorld::BoundsColumns::PushBack() {
    for (auto* v : {&minX, &minY, &minZ, &maxX, &maxY, &maxZ}) v->push_back(0.0f);
    trigger.push_back(0);
}

void PhysicsWorld::BoundsColumns::Erase(size_t i) {
    for (auto* v : {&minX, &minY, &minZ, &maxX, &maxY, &maxZ}) v->erase(v->begin() + std::ptrdiff_t(i));
    trigger.erase(trigger.begin() + std::ptrdiff_t(i));
}

void PhysicsWorld::Refresh() {
    uint64_t now = Transform::GlobalChangeStamp();
    if (now == refreshedAt_ && !dirty_) return;
    bool triggersChanged = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (c.shapeVersion_ == e.shapeVersion && e.transform->WorldChangeStamp() <= e.stamp) continue;
        Recompute(i);
        if (e.trigger != c.IsTrigger()) {
            // What it overlapped was met under the other rule: start afresh.
            e.trigger = c.IsTrigger();
            columns_.trigger[i] = e.trigger;
            triggersChanged = true;
            uint64_t id = e.id;
            std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
        }
    }
    if (triggersChanged) RebuildTriggerList();
    refreshedAt_ = now;
    dirty_ = false;
}

namespace {

bool IsUnder(const GameObject& g, const GameObject* root) {
    for (const GameObject* p = &g; p; p = p->Parent())
        if (p == root) return true;
    return false;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask, RaycastHit& hit,
                           const RaycastOptions& options) {
    if (!(maxDistance >= 0.0f) || entries_.empty()) return false;
    Refresh();
    const size_t n = entries_.size();

    // First pass, over the columns: which bounds the ray passes through within its range (the slab
    // test). Written without branches so that it runs several entries at a time.
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    const float ix = 1.0f / dir.x, iy = 1.0f / dir.y, iz = 1.0f / dir.z;
    const uint8_t keepTriggers = options.triggers == QueryTriggers::Collide;
    // Padded to whole 8-byte words, which the second pass skips a word at a time.
    candidates_.assign((n + 7) & ~size_t(7), 0);
    const float* minX = columns_.minX.data();
    const float* minY = columns_.minY.data();
    const float* minZ = columns_.minZ.data();
    const float* maxX = columns_.maxX.data();
    const float* maxY = columns_.maxY.data();
    const float* maxZ = columns_.maxZ.data();
    const uint8_t* trigger = columns_.trigger.data();
    uint8_t* out = candidates_.data();
    for (size_t i = 0; i < n; ++i) {
        // A NaN (an origin on the face of a slab the ray runs along) fails every comparison and so
        // leaves the range as it was: such a ray counts as inside that slab.
        float ax = (minX[i] - ox) * ix, bx = (maxX[i] - ox) * ix;
        float ay = (minY[i] - oy) * iy, by = (maxY[i] - oy) * iy;
        float az = (minZ[i] - oz) * iz, bz = (maxZ[i] - oz) * iz;
        float t0 = 0.0f, t1 = maxDistance;
        t0 = std::max(t0, std::min(ax, bx));
        t1 = std::min(t1, std::max(ax, bx));
        t0 = std::max(t0, std::min(ay, by));
        t1 = std::min(t1, std::max(ay, by));
        t0 = std::max(t0, std::min(az, bz));
        t1 = std::min(t1, std::max(az, bz));
        out[i] = uint8_t((t0 <= t1) & ((trigger[i] ^ 1) | keepTriggers));
    }

    // Second pass: the exact shapes of the candidates, nearest first wins.
    float best = maxDistance;
    size_t bestIndex = SIZE_MAX;
    RayContact bestContact;
    for (size_t i = 0; i < n; ++i) {
        if ((i & 7) == 0) {
            uint64_t word;
            std::memcpy(&word, out + i, sizeof word);
            if (word == 0) {
                i += 7;
                continue;
            }
        }
        if (!out[i]) continue;
        const Entry& e = entries_[i];
        const GameObject& g = e.collider->gameObject();
        if (!mask.Contains(g.Layer())) continue;
        if (options.ignore && IsUnder(g, options.ignore)) continue;
        RayContact c;
        if (!IntersectRay(origin, dir, best, e.volume, c)) continue;
        // Strictly nearer only: the earlier collider keeps a tie.
        if (bestIndex != SIZE_MAX && !(c.distance < best)) continue;
        best = c.distance;
        bestIndex = i;
        bestContact = c;
    }
    if (bestIndex == SIZE_MAX) return false;
    hit.point = origin + dir * bestContact.distance;
    hit.normal = bestContact.normal;
    hit.distance = bestContact.distance;
    hit.collider = entries_[bestIndex].collider;
    return true;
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

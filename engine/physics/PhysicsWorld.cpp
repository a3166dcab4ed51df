#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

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
    c->world_ = this;
    Entry e{};
    e.collider = c;
    e.id = c->InstanceId();
    e.trigger = c->IsTrigger();
    Recompute(e);
    e.movedCheck = checkNumber_;
    entries_.push_back(e);
    if (e.trigger) triggers_.push_back(int(entries_.size()) - 1);
    dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [c](const Entry& e) { return e.collider == c; });
    assert(it != entries_.end() && "removing a collider that is not in this world");
    if (it == entries_.end()) return;
    uint64_t id = it->id;
    entries_.erase(it);
    c->world_ = nullptr;
    triggers_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].trigger) triggers_.push_back(int(i));
    std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::Recompute(Entry& e) {
    e.volume = e.collider->ComputeWorldVolume();
    e.stamp = Transform::GlobalChangeStamp();
    e.shapeVersion = e.collider->shapeVersion_;
    e.movedCheck = checkNumber_;
}

void PhysicsWorld::Refresh() {
    uint64_t now = Transform::GlobalChangeStamp();
    if (now == refreshedAt_ && !dirty_) return;
    bool triggersChanged = false;
    for (auto& e : entries_) {
        const Collider& c = *e.collider;
        if (c.shapeVersion_ != e.shapeVersion || c.transform().WorldChangeStamp() > e.stamp) {
            Recompute(e);
            if (e.trigger != c.IsTrigger()) {
                // What it overlapped was met under the other rule: start afresh.
                e.trigger = c.IsTrigger();
                triggersChanged = true;
                uint64_t id = e.id;
                std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
            }
        }
    }
    if (triggersChanged) {
        triggers_.clear();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].trigger) triggers_.push_back(int(i));
    }
    refreshedAt_ = now;
    dirty_ = false;
}

namespace {

// The ray against an axis-aligned box: whether it passes within [0, maxT].
inline bool RayHitsBounds(const Vec3& o, const Vec3& invDir, float maxT, const Aabb& b) {
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        float lo = (b.min[i] - o[i]) * invDir[i];
        float hi = (b.max[i] - o[i]) * invDir[i];
        if (lo > hi) std::swap(lo, hi);
        // NaN (origin on a face of a slab the ray runs along) compares false and keeps the range.
        t0 = lo > t0 ? lo : t0;
        t1 = hi < t1 ? hi : t1;
        if (t0 > t1) return false;
    }
    return true;
}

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
    Vec3 invDir(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    bool hitTriggers = options.triggers == QueryTriggers::Collide;
    float best = maxDistance;
    const Entry* bestEntry = nullptr;
    RayContact bestContact;
    for (const Entry& e : entries_) {
        if (e.trigger && !hitTriggers) continue;
        if (!RayHitsBounds(origin, invDir, best, e.volume.bounds)) continue;
        const GameObject& g = e.collider->gameObject();
        if (!mask.Contains(g.Layer())) continue;
        if (options.ignore && IsUnder(g, options.ignore)) continue;
        RayContact c;
        if (!IntersectRay(origin, dir, best, e.volume, c)) continue;
        // Strictly nearer only: the earlier collider keeps a tie.
        if (bestEntry && !(c.distance < best)) continue;
        best = c.distance;
        bestEntry = &e;
        bestContact = c;
    }
    if (!bestEntry) return false;
    hit.point = origin + dir * bestContact.distance;
    hit.normal = bestContact.normal;
    hit.distance = bestContact.distance;
    hit.collider = bestEntry->collider;
    return true;
}

void PhysicsWorld::CheckTriggers() {
    Refresh();
    uint64_t check = checkNumber_;
    struct Enter {
        Ptr<Collider> mover;    // the collider that entered
        Ptr<Collider> trigger;  // the trigger volume it entered
    };
    std::vector<Enter> enters;
    for (int ti : triggers_) {
        const Entry& t = entries_[size_t(ti)];
        const GameObject* tObject = &t.collider->gameObject();
        for (size_t j = 0; j < entries_.size(); ++j) {
            const Entry& o = entries_[j];
            if (int(j) == ti) continue;
            // Two triggers: the pair is looked at once, from the earlier one.
            if (o.trigger && int(j) < ti) continue;
            // Nothing moved since the last check: the pair's state stands.
            if (t.movedCheck < check && o.movedCheck < check) continue;
            if (&o.collider->gameObject() == tObject) continue;
            Pair key = MakePair(t.id, o.id);
            bool now = Overlap(t.volume, o.volume);
            if (now) {
                if (overlaps_.insert(key).second) enters.push_back({Ptr<Collider>(o.collider), Ptr<Collider>(t.collider)});
            } else {
                overlaps_.erase(key);
            }
        }
    }
    // Volumes computed from here on count as moved for the next check.
    ++checkNumber_;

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

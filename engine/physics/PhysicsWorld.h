#pragma once
// PhysicsWorld: one scene's colliders (those active and enabled), answering ray casts and checking
// trigger volumes. Made by the scene on first use; colliders register themselves.
//
// Each collider's world volume is cached and recomputed only when its transform, a transform above
// it, or its own shape fields changed (Transform change stamps), so queries see every move at once
// and a still scene costs no recomputation.
//
// Triggers, checked once per frame in the advance step after timers, tweens and frame streams (so
// moves made by Update, tweens and timers of the frame are seen): when a collider starts to overlap
// a trigger volume, every enabled component of the collider's object gets OnTriggerEnter(trigger),
// then every enabled component of the trigger's object gets OnTriggerEnter(collider). This happens
// once per entry: the pair must stop overlapping (or one of them leave the world) before it can
// enter again. Rules:
//   - a pair meets when at least one of the two is a trigger (two triggers meet each other too);
//   - colliders on the same object never meet;
//   - shapes that only touch overlap; a collider that jumps across a thin trigger between two
//     frames is not seen crossing it;
//   - a collider that joins the world already overlapping a trigger enters it at the next check;
//   - entries found in one check are delivered in a fixed order (triggers in the order they joined,
//     then the others in the order they joined); an entry whose collider was disabled or destroyed
//     by an earlier call of the same check is dropped.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class Transform;

class PhysicsWorld : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::Advance);
    // After timers (0), tweens (10) and frame streams (20).
    static constexpr int kOrder = 30;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Run(FramePhase phase, const Clock& clock) override;

    // See Physics::Raycast; `direction` must be unit length here.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 const RaycastOptions& options);

    // Finds new trigger entries and delivers them (the frame does this; tests may call it directly).
    void CheckTriggers();

    size_t ColliderCount() const { return entries_.size(); }
    // Pairs overlapping at the last check.
    size_t OverlapCount() const { return overlaps_.size(); }

private:
    friend class Collider;

    struct Entry {
        Collider* collider;
        const Transform* transform;
        WorldVolume volume;
        uint64_t stamp;       // Transform::GlobalChangeStamp() when `volume` was computed
        uint64_t movedCheck;  // the trigger check at which `volume` last changed
        uint32_t shapeVersion;
        uint64_t id;          // the collider's InstanceId
        bool trigger;
    };

    void Add(Collider* c);
    void Remove(Collider* c);
    // Brings every cached volume up to date with the transforms.
    void Refresh();
    void Recompute(size_t index);
    void RebuildTriggerList();

    using Pair = std::pair<uint64_t, uint64_t>;  // the two colliders' ids, smaller first
    static Pair MakePair(uint64_t a, uint64_t b) { return a < b ? Pair(a, b) : Pair(b, a); }

    Scene& scene_;
    std::vector<Entry> entries_;     // in the order the colliders joined
    // Per entry, what a ray cast's first pass reads, one array per bound so that the pass runs in
    // vector registers: the bounds' faces, and whether the collider is a trigger.
    struct BoundsColumns {
        std::vector<float> minX, minY, minZ, maxX, maxY, maxZ;
        std::vector<uint8_t> trigger;
        void Set(size_t i, const Aabb& b, bool isTrigger);
        void PushBack();
        void Erase(size_t i);
    };
    BoundsColumns columns_;
    std::vector<uint8_t> candidates_;  // scratch of the first pass
    std::vector<int> triggers_;      // indices into entries_ of the triggers, in entry order
    uint64_t refreshedAt_ = 0;       // Transform::GlobalChangeStamp() at the last Refresh
    bool dirty_ = true;              // a collider joined or changed shape since the last Refresh
    uint64_t checkNumber_ = 1;
    std::set<Pair> overlaps_;
};

}  // namespace engine

#pragma once
// PhysicsWorld: one scene's colliders (those active and enabled), answering ray casts and checking
// trigger volumes. Made by the scene on first use; colliders register themselves.
//
// Each collider's world volume is cached and recomputed only when its transform, a transform above
// it, or its own shape fields changed (Transform change stamps), so queries see every move at once
// and a still scene costs no recomputation.
//
// Ray casts keep the colliders in two sets, found by watching them: the still ones (a track's
// barriers) sit in a uniform grid of world cells built once, and a ray walks only the cells it
// crosses, nearest first, stopping past the nearest hit so far; the loose ones (new or moving: the
// cars) are tested one by one. A still collider that moves or changes shape leaves the grid for the
// loose set at once; loose colliders that have kept still for a while, or that are many and new, go
// into the grid at the next rebuild. Which set a collider is in never changes a ray's answer. A batch
// of rays near each other (Physics::RaycastBatch) brings the volumes up to date once, gathers once
// the colliders round all of its rays, and runs each ray against those alone by the very tests of a
// single cast, so that its answers are the single casts' answers.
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
#include <span>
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
    // The scene's world, made on first use; faster than Scene::System for the calls of every ray.
    static PhysicsWorld& Of(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Run(FramePhase phase, const Clock& clock) override;

    // See Physics::Raycast; `direction` must be unit length here.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 const RaycastOptions& options);
    // See Physics::RaycastBatch; the directions need not be unit length. Rays with finite ends share
    // one gather of the entries whose bounds overlap the box round all of them (padded well past any
    // rounding), filtered by mask and options once, when that box covers few cells; the others, and
    // every ray of a batch whose box is too big, are cast one by one.
    int RaycastBatch(std::span<const RaycastQuery> queries, LayerMask mask, std::span<RaycastHit> hits,
                     const RaycastOptions& options);
    // The unit vector a cast runs along, as every cast works it out; false for a direction too short
    // or not finite, which hits nothing.
    static bool UnitDirection(const Vec3& direction, Vec3& unit);

    // Every solid collider (triggers left out) on a layer of `mask` whose world bounds overlap `box`,
    // with its world volume, the cached volumes brought up to date first. The order is fixed for a
    // given world (the order the colliders joined in). For the rigid bodies' contacts.
    struct Overlapping {
        Collider* collider;
        WorldVolume volume;
    };
    void OverlapBounds(const Aabb& box, LayerMask mask, std::vector<Overlapping>& out);

    // Finds new trigger entries and delivers them (the frame does this; tests may call it directly).
    void CheckTriggers();

    size_t ColliderCount() const { return entries_.size(); }
    // Colliders in the grid of still ones (the rest are tested one by one).
    size_t GridColliderCount() const { return gridCount_; }
    // The edge of the grid's cubic cells at its last build (0 before the first). Cells are aligned to
    // whole multiples of it in world space, except along an axis where all the still colliders fit
    // within one cell's depth: there the grid has a single layer fitted to them.
    float GridCellSize() const { return grid_.cell; }

    // Tuning, for tests and benchmarks. The grid is rebuilt when more than `limit` loose colliders
    // are new (never moved), or once per trigger check when enough of them have kept still; 0 puts
    // every new collider in the grid at the next cast. Default 16.
    void SetLooseColliderLimit(size_t limit) { looseLimit_ = limit; }
    // A fixed cell edge for the builds from now on; 0 (the default) picks it from the colliders'
    // sizes at each build.
    void SetGridCellSize(float size) { cellSizeSetting_ = size > 0.0f ? size : 0.0f; }
    // Pairs overlapping at the last check.
    size_t OverlapCount() const { return overlaps_.size(); }
    // Rays of batches answered from a shared gather so far (the rest were cast one by one).
    size_t GatheredRayCount() const { return gatheredRays_; }

private:
    friend class Collider;

    static constexpr uint32_t kNoEntry = UINT32_MAX;

    struct Entry {
        Collider* collider;
        const Transform* transform;
        WorldVolume volume;
        uint64_t stamp;       // Transform::GlobalChangeStamp() when `volume` was computed
        uint64_t movedCheck;  // the trigger check at which `volume` last changed
        uint32_t shapeVersion;
        uint64_t id;          // the collider's InstanceId
        bool trigger;
        bool inGrid;          // in the grid of still colliders, else in loose_
        bool movedSinceJoin;  // its volume was recomputed after the one made when it joined
        uint32_t overlapping; // pairs of overlaps_ it is in
    };

    void Add(Collider* c);
    void Remove(Collider* c);
    // Brings every cached volume up to date with the transforms.
    void Refresh();
    void Recompute(size_t index);
    void RebuildTriggerList();
    // Moves a grid entry to the loose set.
    void Loosen(size_t index);
    // Whether a transform on the way up from a grid entry changed since the last Refresh. The listed
    // transforms are watched (Transform::Watch), so while none of them changes this reads no list.
    bool StillMayHaveMoved();
    void RebuildWatch();
    // Puts the loose entries that keep still into the grid when that pays (see SetLooseColliderLimit).
    void MaybeBuildGrid();
    void BuildGrid();
    // One ray's cast: the ray, its mask and options, and the nearest entry met so far.
    struct Cast {
        Cast(const Vec3& o, const Vec3& d, float range, LayerMask m, const RaycastOptions& opts)
            : origin(o),
              dir(d),
              inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z),
              maxDistance(range),
              mask(m),
              options(&opts),
              keepTriggers(opts.triggers == QueryTriggers::Collide),
              best(range) {}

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
    // Tests one entry against the ray and keeps it when it is the nearest so far.
    void Consider(Cast& cast, uint32_t index, const Aabb& bounds, bool trigger) const;
    // The same past the bounds: mask, ignored objects and the exact shape.
    void ConsiderShape(Cast& cast, uint32_t index) const;
    // Whether a ray with this mask and these options may hit the entry (its layer, its object).
    static bool Eligible(const Entry& e, LayerMask mask, const RaycastOptions& options);
    // The exact shape alone, for an entry already found eligible and crossed.
    void ConsiderContact(Cast& cast, uint32_t index) const;
    // Fills `hit` from the nearest entry found, if any.
    bool Answer(const Cast& cast, RaycastHit& hit) const;
    // One ray, the cached volumes up to date: the loose set, then the grid's cells.
    bool CastOne(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask, const RaycastOptions& options,
                 RaycastHit& hit);
    // The loose entries, their bounds all tested in one pass first.
    void CastLoose(Cast& cast);
    // The grid's cells along the ray, nearest first, until past the nearest hit.
    void WalkGrid(Cast& cast) const;

    // A ray of a batch, its direction unit length; `query` is its place in the batch.
    struct BatchRay {
        Vec3 origin, dir;
        float maxDistance;
        uint32_t query;
        bool gathered;  // answered from the batch's gather
    };
    // Collects into batch_ the eligible entries whose bounds overlap `box`, each once; `from` and `to`
    // are the grid's cells over the box.
    void Gather(const Aabb& box, const int from[3], const int to[3], LayerMask mask, const RaycastOptions& options);
    // The gathered rays against the gathered entries, by the same tests as CastOne: the bounds tests
    // four rays at a time, then the shape tests of the entries a ray's bounds test passed.
    void CastGathered(std::span<RaycastHit> hits, LayerMask mask, const RaycastOptions& options);

    using Pair = std::pair<uint64_t, uint64_t>;  // the two colliders' ids, smaller first
    static Pair MakePair(uint64_t a, uint64_t b) { return a < b ? Pair(a, b) : Pair(b, a); }

    Scene& scene_;
    // The world Of() found last; a world that goes clears it.
    static inline Scene* s_lastScene = nullptr;
    static inline PhysicsWorld* s_lastWorld = nullptr;
    std::vector<Entry> entries_;     // in the order the colliders joined

    // The still colliders: cell (x, y, z) covers [lo + (x, y, z) * size, lo + (x+1, y+1, z+1) * size);
    // cell k lists entries items[start[k]] .. items[start[k+1]-1], each box in every cell
    // its bounds, widened by `pad`, reach, with a copy of the bounds so that a walk reads the cell's
    // items in a row. Entries that left the grid read kNoEntry.
    struct GridItem {
        Aabb bounds;
        uint32_t index;
        uint32_t trigger;
    };
    struct Grid {
        float cell = 0.0f;
        float pad = 0.0f;
        // Per axis: where the cells start and end, and a cell's depth (`cell`, or the whole depth of
        // a single layer).
        float lo[3] = {0, 0, 0};
        float hi[3] = {0, 0, 0};
        float size[3] = {0, 0, 0};
        float inv[3] = {0, 0, 0};
        int dims[3] = {0, 0, 0};
        std::vector<uint32_t> start;
        std::vector<GridItem> items;

        // The cells whose items may hold bounds overlapping `b` (widened by `pad`), clamped to the
        // grid: from[a] .. to[a] per axis.
        void CellRange(const Aabb& b, int from[3], int to[3]) const;
    };
    Grid grid_;
    size_t gridCount_ = 0;
    std::vector<uint32_t> loose_;      // indices into entries_ of the entries not in the grid
    // The loose entries' bounds, one array per face so that their test runs four at a time in vector
    // registers; each array padded to whole fours (the padding is never read as an entry).
    struct LooseColumns {
        std::vector<float> minX, minY, minZ, maxX, maxY, maxZ;
        std::vector<uint8_t> trigger;
        void Rebuild(const std::vector<uint32_t>& loose, const std::vector<Entry>& entries);
        // Writes entry `e`, the k-th loose one, over what the columns hold for it.
        void Set(size_t k, const Entry& e);
    };
    LooseColumns looseColumns_;
    // The loose entries' bounds, rebuilt first when they changed.
    const LooseColumns& LooseBounds() {
        if (looseDirty_) {
            looseColumns_.Rebuild(loose_, entries_);
            looseDirty_ = false;
        }
        return looseColumns_;
    }
    // A batch's scratch: its rays; the entries it gathered; the gathered rays' casts, by the order in
    // which they are run (`order` holds their places in `rays`).
    struct Batch {
        struct Candidate {
            Aabb bounds;
            uint32_t index;
        };
        std::vector<BatchRay> rays;
        std::vector<Candidate> candidates;
        std::vector<uint32_t> order;
        std::vector<Cast> casts;
    };
    Batch batch_;
    size_t gatheredRays_ = 0;
    bool looseDirty_ = true;           // loose_ changed since the rebuild, or an entry of it in a way not set
    size_t freshLoose_ = 0;            // loose entries that never moved since they joined
    size_t looseLimit_ = 16;
    float cellSizeSetting_ = 0.0f;
    uint64_t gridCheck_ = 0;           // the trigger check at which the grid was last considered
    // Per level up from the grid entries (their own transforms first, then parents, ...), the distinct
    // transforms whose change stamps tell whether a still collider moved; each is watched.
    std::vector<std::vector<const Transform*>> watch_;
    bool watchDirty_ = true;
    uint32_t watchNumber_ = 0;         // the Transform watch that marks them
    // Per entry, the cast that last tested it, so that a box in several cells is tested once.
    mutable std::vector<uint32_t> visited_;
    mutable uint32_t castNumber_ = 0;
    std::vector<int> triggers_;      // indices into entries_ of the triggers, in entry order
    uint64_t refreshedAt_ = 0;       // Transform::GlobalChangeStamp() at the last Refresh
    bool dirty_ = true;              // a collider joined or changed shape since the last Refresh
    uint64_t checkNumber_ = 1;
    std::set<Pair> overlaps_;
    // Sets every entry's `overlapping` from overlaps_, after pairs were dropped in bulk.
    void RecountOverlaps();
    std::vector<int> movedScratch_;  // CheckTriggers' list of the entries that moved
};

}  // namespace engine

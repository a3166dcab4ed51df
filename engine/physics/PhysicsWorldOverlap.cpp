// PhysicsWorld's overlap query: the colliders whose bounds meet a box, found as a batch of rays
// gathers them (the grid's cells over the box, then the loose set).
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsWorld::OverlapBounds(const Aabb& box, LayerMask mask, std::vector<Overlapping>& out) {
    out.clear();
    if (entries_.empty()) return;
    Refresh();
    MaybeBuildGrid();
    int from[3] = {0, 0, 0}, to[3] = {-1, -1, -1};
    if (gridCount_ > 0) grid_.CellRange(box, from, to);
    Gather(box, from, to, mask, RaycastOptions{});
    std::vector<Batch::Candidate>& found = batch_.candidates;
    std::sort(found.begin(), found.end(),
              [](const Batch::Candidate& a, const Batch::Candidate& b) { return a.index < b.index; });
    for (const Batch::Candidate& c : found) {
        const Entry& e = entries_[c.index];
        if (!e.volume.bounds.Overlaps(box)) continue;
        out.push_back({e.collider, e.volume});
    }
}

}  // namespace engine

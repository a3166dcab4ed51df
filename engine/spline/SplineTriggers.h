#pragma once
// SplineTriggers: marks at fixed percents of one spline that call back when a follower moving along
// the spline passes them (a stopping place on a pit box's path). Owned by its spline, shared with the
// subscriptions that end the marks. A jump of a follower (SetPercent, SetSpline) passes nothing; only
// motion does.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

class SplineFollower;

class SplineTriggers : public std::enable_shared_from_this<SplineTriggers> {
public:
    using Fn = std::function<void(SplineFollower&)>;

    // `percent` as its spline reads it (already wrapped or clamped by the spline).
    Subscription Add(double percent, Fn fn);
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    // Appends the ids of the marks with a percent between `lo` and `hi`, each end included or not, in
    // ascending percent (or descending with `descending`).
    void Collect(double lo, bool loIncluded, double hi, bool hiIncluded, bool descending,
                 std::vector<uint64_t>& out) const;
    // Calls the mark `id` if it still exists. A mark added or ended by the call takes effect at once
    // and does not disturb it.
    void Call(uint64_t id, SplineFollower& follower);

private:
    struct Entry {
        uint64_t id;
        double percent;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;  // sorted by percent, then by id
    uint64_t nextId_ = 1;
};

}  // namespace engine

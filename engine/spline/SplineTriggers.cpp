/*
 * Keeps marks ordered by percent along a spline and hands out subscriptions that remove them.
 * Firing takes two steps: Collect gathers the ids of the marks in a range, then Call runs them one
 * at a time. Ids travel between the steps because a callback may change the list.
 */
#include "engine/spline/SplineTriggers.h"

#include <algorithm>

namespace engine {

Subscription SplineTriggers::Add(double percent, Fn fn) {
    const uint64_t id = nextId_++;
    // Goes after marks of equal percent, so marks at the same place stay in order of adding.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), percent,
                               [](double p, const Entry& e) { return p < e.percent; });
    entries_.insert(at, Entry{id, percent, std::make_shared<Fn>(std::move(fn))});
    // The subscription may outlive the list; ending it then does nothing.
    std::weak_ptr<SplineTriggers> weak = weak_from_this();
    return Subscription([weak, id] {
        if (auto self = weak.lock())
            std::erase_if(self->entries_, [id](const Entry& e) { return e.id == id; });
    });
}

void SplineTriggers::Collect(double lo, bool loIncluded, double hi, bool hiIncluded, bool descending,
                             std::vector<uint64_t>& out) const {
    const size_t start = out.size();
    for (const Entry& e : entries_) {
        const bool aboveLo = loIncluded ? e.percent >= lo : e.percent > lo;
        const bool belowHi = hiIncluded ? e.percent <= hi : e.percent < hi;
        if (aboveLo && belowHi) out.push_back(e.id);
    }
    // Reverses only what this call appended: 9 already in `out` plus marks 3 and 5 gives 9, 5, 3.
    if (descending) std::reverse(out.begin() + ptrdiff_t(start), out.end());
}

void SplineTriggers::Call(uint64_t id, SplineFollower& follower) {
    auto keep = shared_from_this();  // the call may drop the spline that owns this list
    for (const Entry& e : entries_)
        if (e.id == id) {
            auto fn = e.fn;  // the call may add or end marks, which moves the entries
            (*fn)(follower);
            // The loop's iterators may be invalid after the call, so it must not go on.
            return;
        }
}

}  // namespace engine

#pragma once
// SplineFollower: moves its object along a spline at a speed in world units per second, on the scaled
// clock, in its Update. Each frame it places the object on the spline at its percent (offset sideways
// and up) and turns it to look along the spline. A closed spline is followed round and round; an open
// one is followed to its end, where the follower stays.
//
// End reached. OnEndReached is raised with the percent of the end (1 moving forwards, 0 moving
// backwards) once per arrival: once when an open spline's end is reached, and not again while the
// follower stays there; again only after it has been moved away (SetPercent, SetSpline, or motion the
// other way) and has come back. On a closed spline every pass over the seam is an arrival. A handler
// added while the event is being raised is not called in that same raising; one ended during it is not
// called after that.
//
// Marks on the spline (Spline::AddTrigger) that the motion of a frame passes are called in the order
// passed, before OnEndReached. A handler that moves the follower to another spline or percent ends the
// frame's remaining calls: they belonged to the old route.
//
// The spline is shared (std::shared_ptr) with the race objects that hold it; the follower keeps it
// alive while it is set. Its event's subscriptions end when the follower is destroyed.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reactive/Subject.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineFollower : public Component {
public:
    // Authored settings.
    const std::shared_ptr<Spline>& GetSpline() const { return spline_; }
    // Keeps the percent (read by the new spline's rules); the follower has not arrived anywhere yet.
    void SetSpline(std::shared_ptr<Spline> spline);
    // World units per second along the spline; negative follows it backwards. Default 1.
    float FollowSpeed() const { return followSpeed_; }
    void SetFollowSpeed(float speed) { followSpeed_ = speed; }
    // Offset from the spline: x along the sample's right, y along its up, in world units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(const Vec2& offset) { offset_ = offset; }
    // Whether the follower moves. A follower that does not follow still holds its object on the
    // spline every frame while enabled. Default true.
    bool Follows() const { return follow_; }
    void SetFollow(bool follow) { follow_ = follow; }
    // Whether the object is turned to look along the spline. Default true.
    bool AppliesRotation() const { return applyRotation_; }
    void SetApplyRotation(bool on) { applyRotation_ = on; }

    // True while the follower moves its object: enabled, active, following, with a spline and a speed.
    bool IsFollowing() const;

    // The percent on the spline. SetPercent does not move the object: the next Update does, or
    // RebuildImmediate at once. Setting a percent is a jump, not motion: it passes no mark.
    double Percent() const { return percent_; }
    void SetPercent(double percent);
    // Places the object at the current percent now, whether or not the follower is enabled.
    void RebuildImmediate();
    // The spline's sample at the current percent (the empty sample without a spline).
    SplineSample CurrentSample() const;

    // Moves `distance` world units along the spline (backwards when negative) and places the object,
    // raising what the motion passes: one frame's step, for callers that drive the motion themselves.
    void Advance(double distance);

    Subject<double>& OnEndReached() { return onEndReached_; }

protected:
    void Update() override;

private:
    void Apply(const Spline& spline);

    std::shared_ptr<Spline> spline_;
    float followSpeed_ = 1.0f;
    Vec2 offset_{0.0f};
    bool follow_ = true;
    bool applyRotation_ = true;

    double percent_ = 0.0;
    bool arrived_ = false;  // at the end of an open spline, and the arrival was raised
    uint64_t route_ = 0;    // changes with every jump, so events of an old route are dropped
    Subject<double> onEndReached_;
};

}  // namespace engine

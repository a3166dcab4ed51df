#pragma once
// RacingState: the state in which a car races, every car the player's included. Each frame it decides
// how hard to accelerate or brake from how much its racing line bends over the next few look-ahead
// points, integrates its speed within the car's figures, steers towards a point just ahead on the
// line and bends that course away from cars and walls its ray fans see, slowing towards the speed of
// a car close ahead. It turns the front wheels, lays skid marks while braking and counts the distance
// driven, which the car's condition turns into tyre wear and fuel use.
//
// The line follows the tyres: its quality is the remaining tyre life times 20, so fresh tyres drive
// the most worked line and worn ones fall back towards the track's centre. Speed and distance survive
// leaving the state (pit lane, knock-out, spin); the car resumes at the speed it left with.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/Spline.h"
#include "game/Racing/Car/States/CarState.h"

namespace engine {
class TrailRenderer;
}

namespace Racing::Car {
class CarPropertyManager;
}

namespace Racing::Car::States {

class RacingState : public CarState {
public:
    // The line quality is the tyre life times this: one line per pass of the racing line generator.
    static constexpr int kLineQualityFactor = 20;

    // --- Authored (set by the car template).
    // The layers the avoidance rays hit: other cars and barriers.
    engine::LayerMask CollisionMask = engine::LayerMask::Nothing();
    // Look-ahead points that decide braking, one brake distance apart.
    int _brakePointCount = 4;
    // The ray fans: each transform is a ray origin pointing along its forward. The origins sit outside
    // the car's own collider.
    std::vector<engine::Ptr<engine::Transform>> _frontRays;
    std::vector<engine::Ptr<engine::Transform>> _leftRays;
    std::vector<engine::Ptr<engine::Transform>> _rightRays;
    // Base range of the front rays (the speed adds a fifth of itself) and range of the side rays.
    float _frontRayDist = 2.0f;
    float _sideRayDist = 0.75f;
    // The wheels that turn with the steering.
    std::vector<engine::Ptr<engine::Transform>> _tires;
    // Near the road's edge the avoidance may not push the car across it: within this distance of the
    // edge (world units, measured from the car's centre) the outward part of a dodge is dropped.
    float _edgeMargin = 1.5f;
    // Skid-mark trails under the wheels; they lay marks while the car brakes.
    std::vector<engine::Ptr<engine::TrailRenderer>> _tireMarks;

    // --- State.
    // The quality of the racing line in use.
    int LineQuality = 0;
    // World units driven in this state since the race start or the last pit exit.
    float DistanceTravelled = 0.0f;

    void OnEnterState(CarStateManager& car) override;
    void OnExitState() override;
    void OnUpdateState() override;

    float LineLen() const { return _lineLen; }
    float GetAcc() const { return _acceleration; }
    float Speed() const { return _speed; }
    // For scripted starts and tests: the speed the car drives on with.
    void SetSpeed(float speed) { _speed = speed; }
    const std::shared_ptr<const engine::Spline>& Line() const { return _line; }
    void ResetDistance() { DistanceTravelled = 0.0f; }
    void ShowTyreMarks(bool show);

    // One frame's steps, in this order; public for tests and benchmarks.
    void HandleAcceleration();
    void IntegrateSpeed();
    void Move();
    // `dir`, the direction towards the aim point, bent away from what the rays see.
    engine::Vec3 HandleSteering(const engine::Vec3& dir);
    // The nearest hit of the fan's rays within `maxDist`; false when none hits.
    bool RayControl(const std::vector<engine::Ptr<engine::Transform>>& rays, engine::RaycastHit& hit, float maxDist);
    // The line's forward `ahead` world units past the distance `dist` along it, wrapping at the end.
    // Distances along the line are its percent times its length.
    engine::Vec3 GetForwardAtDist(float dist, float ahead) const;

    // What the last frame's rays saw, for the testbed and the debug view.
    struct RaySight {
        bool FrontCar = false;   // a car ahead within the front range
        bool FrontWall = false;  // an obstacle ahead
        bool Left = false;       // a side ray hit something
        bool Right = false;
        bool SideCar = false;    // ... and it was a car
        bool HeldUp = false;     // the car ahead took speed off this one
        bool Avoiding = false;   // the course was bent
    };
    const RaySight& LastSight() const { return _sight; }
    // The cosine of the sharpest change of direction ahead, as the last HandleAcceleration found it.
    float LastStraightness() const { return _straightness; }

private:
    void SelectLine(CarStateManager& car);
    void KeepOnRoad(engine::Vec3& avoid) const;
    // The percent of the line's point nearest to `position`.
    double ProjectOnLine(const engine::Vec3& position);
    // A ray origin's pose in the car's own space (the transforms between it and the car folded into
    // one), so that a frame turns it into world space with the car's pose alone. Kept while none of
    // those transforms changes.
    struct FanRay {
        const engine::Transform* origin = nullptr;
        engine::Vec3 offset{0.0f};
        engine::Quat rotation = engine::QuatIdentity();
        uint64_t stamp = 0;  // the newest change stamp between the origin and the car, when folded
        bool underCar = false;
    };
    // The car's world pose, read once for a batch of rays.
    struct CarPose {
        engine::Vec3 position{0.0f};
        engine::Quat rotation = engine::QuatIdentity();
        engine::Vec3 scale{1.0f};
    };
    // Where a ray of the fans starts and points in world space, for the car at `pose`.
    void RayInWorld(const engine::Transform& origin, const CarPose& pose, engine::Vec3& from, engine::Vec3& along);
    // The rays of a fan, appended to this frame's batch (`first` starts a new batch); returns how many.
    size_t AddFanQueries(const std::vector<engine::Ptr<engine::Transform>>& rays, float maxDist, bool first);
    // Casts the batch into _fanHits, one hit per ray (collider null where it saw nothing).
    void CastFanQueries();
    // The nearest of a fan's hits; false when none hit.
    static bool NearestHit(std::span<const engine::RaycastHit> hits, engine::RaycastHit& hit);

    float _speed = 0.0f;
    float _acceleration = 0.0f;
    float _rotation = 0.0f;
    float _straightness = 1.0f;
    RaySight _sight;
    engine::Ptr<CarPropertyManager> _props;
    engine::Ptr<CarStateManager> _car;
    std::shared_ptr<const engine::Spline> _line;
    float _lineLen = 0.0f;
    // The quality and the manager `_line` was taken with.
    int _lineQuality = 0;
    const void* _lineSource = nullptr;
    engine::Subscription _lineSelection;
    std::vector<engine::Vec3> _lookAhead;  // reused every frame
    // The last projection onto the line, kept while the car stands where it was.
    bool _projectionValid = false;
    engine::Vec3 _projectedFrom{0.0f};
    const engine::Spline* _projectedLine = nullptr;
    double _projectedPercent = 0.0;
    std::vector<FanRay> _fanRays;
    CarPose _pose;
    std::vector<engine::RaycastQuery> _fanQueries;  // reused every frame
    std::vector<engine::RaycastHit> _fanHits;
};

}  // namespace Racing::Car::States

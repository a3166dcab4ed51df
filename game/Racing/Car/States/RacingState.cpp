#include "game/Racing/Car/States/RacingState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/TrailRenderer.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/DriveMath.h"
#include "game/Racing/RacingLineManager.h"

namespace Racing::Car::States {

using engine::Vec3;

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
// A side ray that starts touching a wall reports distance 0; the push away from it is as strong as
// at this distance instead of infinite.
constexpr float kMinPushDistance = 0.01f;
}  // namespace

void RacingState::OnEnterState(CarStateManager& car) {
    _props = car.PropertyManager;
    _car = engine::Ptr<CarStateManager>(&car);
    assert(_props && "a racing car has a CarPropertyManager");
    assert(car.RacingLineManager && "a car races only after StartRace handed it the racing lines");
    if (!_lineSelection.Holds()) {
        // Once made, the selection follows the tyres for as long as the car exists, in every state.
        CarStateManager* owner = &car;
        _lineSelection = _props->TyreLifeTime.Subscribe([this, owner](const float& life) {
            LineQuality = int(life * float(kLineQualityFactor));
            SelectLine(*owner);
        });
    }
    _lineSource = nullptr;  // every entry takes the line afresh
    SelectLine(car);
    ShowTyreMarks(false);
}

void RacingState::SelectLine(CarStateManager& car) {
    if (!car.RacingLineManager) return;
    // The tyres wear every frame, but the line changes only every twentieth of their life.
    if (_line && LineQuality == _lineQuality && car.RacingLineManager.get() == _lineSource) return;
    _lineQuality = LineQuality;
    _lineSource = car.RacingLineManager.get();
    _line = car.RacingLineManager->GetRacingLine(LineQuality);
    _lineLen = _line ? float(_line->Length()) : 0.0f;
}

void RacingState::OnExitState() {
    ShowTyreMarks(false);
    for (const auto& tire : _tires)
        if (engine::Transform* t = tire.get()) t->SetLocalRotation(engine::QuatIdentity());
}

void RacingState::OnUpdateState() {
    HandleAcceleration();
    IntegrateSpeed();
    Move();
}

Vec3 RacingState::GetForwardAtDist(float dist, float ahead) const {
    return _line->EvaluateForward(double(std::fmod(dist + ahead, _lineLen) / _lineLen));
}

double RacingState::ProjectOnLine(const Vec3& position) {
    // The three steps of a frame ask for the same point while the car has not moved.
    if (!_projectionValid || position != _projectedFrom || _line.get() != _projectedLine) {
        // Last frame's answer is a frame's drive from this one (or, after a change of line, about
        // as far along the new one).
        _projectedPercent = _projectionValid ? _line->ProjectNear(position, _projectedPercent) : _line->Project(position);
        _projectedFrom = position;
        _projectedLine = _line.get();
        _projectionValid = true;
    }
    return _projectedPercent;
}

void RacingState::HandleAcceleration() {
    const CarPropertyManager& props = *_props;
    const Vec3 position = transform().Position();
    const double p = ProjectOnLine(position);
    const float s = float(p) * _lineLen;

    const float brakeDistance = props.BrakeDistance();
    _lookAhead.clear();
    float a = brakeDistance;
    for (int k = 0; k < _brakePointCount; ++k) {
        _lookAhead.push_back(GetForwardAtDist(s, a));
        a += brakeDistance;
    }
    _lookAhead.push_back(transform().Forward());

    // The sharpest change of direction among the look-ahead directions and the car's own heading;
    // the farthest point is not compared with the heading.
    float c = 1.0f;
    const int n = int(_lookAhead.size());
    for (int i = 0; i + 2 < n; ++i)
        for (int j = i + 1; j < n; ++j) c = std::min(c, glm::dot(_lookAhead[size_t(i)], _lookAhead[size_t(j)]));
    _straightness = c;

    float f = props.AccCurve().Evaluate(c);
    // A car below its minimum speed never brakes: it creeps on.
    if (f < 0.0f && _speed < props.MinSpeed()) f = 0.1f;
    _acceleration = f * props.Acceleration();
    ShowTyreMarks(_acceleration < 0.0f);

    if (engine::DebugDraw::Enabled()) {
        for (int k = 0; k < _brakePointCount; ++k) {
            const float at = std::fmod(s + brakeDistance * float(k + 1), _lineLen) / _lineLen;
            engine::DebugDraw::DrawPoint(_line->EvaluatePosition(at), 0.5f, engine::DebugDraw::kHit);
        }
    }
}

void RacingState::IntegrateSpeed() {
    _speed += _acceleration * engine::Time::DeltaTime();
    _speed = std::clamp(_speed, 0.0f, std::max(_props->TopSpeed(), 0.0f));
    _rotation = _speed / 5.0f;
}

void RacingState::Move() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform& tr = transform();
    const Vec3 position = tr.Position();

    // The aim point is one hundredth of the line ahead, wrapping past the line's start.
    const double p = ProjectOnLine(position);
    const Vec3 aim = _line->EvaluatePosition(std::fmod(p + 0.01, 1.0));
    const Vec3 dir = SafeNormalize(aim - position);
    const Vec3 avoid = HandleSteering(dir);
    const Vec3 steer = dir + (avoid - dir) * 0.5f;

    const float angle = SignedAngle(tr.Forward(), steer);
    const engine::Quat wheelTurn = engine::AngleAxis(angle, kUp);
    for (const auto& tire : _tires)
        if (engine::Transform* t = tire.get()) t->SetLocalRotation(NLerp(t->LocalRotation(), wheelTurn, dt * 5.0f));

    // A car with nowhere to look (aim point on top of it, nothing to avoid) keeps its heading.
    if (glm::dot(steer, steer) > 1e-10f) tr.SetRotation(NLerp(tr.Rotation(), engine::LookRotation(steer, kUp), dt * _rotation));
    tr.SetPosition(position + tr.Forward() * (dt * _speed));
    DistanceTravelled += dt * _speed;
}

Vec3 RacingState::HandleSteering(const Vec3& dir) {
    engine::Transform& tr = transform();
    const Vec3 position = tr.Position();
    const Vec3 forward = tr.Forward();
    const float frontRange = _frontRayDist + _speed / 5.0f;

    // The three fans in one batch of rays: they share the few colliders around the car.
    const size_t frontCount = AddFanQueries(_frontRays, frontRange, true);
    const size_t leftCount = AddFanQueries(_leftRays, _sideRayDist, false);
    const size_t rightCount = AddFanQueries(_rightRays, _sideRayDist, false);
    CastFanQueries();
    const std::span<const engine::RaycastHit> hits(_fanHits);
    engine::RaycastHit frontHit, leftHit, rightHit;
    const bool front = NearestHit(hits.subspan(0, frontCount), frontHit);
    const bool left = NearestHit(hits.subspan(frontCount, leftCount), leftHit);
    const bool right = NearestHit(hits.subspan(frontCount + leftCount, rightCount), rightHit);

    _sight = RaySight{};
    _sight.Left = left;
    _sight.Right = right;
    _sight.SideCar = (left && leftHit.collider->gameObject().GetComponentInParent<RacingState>()) ||
                     (right && rightHit.collider->gameObject().GetComponentInParent<RacingState>());
    Vec3 avoid(0.0f);
    // A push away from a side contact, the stronger the closer it is.
    if (left) avoid += (position - leftHit.point) / std::max(leftHit.distance, kMinPushDistance);
    if (right) avoid += (position - rightHit.point) / std::max(rightHit.distance, kMinPushDistance);

    if (front) {
        engine::GameObject& hitObject = frontHit.collider->gameObject();
        if (RacingState* other = hitObject.GetComponentInParent<RacingState>()) {
            // Swerve past the other car, mirrored about its own right, and within half the front
            // range fall towards the slower of the two speeds, at most halfway per frame.
            const Vec3 r = other->transform().Right();
            const Vec3 v = SafeNormalize(Reflect(SafeNormalize(frontHit.point - position), r));
            const float t = engine::Clamp01(1.0f - frontHit.distance / frontRange - 0.5f);
            const float m = std::min(other->_speed, _speed);
            _sight.FrontCar = true;
            _sight.HeldUp = t > 0.0f && m < _speed;
            _speed += (m - _speed) * t;
            avoid += v;
        } else {
            _sight.FrontWall = true;
            avoid += SafeNormalize(Reflect(forward, frontHit.normal));
        }
    }

    KeepOnRoad(avoid);
    if (glm::length(avoid) < 0.1f) return dir;
    _sight.Avoiding = true;

    // A sharp dodge is limited to 45 degrees off the car's heading.
    const float a = SignedAngle(forward, avoid);
    if (a > 45.0f) avoid = forward + tr.Right();
    else if (a < -45.0f) avoid = forward - tr.Right();
    return SafeNormalize(avoid);
}

void RacingState::KeepOnRoad(Vec3& avoid) const {
    const CarStateManager* car = _car.get();
    const engine::Spline* road = car ? car->Track.get() : nullptr;
    if (!road || glm::dot(avoid, avoid) < 1e-12f) return;
    const Vec3 position = transform().Position();
    // Where the lap tracker last found the car is near enough to read the road's frame from: the car
    // has moved on by one frame since, along the road, which leaves its sideways offset as it was.
    const ::CarRaceInfo* info = car->RaceInfo.get();
    const double percent = info && info->IsBound() ? info->LastTrackPercent() : road->Project(position);
    const engine::SplineSample here = road->Evaluate(percent);
    const float lateral = glm::dot(position - here.position, here.right);
    const float limit = here.size * 0.5f - _edgeMargin;
    const float outward = glm::dot(avoid, here.right);
    if ((lateral > limit && outward > 0.0f) || (lateral < -limit && outward < 0.0f)) avoid -= here.right * outward;
}

void RacingState::RayInWorld(const engine::Transform& origin, const CarPose& pose, Vec3& from, Vec3& along) {
    const engine::Transform& car = transform();
    FanRay* fan = nullptr;
    for (FanRay& f : _fanRays)
        if (f.origin == &origin) fan = &f;
    if (!fan) fan = &_fanRays.emplace_back(FanRay{&origin});
    // The newest change between the origin and the car; the car's own moves don't matter here.
    uint64_t stamp = 0;
    const engine::Transform* t = &origin;
    for (; t && t != &car; t = t->Parent()) stamp = std::max(stamp, t->ChangeStamp());
    if (fan->stamp == 0 || stamp > fan->stamp) {
        fan->underCar = t == &car;
        fan->offset = origin.LocalPosition();
        fan->rotation = origin.LocalRotation();
        for (const engine::Transform* up = origin.Parent(); fan->underCar && up != &car; up = up->Parent()) {
            fan->offset = up->LocalRotation() * (up->LocalScale() * fan->offset) + up->LocalPosition();
            fan->rotation = up->LocalRotation() * fan->rotation;
        }
        fan->stamp = std::max<uint64_t>(stamp, 1);
    }
    if (!fan->underCar) {
        // An origin that is not on the car reads its own pose.
        from = origin.Position();
        along = origin.Forward();
        return;
    }
    // With unit scales and unturned holders in between (as the car template builds them) these are
    // the very values origin.Position() and origin.Forward() give.
    from = pose.position + pose.rotation * (pose.scale * fan->offset);
    along = (pose.rotation * fan->rotation) * Vec3(0.0f, 0.0f, 1.0f);
}

size_t RacingState::AddFanQueries(const std::vector<engine::Ptr<engine::Transform>>& rays, float maxDist, bool first) {
    if (first) {
        _fanQueries.clear();
        const engine::Transform& car = transform();
        _pose = CarPose{car.Position(), car.Rotation(), car.LossyScale()};
    }
    size_t added = 0;
    for (const auto& ray : rays) {
        const engine::Transform* origin = ray.get();
        if (!origin) continue;
        engine::RaycastQuery& q = _fanQueries.emplace_back();
        RayInWorld(*origin, _pose, q.origin, q.direction);
        q.maxDistance = maxDist;
        ++added;
    }
    return added;
}

void RacingState::CastFanQueries() {
    _fanHits.assign(_fanQueries.size(), engine::RaycastHit{});
    engine::RaycastOptions options;
    options.ignore = &gameObject();  // the car never sees itself
    engine::Physics::RaycastBatch(_fanQueries, CollisionMask, _fanHits, options);
    if (engine::DebugDraw::Enabled())
        for (size_t i = 0; i < _fanQueries.size(); ++i) {
            const engine::RaycastQuery& q = _fanQueries[i];
            engine::DebugDraw::DrawRay(q.origin, q.direction, q.maxDistance, _fanHits[i].collider != nullptr);
        }
}

bool RacingState::NearestHit(std::span<const engine::RaycastHit> hits, engine::RaycastHit& hit) {
    bool any = false;
    hit = engine::RaycastHit{};
    for (const engine::RaycastHit& h : hits) {
        if (!h.collider) continue;
        // The earliest ray wins a tie; a hit at exactly the range still counts.
        if (!any || h.distance < hit.distance) hit = h;
        any = true;
    }
    return any;
}

bool RacingState::RayControl(const std::vector<engine::Ptr<engine::Transform>>& rays, engine::RaycastHit& hit,
                             float maxDist) {
    AddFanQueries(rays, maxDist, true);
    CastFanQueries();
    return NearestHit(_fanHits, hit);
}

void RacingState::ShowTyreMarks(bool show) {
    for (const auto& mark : _tireMarks)
        if (engine::TrailRenderer* trail = mark.get()) trail->SetEmitting(show);
}

}  // namespace Racing::Car::States

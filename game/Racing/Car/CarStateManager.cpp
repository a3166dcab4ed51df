#include "game/Racing/Car/CarStateManager.h"

#include "game/Racing/Car/Views/CarHUD.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/Car/States/CarState.h"
#include "game/Racing/Car/States/RacingState.h"

namespace Racing::Car {

using engine::Vec3;

void CarStateManager::Awake() {
    // The initial state is current without being entered or flagged.
    _currentState = _states[kStartingState];
    _racingState = engine::Ptr<States::RacingState>(dynamic_cast<States::RacingState*>(_states[kRacingState].get()));
    PropertyManager = engine::Ptr<CarPropertyManager>(GetComponent<CarPropertyManager>());
    RaceInfo = engine::Ptr<::CarRaceInfo>(GetComponent<::CarRaceInfo>());
    PittingStatus.SetValue(PitStatus::NoPit);
    assert(_currentState && "the car template registers a \"starting\" state");
}

void CarStateManager::Start() {
    _cars.clear();
    for (CarStateManager* car : scene().FindObjectsOfType<CarStateManager>())
        if (car != this) _cars.emplace_back(car);
    // The label that floats over the car, if its template gave it one.
    if (auto* label = GetComponentInChildren<Views::CarHUD>(true)) label->Bind(*this);
}

void CarStateManager::Update() {
    if (States::CarState* state = _currentState.get()) state->OnUpdateState();
    if (IsPlayer()) CheckKO();
}

bool CarStateManager::IsPlayer() const {
    const CarPropertyManager* props = PropertyManager.get();
    return props && props->Driver && props->Driver->IsPlayer;
}

States::CarState& CarStateManager::State(const std::string& key) const {
    States::CarState* state = _states[key].get();
    assert(state && "a state of the car's table was destroyed");
    return *state;
}

void CarStateManager::ChangeState(States::CarState& newState) {
    if (States::CarState* old = _currentState.get()) {
        old->IsActive = false;
        old->OnExitState();
    }
    _currentState = engine::Ptr<States::CarState>(&newState);
    newState.OnEnterState(*this);
    // The enter operation may itself have switched on; the flag goes to whichever state is current.
    if (States::CarState* current = _currentState.get()) current->IsActive = true;
}

void CarStateManager::StartRace(std::shared_ptr<const ::Racing::RacingLineManager> racingLineManager,
                                std::shared_ptr<engine::Spline> track, std::shared_ptr<engine::Spline> pitLane,
                                engine::Ptr<engine::SplinePositioner> finish, int lapCount) {
    assert(racingLineManager && track && "a race hands every car its racing lines and its track");
    _lapCount = lapCount;
    RacingLineManager = std::move(racingLineManager);
    PitLane = std::move(pitLane);
    Track = std::move(track);
    if (States::RacingState* racing = _racingState.get()) racing->ResetDistance();
    ChangeState(State(kRacingState));
    if (::CarRaceInfo* info = RaceInfo.get()) info->Init(Track, finish);
}

void CarStateManager::SetPitStop(Properties::TyreRef tyre, bool willRepair) {
    assert(tyre && "a pit stop needs a compound");
    NextTyre.SetValue(std::move(tyre));
    WillRepair.SetValue(willRepair);
    PittingStatus.SetValue(PitStatus::WillPit);
}

void CarStateManager::CancelPitStop() {
    PittingStatus.SetValue(PitStatus::NoPit);
    NextTyre.SetValue(nullptr);
    WillRepair.SetValue(false);
}

void CarStateManager::ExitPit() {
    PittingStatus.SetValue(PitStatus::NoPit);
    ChangeState(State(kRacingState));
    if (States::RacingState* racing = _racingState.get()) racing->ResetDistance();
}

void CarStateManager::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("PitEntry")) return;
    if (PittingStatus.Value() != PitStatus::WillPit) return;
    const ::CarRaceInfo* info = RaceInfo.get();
    // On its last lap (or after the finish) a car no longer turns in; its request stays.
    if (!info || info->Lap.Value() >= _lapCount) return;
    // Only a racing car turns in: one that is spinning or being knocked out drives past.
    if (!IsRacing()) return;
    ChangeState(State(kPitState));
    PittingStatus.SetValue(PitStatus::InPit);
}

bool CarStateManager::IsRacing() const {
    const States::CarState* current = _currentState.get();
    return current && current == _racingState.get();
}

bool CarStateManager::IsInPitLane() const {
    const States::CarState* current = _currentState.get();
    return current && _states.ContainsKey(kPitState) && current == _states[kPitState].get();
}

float CarStateManager::GetAcc() const {
    const States::RacingState* racing = _racingState.get();
    return racing ? racing->GetAcc() : 0.0f;
}

float CarStateManager::GetDistanceTravelled() const {
    const States::RacingState* racing = _racingState.get();
    return racing ? racing->DistanceTravelled : 0.0f;
}

float CarStateManager::GetLineLen() const {
    const States::RacingState* racing = _racingState.get();
    return racing ? racing->LineLen() : 0.0f;
}

void CarStateManager::CheckKO() {
    const Vec3 here = transform().Position();
    for (const auto& handle : _cars) {
        CarStateManager* car = handle.get();
        if (!car || !car->gameObject().ActiveInHierarchy()) continue;
        // A car in the pit lane is out of reach: its box holds it, and a spin would tear it out of
        // its stop half done.
        if (car->IsInPitLane()) continue;
        if (glm::distance(car->transform().Position(), here) < KODistance) {
            KnockOutAvailable.SetValue(true);
            _koTarget = handle;
            return;
        }
    }
    KnockOutAvailable.SetValue(false);
}

void CarStateManager::KnockOut() {
    // The check that offered the attack ran last frame: the target may have turned into the pit lane
    // since, where it is out of reach.
    const CarStateManager* target = _koTarget.get();
    if (!IsRacing() || !target || target->IsInPitLane()) return;
    ChangeState(State(kStartingState));

    if (auto* sound = GetComponentInChildren<CarSoundManager>()) sound->PlayKO();

    // The attacker closes on the target for at most about a second, then hits.
    struct Approach {
        float t = 0.0f;
        bool started = false;
    };
    auto approach = std::make_shared<Approach>();
    auto impact = [this] {
        _koRoutine.Dispose();
        engine::Haptics::Pulse(engine::HapticType::Heavy);
        if (CarPropertyManager* props = PropertyManager.get()) props->Crash();
        if (engine::ParticleSystem* particle = KOParticle.get()) particle->Play(true);
        if (CarStateManager* target = _koTarget.get()) target->Spin();
        ChangeState(State(kRacingState));
    };
    auto step = [this, approach, impact]() -> bool {
        if (approach->started && approach->t >= 1.0f) {
            impact();
            return false;
        }
        approach->started = true;
        CarStateManager* target = _koTarget.get();
        if (!target) {
            // The target left the race (its object is gone): the attack ends where it stands.
            _koRoutine.Dispose();
            ChangeState(State(kRacingState));
            return false;
        }
        approach->t += engine::Time::DeltaTime();
        const Vec3 goal = target->transform().Position();
        transform().SetPosition(engine::Lerp(transform().Position(), goal, engine::Clamp01(approach->t)));
        if (glm::distance(transform().Position(), goal) < 1.0f) {
            impact();
            return false;
        }
        return true;
    };
    _koRoutine = engine::StartRoutine(step);
}

void CarStateManager::Spin() {
    // The pit box drives a car in the pit lane; spinning it out would leave the box serving nobody.
    if (IsInPitLane()) return;
    _spinRoutine.Dispose();
    ChangeState(State(kStartingState));

    struct Slide {
        float t = 0.0f;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
    };
    auto slide = std::make_shared<Slide>();
    const float side = engine::Random::Value() > 0.5f ? 1.0f : -1.0f;
    engine::Transform& tr = transform();
    slide->from = tr.Position();
    slide->to = slide->from + tr.Forward() * 5.0f + tr.Right() * side * 10.0f;
    slide->to.y = slide->from.y;

    auto step = [this, slide]() -> bool {
        if (!(slide->t < 1.0f)) {
            _spinRoutine.Dispose();
            ChangeState(State(kRacingState));
            return false;
        }
        const float dt = engine::Time::DeltaTime();
        slide->t += dt * 0.5f;
        engine::Transform& tr = transform();
        tr.SetPosition(engine::Lerp(slide->from, slide->to, engine::Clamp01(slide->t)));
        tr.Rotate(Vec3(0.0f, 1.0f, 0.0f), (1.0f - slide->t) * dt * 360.0f);
        return true;
    };
    _spinRoutine = engine::StartRoutine(step);
}

}  // namespace Racing::Car

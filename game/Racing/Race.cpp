#include "game/Racing/Race.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/MonetizationService.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/RacingLineManager.h"

namespace Racing {

void Race::Init(std::shared_ptr<CarList> cars, std::shared_ptr<engine::Spline> track,
                std::shared_ptr<engine::Spline> pitLane, engine::Ptr<engine::SplinePositioner> finish) {
    assert(Info && "a race template sets its race definition");
    assert(cars && !cars->empty() && "a race needs cars");
    assert(track && "a race needs its track");

    MonetizationService::IntersAvail = !Info->IsTutorial;

    _cars = std::move(cars);
    _pitLane = std::move(pitLane);
    _track = std::move(track);
    _finish = std::move(finish);
    State = RaceState::PRERACE;
    CurrentLap.SetValue(1);

    auto lines = std::make_shared<RacingLineManager>();
    lines->Init(*_track, kRacingLinePasses);
    _lineManager = std::move(lines);
}

void Race::StartRace() {
    assert(_cars && _lineManager && "Init runs before StartRace");
    State = RaceState::ONRACE;
    for (const auto& handle : *_cars) {
        Car::CarStateManager* car = handle.get();
        assert(car && "the cars live as long as the race");
        car->StartRace(_lineManager, _track, _pitLane, _finish, Info->LapCount);
        engine::Ptr<Car::CarStateManager> keep(car);
        car->RaceInfo->Lap
            .Subscribe([this, keep](const int& lap) {
                if (Car::CarStateManager* c = keep.get()) OnLap(*c, lap);
            })
            .AddTo(gameObject());
    }
}

void Race::OnLap(Car::CarStateManager& car, int lap) {
    // Frozen for the results: a car that crosses the line now changes neither the state nor the flags
    // the results were drawn from.
    if (State == RaceState::ENDRACE) return;
    CarRaceInfo& info = *car.RaceInfo;
    if (Info->LapCount < lap) {
        info.Finished.SetValue(true);
        State = RaceState::POSTRACE;
    } else if (State == RaceState::POSTRACE) {
        info.Finished.SetValue(true);
    }
}

const CarList& Race::EndRace() {
    assert(_cars && "Init runs before EndRace");
    State = RaceState::ENDRACE;
    return *_cars;
}

void Race::LateUpdate() {
    if (!_cars || State == RaceState::ENDRACE) return;
    assert(!_cars->empty());
    SortCars();
    CarList& cars = *_cars;
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->RaceInfo->Placement.SetValue(int(i) + 1);
    CurrentLap.SetValue(std::min(cars.front()->RaceInfo->Lap.Value(), Info->LapCount));
}

void Race::SortCars() {
    CarList& cars = *_cars;
    // In most frames no car has passed another: the racing cars already stand in order, and the
    // stable sort below would leave them as they are.
    const CarRaceInfo* ahead = nullptr;
    bool inOrder = true;
    for (const auto& car : cars) {
        const CarRaceInfo* info = car->RaceInfo.get();
        if (info->Finished.Value()) continue;
        if (ahead && info->CompareTo(ahead) > 0) {
            inOrder = false;
            break;
        }
        ahead = info;
    }
    if (inOrder) return;
    _order.clear();
    for (const auto& car : cars)
        if (!car->RaceInfo->Finished.Value()) _order.push_back(car);
    // Descending: a car goes before another when it is further ahead. Equal cars keep their order.
    std::stable_sort(_order.begin(), _order.end(), [](const auto& a, const auto& b) {
        return a->RaceInfo->CompareTo(b->RaceInfo.get()) > 0;
    });
    size_t next = 0;
    for (auto& slot : cars)
        if (!slot->RaceInfo->Finished.Value()) slot = _order[next++];
}

}  // namespace Racing

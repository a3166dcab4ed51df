/*
 * Awake gathers the cars and views from the race's own object tree, and Start wires them in an
 * order that matters: the list is shuffled before the cars are placed from it, and Race::Init then
 * shares that same list. From there callbacks carry the control: a late-frame watch counts the
 * qualifying car's crossings, the grid screen's start callback calls StartRace, a timer starts the
 * Race, and the player's Finished flag sets off the timer for OnRaceFinish. Race reorders the
 * shared list while the race runs, so an index in it is a grid slot only before the start.
 */
#include "game/Racing/RaceInstaller.h"

#include <cassert>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/Timers.h"
#include "game/Game/AudioManager.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/MonetizationService.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/PlayerCarView.h"
#include "game/Racing/RaceStartView.h"
#include "game/Racing/Views/PlayerResultView.h"
#include "game/Racing/Views/RaceView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/StandingsView.h"
#include "game/Racing/Views/StartLigthView.h"
#include "game/Vorlo/Utility/Utils.h"

namespace Racing {

namespace {
// Searching from the topmost ancestor finds collaborators beside or above the installer as well as
// below it. An object without a parent is its own root.
engine::GameObject& RootOf(engine::GameObject& g) {
    engine::GameObject* root = &g;
    while (root->Parent()) root = root->Parent();
    return *root;
}
// A missing component is not an error here: the callers test each view handle before using it, and
// Start asserts the race.
template <class T>
engine::Ptr<T> FindIn(engine::GameObject& root) {
    return engine::Ptr<T>(root.GetComponentInChildren<T>(true));
}
}  // namespace

void RaceInstaller::Awake() {
    engine::GameObject& root = RootOf(gameObject());
    _race = FindIn<Race>(root);
    _cars->clear();
    for (Car::CarStateManager* car : root.GetComponentsInChildren<Car::CarStateManager>(true)) _cars->emplace_back(car);
    _startLights = FindIn<Views::StartLigthView>(root);
    _raceView = FindIn<Views::RaceView>(root);
    _standingsView = FindIn<Views::StandingsView>(root);
    _resultView = FindIn<Views::ResultView>(root);
    _playerResultView = FindIn<Views::PlayerResultView>(root);
    _playerCarView = FindIn<Car::Views::PlayerCarView>(root);

    // The grid order.
    Vorlo::Utility::Utils::Shuffle(*_cars);

    // Held still until the timer in Quali releases it. In the tutorial nothing releases it, and
    // StartRace deactivates it.
    if (auto* quali = QualiCar.get()) quali->SetFollow(false);
}

void RaceInstaller::Start() {
    assert(_race && "a race template holds its race controller");
    assert(!_cars->empty() && "a race template holds its cars");
    // The placement loop indexes GridPositions by car, so a shorter list would be read past its
    // end. Spare slots stay empty.
    assert(GridPositions.size() >= _cars->size() && "a race template has a grid slot per car");

    for (const auto& car : *_cars)
        if (car->PropertyManager->Driver->IsPlayer) {
            _playerCar = car;
            break;
        }
    assert(_playerCar && "a race template holds the player's car");

    // The shuffled index is the slot: the car at index 2 stands on GridPositions[2] and is third
    // on the grid.
    for (size_t i = 0; i < _cars->size(); ++i) {
        engine::Transform& slot = *GridPositions[i];
        engine::Transform& t = (*_cars)[i]->transform();
        t.SetPosition(slot.Position());
        t.SetRotation(slot.Rotation());
    }

    Car::CarStateManager& player = *_playerCar;
    if (auto* view = _playerCarView.get()) view->Bind(player);
    if (auto* view = _playerResultView.get()) view->Bind(player);

    // Init resets the state and the lap counter and makes the racing lines, so the race view is
    // bound after it.
    _race->Init(_cars, Track, PitLane, Finish);

    if (auto* view = _raceView.get()) view->Bind(*_race);
    if (auto* view = _standingsView.get()) view->Bind(*_cars);

    // The racing cars stay hidden while the qualifying car drives alone. StartRace shows them
    // again.
    ShowCars(false);

    if (!_race->Info->IsTutorial) {
        Quali();
    } else {
        // The vitals prompt holds the game until the player taps; the lights and the start timer run
        // on game time, so they wait for it. A tutorial without an interface has no prompts to show.
        if (TutorialView* tutorial = TutorialView::Find()) tutorial->ShowVitals();
        StartRace();
    }
}

void RaceInstaller::ShowCars(bool shown) {
    for (const auto& car : *_cars)
        if (car) car->gameObject().SetActive(shown);
}

void RaceInstaller::Quali() {
    if (auto* view = _standingsView.get()) view->Hide(true);
    if (auto* view = _playerCarView.get()) view->Hide(true);

    engine::Ptr<engine::SplineFollower> quali = QualiCar;
    engine::Timer(kQualiDelay, [quali] {
        if (auto* q = quali.get()) q->SetFollow(true);
    }).AddTo(gameObject());

    // Seeded with the real position, because a start from 0 could count a false crossing: with the
    // line at 0.95 and the car waiting at 0.97, the first comparison would see 0 < 0.95 < 0.97.
    _pos = QualiCar ? QualiCar->Percent() : 0.0;
    _pass = 0;
    _Dquali = engine::EveryLateUpdate([this] { WatchQuali(); });
}

void RaceInstaller::WatchQuali() {
    engine::SplineFollower* quali = QualiCar.get();
    engine::SplinePositioner* finish = Finish.get();
    if (!quali || !finish) return;
    const double f = finish->Percent();
    const double cur = quali->Percent();
    // A wrap of the percent from 1 to 0 lies on no side of the line and counts nothing.
    if (_pos < f && f < cur) {
        ++_pass;
        // The first crossing starts the flying lap, the second ends it.
        if (_pass == 2) {
            quali->SetFollow(false);
            if (auto* grid = FindIn<RaceStartView>(RootOf(gameObject())).get()) {
                // The list still has grid order here, so the player's index plus one is the grid
                // place: index 4 gives 5.
                int placement = 1;
                for (size_t i = 0; i < _cars->size(); ++i)
                    if ((*_cars)[i] == _playerCar) placement = int(i) + 1;
                grid->Bind(*_playerCar, placement, [this] { StartRace(); });
            }
            _Dquali.Dispose();
            return;
        }
    }
    // Moving the old position on makes a crossing count once: with the line at 0.5, the step from
    // 0.49 to 0.51 counts, and the next one starts beyond the line.
    _pos = cur;
}

void RaceInstaller::StartRace() {
    // Once per race, whoever asks.
    if (_started) return;
    // Set before the work below, so a repeated call adds no second start timer and no second
    // Finished subscription.
    _started = true;

    if (auto* quali = QualiCar.get()) quali->gameObject().SetActive(false);
    if (auto* cam = QualiCam.get()) cam->SetEnabled(false);
    if (auto* view = _standingsView.get()) view->Hide(false);
    if (auto* view = _playerCarView.get()) view->Hide(false);
    ShowCars(true);
    // The lights and the timer below share one delay. Changing it for one alone would part the
    // green light from the start.
    if (auto* lights = _startLights.get()) lights->StartLights(kStartDelay);

    engine::Ptr<Race> race = _race;
    engine::Timer(double(kStartDelay), [race] {
        if (Race* r = race.get()) r->StartRace();
    }).AddTo(gameObject());

    _playerCar->RaceInfo->Finished
        .Subscribe([this](const bool& finished) {
            if (auto* cam = EndCam.get()) cam->SetEnabled(finished);
            if (!finished) return;
            AudioManager::Instance().PlayFX(FXType::Finish, false);
            // The race goes on during this delay, so other cars can still cross the line and be
            // marked finished.
            engine::Timer(kResultsDelay, [this] { OnRaceFinish(); }).AddTo(gameObject());
        })
        .AddTo(gameObject());
}

void RaceInstaller::OnRaceFinish() {
    // Ending the race first stops Race::LateUpdate from rewriting the places, so the place read
    // below agrees with the order passed to the result view.
    const CarList& cars = _race->EndRace();
    if (auto* view = _standingsView.get()) view->Hide(true);
    if (auto* view = _playerResultView.get()) view->Hide();

    const int place = _playerCar->RaceInfo->Placement.Value();
    const std::vector<int>& prizes = _race->Info->PrizeTable;
    assert(place >= 1 && size_t(place) <= prizes.size() && "the prize table has an entry for every place");
    // Places count from 1 and the table from 0: with prizes 500 and 300, place 2 pays 300. Where
    // asserts are compiled out, a place outside the table pays 0.
    _reward = (place >= 1 && size_t(place) <= prizes.size()) ? prizes[size_t(place) - 1] : 0;
    _resultsShown = true;
    if (auto* view = _resultView.get()) view->Show(cars, _reward);
    MonetizationService::ShowInter("race_end");
}

}  // namespace Racing

#include "game/Scenes/RaceSimulation.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/FixedSteps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Race.h"
#include "game/Racing/RaceInstaller.h"
#include "game/Racing/RaceStartView.h"
#include "game/Scenes/RaceTemplates.h"
#include "game/Vorlo/Services/PublisherSdk.h"

namespace Scenes {

namespace {

using Racing::Car::CarStateManager;
using Racing::Car::PitStatus;

// Off the track: further from the centre line than half the road plus this.
constexpr float kTrackMargin = 2.0f;
// Off the pit lane: further from its line (and from the car's own box path) than this.
constexpr float kLaneMargin = 4.0f;
// A car that has moved less than this over the last seconds of the race is stranded.
constexpr float kStrandedDistance = 1.0f;
constexpr double kStrandedWindow = 5.0;
// Lap fractions closer than this count as level in the standings check (a frame's travel).
constexpr double kLevel = 0.02;
// Opponents ask for a stop below this tyre life.
constexpr float kOpponentPitLife = 0.2f;

constexpr double kUnknown = -1.0;

// A publisher SDK backend that drops everything and shows no advert.
class QuietPublisher : public Vorlo::Services::IPublisherBackend {
public:
    void LevelStart(int, const std::string&, const std::string&) override {}
    void LevelComplete(int, const std::string&, const std::string&) override {}
    void LevelFail(int, const std::string&, const std::string&) override {}
    bool ShowInterstitial(const std::string&, bool) override { return false; }
    void InterstitialHeldBack(const std::string&, double) override {}
};

std::string TyreName(const Properties::TyreRef& t) {
    return t ? t->Name : std::string("-");
}

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof v);
}
uint64_t MixString(uint64_t h, const std::string& s) {
    return Mix(Mix(h, s.data(), s.size()), s.size());
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

double Median(std::vector<double> v) {
    if (v.empty()) return kUnknown;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Where the pit lane meets the track, as fractions of a lap after the finish line: the pit-entry
// trigger, the lane's first point and its last (where it rejoins the track).
struct PitMarks {
    double Entry = 0.0, LaneStart = 0.0, Exit = 0.0;
};

double AfterFinish(const engine::Spline& track, double finish, const engine::Vec3& at) {
    double d = track.Project(at) - finish;
    return d < 0.0 ? d + 1.0 : d;
}

// The times at which a car's race progress (laps plus the lap fraction) first passed one mark of the
// lap, lap by lap: Times[k] is the pass of k + Offset, NaN until it happened.
struct MarkPasses {
    double Offset = 0.0;
    std::vector<double> Times;
    int Next = 0;

    void Start(double offset, double progress) {
        Offset = offset;
        Next = int(std::floor(progress - offset)) + 1;
    }
    void Update(double progress, double now) {
        while (progress >= Next + Offset) {
            if (Times.size() <= size_t(Next))
                Times.resize(size_t(Next) + 1, std::numeric_limits<double>::quiet_NaN());
            Times[size_t(Next)] = now;
            ++Next;
        }
    }
    double At(int k) const {
        return k >= 0 && size_t(k) < Times.size() ? Times[size_t(k)]
                                                  : std::numeric_limits<double>::quiet_NaN();
    }
};

// What the simulation watches of one car.
struct Watch {
    engine::Ptr<CarStateManager> car;
    std::shared_ptr<engine::Spline> box;  // the car's own box path
    std::vector<double> crossings;        // race-lap crossings of the line, up to the finish
    double finishTime = 0.0;
    double finishProgress = 0.0;
    bool finished = false;
    std::vector<PitStopReport> stops;
    // For each stop, the watch of the car placed just ahead as this one turned in (or none).
    std::vector<size_t> aheadAtStop;
    bool inStop = false;
    // An opponent's tyres fell below a fifth of their life (at this progress, on this lap) and it
    // has not come in since.
    bool owesStop = false;
    double owedAt = 0.0;
    int owedSinceLap = 0;
    std::vector<std::string> missedStops;
    MarkPasses entry, laneStart, exit;
    // Where the car stood at each whole second, for the stranded check.
    std::vector<engine::Vec3> trail;

    double Progress() const { return double(car->RaceInfo->Lap.Value()) + car->RaceInfo->LapPercent; }
};

// The stand-in for the player's taps: asks for each planned stop when it is due.
class PlayerDriver {
public:
    explicit PlayerDriver(const PlayerStrategy& plan) : _plan(plan) {}

    void Drive(CarStateManager& car, int lapCount) {
        if (_next >= _plan.Stops.size() || !car.IsRacing() || car.PittingStatus.Value() != PitStatus::NoPit)
            return;
        const int lap = car.RaceInfo->Lap.Value();
        if (lap >= lapCount) return;
        const PlannedStop& stop = _plan.Stops[_next];
        const bool due =
            stop.Lap > 0 ? lap >= stop.Lap : car.PropertyManager->TyreLifeTime.Value() < stop.Below;
        if (!due) return;
        car.SetPitStop(stop.Tyre ? stop.Tyre : car.PropertyManager->Tyre.Value(), stop.Repair);
    }
    // The car turned into the pit lane: the next stop of the plan is the one to watch for.
    void TurnedIn() {
        const bool repeat =
            _plan.RepeatLast && _next + 1 == _plan.Stops.size() && _plan.Stops[_next].Lap == 0;
        if (_next < _plan.Stops.size() && !repeat) ++_next;
    }

private:
    const PlayerStrategy& _plan;
    size_t _next = 0;
};

class Simulation {
public:
    Simulation(const Content::CatalogRef& catalog, const RaceSimulationOptions& options)
        : _catalog(catalog), _options(options), _player(options.Player) {}

    RaceReport Run();

private:
    double Now() const { return _scene.clock().time; }
    int LapCount() const { return _controller->Info->LapCount; }
    void Watch(size_t i);
    void OnPitStatus(size_t i, PitStatus s);
    void OnTyreLife(size_t i, float life);
    void Sample();
    void StepUntilResults();
    void FindPitMarks();
    void CostStops(Scenes::Watch& w, std::vector<PitStopReport>& stops) const;
    void FindUndercuts(const Scenes::Watch& player);
    CarReport ReportCar(Scenes::Watch& w, const CarStateManager& car) const;
    void CheckCar(const Scenes::Watch& w, const CarStateManager& car, const CarReport& c, size_t k);
    void CheckStandings(const Scenes::Watch& w, const CarReport& c);
    uint64_t HashCar(uint64_t hash, const CarStateManager& car, const CarReport& c) const;

    const Content::CatalogRef& _catalog;
    const RaceSimulationOptions& _options;
    engine::Scene _scene;
    engine::FixedStepper _stepper{_scene};
    RaceReport _report;
    Racing::RaceInstaller* _installer = nullptr;
    Racing::RaceStartView* _grid = nullptr;
    Racing::Race* _controller = nullptr;
    std::shared_ptr<engine::Spline> _track, _lane;
    PitMarks _marks;
    std::vector<Scenes::Watch> _watches;
    std::vector<engine::Subscription> _subscriptions;
    PlayerDriver _player;
    bool _pressed = false;
    double _green = -1.0;
    double _nextSample = 0.0;
    uint64_t _frames = 0;  // steps of the game run
    // The standings check's running state: the progress and name of the car placed just ahead.
    double _previous = 1e9;
    std::string _previousName;
};

void Simulation::FindPitMarks() {
    const double finish = _installer->Finish->Percent();
    const Content::TrackRef data = _catalog->TrackOf(*_options.Race);
    if (!data || !_lane || _lane->PointCount() == 0) return;
    _marks.Entry =
        AfterFinish(*_track, finish, data->PitEntry.Volume.Center * engine::Vec3(1.0f, 0.0f, 1.0f));
    _marks.LaneStart = AfterFinish(*_track, finish, _lane->GetPointPosition(0));
    _marks.Exit = AfterFinish(*_track, finish, _lane->GetPointPosition(_lane->PointCount() - 1));
}

void Simulation::Watch(size_t i) {
    CarStateManager& car = *_watches[i].car;
    _subscriptions.push_back(car.RaceInfo->Lap.SubscribeChanges([this, i](const int&) {
        Scenes::Watch& w = _watches[i];
        if (!w.finished) w.crossings.push_back(Now());
    }));
    _subscriptions.push_back(car.RaceInfo->Finished.SubscribeChanges([this, i](const bool& done) {
        Scenes::Watch& w = _watches[i];
        if (!done || w.finished) return;
        w.finished = true;
        w.finishTime = Now();
        // A car finishes as it crosses the line: its progress is its lap count, exactly (its lap
        // fraction is brought up to date only after the crossing has been counted).
        w.finishProgress = double(w.car->RaceInfo->Lap.Value());
    }));
    _subscriptions.push_back(
        car.PittingStatus.SubscribeChanges([this, i](const PitStatus& s) { OnPitStatus(i, s); }));
    if (!car.PropertyManager->Driver->IsPlayer)
        _subscriptions.push_back(car.PropertyManager->TyreLifeTime.SubscribeChanges(
            [this, i](const float& life) { OnTyreLife(i, life); }));
}

void Simulation::OnPitStatus(size_t i, PitStatus s) {
    Scenes::Watch& w = _watches[i];
    CarStateManager& c = *w.car;
    if (s == PitStatus::InPit) {
        w.inStop = true;
        w.owesStop = false;
        w.stops.push_back({c.RaceInfo->Lap.Value(), Now() - _green, TyreName(c.PropertyManager->Tyre.Value()),
                           "", c.WillRepair.Value()});
        size_t ahead = size_t(-1);
        for (size_t k = 0; k < _watches.size(); ++k)
            if (_watches[k].car->RaceInfo->Placement.Value() == c.RaceInfo->Placement.Value() - 1) ahead = k;
        w.aheadAtStop.push_back(ahead);
        if (c.PropertyManager->Driver->IsPlayer) _player.TurnedIn();
    } else if (s == PitStatus::NoPit && w.inStop) {
        w.inStop = false;
        w.stops.back().NewTyre = TyreName(c.PropertyManager->Tyre.Value());
    }
}

void Simulation::OnTyreLife(size_t i, float life) {
    Scenes::Watch& w = _watches[i];
    const CarRaceInfo& info = *w.car->RaceInfo;
    if (life >= kOpponentPitLife) {
        w.owesStop = false;
    } else if (!w.owesStop && !w.inStop && !info.Finished.Value()) {
        w.owesStop = true;
        w.owedAt = w.Progress();
        w.owedSinceLap = info.Lap.Value();
    }
}

// Once a frame after the green light: the lap marks, the opponents' stops and the stranded trail.
void Simulation::Sample() {
    for (Scenes::Watch& w : _watches) {
        const double progress = w.Progress();
        w.entry.Update(progress, Now());
        w.exit.Update(progress, Now());
        const int pass = w.laneStart.Next;
        w.laneStart.Update(progress, Now());
        // Past the start of the pit lane: an opponent that owed a stop since before the pit entry, on
        // a lap that still takes a car in, has turned in by now.
        const double entry = (_marks.Entry <= _marks.LaneStart ? pass : pass - 1) + _marks.Entry;
        const CarStateManager& car = *w.car;
        if (w.laneStart.Next != pass && w.owesStop && !w.inStop && w.owedAt < entry &&
            car.RaceInfo->Lap.Value() < LapCount() && !car.RaceInfo->Finished.Value() && !car.IsSpinning() &&
            !car.IsKnockingOut()) {
            w.missedStops.push_back(car.PropertyManager->Driver->FullName +
                                    " wore its tyres below a fifth on lap " + std::to_string(w.owedSinceLap) +
                                    " and drove past the pit entry on lap " +
                                    std::to_string(car.RaceInfo->Lap.Value()));
            w.owesStop = false;
        }
    }
    if (Now() >= _nextSample) {
        for (Scenes::Watch& w : _watches) w.trail.push_back(w.car->transform().Position());
        _nextSample = Now() + 1.0;
    }
}

// The simulated player looks before every step of the game, so the race is the same whatever the
// frame time.
void Simulation::StepUntilResults() {
    CarStateManager& player = *_installer->PlayerCar();
    bool over = false;
    auto beforeStep = [&]() -> bool {
        if (_installer->ResultsShown() || Now() > _options.MaxSeconds ||
            (_options.MaxFrames && _frames >= _options.MaxFrames)) {
            over = true;
            return false;
        }
        // The simulated player taps the tutorial's prompts away as soon as they come.
        if (TutorialView* tutorial = TutorialView::Find(); tutorial && tutorial->Holding())
            tutorial->Dismiss();
        if (!_pressed && _grid && _grid->IsShown()) {
            if (_options.Player.Tyre)
                for (const auto& entry : _grid->_tyreButtons)
                    if (entry.Tyre == _options.Player.Tyre && entry.Button) entry.Button->Click();
            if (_grid->_start) _grid->_start->Click();
            _pressed = true;
        }
        if (_green < 0.0 && _controller->State != Racing::RaceState::PRERACE) {
            _green = Now();
            _nextSample = _green;
            for (Scenes::Watch& w : _watches) {
                const double progress = w.Progress();
                w.entry.Start(_marks.Entry, progress);
                w.laneStart.Start(_marks.LaneStart, progress);
                w.exit.Start(_marks.Exit, progress);
            }
        }
        if (_green >= 0.0) {
            _player.Drive(player, LapCount());
            Sample();
        }
        ++_frames;
        return true;
    };
    while (!over) _stepper.Advance(_options.FrameTime, beforeStep);
}

// What each stop cost: the stretch from the pit entry on the lap of the stop to the end of the pit
// lane on the next, against the car's median time over that stretch on laps without a stop.
void Simulation::CostStops(Scenes::Watch& w, std::vector<PitStopReport>& stops) const {
    auto stretch = [&w](int lap) { return w.exit.At(lap + 1) - w.entry.At(lap); };
    std::vector<double> clean;
    for (int lap = 1; lap + 1 < int(w.exit.Times.size()); ++lap) {
        const bool stopped =
            std::any_of(stops.begin(), stops.end(), [lap](const PitStopReport& p) { return p.Lap == lap; });
        const double t = stretch(lap);
        if (!stopped && std::isfinite(t)) clean.push_back(t);
    }
    const double usual = Median(clean);
    if (usual <= 0.0) return;
    for (PitStopReport& p : stops) {
        const double t = stretch(p.Lap);
        if (std::isfinite(t)) p.Lost = t - usual;
    }
}

void Simulation::FindUndercuts(const Scenes::Watch& p) {
    for (size_t s = 0; s < p.stops.size(); ++s) {
        if (p.aheadAtStop[s] >= _watches.size()) continue;
        const Scenes::Watch& r = _watches[p.aheadAtStop[s]];
        const int lap = p.stops[s].Lap;
        const double gap = p.entry.At(lap) - r.entry.At(lap);
        if (!(gap >= 0.0 && gap <= kUndercutGap)) continue;
        // The rival's next stop, on a later lap: a rival that stops on the same lap, or not again, is
        // not undercut.
        auto later = std::find_if(r.stops.begin(), r.stops.end(),
                                  [lap](const PitStopReport& x) { return x.Lap >= lap; });
        if (later == r.stops.end() || later->Lap == lap) continue;
        // Who came past the end of the pit lane first once the rival was out again.
        const double mine = p.exit.At(later->Lap + 1), theirs = r.exit.At(later->Lap + 1);
        if (!std::isfinite(theirs)) continue;
        _report.Undercuts.push_back({lap, r.car->PropertyManager->Driver->FullName, gap, later->Lap,
                                     std::isfinite(mine) && mine < theirs});
    }
}

CarReport Simulation::ReportCar(Scenes::Watch& w, const CarStateManager& car) const {
    const CarRaceInfo& info = *car.RaceInfo;
    const Racing::Car::CarPropertyManager& props = *car.PropertyManager;
    CarReport c;
    c.Place = info.Placement.Value();
    c.Driver = props.Driver->FullName;
    c.Car = props.Car->Name;
    c.IsPlayer = props.Driver->IsPlayer;
    c.Finished = info.Finished.Value();
    c.LapCounter = info.Lap.Value();
    c.LapPercent = info.LapPercent;
    c.Tyre = TyreName(props.Tyre.Value());
    c.TyreLife = props.TyreLifeTime.Value();
    c.Fuel = props.FuelPercentage.Value();
    c.Health = props.HealthPercentage.Value();
    // The first crossing starts lap 1; every later one ends a lap, up to the finish.
    c.Laps = std::max(0, int(w.crossings.size()) - 1);
    if (c.Finished) c.LapsDown = std::max(0, LapCount() - c.Laps);
    if (w.finished && _green >= 0.0) c.RaceTime = w.finishTime - _green;
    for (size_t l = 1; l < w.crossings.size(); ++l) c.LapTimes.push_back(w.crossings[l] - w.crossings[l - 1]);
    c.PitStops = w.stops;
    if (w.inStop && !c.PitStops.empty()) c.PitStops.back().NewTyre = "(in the pit lane)";
    CostStops(w, c.PitStops);
    return c;
}

void Simulation::CheckStandings(const Scenes::Watch& w, const CarReport& c) {
    const double progress = w.finished ? w.finishProgress : double(c.LapCounter) + c.LapPercent;
    if (progress > _previous + kLevel)
        _report.Problems.push_back(c.Driver + " (" + Fixed(progress, 3) + " laps) stands behind " +
                                   _previousName + " (" + Fixed(_previous, 3) + " laps)");
    _previous = progress;
    _previousName = c.Driver;
}

void Simulation::CheckCar(const Scenes::Watch& w, const CarStateManager& car, const CarReport& c, size_t k) {
    std::vector<std::string>& problems = _report.Problems;
    if (_report.ReachedResults && c.Place != int(k) + 1)
        problems.push_back(c.Driver + " stands " + std::to_string(k + 1) + " but is placed " +
                           std::to_string(c.Place));
    CheckStandings(w, c);
    problems.insert(problems.end(), w.missedStops.begin(), w.missedStops.end());

    const engine::Vec3 at = car.transform().Position();
    if (car.IsInPitLane()) {
        // In the pit lane a car is on the lane or on its own box's path into the box and out.
        auto off = [&at](const std::shared_ptr<engine::Spline>& s) {
            return !s || glm::distance(at, s->EvaluatePosition(s->Project(at))) > kLaneMargin;
        };
        if (off(_lane) && off(w.box)) problems.push_back(c.Driver + " ends off the pit lane");
    } else if (_track) {
        const engine::SplineSample s = _track->Evaluate(_track->Project(at));
        if (glm::distance(at, s.position) > s.size * 0.5f + kTrackMargin)
            problems.push_back(c.Driver + " ends off the track (" + Fixed(glm::distance(at, s.position), 1) +
                               " from the centre line)");
    }
    if (!car.IsRacing() && !car.IsInPitLane() && !car.IsSpinning() && !car.IsKnockingOut())
        problems.push_back(c.Driver + " ends standing, not racing");
    if (w.trail.size() > size_t(kStrandedWindow)) {
        const engine::Vec3 before = w.trail[w.trail.size() - 1 - size_t(kStrandedWindow)];
        if (glm::distance(before, at) < kStrandedDistance)
            problems.push_back(c.Driver + " is stranded (it has not moved for " + Fixed(kStrandedWindow, 0) +
                               " s)");
    }
}

uint64_t Simulation::HashCar(uint64_t hash, const CarStateManager& car, const CarReport& c) const {
    const engine::Vec3 at = car.transform().Position();
    const engine::Quat q = car.transform().Rotation();
    const auto* racing = car.GetRacingState();
    const float speed = racing ? racing->Speed() : 0.0f;
    for (float v : {at.x, at.y, at.z, q.x, q.y, q.z, q.w, speed}) hash = Mix(hash, v);
    hash = Mix(hash, c.LapCounter);
    hash = Mix(hash, c.LapPercent);
    hash = Mix(hash, c.TyreLife);
    hash = Mix(hash, c.Fuel);
    hash = Mix(hash, c.Health);
    hash = Mix(hash, int(car.PittingStatus.Value()));
    hash = Mix(hash, c.Finished);
    hash = Mix(hash, c.Place);
    return MixString(hash, c.Tyre);
}

RaceReport Simulation::Run() {
    const Properties::RaceRef& race = _options.Race;
    _report.Race = race->Name;
    _report.Track = race->Track;
    _report.LapCount = race->LapCount;
    _report.Seed = _options.Seed;

    engine::GameObject& root = _scene.Instantiate(RaceTemplate(_catalog, race));
    _installer = root.GetComponentInChildren<Racing::RaceInstaller>(true);
    _grid = root.GetComponentInChildren<Racing::RaceStartView>(true);
    _stepper.Advance(_options.FrameTime);  // the installer sets the race up in the first step
    _frames = _scene.clock().frameCount;
    _controller = _installer->GetRace();
    _track = _installer->Track;
    _lane = _installer->PitLane;
    FindPitMarks();

    const std::vector<Racing::Pit::PitBox*> boxes = root.GetComponentsInChildren<Racing::Pit::PitBox>(true);
    for (const auto& handle : *_installer->Cars()) {
        Scenes::Watch w;
        w.car = handle;
        for (const Racing::Pit::PitBox* box : boxes)
            if (box->Driver == handle->PropertyManager->Driver) w.box = box->_boxSpline;
        _watches.push_back(std::move(w));
    }
    for (size_t i = 0; i < _watches.size(); ++i) Watch(i);

    StepUntilResults();

    _report.Frames = _frames;
    _report.Seconds = Now();
    _report.Green = std::max(0.0, _green);
    _report.ReachedResults = _installer->ResultsShown();
    _report.Reward = _installer->Reward();
    // A run cut short on purpose (MaxFrames) is not a fault of the race.
    const bool cut = _options.MaxFrames && _frames >= _options.MaxFrames;
    if (!_report.ReachedResults && !cut) {
        if (!_pressed) _report.Problems.push_back("the grid screen never came up");
        _report.Problems.push_back("the race did not reach its results within " + Fixed(_report.Seconds, 1) +
                                   " s");
    }

    // The final standings, and the checks on them.
    uint64_t hash = 1469598103934665603ull;
    const auto& order = *_installer->Cars();
    for (size_t k = 0; k < order.size(); ++k) {
        CarStateManager& car = *order[k];
        auto w = std::find_if(_watches.begin(), _watches.end(),
                              [&car](const Scenes::Watch& x) { return x.car.get() == &car; });
        if (w == _watches.end()) continue;
        CarReport c = ReportCar(*w, car);
        CheckCar(*w, car, c, k);
        hash = HashCar(hash, car, c);
        _report.Cars.push_back(std::move(c));
    }
    _report.StateHash = hash;
    for (const Scenes::Watch& w : _watches)
        if (w.car->PropertyManager->Driver->IsPlayer) FindUndercuts(w);
    _subscriptions.clear();
    return std::move(_report);
}

std::string LapsBehind(int laps) {
    return "+" + std::to_string(laps) + (laps == 1 ? " lap" : " laps");
}

// A finisher's gap: seconds behind the winner, or the laps it was down.
std::string Gap(const CarReport& c, double winnerTime) {
    if (!c.Finished) return "-";
    if (c.LapsDown > 0) return LapsBehind(c.LapsDown);
    if (c.RaceTime <= winnerTime) return "";
    return "+" + Fixed(c.RaceTime - winnerTime, 3);
}

std::string FormatJson(const RaceReport& r, const char* hash) {
    std::string out = "{\"race\":" + JsonString(r.Race) + ",\"track\":" + JsonString(r.Track) +
                      ",\"laps\":" + std::to_string(r.LapCount) + ",\"seed\":" + std::to_string(r.Seed) +
                      ",\"frames\":" + std::to_string(r.Frames) + ",\"seconds\":" + Fixed(r.Seconds, 3) +
                      ",\"results\":" + (r.ReachedResults ? "true" : "false") +
                      ",\"reward\":" + std::to_string(r.Reward) + ",\"stateHash\":\"" + hash +
                      "\",\"cars\":[";
    for (size_t i = 0; i < r.Cars.size(); ++i) {
        const CarReport& c = r.Cars[i];
        if (i) out += ",";
        out += "{\"place\":" + std::to_string(c.Place) + ",\"driver\":" + JsonString(c.Driver) +
               ",\"car\":" + JsonString(c.Car) + ",\"player\":" + (c.IsPlayer ? "true" : "false") +
               ",\"finished\":" + (c.Finished ? "true" : "false") + ",\"laps\":" + std::to_string(c.Laps) +
               ",\"lapsDown\":" + std::to_string(c.LapsDown) +
               ",\"lapCounter\":" + std::to_string(c.LapCounter) +
               ",\"lapPercent\":" + Fixed(c.LapPercent, 4) + ",\"raceTime\":" + Fixed(c.RaceTime, 3) +
               ",\"tyre\":" + JsonString(c.Tyre) + ",\"tyreLife\":" + Fixed(c.TyreLife, 4) +
               ",\"fuel\":" + Fixed(c.Fuel, 4) + ",\"health\":" + Fixed(c.Health, 4) + ",\"lapTimes\":[";
        for (size_t l = 0; l < c.LapTimes.size(); ++l) {
            if (l) out += ',';
            out += Fixed(c.LapTimes[l], 3);
        }
        out += "],\"pitStops\":[";
        for (size_t s = 0; s < c.PitStops.size(); ++s) {
            const PitStopReport& p = c.PitStops[s];
            out += std::string(s ? "," : "") + "{\"lap\":" + std::to_string(p.Lap) +
                   ",\"from\":" + JsonString(p.OldTyre) + ",\"to\":" + JsonString(p.NewTyre) +
                   ",\"repaired\":" + (p.Repaired ? "true" : "false") +
                   ",\"lost\":" + (p.Lost >= 0.0 ? Fixed(p.Lost, 3) : std::string("null")) + "}";
        }
        out += "]}";
    }
    out += "],\"undercuts\":[";
    for (size_t i = 0; i < r.Undercuts.size(); ++i) {
        const UndercutReport& u = r.Undercuts[i];
        if (i) out += ',';
        out += "{\"lap\":" + std::to_string(u.Lap) + ",\"rival\":" + JsonString(u.Rival) +
               ",\"gap\":" + Fixed(u.Gap, 3) + ",\"rivalLap\":" + std::to_string(u.RivalLap) +
               ",\"won\":" + (u.Won ? "true" : "false") + "}";
    }
    out += "],\"problems\":[";
    for (size_t i = 0; i < r.Problems.size(); ++i) {
        if (i) out += ',';
        out += JsonString(r.Problems[i]);
    }
    return out + "]}\n";
}

std::string FormatText(const RaceReport& r, const char* hash) {
    std::string out = r.Race + " on " + r.Track + ": " + std::to_string(r.LapCount) + " laps, " +
                      std::to_string(r.Cars.size()) + " cars, seed " + std::to_string(r.Seed) + "\n";
    if (r.ReachedResults) {
        int playerPlace = 0;
        for (const CarReport& c : r.Cars)
            if (c.IsPlayer) playerPlace = c.Place;
        out += "results after " + Fixed(r.Seconds, 2) + " s of game time (" + std::to_string(r.Frames) +
               " frames); player P" + std::to_string(playerPlace) + ", prize " + std::to_string(r.Reward) +
               "\n";
    } else {
        out += "no results after " + Fixed(r.Seconds, 2) + " s (" + std::to_string(r.Frames) + " frames)\n";
    }
    double winner = 0.0;
    for (const CarReport& c : r.Cars)
        if (c.Finished && c.LapsDown == 0 && (winner == 0.0 || c.RaceTime < winner)) winner = c.RaceTime;
    out += "\n  P  DRIVER                  CAR       FIN  LAPS   RACE TIME         GAP  TYRE     STOPS\n";
    for (const CarReport& c : r.Cars) {
        char line[256];
        std::snprintf(line, sizeof line, "%3d  %-22s  %-8s  %-3s  %4d  %10s  %10s  %-7s  %zu\n", c.Place,
                      (c.Driver + (c.IsPlayer ? " *" : "")).c_str(), c.Car.c_str(), c.Finished ? "yes" : "no",
                      c.Laps, c.Finished ? Fixed(c.RaceTime, 3).c_str() : "-", Gap(c, winner).c_str(),
                      c.Tyre.c_str(), c.PitStops.size());
        out += line;
    }
    out +=
        "  (* the player; LAPS: race laps completed, none counted after the finish; RACE TIME: seconds from\n"
        "  the green light to the finish; GAP: seconds behind the winner, or the laps a lapped finisher was "
        "down)\n\n";
    for (const CarReport& c : r.Cars) {
        out += std::to_string(c.Place) + ". " + c.Driver + "\n   laps:";
        if (c.LapTimes.empty()) out += " -";
        for (double t : c.LapTimes) {
            out += ' ';
            out += Fixed(t, 3);
        }
        out += "\n   stops:";
        if (c.PitStops.empty()) out += " none";
        for (size_t s = 0; s < c.PitStops.size(); ++s) {
            const PitStopReport& p = c.PitStops[s];
            out += std::string(s ? ";" : "") + " lap " + std::to_string(p.Lap) + " " + p.OldTyre + " -> " +
                   p.NewTyre + (p.Repaired ? ", repaired" : "") +
                   (p.Lost >= 0.0 ? ", lost " + Fixed(p.Lost, 1) + " s" : "");
        }
        out += "\n";
    }
    for (const UndercutReport& u : r.Undercuts)
        out += "undercut: the player stopped on lap " + std::to_string(u.Lap) + " " + Fixed(u.Gap, 1) +
               " s behind " + u.Rival + ", who stopped on lap " + std::to_string(u.RivalLap) + ": " +
               (u.Won ? "the player came out ahead" : "the player stayed behind") + "\n";
    out += "\nchecks: ";
    if (r.Problems.empty()) {
        out += "passed\n";
    } else {
        out += std::to_string(r.Problems.size()) + " problem(s)\n";
        for (const std::string& p : r.Problems) out += "  - " + p + "\n";
    }
    return out + "state hash " + std::string(hash) + "\n";
}

}  // namespace

RaceReport SimulateRace(const Content::CatalogRef& catalog, const RaceSimulationOptions& options) {
    engine::Random::InitState(options.Seed);
    if (options.SilencePublisher)
        Vorlo::Services::PublisherSdk::SetBackend(std::make_unique<QuietPublisher>());
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });

    RaceReport report;
    {
        Simulation simulation(catalog, options);
        report = simulation.Run();
    }
    engine::Log::RemoveSink(sink);
    if (options.SilencePublisher) Vorlo::Services::PublisherSdk::SetBackend(nullptr);
    for (const std::string& e : errors) report.Problems.push_back("error logged: " + e);
    return report;
}

std::string FormatReport(const RaceReport& r, bool json) {
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, r.StateHash);
    return json ? FormatJson(r, hash) : FormatText(r, hash);
}

}  // namespace Scenes

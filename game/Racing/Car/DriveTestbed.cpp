/*
 * Builds a scene of racing cars without a race around it and turns their driving into figures. The
 * constructor does the whole set-up, from track and racing lines to cars and start, so a finished
 * testbed only needs Step or Run. Each step advances the scene first and then measures it, adding
 * to one Watch per car and to a matrix of touching pairs. Report turns those sums and extremes
 * into shares, means and rooms. Cars, watches and matrix rows share one index, the slot a car was
 * built for, so they must stay parallel.
 */
#include "game/Racing/Car/DriveTestbed.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Camera.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Scenes/CarTemplate.h"

namespace Racing::Car {

namespace {
// Tyre life above this counts as fresh, below the other as worn, for the line comparison.
constexpr float kFreshTyres = 0.7f;
constexpr float kWornTyres = 0.3f;
}  // namespace

// Running sums and extremes of one car. The minima start at the largest float so that the first
// sample replaces them, which also lets Report recognise a braking room that was never sampled.
// Sums are weighted by frame time, so a varying dt does not skew the means.
struct DriveTestbed::Watch {
    double outsideTime = 0.0;
    double farthestOutside = 0.0;
    double farthestOutsideAt = 0.0;
    double time = 0.0;
    bool launched = false;
    float lowest = std::numeric_limits<float>::max();
    float highest = 0.0f;
    float minFigure = std::numeric_limits<float>::max();
    float topFigure = 0.0f;
    float topRoom = std::numeric_limits<float>::max();
    float brakingRoom = std::numeric_limits<float>::max();
    float brakingStep = 0.0f;
    double heldUpTime = 0.0;
    float lastSpeed = 0.0f;
    // The figures at the end of the last frame: what this frame's driving worked with (the car's
    // condition follows its move within the frame).
    float lastMin = 0.0f;
    float lastTop = 0.0f;
    double lineLaps = 0.0;
    float lastDistance = 0.0f;
    double offsetNew = 0.0, timeNew = 0.0;
    double offsetWorn = 0.0, timeWorn = 0.0;
    int contacts = 0;
    std::string compound;
};

// The scarcest of the three sets the limit: 20 grid slots, 12 car models and 10 drivers allow 10
// cars.
int DriveTestbed::MaxCars(const Content::Catalog& catalog, const Content::TrackData& track) {
    return int(std::min({track.Grid.size(), catalog.Cars().size(), catalog.Drivers().size()}));
}

DriveTestbed::DriveTestbed(const Content::Catalog& catalog, const Content::TrackRef& track,
                           const DriveTestbedOptions& options)
    : _scene(std::make_unique<engine::Scene>()) {
    assert(track && !catalog.Tyres().empty() && "a testbed needs a track and at least one compound");
    assert(options.Cars >= 1 && (options.SpreadRoundTheTrack || options.Cars <= MaxCars(catalog, *track)) &&
           "more cars than the grid holds");
    // Seeded before anything is built, so the same seed gives the shuffle below the same starting
    // state.
    engine::Random::InitState(options.Seed);
    _report.Track = track->Name;

    Scenes::TrackObjects& objects = Scenes::BuildTrack(*_scene, track);
    _track = engine::Ptr<Scenes::TrackObjects>(&objects);

    const auto started = std::chrono::steady_clock::now();
    auto lines = std::make_shared<RacingLineManager>();
    lines->Init(*objects.Track, States::RacingState::kLineQualityFactor);
    _report.RacingLineMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    _lines = std::move(lines);

    // Grid order: which entry (car model, driver, compound) stands on which slot.
    std::vector<int> order(size_t(options.Cars));
    for (int i = 0; i < options.Cars; ++i) order[size_t(i)] = i;
    // Fisher-Yates: each round swaps a random one of the first n entries to place n - 1, which
    // later rounds leave alone.
    if (options.Shuffle)
        for (int n = options.Cars; n > 1; --n) std::swap(order[size_t(engine::Random::Range(0, n))], order[size_t(n - 1)]);

    const auto& tyres = catalog.Tyres();
    const size_t models = std::min(catalog.Cars().size(), catalog.Drivers().size());
    for (int slot = 0; slot < options.Cars; ++slot) {
        // With 10 models, n = 10 gives entry 1 + 9 % 9 = 1 and n = 18 gives 1 + 17 % 9 = 9, so
        // entry 0 comes up just once.
        const size_t n = size_t(order[size_t(slot)]);
        // Entry 0 is the player's; repeats deal out the others.
        const size_t entry = n < models ? n : 1 + (n - 1) % (models - 1);
        // Chosen by n, not by slot, so the compound travels with the car through the shuffle.
        const Properties::TyreRef& tyre = tyres[n % tyres.size()];
        CarStateManager& car = Scenes::BuildCar(*_scene, catalog.Cars()[entry], catalog.Drivers()[entry], tyre,
                                                   options.CarSettings);
        if (options.SpreadRoundTheTrack) {
            // The integer halves put two slots at one distance: 5 cars make 3 places, with slots 0
            // and 1 at the start of the track, 2 and 3 a third of the way round and 4 alone at two
            // thirds.
            const double percent = objects.Track->PercentAtDistance(objects.Track->Length() * double(slot / 2) /
                                                                    double((options.Cars + 1) / 2));
            const engine::SplineSample s = objects.Track->Evaluate(percent);
            car.transform().SetPosition(s.position + s.right * (slot % 2 == 0 ? -2.0f : 2.0f));
            car.transform().SetRotation(engine::LookRotation(s.forward));
        } else {
            engine::Transform& grid = *objects.GridPositions[size_t(slot)].get();
            car.transform().SetPosition(grid.Position());
            car.transform().SetRotation(grid.Rotation());
        }
        _cars.emplace_back(&car);
        Watch w;
        w.compound = tyre->Name;
        _watch.push_back(w);
    }
    _touching.assign(_cars.size(), std::vector<bool>(_cars.size(), false));

    // What a screen shows: the main camera, following a chase camera high behind car 0 that eases
    // after it, so the cars around it are in view too.
    engine::GameObject& view = _scene->CreateGameObject("Main Camera");
    view.SetTag("MainCamera");
    engine::Camera& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.farClip = 900.0f;
    engine::GameObject& chase = _scene->CreateGameObject("Chase Camera");
    auto& virtualCamera = chase.AddComponent<engine::VirtualCamera>();
    // The front car is the one on slot 0; after a shuffle it need not be entry 0, the player's.
    virtualCamera.SetFollow(&_cars.front()->transform());
    virtualCamera.SetFollowOffset(engine::Vec3(-2.5f, 7.5f, -14.0f));
    virtualCamera.SetFollowDamping(0.35f);
    virtualCamera.SetLookAt(&_cars.front()->transform());
    virtualCamera.SetLookAtOffset(engine::Vec3(0.0f, 0.5f, 8.0f));
    virtualCamera.SetFieldOfView(40.0f);
    virtualCamera.SetClipPlanes(0.3f, 900.0f);

    // One frame lets every car find the others; then the lights are green.
    _scene->Step(0.0f);
    for (auto& car : _cars)
        car->StartRace(_lines, objects.Track, objects.PitLane, objects.Finish, 1 << 20);
}

// Defined here because destroying the vector of Watch needs the complete type, which the header
// only declares.
DriveTestbed::~DriveTestbed() = default;

void DriveTestbed::Run(double seconds, float dt) {
    // Rounded, not truncated: 1/60 as a float is slightly too large, so 10 seconds come to about
    // 599.99997 frames and truncation would drop the last one.
    const int frames = int(std::llround(seconds / double(dt)));
    for (int i = 0; i < frames; ++i) Step(dt);
}

void DriveTestbed::Step(float dt) {
    _scene->Step(dt);
    Measure(dt);
}

void DriveTestbed::Measure(float dt) {
    const engine::Spline& track = *_track->Track;
    ++_report.Frames;
    _report.Seconds += double(dt);

    std::vector<engine::WorldVolume> volumes(_cars.size());
    for (size_t i = 0; i < _cars.size(); ++i) {
        CarStateManager* car = _cars[i].get();
        if (!car) continue;
        Watch& w = _watch[i];
        const CarPropertyManager& props = *car->PropertyManager;
        const States::RacingState& racing = *car->GetRacingState();
        w.time += double(dt);

        const engine::Vec3 position = car->transform().Position();
        // Projecting onto the centre line and evaluating there gives the local right vector and
        // width, so the offset is purely sideways.
        const engine::SplineSample centre = track.Evaluate(track.Project(position));
        const engine::Vec3 d = position - centre.position;
        const double offset = std::abs(double(glm::dot(d, centre.right)));
        // The size is the full width: 6 units off the centre of a track 10 wide is 1 unit beyond
        // the edge.
        const double beyond = offset - double(centre.size) * 0.5;
        if (beyond > 0.0) {
            w.outsideTime += double(dt);
            if (beyond > w.farthestOutside) {
                w.farthestOutside = beyond;
                w.farthestOutsideAt = track.DistanceAtPercent(centre.percent);
            }
        }

        const float life = props.TyreLifeTime.Value();
        // Life from 0.3 to 0.7 goes into neither sum, which keeps the two means clearly apart.
        if (life > kFreshTyres) {
            w.offsetNew += offset * double(dt);
            w.timeNew += double(dt);
        } else if (life < kWornTyres) {
            w.offsetWorn += offset * double(dt);
            w.timeWorn += double(dt);
        }

        const float speed = racing.Speed();
        const float minFigure = props.MinSpeed();
        const float topFigure = props.TopSpeed();
        const States::RacingState::RaySight& sight = racing.LastSight();
        if (sight.HeldUp) w.heldUpTime += double(dt);
        if (w.launched) {
            w.lowest = std::min(w.lowest, speed);
            w.highest = std::max(w.highest, speed);
            w.minFigure = std::min(w.minFigure, w.lastMin);
            w.topFigure = std::max(w.topFigure, w.lastTop);
            // Compared with last frame's figure, because the speed was clamped to that one; this
            // frame's may already have changed with the car's condition.
            w.topRoom = std::min(w.topRoom, w.lastTop - speed);
            if (racing.GetAcc() < 0.0f && !sight.HeldUp) {
                w.brakingRoom = std::min(w.brakingRoom, speed - w.lastMin);
                w.brakingStep = std::max(w.brakingStep, w.lastSpeed - speed);
            }
        }
        // Tested after the block above, so sampling begins one frame after the launch, when the
        // last-frame values are already filled in.
        if (!w.launched && speed >= minFigure) w.launched = true;
        w.lastSpeed = speed;
        w.lastMin = minFigure;
        w.lastTop = topFigure;

        const float distance = racing.DistanceTravelled;
        // Each frame's progress is divided by the length of the line followed now: 50 units on a
        // 1000 unit line add 0.05 laps. Dividing the total once would misjudge cars that change
        // lines.
        if (racing.LineLen() > 0.0f) w.lineLaps += double(distance - w.lastDistance) / double(racing.LineLen());
        w.lastDistance = distance;

        volumes[i] = car->GetComponent<engine::BoxCollider>()->ComputeWorldVolume();
    }

    for (size_t i = 0; i < _cars.size(); ++i)
        for (size_t j = i + 1; j < _cars.size(); ++j) {
            // The volume of a car that is gone was never computed, so its pairs must be skipped.
            if (!_cars[i] || !_cars[j]) continue;
            const bool touching = volumes[i].bounds.Overlaps(volumes[j].bounds) && engine::Overlap(volumes[i], volumes[j]);
            // Only the change from apart to touching counts, so a contact lasting 30 frames adds
            // one to both cars, not 30.
            if (touching && !_touching[i][j]) {
                ++_watch[i].contacts;
                ++_watch[j].contacts;
            }
            _touching[i][j] = touching;
        }
}

DriveReport DriveTestbed::Report() const {
    DriveReport report = _report;
    // A car that no longer exists still gets an entry with what was measured of it; just its
    // alias, distance and tyre life keep their defaults.
    for (size_t i = 0; i < _cars.size(); ++i) {
        const Watch& w = _watch[i];
        CarDriveStats s;
        s.Compound = w.compound;
        s.LineLaps = w.lineLaps;
        s.Contacts = w.contacts;
        s.OutsideShare = w.time > 0.0 ? w.outsideTime / w.time : 0.0;
        s.FarthestOutside = w.farthestOutside;
        s.FarthestOutsideAt = w.farthestOutsideAt;
        if (w.launched) {
            s.LowestSpeed = w.lowest;
            s.HighestSpeed = w.highest;
            s.MinSpeedFigure = w.minFigure;
            s.TopSpeedFigure = w.topFigure;
            s.TopSpeedRoom = w.topRoom;
            // A car that never braked of its own accord keeps the default 0 instead of reporting
            // the largest float.
            if (w.brakingRoom < std::numeric_limits<float>::max()) s.BrakingRoom = w.brakingRoom;
            s.BrakingStep = w.brakingStep;
        }
        s.HeldUpShare = w.time > 0.0 ? w.heldUpTime / w.time : 0.0;
        if (w.timeNew > 0.0) s.MeanOffsetNewTyres = w.offsetNew / w.timeNew;
        if (w.timeWorn > 0.0) s.MeanOffsetWornTyres = w.offsetWorn / w.timeWorn;
        if (const CarStateManager* car = _cars[i].get()) {
            s.Alias = car->PropertyManager->Driver->Alias;
            s.Distance = car->GetDistanceTravelled();
            s.TyreLife = car->PropertyManager->TyreLifeTime.Value();
        }
        report.Cars.push_back(std::move(s));
    }
    return report;
}

}  // namespace Racing::Car

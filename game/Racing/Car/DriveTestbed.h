#pragma once
// DriveTestbed: a scene of cars racing on one track with no race flow around them — no lights, no
// laps to win, no pit stops — for watching and measuring the driving model. It builds the track, puts
// N cars on its grid (the seed shuffles which car and driver stand where and which compound each
// starts on), generates the racing lines, switches every car into its racing state and steps frames
// while it measures each car. A main camera follows a chase camera behind car 0, so the scene can be
// watched. The drive testbed of the simulator, the car benchmarks and the driving
// tests share it.
//
// Owns its scene; one testbed at a time per thread (a scene is the current one while it lives).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/Content/Catalog.h"
#include "game/Racing/RacingLineManager.h"
#include "game/Scenes/CarTemplate.h"
#include "game/Scenes/TrackBuilder.h"

namespace Racing::Car {

class CarStateManager;

struct DriveTestbedOptions {
    int Cars = 10;
    uint64_t Seed = 1;
    // Cars on their grid slot in this order of the catalog's cars, drivers and compounds: car i runs
    // car model i, driver i and compound (i mod compounds), shuffled over the grid by the seed.
    bool Shuffle = true;
    // Instead of the grid, spread the cars evenly round the track, in pairs side by side: any number
    // of cars, the catalog's entries dealt out again as needed (the player's only once). For
    // benchmarks that want a busy track from the first frame.
    bool SpreadRoundTheTrack = false;
    // The car template's figures for every car.
    Scenes::CarTemplateSettings CarSettings;
};

// What was measured of one car, from the first frame to the last.
struct CarDriveStats {
    std::string Alias;
    std::string Compound;
    float Distance = 0.0f;
    // Laps of the racing line the car was following at each moment (a lap of a worn line counts as
    // much as a lap of a fresh one).
    double LineLaps = 0.0;
    // Lowest and highest speed once the car had first reached its minimum speed; the launch from
    // standstill is not counted.
    float LowestSpeed = 0.0f;
    float HighestSpeed = 0.0f;
    // The car's own figures over the same time: its lowest minimum speed and highest top speed.
    float MinSpeedFigure = 0.0f;
    float TopSpeedFigure = 0.0f;
    // How close the car came to its figures of the moment: the least room below its top speed (never
    // negative: the speed is clamped), and the least room above its minimum speed in the frames in
    // which it braked of its own accord (a car held up by a slower car ahead is taken down to that
    // car's speed, which may be below its own minimum). A braking frame may end up to one frame's
    // braking below the minimum: the rule is not to brake below it.
    float TopSpeedRoom = 0.0f;
    float BrakingRoom = 0.0f;
    float BrakingStep = 0.0f;  // the largest speed one braking frame took off
    // Share of the time a slower car ahead held this one up.
    double HeldUpShare = 0.0;
    // Share of the time the car's centre was outside the track's width.
    double OutsideShare = 0.0;
    double FarthestOutside = 0.0;  // world units beyond the edge, worst moment
    double FarthestOutsideAt = 0.0;  // where that was: world units along the track from its seam
    // Times this car started to touch another car.
    int Contacts = 0;
    // Mean distance from the track's centre line while the tyres were fresh (life above 0.7) and
    // worn (below 0.3); negative when the car never drove on such tyres.
    double MeanOffsetNewTyres = -1.0;
    double MeanOffsetWornTyres = -1.0;
    float TyreLife = 1.0f;
};

struct DriveReport {
    std::string Track;
    double Seconds = 0.0;
    int Frames = 0;
    // Wall-clock time of the racing-line generation.
    double RacingLineMilliseconds = 0.0;
    std::vector<CarDriveStats> Cars;
};

class DriveTestbed {
public:
    // Builds the scene; unless the cars are spread round the track, the track must have a grid slot
    // for every car (see MaxCars).
    DriveTestbed(const Content::Catalog& catalog, const Content::TrackRef& track, const DriveTestbedOptions& options);
    ~DriveTestbed();
    DriveTestbed(const DriveTestbed&) = delete;
    DriveTestbed& operator=(const DriveTestbed&) = delete;

    // The most cars the track's grid and the catalog's cars and drivers allow.
    static int MaxCars(const Content::Catalog& catalog, const Content::TrackData& track);

    // Steps one frame of `dt` seconds and measures it.
    void Step(float dt);
    // Steps frames of `dt` until `seconds` have passed.
    void Run(double seconds, float dt = 1.0f / 60.0f);

    // The measurements so far.
    DriveReport Report() const;

    engine::Scene& scene() { return *_scene; }
    Scenes::TrackObjects& Track() const { return *_track.get(); }
    const std::vector<engine::Ptr<CarStateManager>>& Cars() const { return _cars; }
    const std::shared_ptr<const RacingLineManager>& Lines() const { return _lines; }

private:
    struct Watch;
    void Measure(float dt);

    std::unique_ptr<engine::Scene> _scene;
    engine::Ptr<Scenes::TrackObjects> _track;
    std::shared_ptr<const RacingLineManager> _lines;
    std::vector<engine::Ptr<CarStateManager>> _cars;
    std::vector<Watch> _watch;
    std::vector<std::vector<bool>> _touching;
    DriveReport _report;
};

}  // namespace Racing::Car

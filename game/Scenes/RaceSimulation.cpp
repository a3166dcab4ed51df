#include "game/Scenes/RaceSimulation.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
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
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/RacingState.h"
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
// Off the pit lane: further from its line than this.
constexpr float kLaneMargin = 4.0f;
// A car that has moved less than this over the last seconds of the race is stranded.
constexpr float kStrandedDistance = 1.0f;
constexpr double kStrandedWindow = 5.0;
// Lap fractions closer than this count as level in the standings check (a frame's travel).
constexpr double kLevel = 0.02;

// A publisher SDK backend that drops everything and shows no advert.
class QuietPublisher : public Vorlo::Services::IPublisherBackend {
public:
    void LevelStart(int, const std::string&, const std::string&) override {}
    void LevelComplete(int, const std::string&, const std::string&) override {}
    void LevelFail(int, const std::string&, const std::string&) override {}
    bool ShowInterstitial(const std::string&, bool) override { return false; }
    void InterstitialHeldBack(const std::string&, double) override {}
};

// What the simulation watches of one car.
struct Watch {
    engine::Ptr<CarStateManager> car;
    std::vector<double> crossings;
    double finishTime = 0.0;
    double finishProgress = 0.0;
    bool finished = false;
    std::vector<PitStopReport> stops;
    bool inStop = false;
    // The tyres fell below a fifth of their life before the last lap, and no stop has been made since.
    bool owesStop = false;
    int owedSinceLap = 0;
    std::vector<std::string> missedStops;
    // Where the car stood at each whole second, for the stranded check.
    std::vector<engine::Vec3> trail;
};

std::string TyreName(const Properties::TyreRef& t) { return t ? t->Name : std::string("-"); }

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
uint64_t MixString(uint64_t h, const std::string& s) { return Mix(Mix(h, s.data(), s.size()), s.size()); }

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

}  // namespace

RaceReport SimulateRace(const Content::CatalogRef& catalog, const RaceSimulationOptions& options) {
    RaceReport report;
    const Properties::RaceRef& race = options.Race;
    report.Race = race->Name;
    report.Track = race->Track;
    report.LapCount = race->LapCount;
    report.Seed = options.Seed;

    engine::Random::InitState(options.Seed);
    if (options.SilencePublisher) Vorlo::Services::PublisherSdk::SetBackend(std::make_unique<QuietPublisher>());
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });

    std::vector<Watch> watches;
    {
        engine::Scene scene;
        engine::GameObject& root = scene.Instantiate(RaceTemplate(catalog, race));
        auto* installer = root.GetComponentInChildren<Racing::RaceInstaller>(true);
        auto* grid = root.GetComponentInChildren<Racing::RaceStartView>(true);
        std::vector<engine::Subscription> subscriptions;

        auto now = [&scene] { return scene.clock().time; };
        engine::FixedStepper stepper(scene);
        stepper.Advance(options.FrameTime);  // the installer sets the race up in the first step
        Racing::Race& controller = *installer->GetRace();
        const std::shared_ptr<engine::Spline> track = installer->Track;
        const std::shared_ptr<engine::Spline> lane = installer->PitLane;

        for (const auto& handle : *installer->Cars()) {
            Watch w;
            w.car = handle;
            watches.push_back(std::move(w));
        }
        for (size_t i = 0; i < watches.size(); ++i) {
            CarStateManager& car = *watches[i].car;
            Racing::Car::CarPropertyManager& props = *car.PropertyManager;
            const bool opponent = !props.Driver->IsPlayer;
            subscriptions.push_back(car.RaceInfo->Lap.SubscribeChanges([&, i](const int&) {
                watches[i].crossings.push_back(now());
            }));
            subscriptions.push_back(car.RaceInfo->Finished.SubscribeChanges([&, i](const bool& done) {
                Watch& w = watches[i];
                if (!done || w.finished) return;
                w.finished = true;
                w.finishTime = now();
                // A car finishes as it crosses the line: its progress is its lap count, exactly (its lap
                // fraction is brought up to date only after the crossing has been counted).
                w.finishProgress = double(w.car->RaceInfo->Lap.Value());
            }));
            subscriptions.push_back(car.PittingStatus.SubscribeChanges([&, i](const PitStatus& s) {
                Watch& w = watches[i];
                CarStateManager& c = *w.car;
                if (s == PitStatus::InPit) {
                    w.inStop = true;
                    w.owesStop = false;
                    w.stops.push_back({c.RaceInfo->Lap.Value(), TyreName(c.PropertyManager->Tyre.Value()), "",
                                       c.WillRepair.Value()});
                } else if (s == PitStatus::NoPit && w.inStop) {
                    w.inStop = false;
                    w.stops.back().NewTyre = TyreName(c.PropertyManager->Tyre.Value());
                }
            }));
            if (opponent)
                subscriptions.push_back(props.TyreLifeTime.SubscribeChanges([&, i](const float& life) {
                    Watch& w = watches[i];
                    const CarRaceInfo& info = *w.car->RaceInfo;
                    if (life < 0.2f && !w.owesStop && !w.inStop && !info.Finished.Value() &&
                        w.car->PittingStatus.Value() != PitStatus::InPit &&
                        info.Lap.Value() < controller.Info->LapCount) {
                        w.owesStop = true;
                        w.owedSinceLap = info.Lap.Value();
                    }
                    if (life >= 0.2f) w.owesStop = false;
                }));
        }

        CarStateManager& player = *installer->PlayerCar();
        const PlayerStrategy& strategy = options.Player;
        bool pressed = false;
        double green = -1.0;
        double nextSample = 0.0;
        uint64_t steps = scene.clock().frameCount;
        // The stand-in player looks before every step of the game, so the race is the same whatever
        // the frame time.
        bool over = false;
        auto beforeStep = [&]() -> bool {
            if (installer->ResultsShown() || now() > options.MaxSeconds ||
                (options.MaxFrames && steps >= options.MaxFrames)) {
                over = true;
                return false;
            }
            if (!pressed && grid && grid->IsShown()) {
                if (strategy.Tyre)
                    for (const auto& entry : grid->_tyreButtons)
                        if (entry.Tyre == strategy.Tyre && entry.Button) entry.Button->Click();
                if (grid->_start) grid->_start->Click();
                pressed = true;
            }
            if (green < 0.0 && controller.State != Racing::RaceState::PRERACE) green = now();
            if (green >= 0.0 && strategy.PitBelow > 0.0f && player.IsRacing() &&
                player.PittingStatus.Value() == PitStatus::NoPit &&
                player.PropertyManager->TyreLifeTime.Value() < strategy.PitBelow &&
                player.RaceInfo->Lap.Value() < controller.Info->LapCount) {
                Properties::TyreRef tyre = strategy.PitTyre ? strategy.PitTyre : player.PropertyManager->Tyre.Value();
                player.SetPitStop(tyre, strategy.Repair);
            }
            if (green >= 0.0 && now() >= nextSample) {
                for (Watch& w : watches) w.trail.push_back(w.car->transform().Position());
                nextSample = now() + 1.0;
            }
            ++steps;
            return true;
        };
        while (!over) stepper.Advance(options.FrameTime, beforeStep);

        const uint64_t frames = steps;
        report.Frames = frames;
        report.Seconds = now();
        report.ReachedResults = installer->ResultsShown();
        report.Reward = installer->Reward();
        // A run cut short on purpose (MaxFrames) is not a fault of the race.
        const bool cut = options.MaxFrames && frames >= options.MaxFrames;
        if (!report.ReachedResults && !cut) {
            if (!pressed) report.Problems.push_back("the grid screen never came up");
            report.Problems.push_back("the race did not reach its results within " + Fixed(report.Seconds, 1) + " s");
        }

        // The final standings, and the checks on them.
        uint64_t hash = 1469598103934665603ull;
        double previous = 1e9;
        std::string previousName;
        const auto& order = *installer->Cars();
        for (size_t k = 0; k < order.size(); ++k) {
            CarStateManager& car = *order[k];
            Watch* w = nullptr;
            for (Watch& candidate : watches)
                if (candidate.car.get() == &car) w = &candidate;
            const CarRaceInfo& info = *car.RaceInfo;
            const Racing::Car::CarPropertyManager& props = *car.PropertyManager;
            CarReport c;
            c.Place = info.Placement.Value();
            c.Driver = props.Driver->FullName;
            c.Car = props.Car->Name;
            c.IsPlayer = props.Driver->IsPlayer;
            c.Finished = info.Finished.Value();
            c.Laps = info.Lap.Value();
            c.LapPercent = info.LapPercent;
            c.Tyre = TyreName(props.Tyre.Value());
            c.TyreLife = props.TyreLifeTime.Value();
            c.Fuel = props.FuelPercentage.Value();
            c.Health = props.HealthPercentage.Value();
            if (w) {
                if (w->finished && green >= 0.0) c.RaceTime = w->finishTime - green;
                for (size_t l = 1; l < w->crossings.size(); ++l) c.LapTimes.push_back(w->crossings[l] - w->crossings[l - 1]);
                c.PitStops = w->stops;
                if (w->inStop && !c.PitStops.empty()) c.PitStops.back().NewTyre = "(in the pit lane)";
            }

            if (report.ReachedResults && c.Place != int(k) + 1)
                report.Problems.push_back(c.Driver + " stands " + std::to_string(k + 1) + " but is placed " +
                                          std::to_string(c.Place));
            const double progress = (w && w->finished) ? w->finishProgress : double(c.Laps) + c.LapPercent;
            if (progress > previous + kLevel)
                report.Problems.push_back(c.Driver + " (" + Fixed(progress, 3) + " laps) stands behind " + previousName +
                                          " (" + Fixed(previous, 3) + " laps)");
            previous = progress;
            previousName = c.Driver;

            if (w && w->owesStop)
                report.Problems.push_back(c.Driver + " wore its tyres below a fifth on lap " +
                                          std::to_string(w->owedSinceLap) + " and never stopped");

            const engine::Vec3 at = car.transform().Position();
            if (car.IsInPitLane()) {
                if (lane && glm::distance(at, lane->EvaluatePosition(lane->Project(at))) > kLaneMargin)
                    report.Problems.push_back(c.Driver + " ends off the pit lane");
            } else if (track) {
                const engine::SplineSample s = track->Evaluate(track->Project(at));
                if (glm::distance(at, s.position) > s.size * 0.5f + kTrackMargin)
                    report.Problems.push_back(c.Driver + " ends off the track (" +
                                              Fixed(glm::distance(at, s.position), 1) + " from the centre line)");
            }
            if (!car.IsRacing() && !car.IsInPitLane() && !car.IsSpinning() && !car.IsKnockingOut())
                report.Problems.push_back(c.Driver + " ends standing, not racing");
            if (w && w->trail.size() > size_t(kStrandedWindow)) {
                const engine::Vec3 before = w->trail[w->trail.size() - 1 - size_t(kStrandedWindow)];
                if (glm::distance(before, at) < kStrandedDistance)
                    report.Problems.push_back(c.Driver + " is stranded (it has not moved for " +
                                              Fixed(kStrandedWindow, 0) + " s)");
            }

            const engine::Quat q = car.transform().Rotation();
            const auto* racing = car.GetRacingState();
            const float speed = racing ? racing->Speed() : 0.0f;
            hash = Mix(hash, at.x);
            hash = Mix(hash, at.y);
            hash = Mix(hash, at.z);
            hash = Mix(hash, q.x);
            hash = Mix(hash, q.y);
            hash = Mix(hash, q.z);
            hash = Mix(hash, q.w);
            hash = Mix(hash, speed);
            hash = Mix(hash, c.Laps);
            hash = Mix(hash, c.LapPercent);
            hash = Mix(hash, c.TyreLife);
            hash = Mix(hash, c.Fuel);
            hash = Mix(hash, c.Health);
            hash = Mix(hash, int(car.PittingStatus.Value()));
            hash = Mix(hash, c.Finished);
            hash = Mix(hash, c.Place);
            hash = MixString(hash, c.Tyre);
            report.Cars.push_back(std::move(c));
        }
        report.StateHash = hash;
        subscriptions.clear();
    }
    engine::Log::RemoveSink(sink);
    if (options.SilencePublisher) Vorlo::Services::PublisherSdk::SetBackend(nullptr);
    for (const std::string& e : errors) report.Problems.push_back("error logged: " + e);
    return report;
}

std::string FormatReport(const RaceReport& r, bool json) {
    std::string out;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, r.StateHash);
    if (json) {
        out += "{\"race\":" + JsonString(r.Race) + ",\"track\":" + JsonString(r.Track) +
               ",\"laps\":" + std::to_string(r.LapCount) + ",\"seed\":" + std::to_string(r.Seed) +
               ",\"frames\":" + std::to_string(r.Frames) + ",\"seconds\":" + Fixed(r.Seconds, 3) +
               ",\"results\":" + (r.ReachedResults ? "true" : "false") + ",\"reward\":" + std::to_string(r.Reward) +
               ",\"stateHash\":\"" + hash + "\",\"cars\":[";
        for (size_t i = 0; i < r.Cars.size(); ++i) {
            const CarReport& c = r.Cars[i];
            if (i) out += ",";
            out += "{\"place\":" + std::to_string(c.Place) + ",\"driver\":" + JsonString(c.Driver) +
                   ",\"car\":" + JsonString(c.Car) + ",\"player\":" + (c.IsPlayer ? "true" : "false") +
                   ",\"finished\":" + (c.Finished ? "true" : "false") + ",\"laps\":" + std::to_string(c.Laps) +
                   ",\"lapPercent\":" + Fixed(c.LapPercent, 4) + ",\"raceTime\":" + Fixed(c.RaceTime, 3) +
                   ",\"tyre\":" + JsonString(c.Tyre) + ",\"tyreLife\":" + Fixed(c.TyreLife, 4) +
                   ",\"fuel\":" + Fixed(c.Fuel, 4) + ",\"health\":" + Fixed(c.Health, 4) + ",\"lapTimes\":[";
            for (size_t l = 0; l < c.LapTimes.size(); ++l) out += (l ? "," : "") + Fixed(c.LapTimes[l], 3);
            out += "],\"pitStops\":[";
            for (size_t s = 0; s < c.PitStops.size(); ++s) {
                const PitStopReport& p = c.PitStops[s];
                out += std::string(s ? "," : "") + "{\"lap\":" + std::to_string(p.Lap) + ",\"from\":" +
                       JsonString(p.OldTyre) + ",\"to\":" + JsonString(p.NewTyre) +
                       ",\"repaired\":" + (p.Repaired ? "true" : "false") + "}";
            }
            out += "]}";
        }
        out += "],\"problems\":[";
        for (size_t i = 0; i < r.Problems.size(); ++i) out += (i ? "," : "") + JsonString(r.Problems[i]);
        out += "]}\n";
        return out;
    }

    out += r.Race + " on " + r.Track + ": " + std::to_string(r.LapCount) + " laps, " + std::to_string(r.Cars.size()) +
           " cars, seed " + std::to_string(r.Seed) + "\n";
    if (r.ReachedResults) {
        int playerPlace = 0;
        for (const CarReport& c : r.Cars)
            if (c.IsPlayer) playerPlace = c.Place;
        out += "results after " + Fixed(r.Seconds, 2) + " s of game time (" + std::to_string(r.Frames) +
               " frames); player P" + std::to_string(playerPlace) + ", prize " + std::to_string(r.Reward) + "\n";
    } else {
        out += "no results after " + Fixed(r.Seconds, 2) + " s (" + std::to_string(r.Frames) + " frames)\n";
    }
    out += "\n  P  DRIVER                  CAR       FIN  LAPS   RACE TIME  TYRE     STOPS\n";
    for (const CarReport& c : r.Cars) {
        char line[256];
        std::snprintf(line, sizeof line, "%3d  %-22s  %-8s  %-3s  %4d  %10s  %-7s  %zu\n", c.Place,
                      (c.Driver + (c.IsPlayer ? " *" : "")).c_str(), c.Car.c_str(), c.Finished ? "yes" : "no",
                      c.Laps, c.Finished ? Fixed(c.RaceTime, 3).c_str() : "-", c.Tyre.c_str(), c.PitStops.size());
        out += line;
    }
    out += "\n";
    for (const CarReport& c : r.Cars) {
        out += std::to_string(c.Place) + ". " + c.Driver + "\n   laps:";
        if (c.LapTimes.empty()) out += " -";
        for (double t : c.LapTimes) out += " " + Fixed(t, 3);
        out += "\n   stops:";
        if (c.PitStops.empty()) out += " none";
        for (size_t s = 0; s < c.PitStops.size(); ++s) {
            const PitStopReport& p = c.PitStops[s];
            out += std::string(s ? ";" : "") + " lap " + std::to_string(p.Lap) + " " + p.OldTyre + " -> " + p.NewTyre +
                   (p.Repaired ? ", repaired" : "");
        }
        out += "\n";
    }
    out += "\nchecks: ";
    if (r.Problems.empty()) {
        out += "passed\n";
    } else {
        out += std::to_string(r.Problems.size()) + " problem(s)\n";
        for (const std::string& p : r.Problems) out += "  - " + p + "\n";
    }
    out += "state hash " + std::string(hash) + "\n";
    return out;
}

}  // namespace Scenes

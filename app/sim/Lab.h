#pragma once
// The strategy lab of undercut-sim: one race, several strategies for the player's car, each run over
// the same seeds (so every strategy meets the same grids and the same opponents' choices), on every
// core. The table gives, per strategy, the player's mean place with its 95 % interval and its
// difference from the best strategy's (paired seed by seed), the win and podium rates, the mean race
// time, stops and prize, the undercuts tried and won, and the place distribution; and for the circuit
// what a stop costs against a lap. The same seeds give the same table whatever the number of jobs.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

namespace sim {

// The outcome of one race of one strategy: plain data, as a worker process writes it.
struct LabRecord {
    int32_t place;     // the player's
    int32_t finished;  // the player finished (the race reached its results)
    int32_t lapsDown;
    int32_t stops;
    int32_t reward;
    int32_t problems;  // the race's failed checks
    int32_t undercutTries;
    int32_t undercutWins;
    int32_t stopSamples;    // stops of every car whose cost is known
    double raceTime;        // the player's, 0 when not finished
    double stopLossSum;     // their costs, summed
    double cleanLapMedian;  // median of every car's laps without a stop, the first lap left out; 0: none
    char problem[200];      // the first failed check
};

struct StrategyStats {
    std::string Strategy;
    int Races = 0;
    double MeanPlace = 0.0, MeanPlaceCi = 0.0;
    // The mean of (this strategy's place - the best strategy's place) over the seeds, with its interval.
    double VsBest = 0.0, VsBestCi = 0.0;
    bool Best = false;
    double WinRate = 0.0, PodiumRate = 0.0;
    double MeanRaceTime = 0.0;  // over the races the player finished on the leader's lap; 0: none
    double MeanStops = 0.0;
    double MeanPrize = 0.0;
    int UndercutTries = 0, UndercutWins = 0;
    std::vector<int> Places;  // races per place, P1 first
};

struct LabTable {
    std::string Race, Track, TrackName;
    int Laps = 0, Cars = 0, Seeds = 0;
    uint64_t FirstSeed = 0;
    std::vector<StrategyStats> Strategies;  // in the order given
    // What a stop costs on the circuit, from every car's stops in every race, and the lap it is set
    // against: the median over the races of each race's median lap without a stop.
    double StopCost = 0.0;
    int StopSamples = 0;
    double Lap = 0.0;
    int RacesWithProblems = 0;
    std::vector<std::string> Problems;  // a few of them, for the message
};

// The table of `records` (records[i] is the race of strategy i % names.size() on seed
// firstSeed + i / names.size()).
LabTable Summarise(const std::vector<std::string>& names, const std::vector<LabRecord>& records, int cars);

std::string FormatLabTable(const LabTable& table, bool json);

// The place distributions side by side, one panel per strategy, as an SVG picture.
std::string PlotPlaces(const LabTable& table);

// Runs --compare; returns the exit code: 0 when every race passed its checks, 1 when one did not, 2
// for a fault of the options, the strategies or the content, 3 when the workers failed.
int RunLab(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim

/*
 * Runs one race on consecutive seeds, one after another, and prints each report as soon as it is
 * ready. RunRace settles the content, race, strategy and tyres first, so a bad option ends the run
 * before any simulation. One options object then serves the whole loop, with just its seed
 * changing, while failed checks are tallied for the summary and the exit code.
 */
#include "app/sim/RaceRun.h"

#include <exception>
#include <map>
#include <ostream>
#include <string>

#include "app/sim/SimContent.h"
#include "app/sim/Strategy.h"
#include "game/Content/ContentLoader.h"
#include "game/Scenes/RaceSimulation.h"

namespace sim {

namespace {

Properties::TyreRef FindTyre(const Content::Catalog& catalog, const std::string& name, const char* option,
                             std::ostream& err, bool& ok) {
    // An empty name means the option wasn't given: null is returned, but `ok` stays untouched.
    if (name.empty()) return nullptr;
    if (Properties::TyreRef t = catalog.FindTyre(name)) return t;
    std::string names;
    for (const auto& t : catalog.Tyres()) names += (names.empty() ? "" : ", ") + t->Name;
    err << "undercut-sim: " << option << ": there is no compound \"" << name << "\" (compounds: " << names << ")\n";
    // `ok` is only ever cleared, so the caller can look up both tyres and report both faults
    // before giving up.
    ok = false;
    return nullptr;
}

}  // namespace

int RunRace(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const Content::CatalogRef catalog = LoadContent(options, err);
    if (!catalog) return 2;
    const Properties::RaceRef race = FindRace(options, *catalog, err);
    if (!race) return 2;
    bool ok = true;
    Scenes::RaceSimulationOptions sim;
    if (!options.strategy.empty()) {
        std::string error;
        if (!ParseStrategy(options.strategy, *catalog, *race, sim.Player, error)) {
            err << "undercut-sim: --strategy: " << error << "\n";
            return 2;
        }
    }
    // Runs after the strategy is parsed, so this option overrides the strategy's starting tyre.
    if (!options.playerTyre.empty())
        sim.Player.Tyre = FindTyre(*catalog, options.playerTyre, "--player-tyre", err, ok);
    const Properties::TyreRef pitTyre =
        FindTyre(*catalog, options.playerPitTyre, "--player-pit-tyre", err, ok);
    if (!ok) return 2;
    if (race->IsTutorial && !options.playerTyre.empty()) {
        err << "undercut-sim: --player-tyre: the tutorial has no grid screen; its cars start on \""
            << race->StartTyre->Name << "\"\n";
        return 2;
    }
    if (options.playerPitBelow > 0.0f) {
        // Every time the tyres fall below the threshold.
        sim.Player.Stops.push_back({0, options.playerPitBelow, pitTyre, options.playerRepair});
        // Applies to the stop just added, which must therefore stay last in the list.
        sim.Player.RepeatLast = true;
    }
    sim.FrameTime = options.frameTime;
    sim.Race = race;

    int failed = 0;
    std::map<std::string, int> problems;
    for (int i = 0; i < options.seeds; ++i) {
        sim.Seed = options.seed + uint64_t(i);
        const Scenes::RaceReport report = Scenes::SimulateRace(catalog, sim);
        // Counts races, while `problems` counts messages: a race with two different problems adds
        // 1 here and an entry for each there.
        if (!report.Problems.empty()) ++failed;
        for (const std::string& p : report.Problems) ++problems[p];
        out << Scenes::FormatReport(report, options.json);
        if (!options.json && options.seeds > 1) out << "\n";
    }
    // JSON output gets no summary, so it holds nothing but the reports.
    if (options.seeds > 1 && !options.json) {
        out << "summary: " << options.seeds << " races of " << race->Name << ", seeds " << options.seed << " to "
            << options.seed + uint64_t(options.seeds - 1) << ": " << (options.seeds - failed) << " passed every check, "
            << failed << " did not\n";
        for (const auto& [p, n] : problems) out << "  " << n << " x " << p << "\n";
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace sim

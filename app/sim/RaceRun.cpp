#include "app/sim/RaceRun.h"

#include <exception>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/NumberText.h"
#include "app/sim/SimContent.h"
#include "game/Content/ContentLoader.h"
#include "game/Scenes/RaceSimulation.h"

namespace sim {

namespace {

std::string Names(const Content::Catalog& catalog) {
    std::string names = "0 = \"" + (catalog.Tutorial() ? catalog.Tutorial()->Name : std::string("(no tutorial)")) + "\"";
    int k = 1;
    for (const auto& r : catalog.GarageRaces()) names += ", " + std::to_string(k++) + " = \"" + r->Name + "\"";
    return names;
}

// The race a --race value names: a garage number from 1, 0 for the tutorial, or a name.
Properties::RaceRef FindRace(const Content::Catalog& catalog, const std::string& key) {
    int number = -1;
    if (engine::ParseNumber(key, number)) {
        if (number == 0) return catalog.Tutorial();
        const auto races = catalog.GarageRaces();
        if (number >= 1 && size_t(number) <= races.size()) return races[size_t(number) - 1];
        return nullptr;
    }
    return catalog.FindRace(key);
}

Properties::TyreRef FindTyre(const Content::Catalog& catalog, const std::string& name, const char* option,
                             std::ostream& err, bool& ok) {
    if (name.empty()) return nullptr;
    if (Properties::TyreRef t = catalog.FindTyre(name)) return t;
    std::string names;
    for (const auto& t : catalog.Tyres()) names += (names.empty() ? "" : ", ") + t->Name;
    err << "undercut-sim: " << option << ": there is no compound \"" << name << "\" (compounds: " << names << ")\n";
    ok = false;
    return nullptr;
}

}  // namespace

int RunRace(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const Content::CatalogRef catalog = LoadContent(options, err);
    if (!catalog) return 2;
    Properties::RaceRef race = FindRace(*catalog, options.raceName);
    if (!race) {
        err << "undercut-sim: --race: there is no race \"" << options.raceName << "\" (races: " << Names(*catalog)
            << ")\n";
        return 2;
    }
    bool ok = true;
    Scenes::RaceSimulationOptions sim;
    sim.Player.Tyre = FindTyre(*catalog, options.playerTyre, "--player-tyre", err, ok);
    sim.Player.PitTyre = FindTyre(*catalog, options.playerPitTyre, "--player-pit-tyre", err, ok);
    if (!ok) return 2;
    if (race->IsTutorial && sim.Player.Tyre) {
        err << "undercut-sim: --player-tyre: the tutorial has no grid screen; its cars start on \""
            << race->StartTyre->Name << "\"\n";
        return 2;
    }
    sim.Player.PitBelow = options.playerPitBelow;
    sim.Player.Repair = options.playerRepair;
    sim.FrameTime = options.frameTime;
    if (options.laps > 0) {
        // A copy: the shared definition stays as the content has it.
        auto copy = std::make_shared<Properties::RacePropertiesSO>(*race);
        copy->LapCount = options.laps;
        race = copy;
    }
    sim.Race = race;

    int failed = 0;
    std::map<std::string, int> problems;
    for (int i = 0; i < options.seeds; ++i) {
        sim.Seed = options.seed + uint64_t(i);
        const Scenes::RaceReport report = Scenes::SimulateRace(catalog, sim);
        if (!report.Problems.empty()) ++failed;
        for (const std::string& p : report.Problems) ++problems[p];
        out << Scenes::FormatReport(report, options.json);
        if (!options.json && options.seeds > 1) out << "\n";
    }
    if (options.seeds > 1 && !options.json) {
        out << "summary: " << options.seeds << " races of " << race->Name << ", seeds " << options.seed << " to "
            << options.seed + uint64_t(options.seeds - 1) << ": " << (options.seeds - failed) << " passed every check, "
            << failed << " did not\n";
        for (const auto& [p, n] : problems) out << "  " << n << " x " << p << "\n";
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace sim

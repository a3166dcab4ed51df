/*
 * Loads the catalog and picks the race a command runs on, turning each failure into a message on
 * `err` and a null result, so that callers need only test what they get back.
 */
#include "app/sim/SimContent.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/NumberText.h"

namespace sim {

Content::CatalogRef LoadContent(const SimOptions& options, std::ostream& err) {
    try {
        return options.contentDir.empty() ? Content::ContentLoader::Load()
                                          : Content::ContentLoader::Load(options.contentDir);
    } catch (const std::exception& e) {
        err << "undercut-sim: " << e.what() << "\n";
        return nullptr;
    }
}

namespace {

std::string Names(const Content::Catalog& catalog) {
    // Lists the races under the same numbers that Lookup accepts, so a user can copy one from the
    // message.
    std::string names =
        "0 = \"" + (catalog.Tutorial() ? catalog.Tutorial()->Name : std::string("(no tutorial)")) + "\"";
    int k = 1;
    for (const auto& r : catalog.GarageRaces())
        names += ", " + std::to_string(k++) + " = \"" + r->Name + "\"";
    return names;
}

// A key that parses as a number is never tried as a name. Garage numbers start at 1, so 3 gives
// races[2], and a number out of range gives null.
Properties::RaceRef Lookup(const Content::Catalog& catalog, const std::string& key) {
    int number = -1;
    if (engine::ParseNumber(key, number)) {
        if (number == 0) return catalog.Tutorial();
        const auto races = catalog.GarageRaces();
        if (number >= 1 && size_t(number) <= races.size()) return races[size_t(number) - 1];
        return nullptr;
    }
    return catalog.FindRace(key);
}

}  // namespace

Properties::RaceRef FindRace(const SimOptions& options, const Content::Catalog& catalog, std::ostream& err) {
    Properties::RaceRef race = Lookup(catalog, options.raceName);
    if (!race) {
        err << "undercut-sim: --race: there is no race \"" << options.raceName
            << "\" (races: " << Names(catalog) << ")\n";
        return nullptr;
    }
    // A lap count of 0 or less keeps the race's own, and the catalog's object is then returned
    // without a copy.
    if (options.laps > 0) {
        auto copy = std::make_shared<Properties::RacePropertiesSO>(*race);
        copy->LapCount = options.laps;
        race = copy;
    }
    return race;
}

}  // namespace sim

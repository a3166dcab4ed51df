#pragma once
// Catalog: every definition the game was authored with, as loaded and checked from the content
// directory at start. One catalog serves the whole run; its definitions are shared by every object
// that uses them (compare them by pointer). The lists keep the order of the files: the player's car
// and driver come first, the compounds run from the softest to the hardest.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/Content/TrackData.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Content {

class Catalog {
public:
    const std::filesystem::path& Directory() const { return directory_; }

    const std::vector<Properties::TyreRef>& Tyres() const { return tyres_; }
    const std::vector<Properties::CarRef>& Cars() const { return cars_; }
    const std::vector<Properties::DriverRef>& Drivers() const { return drivers_; }
    // In the order the garage lists them; the tutorial is the race whose IsTutorial is set.
    const std::vector<Properties::RaceRef>& Races() const { return races_; }
    const std::vector<TrackRef>& Tracks() const { return tracks_; }

    // By content name; null when there is none.
    Properties::TyreRef FindTyre(std::string_view name) const;
    Properties::CarRef FindCar(std::string_view name) const;
    Properties::DriverRef FindDriver(std::string_view name) const;
    Properties::RaceRef FindRace(std::string_view name) const;
    TrackRef FindTrack(std::string_view name) const;

    // The tutorial race, or null.
    Properties::RaceRef Tutorial() const;
    // The races the garage offers: every race but the tutorial, in order.
    std::vector<Properties::RaceRef> GarageRaces() const;
    // The track a race is held on (never null for a loaded race).
    TrackRef TrackOf(const Properties::RacePropertiesSO& race) const { return FindTrack(race.Track); }

private:
    friend class ContentLoader;
    std::filesystem::path directory_;
    std::vector<Properties::TyreRef> tyres_;
    std::vector<Properties::CarRef> cars_;
    std::vector<Properties::DriverRef> drivers_;
    std::vector<Properties::RaceRef> races_;
    std::vector<TrackRef> tracks_;
};

using CatalogRef = std::shared_ptr<const Catalog>;

}  // namespace Content

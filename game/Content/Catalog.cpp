/*
 * Answers questions about the loaded lists by scanning them in file order. The name lookups share
 * FindByName, while Tutorial and GarageRaces split the races by their IsTutorial flag. The results
 * are shared references to the catalog's own definitions, not copies, so they can be compared by
 * pointer.
 */
#include "game/Content/Catalog.h"

namespace Content {

namespace {
// Names must match exactly, including case. The first match wins, but the loader refuses duplicate
// names within a list.
template <class Ref>
Ref FindByName(const std::vector<Ref>& list, std::string_view name) {
    for (const Ref& r : list)
        if (r->Name == name) return r;
    return nullptr;
}
}  // namespace

Properties::TyreRef Catalog::FindTyre(std::string_view name) const { return FindByName(tyres_, name); }
Properties::CarRef Catalog::FindCar(std::string_view name) const { return FindByName(cars_, name); }
Properties::DriverRef Catalog::FindDriver(std::string_view name) const { return FindByName(drivers_, name); }
Properties::RaceRef Catalog::FindRace(std::string_view name) const { return FindByName(races_, name); }
TrackRef Catalog::FindTrack(std::string_view name) const { return FindByName(tracks_, name); }

Properties::RaceRef Catalog::Tutorial() const {
    for (const auto& r : races_)
        if (r->IsTutorial) return r;
    return nullptr;
}

std::vector<Properties::RaceRef> Catalog::GarageRaces() const {
    std::vector<Properties::RaceRef> out;
    for (const auto& r : races_)
        if (!r->IsTutorial) out.push_back(r);
    return out;
}

}  // namespace Content

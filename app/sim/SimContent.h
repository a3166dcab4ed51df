#pragma once
// The content the simulator's commands run on: the --content directory, or the usual one, and the race
// a --race option names in it.

#include <ostream>

#include "app/sim/SimOptions.h"
#include "game/Content/ContentLoader.h"
#include "game/Properties/RacePropertiesSO.h"

namespace sim {

// The loaded catalog, or null after writing the content's fault to `err`.
Content::CatalogRef LoadContent(const SimOptions& options, std::ostream& err);

// The race --race names (a garage number from 1, 0 for the tutorial, or a name), as a copy with --laps
// laps when that is given (the shared definition stays as the content has it); null after writing
// what races there are to `err`.
Properties::RaceRef FindRace(const SimOptions& options, const Content::Catalog& catalog, std::ostream& err);

}  // namespace sim

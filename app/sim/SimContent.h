#pragma once
// The content the simulator's commands run on: the --content directory, or the usual one.

#include <ostream>

#include "app/sim/SimOptions.h"
#include "game/Content/ContentLoader.h"

namespace sim {

// The loaded catalog, or null after writing the content's fault to `err`.
Content::CatalogRef LoadContent(const SimOptions& options, std::ostream& err);

}  // namespace sim

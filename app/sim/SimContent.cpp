#include "app/sim/SimContent.h"

#include <exception>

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

}  // namespace sim

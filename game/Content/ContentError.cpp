/*
 * Builds the one-line message and keeps its three parts for separate access.
 */
#include "game/Content/ContentError.h"

namespace Content {

namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& fault) {
    return field.empty() ? file + ": " + fault : file + ": " + field + ": " + fault;
}
}  // namespace

// The base class is initialised before the members, so Compose reads the strings before the moves
// empty them.
ContentError::ContentError(std::string file, std::string field, std::string fault)
    : std::runtime_error(Compose(file, field, fault)),
      file_(std::move(file)),
      field_(std::move(field)),
      fault_(std::move(fault)) {}

}  // namespace Content

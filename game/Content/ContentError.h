#pragma once
// ContentError: a fault in an authored content file, found while loading it. The message names the
// file, the field (a path such as "cars[3].topSpeed") and the fault, as
//   "cars.json: cars[3].topSpeed: must be above 0, not -2"
// A load that meets one stops there: the game never runs on half-checked content.

#include <stdexcept>
#include <string>

namespace Content {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string fault);

    // The file, relative to the content directory where it lies inside it.
    const std::string& File() const { return file_; }
    // The path of the field inside the file; empty for a fault of the whole file.
    const std::string& Field() const { return field_; }
    const std::string& Fault() const { return fault_; }

private:
    std::string file_;
    std::string field_;
    std::string fault_;
};

}  // namespace Content

#pragma once
// IDataSource: where the save store keeps its text. The store hands over the whole document on every
// write; a back end replaces what it holds in one piece or not at all.

#include <string>

namespace Vorlo::Data {

class IDataSource {
public:
    virtual ~IDataSource() = default;

    // The whole stored text, or "" when nothing is stored.
    virtual std::string Read() = 0;
    // Replaces the stored text with `content`. False (with the fault logged) when it could not be
    // stored; what was stored before is then still there, whole.
    virtual bool Write(const std::string& content) = 0;
    // Removes the stored text.
    virtual void Clear() = 0;

    // Moves a stored text that cannot be used out of the way, so that the next write does not destroy
    // it; returns where it went ("" when it could not be kept).
    virtual std::string KeepAside() { return ""; }
    // Where the text lives, for messages.
    virtual std::string Describe() const = 0;
};

}  // namespace Vorlo::Data

#pragma once
// IDataSource: where the save store keeps its text. The store hands over the whole document on every
// write; a back end replaces what it holds in one piece or not at all.

#include <optional>
#include <string>

namespace Vorlo::Data {

// What a back end holds, told apart: nothing at all, text, or something that cannot serve as a save.
struct StoredText {
    bool exists = false;  // something is stored, be it empty or unreadable
    std::string text;     // the text, when it could be read
    std::string fault;    // why it cannot be used, in plain words ("it is empty"); "" when it can
};

class IDataSource {
public:
    virtual ~IDataSource() = default;

    // The whole stored text, or "" when nothing (usable) is stored.
    virtual std::string Read() = 0;
    // Replaces the stored text with `content`. False (with the fault logged) when it could not be
    // stored; what was stored before is then still there, whole.
    virtual bool Write(const std::string& content) = 0;
    // Removes the stored text (and the last good copy).
    virtual void Clear() = 0;

    // What is stored. By default from Read(): "" is nothing.
    virtual StoredText Load() {
        std::string text = Read();
        StoredText out;
        out.exists = !text.empty();
        out.text = std::move(text);
        return out;
    }
    // The text of the last write that succeeded, kept apart from the save so that a damaged save can
    // be started from it; nullopt when there is none.
    virtual std::optional<std::string> LoadLastGood() { return std::nullopt; }
    // False when another copy of the game holds the save: this one must then write nothing.
    virtual bool MayWrite() const { return true; }

    // Moves a stored text that cannot be used out of the way, so that the next write does not destroy
    // it; returns where it went ("" when it could not be kept).
    virtual std::string KeepAside() { return ""; }
    // Where the text lives, for messages.
    virtual std::string Describe() const = 0;
};

}  // namespace Vorlo::Data

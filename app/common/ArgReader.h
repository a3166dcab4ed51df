#pragma once
// ArgReader: walks a command line one option at a time, for the option parsers of the game and of the
// simulator: the option in hand, the value after it, and the fault when that value is missing.
//
//   for (app::ArgReader in(args); in.Next();) {
//       const std::string& a = in.Option();
//       if (a == "--log" && !in.Value(out.logPath, error)) return false;
//   }

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    // Moves on to the next argument as the option in hand; false once every argument is read.
    bool Next() {
        if (next_ >= args_.size()) return false;
        option_ = next_++;
        return true;
    }
    const std::string& Option() const { return args_[option_]; }

    // Takes the argument after the option as its value. Without one: false, and `error` says which
    // option needs a value.
    bool Value(std::string& value, std::string& error) {
        if (next_ >= args_.size()) {
            error = Option() + " needs a value";
            return false;
        }
        value = args_[next_++];
        return true;
    }

    // Takes the argument after the option as one more of its values when it is not an option itself
    // (it does not start with "--"); false, taking nothing, otherwise.
    bool MoreValue(std::string& value) {
        if (next_ >= args_.size() || args_[next_].rfind("--", 0) == 0) return false;
        value = args_[next_++];
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t option_ = 0;
    size_t next_ = 0;
};

}  // namespace app

#pragma once
// A small recorder of notifications for tests: handlers push what they saw, tests compare the list.
#include <string>
#include <vector>

namespace testsupport {

template <class T = std::string>
struct Recorder {
    std::vector<T> calls;
    void operator()(const T& v) { calls.push_back(v); }
    auto Fn() {
        return [this](const T& v) { calls.push_back(v); };
    }
    size_t Count() const { return calls.size(); }
};

// Records the order of named events across many objects.
struct EventLog {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
};

}  // namespace testsupport

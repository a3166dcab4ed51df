/*
 * Turns a reported text into a LogLine and passes it to stderr, if the console is on, then to the
 * registered sinks in order of id. The sinks, the id counter and the console switch form one
 * process-wide state behind the static functions. LogCapture is a client of the same path: it
 * registers a sink that stores lines and answers its queries by scanning them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    auto& s = State();
    if (s.console) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed by an earlier one still gets this line; one added meanwhile first hears the
    // next.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetConsoleEnabled(bool on) { State().console = on; }
bool Log::ConsoleEnabled() { return State().console; }

LogCapture::LogCapture() : consoleWas_(Log::ConsoleEnabled()) {
    // The sink holds `this`, so the destructor has to remove it before lines_ goes away.
    sink_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
    Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    Log::SetConsoleEnabled(consoleWas_);
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line "aa" adds one for "a". An empty text matches every line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine

/*
 * Drives the game without a person at the controls: it reads a JSON script, checks all of it, then
 * plays its steps against a scene. Text goes through ReadScript, CheckScript and RunStep in that
 * order, and RunStep trusts that CheckStep has passed the step. Game time moves in one place,
 * Frame, which the waits, taps, keys and untils all end up calling. Log lines reach the harness
 * through a sink that lives as long as it does, and the log conditions search what the sink
 * collected. Run wraps this for the command line and turns the outcome into an exit status.
 */
#include "app/undercut/Harness.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiAutomation.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace undercut {

namespace {

// Seconds an until may run when its step gives no timeout.
constexpr double kDefaultTimeout = 10.0;
// The longest a wait or an until may run: a day of game time.
constexpr double kLongestWait = 86400.0;
// A script is a list of small objects: three levels; anything much deeper is not a script.
constexpr int kMaxScriptDepth = 16;
// 16 * 1048576 = 16777216 bytes; ReadScript shifts it back by 20 to print 16 in its message.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// The one hook shared by every harness, handed out by reference so that SetScreenshotter can
// replace it. It starts as an empty function, which RunStep reads as having no renderer.
Harness::Screenshotter& ScreenshotHook() {
    static Harness::Screenshotter hook;
    return hook;
}

// The step as it appears in error messages, at most 120 bytes: a longer one keeps its first 117
// and gets three dots.
std::string StepText(const Json& step) {
    std::string text = Vorlo::Data::DumpCompact(step);
    if (text.size() > 120) text = text.substr(0, 117) + "...";
    return text;
}

// The one action key of a step, or "" when it has none or several.
std::string ActionOf(const Json& step) {
    static const char* const kActions[] = {"wait", "key", "tap", "tap_at", "until", "dump_ui", "screenshot"};
    std::string found;
    for (const char* a : kActions)
        if (step.contains(a)) {
            // A second action gives the same "" as no action, so CheckStep can refuse both cases
            // with one message.
            if (!found.empty()) return "";
            found = a;
        }
    return found;
}

// The type test has to come first, since get<double> throws on a value that is not a number.
bool IsNonNegativeNumber(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0;
}

// A number of seconds a step may run: 0 .. a day.
bool IsWait(const Json& j) {
    return IsNonNegativeNumber(j) && j.get<double>() <= kLongestWait;
}

// A coordinate in reference pixels that a float holds.
bool IsCoordinate(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= 1e7;
}

// get_ref looks at the string without copying it, but throws on other types, so is_string guards
// it.
bool NonEmptyString(const Json& j) {
    return j.is_string() && !j.get_ref<const std::string&>().empty();
}

// One log line on one line: line breaks inside a message are written as \n.
std::string OneLine(const engine::LogLine& line) {
    std::string text;
    text.reserve(line.text.size() + 10);
    text += '[';
    text += engine::Log::LevelName(line.level);
    text += "] ";
    for (char c : line.text) {
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

// Replaces whatever the file held. The flush matters: a write error may show only when the buffer
// is emptied, and left to the destructor it would go unreported.
bool WriteFile(const std::string& path, const std::string& text, std::string& why) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (out) out.flush();
    if (!out) {
        why = "could not write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace

// The sink captures this, which is why the harness cannot be copied and why its destructor must
// take the sink out again.
Harness::Harness(engine::Scene& scene, float frameTime)
    : _scene(scene), _frameTime(frameTime), _stepper(scene) {
    _sink = engine::Log::AddSink([this](const engine::LogLine& l) { _log.push_back(l.text); });
}

// A line logged after this point would otherwise be pushed into a destroyed vector.
Harness::~Harness() {
    engine::Log::RemoveSink(_sink);
}

void Harness::SetScreenshotter(Screenshotter shot) {
    ScreenshotHook() = std::move(shot);
}

void Harness::Frame() {
    _stepper.Advance(_frameTime);
}

// Zero or a negative count runs nothing.
void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

// Rounds up to whole frames: 0.6 s at 0.25 s a frame is 2.4, so 3 frames run and 0.75 s pass,
// while 0.5 s is exactly 2 frames.
void Harness::RunSeconds(double seconds) {
    // Whole frames, as many as cover the time (a hair of rounding is forgiven).
    const double frames = std::ceil(seconds / double(_frameTime) - 1e-6);
    // A wait of 0 comes out of the rounding as zero, not above it, and runs no frame at all.
    RunFrames(frames > 0 ? int(frames) : 0);
}

// Needs a scene but no harness. The JSON type keeps keys in the order they are added, so the order
// of these lines is the order in the file.
Json Harness::DumpUi(engine::Scene& scene) {
    Json out = Json::array();
    for (const auto& w : engine::ui::VisibleWidgets(scene)) {
        Json j = Json::object();
        j["path"] = w.path;
        j["type"] = w.type;
        j["text"] = w.text;
        j["rect"] = {{"x", Vorlo::Data::JsonFloat(w.rect.x)},
                     {"y", Vorlo::Data::JsonFloat(w.rect.y)},
                     {"width", Vorlo::Data::JsonFloat(w.rect.w)},
                     {"height", Vorlo::Data::JsonFloat(w.rect.h)}};
        j["interactable"] = w.interactable;
        j["takes_input"] = w.takesInput;
        j["alpha"] = Vorlo::Data::JsonFloat(w.alpha);
        out.push_back(std::move(j));
    }
    return out;
}

// Accepts the conditions that ConditionHolds can evaluate, so a new prefix has to be added to
// both. One leading "not " is taken off; "not not text:A" leaves "not text:A", which matches no
// prefix and is refused.
bool Harness::CheckCondition(const std::string& condition, std::string& why) {
    std::string c = condition;
    // rfind from position 0 can match only at the very start, which makes it a starts-with test.
    if (c.rfind("not ", 0) == 0) c = c.substr(4);
    for (const char* prefix : {"text:", "widget:", "log:"}) {
        std::string p = prefix;
        if (c.rfind(p, 0) == 0) {
            // An empty search text is found in every string, so "text:" would hold as soon as any
            // widget was visible.
            if (c.size() == p.size()) {
                why = "the condition \"" + condition + "\" has nothing after \"" + p + "\"";
                return false;
            }
            return true;
        }
    }
    why = "unknown condition \"" + condition +
          "\" (expected text:T, widget:PATH or log:T, optionally after \"not \")";
    return false;
}

// Evaluates a condition against the scene as it stands, without running a frame. Text and log
// conditions look for a part of the string, case included, while a widget path must match in full.
bool Harness::ConditionHolds(const std::string& condition, size_t logFrom) const {
    std::string c = condition;
    bool negate = false;
    if (c.rfind("not ", 0) == 0) {
        negate = true;
        c = c.substr(4);
    }
    bool holds = false;
    if (c.rfind("text:", 0) == 0) {
        const std::string t = c.substr(5);
        // Any visible widget counts here, also one that takes no input, so a text that satisfies
        // an until is not necessarily one that a tap can find.
        for (const auto& w : engine::ui::VisibleWidgets(_scene))
            if (w.text.find(t) != std::string::npos) holds = true;
    } else if (c.rfind("widget:", 0) == 0) {
        const std::string p = c.substr(7);
        for (const auto& w : engine::ui::VisibleWidgets(_scene))
            if (w.path == p) holds = true;
    } else if (c.rfind("log:", 0) == 0) {
        const std::string t = c.substr(4);
        // Lines are only ever appended to _log, so an index taken earlier still marks the same
        // place.
        for (size_t i = logFrom; i < _log.size() && !holds; ++i)
            if (_log[i].find(t) != std::string::npos) holds = true;
    }
    // With "not widget:A" and A visible, holds and negate are both true and the result is false;
    // with A gone they differ and it is true.
    return holds != negate;
}

// Looks at the step alone, not at the scene or the disk. A missing widget or a file that cannot be
// written therefore shows up only when the step runs.
bool Harness::CheckStep(const Json& step, std::string& why) {
    if (!step.is_object()) {
        why = "a step must be a JSON object";
        return false;
    }
    const std::string action = ActionOf(step);
    if (action.empty()) {
        why = "a step needs exactly one of wait, key, tap, tap_at, until, dump_ui, screenshot";
        return false;
    }
    // Refusing extra fields catches misspellings: an until with "timout" would otherwise quietly
    // run on the default of 10 s. A timeout beside any other action is refused too.
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() == action || (action == "until" && it.key() == "timeout")) continue;
        why = "unknown field \"" + it.key() + "\"";
        return false;
    }
    // Indexing a const object needs the key to be there, and ActionOf has just found it.
    const Json& arg = step[action];
    if (action == "wait") {
        if (!IsWait(arg)) {
            why = "wait needs a number of seconds from 0 to 86400 (a day)";
            return false;
        }
    } else if (action == "key" || action == "tap" || action == "dump_ui" || action == "screenshot") {
        if (!NonEmptyString(arg)) {
            why = action + " needs a text";
            return false;
        }
        if (action == "key" && !engine::Input::IsKeyName(arg.get<std::string>())) {
            why = "\"" + arg.get<std::string>() +
                  "\" is not a key name (lower case: \"m\", \"c\", \"space\", \"escape\", \"f1\", ...)";
            return false;
        }
    } else if (action == "tap_at") {
        if (!arg.is_array() || arg.size() != 2 || !IsCoordinate(arg[0]) || !IsCoordinate(arg[1])) {
            why = "tap_at needs [X, Y]";
            return false;
        }
    } else if (action == "until") {
        if (!NonEmptyString(arg)) {
            why = "until needs a condition";
            return false;
        }
        // IsWait goes first because it also proves the value is a number, and it lets 0 through,
        // so 0 is turned down separately.
        if (step.contains("timeout") && (!IsWait(step["timeout"]) || step["timeout"].get<double>() <= 0)) {
            why = "timeout needs a number of seconds above 0 and at most 86400 (a day)";
            return false;
        }
        return CheckCondition(arg.get<std::string>(), why);
    }
    return true;
}

// Carries out one step that CheckStep has accepted; the get calls here would throw on values of
// the wrong type. The reason for a failure goes into why, and the caller adds the step's number.
bool Harness::RunStep(const Json& step, std::string& why) {
    const std::string action = ActionOf(step);
    const Json& arg = step[action];
    if (action == "wait") {
        RunSeconds(arg.get<double>());
    } else if (action == "key") {
        const std::string key = arg.get<std::string>();
        // Press and release both come before the single frame, so the key is not left down for the
        // next step.
        _scene.input().KeyDown(key);
        _scene.input().KeyUp(key);
        Frame();
    } else if (action == "tap") {
        const std::string target = arg.get<std::string>();
        // The path is tried first, so a widget at exactly that path wins over another whose text
        // happens to contain the same words.
        auto match = engine::ui::FindWidget(_scene, {target, ""});
        if (!match) match = engine::ui::FindWidget(_scene, {"", target});
        if (!match) {
            why = "no visible widget that takes input has the path or a text containing \"" + target + "\"";
            return false;
        }
        if (!match->reachable) {
            why =
                "\"" + match->widget.path + "\" is covered: a tap at its centre would land on something else";
            return false;
        }
        // The tap is sent as a point, not to the widget, which is why a covered widget has to be
        // refused above.
        engine::ui::TapAt(_scene, match->center);
        Frame();
    } else if (action == "tap_at") {
        // Nothing checks what lies at the point: the step succeeds even if the tap hits no widget.
        engine::ui::TapAt(_scene, engine::Vec2(arg[0].get<float>(), arg[1].get<float>()));
        Frame();
    } else if (action == "until") {
        const std::string condition = arg.get<std::string>();
        const double timeout = step.contains("timeout") ? step["timeout"].get<double>() : kDefaultTimeout;
        // Taken before the first test, so a line logged during the previous step, such as in the
        // frame that follows a tap, does not count.
        const size_t logFrom = _log.size();
        const double start = _scene.clock().unscaledTime;
        // The condition is tested before the clock. One that already holds costs no frame, and one
        // that comes true on the last frame still passes: with a timeout of 0.5 s and frames of
        // 0.25 s it is tested at 0, 0.25 and 0.5 before the step fails.
        while (!ConditionHolds(condition, logFrom)) {
            if (_scene.clock().unscaledTime - start >= timeout - 1e-9) {
                std::ostringstream s;
                s << "\"" << condition << "\" did not hold within " << timeout << " s";
                why = s.str();
                return false;
            }
            Frame();
        }
    } else if (action == "dump_ui") {
        return WriteFile(arg.get<std::string>(), DumpUi(_scene).dump(2) + "\n", why);
    } else if (action == "screenshot") {
        // The hook is looked up only when the step is reached, so in a run without a renderer the
        // steps before it have already been played.
        auto& hook = ScreenshotHook();
        if (!hook) {
            why = "screenshots need a renderer, and this run has none";
            return false;
        }
        return hook(_scene, arg.get<std::string>(), why);
    }
    return true;
}

// Stops at the first bad step and counts from 1 in the message. An empty array is a valid script
// that does nothing.
bool Harness::CheckScript(const Json& script, std::string& error) {
    if (!script.is_array()) {
        error = "a script must be a JSON array of steps";
        return false;
    }
    std::string why;
    for (size_t i = 0; i < script.size(); ++i)
        if (!CheckStep(script[i], why)) {
            error = "step " + std::to_string(i + 1) + " " + StepText(script[i]) + ": " + why;
            return false;
        }
    return true;
}

// Stops at the first step that fails. What the earlier steps did to the game and to files stays
// done.
bool Harness::RunScript(const Json& script, std::string& error) {
    if (!CheckScript(script, error)) return false;
    std::string why;
    for (size_t i = 0; i < script.size(); ++i)
        if (!RunStep(script[i], why)) {
            error = "step " + std::to_string(i + 1) + " " + StepText(script[i]) + ": " + why;
            return false;
        }
    return true;
}

// The reasons are worded to follow a file name, as RunScriptFile joins them. Size and depth are
// checked before the parser sees the text.
bool Harness::ReadScript(const std::string& text, Json& script, std::string& why) {
    if (text.size() > kMaxScriptBytes) {
        why = "is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return false;
    }
    // The limit passed is one more than allowed, so that 17 levels can be told from the 16 that
    // are accepted.
    if (Vorlo::Data::NestingDepth(text, kMaxScriptDepth + 1) > kMaxScriptDepth) {
        why = "is nested deeper than " + std::to_string(kMaxScriptDepth) + " levels";
        return false;
    }
    try {
        script = Json::parse(text);
    } catch (const Json::exception& e) {
        why = std::string("is not JSON: ") + e.what();
        return false;
    }
    return true;
}

// The error code overloads report trouble by returning false instead of throwing. Directories and
// pipes are turned away before anything is opened.
bool Harness::RunScriptFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "script \"" + path + "\" " +
                (std::filesystem::exists(path, ec) ? "is not a regular file" : "cannot be read");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "script \"" + path + "\" cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json script;
    std::string why;
    if (!ReadScript(text.str(), script, why)) {
        error = "script \"" + path + "\" " + why;
        return false;
    }
    if (!RunScript(script, error)) {
        error = "script \"" + path + "\": " + error;
        return false;
    }
    return true;
}

// Returns 0 for help or a completed run, 1 when the script fails and 2 when the log file cannot be
// opened.
int Run(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Usage();
        return 0;
    }

    // Stays null without a log path, which the sink tests. It is declared ahead of the sink
    // because the sink refers to it.
    std::unique_ptr<std::ofstream> logFile;
    if (!options.logPath.empty()) {
        logFile = std::make_unique<std::ofstream>(options.logPath, std::ios::binary | std::ios::trunc);
        if (!*logFile) {
            err << "undercut: --log: cannot write \"" << options.logPath << "\"\n";
            return 2;
        }
    }

    // The console stays quiet; lines go to the log file, errors to stderr as well.
    const bool consoleWas = engine::Log::ConsoleEnabled();
    engine::Log::SetConsoleEnabled(false);
    // Added before the session exists, so that lines logged while the game starts are caught as
    // well.
    int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        const std::string text = OneLine(line);
        if (logFile) {
            *logFile << text << '\n';
            // Flushed line by line, so the file is current even if the process ends abruptly.
            logFile->flush();
        }
        if (line.level == engine::LogLevel::Error) err << text << '\n';
    });

    int status = 0;
    {
        // The inner block ends the harness first and then the session it refers to, both while the
        // sink is still in place, so lines logged during teardown reach the log file.
        Scenes::GameSessionOptions sessionOptions;
        sessionOptions.dataDir = options.dataDir;
        sessionOptions.seed = options.seed;
        Scenes::GameSession session(sessionOptions);
        engine::Log::Info("undercut started: seed " + std::to_string(session.Seed()) + ", save file \"" +
                          session.SavePath() + "\"");
        Harness harness(session.scene(), options.frameTime);
        // The game's first frame (every component's first run) comes before the script, so that the
        // script starts from what the player first sees.
        harness.RunFrames(1);

        std::string error;
        bool ok = true;
        if (!options.scriptPath.empty()) ok = harness.RunScriptFile(options.scriptPath, error);
        if (!ok) {
            err << "undercut: " << error << '\n';
            status = 1;
        } else {
            // These frames run only after a script that succeeded, or when there was none. With
            // neither option set the run ends here.
            if (options.frames) harness.RunFrames(*options.frames);
            if (options.seconds) harness.RunSeconds(*options.seconds);
        }
    }

    // The sink refers to locals of this function, so it has to go before they do.
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleEnabled(consoleWas);
    return status;
}

}  // namespace undercut

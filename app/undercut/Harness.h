#pragma once
// The automation harness: runs the game on a fixed frame time and applies a script of inputs, writing
// what a tester needs (the log, the save file, dumps of the visible widgets). Each frame of the frame
// time runs the game's fixed steps that its time calls for, as a window's frame does
// (engine/core/FixedSteps.h), so the frame time changes how often the script looks, not the race.
//
// A script is a JSON array of steps, each an object with one action:
//   {"wait": S}                           run S game seconds (unscaled), at most a day
//   {"key": "m"}                          press and release a key (one frame); a name a keyboard
//                                         reports (engine::Input::IsKeyName)
//   {"tap": "TEXT OR OBJECT PATH"}        tap the centre of the visible, input-taking widget whose
//                                         object path is that, or else whose text contains it
//   {"tap_at": [X, Y]}                    tap a point in reference coordinates
//   {"until": "CONDITION", "timeout": S}  run frames until the condition holds (timeout default 10 s,
//                                         at most a day)
//   {"dump_ui": "FILE"}                   write every visible widget as JSON
//   {"screenshot": "FILE"}                write the frame as a picture (needs a renderer)
// Conditions: "text:T", "widget:PATH" (a visible widget: on screen, not hidden by a canvas group),
// "log:T" (a line containing T written since the step began), each with an optional "not " in front.
//
// The whole script is checked before its first step runs. A step that is unknown, malformed, finds
// nothing or times out stops the run with a message naming the step. File names in steps are plain
// paths written to as files; nothing is ever run by a shell.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/undercut/Options.h"
#include "engine/core/FixedSteps.h"
#include "engine/core/Scene.h"

namespace undercut {

using Json = nlohmann::ordered_json;

class Harness {
public:
    // Writes the current frame to `path`; false with `error` set when it could not.
    using Screenshotter =
        std::function<bool(engine::Scene& scene, const std::string& path, std::string& error)>;

    Harness(engine::Scene& scene, float frameTime);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Checks, then runs every step. False with `error` set ("step 3 {"tap":"RACE"}: nothing ...").
    bool RunScript(const Json& script, std::string& error);
    // Reads the file (a regular file of at most 16 MB), then as RunScript.
    bool RunScriptFile(const std::string& path, std::string& error);
    // Parses a script's text: JSON nested at most 16 deep. False with `why` ("is not JSON: ...").
    static bool ReadScript(const std::string& text, Json& script, std::string& why);
    // Checks every step of a script without running any. False with `error` naming the first bad step.
    static bool CheckScript(const Json& script, std::string& error);

    void RunFrames(int frames);
    void RunSeconds(double seconds);

    // Every visible widget, bottom first: path, type, text, rect {x, y, width, height} in reference
    // coordinates, interactable, takes_input, alpha.
    static Json DumpUi(engine::Scene& scene);

    // The window front end installs one; headless runs have none.
    static void SetScreenshotter(Screenshotter shot);

private:
    static bool CheckStep(const Json& step, std::string& why);
    bool RunStep(const Json& step, std::string& why);
    static bool CheckCondition(const std::string& condition, std::string& why);
    bool ConditionHolds(const std::string& condition, size_t logFrom) const;
    void Frame();

    engine::Scene& _scene;
    float _frameTime;
    engine::FixedStepper _stepper;
    std::vector<std::string> _log;  // every line written while the harness lives
    int _sink = 0;
};

// The whole run for the command line: the log file, the game, its first frame, the script and the
// frames after it. Returns the exit status.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace undercut

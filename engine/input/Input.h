#pragma once
// Input of one frame: keys that went down or up, the primary pointer (left mouse button or the first
// finger) pressed and released with its position, and the touches. A backend or a test feeds events
// at any time; the scene samples them once at the start of each frame, so a press and a release that
// arrive between two frames are both seen in the next one.
//
// Pointer positions are in screen pixels, origin at the bottom left, y up.
//
// Two kinds of reader: the game's components read the static queries (Input::GetMouseButtonUp and the
// rest); the interface's event system and the platform read a scene's Input through the instance
// queries. A withheld frame (a paused scene, or the frame a pause begins or ends) answers the static
// queries as if nothing were pressed, held or touched, while the instance queries still see
// everything: the pause menu gets its taps and the game under it gets none. Game code reads the
// statics so that the pause holds for it too.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- Queries on the current scene's input (what the game reads).
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool GetKey(std::string_view key);
    // Button 0 is the primary pointer.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vec2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int i);

    // Is `key` a name a keyboard reports: "a" .. "z", "0" .. "9", "f1" .. "f12", "[0]" .. "[9]" (the
    // number pad), "space", "escape", "return", "enter", "tab", "backspace", "delete", "left", "right",
    // "up", "down", "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    // "-", "=", ",", ".", "/".
    static bool IsKeyName(std::string_view key);

    // --- Feeding (a backend or a test). Key names are lower case: "m", "c", "escape", "f1", "space".
    void KeyDown(std::string key);
    void KeyUp(std::string key);
    void PointerMove(Vec2 pos);
    void PointerDown(Vec2 pos, int button = 0);
    void PointerUp(Vec2 pos, int button = 0);
    // Touches; the first finger down also drives the primary pointer.
    void TouchBegin(int fingerId, Vec2 pos);
    void TouchMove(int fingerId, Vec2 pos);
    void TouchEnd(int fingerId, Vec2 pos);

    // Applies the events queued since the last call. Called by the scene at the start of a frame.
    void Sample();
    // Keeps this frame's input from the static queries until the next Sample.
    void Withhold() { withheld_ = true; }
    bool Withheld() const { return withheld_; }

    // Instance queries (the statics above read the current scene's input through these).
    bool KeyWentDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
    bool KeyWentUp(std::string_view key) const { return up_.count(std::string(key)) > 0; }
    bool KeyHeld(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    bool ButtonWentDown(int b) const { return b >= 0 && b < 3 && buttonDown_[b]; }
    bool ButtonWentUp(int b) const { return b >= 0 && b < 3 && buttonUp_[b]; }
    bool ButtonHeld(int b) const { return b >= 0 && b < 3 && buttonHeld_[b]; }
    Vec2 PointerPosition() const { return pointer_; }
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    enum class Kind { KeyDown, KeyUp, Move, Down, Up, TouchBegin, TouchMove, TouchEnd };
    struct Event {
        Kind kind;
        std::string key;
        Vec2 pos{0.0f};
        int button = 0;
    };
    std::vector<Event> queue_;

    std::set<std::string, std::less<>> down_, up_, held_;
    bool buttonDown_[3] = {}, buttonUp_[3] = {}, buttonHeld_[3] = {};
    Vec2 pointer_{0.0f};
    std::vector<Touch> touches_;
    int primaryFinger_ = -1;
    bool withheld_ = false;
};

}  // namespace engine

/*
 * Turns queued device events into the state the game reads during a frame. The event methods only
 * append to a queue; Sample applies it in arrival order, updating what is held and the down and up
 * edges that last until the next sample. The static reads go through Current(), so they report
 * nothing without a scene or while input is withheld, except for the pointer's position. The first
 * finger down also acts as the pointer and button 0, so code written for a mouse works with touch.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// The current scene's input as the game may read it: none while it is withheld.
const Input* Current() {
    Scene* s = Scene::Current();
    return s && !s->input().Withheld() ? &s->input() : nullptr;
}
}  // namespace

bool Input::IsKeyName(std::string_view key) {
    static const char* const kNamed[] = {
        "space",     "escape", "return", "enter",      "tab",         "backspace", "delete",     "left",
        "right",     "up",     "down",   "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
        "right alt", "-",      "=",      ",",          ".",           "/"};
    // Letters are lower case only: "a" is a key name, "A" is not.
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9')))
        return true;
    // A digit in brackets, such as "[5]", is a name apart from the plain "5".
    if (key.size() == 3 && key[0] == '[' && key[2] == ']' && key[1] >= '0' && key[1] <= '9') return true;
    // Accepts "f1" to "f12". "f05" fails on its leading zero and "f13" on the range. A lone "f"
    // has already passed as a letter.
    if ((key.size() == 2 || key.size() == 3) && key[0] == 'f') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return key[1] != '0' && n >= 1 && n <= 12;
    }
    for (const char* name : kNamed)
        if (key == name) return true;
    return false;
}

bool Input::GetKeyDown(std::string_view key) { return Current() && Current()->KeyWentDown(key); }
bool Input::GetKeyUp(std::string_view key) { return Current() && Current()->KeyWentUp(key); }
bool Input::GetKey(std::string_view key) { return Current() && Current()->KeyHeld(key); }
bool Input::GetMouseButtonDown(int b) { return Current() && Current()->ButtonWentDown(b); }
bool Input::GetMouseButtonUp(int b) { return Current() && Current()->ButtonWentUp(b); }
bool Input::GetMouseButton(int b) { return Current() && Current()->ButtonHeld(b); }
Vec2 Input::MousePosition() {
    // Where the pointer is stays known while its presses are withheld.
    Scene* s = Scene::Current();
    return s ? s->input().PointerPosition() : Vec2(0.0f);
}
int Input::TouchCount() { return Current() ? int(Current()->Touches().size()) : 0; }
Touch Input::GetTouch(int i) {
    static const std::vector<Touch> none;
    // With no readable input the list is empty, so at() throws for any index; callers must stay
    // below TouchCount() in the same frame.
    return (Current() ? Current()->Touches() : none).at(size_t(i));
}

void Input::KeyDown(std::string key) { queue_.push_back({Kind::KeyDown, std::move(key)}); }
void Input::KeyUp(std::string key) { queue_.push_back({Kind::KeyUp, std::move(key)}); }
void Input::PointerMove(Vec2 pos) { queue_.push_back({Kind::Move, {}, pos}); }
void Input::PointerDown(Vec2 pos, int button) { queue_.push_back({Kind::Down, {}, pos, button}); }
void Input::PointerUp(Vec2 pos, int button) { queue_.push_back({Kind::Up, {}, pos, button}); }
// For touches the event's button field carries the finger id, which Sample reads back as such.
void Input::TouchBegin(int id, Vec2 pos) { queue_.push_back({Kind::TouchBegin, {}, pos, id}); }
void Input::TouchMove(int id, Vec2 pos) { queue_.push_back({Kind::TouchMove, {}, pos, id}); }
void Input::TouchEnd(int id, Vec2 pos) { queue_.push_back({Kind::TouchEnd, {}, pos, id}); }

void Input::Sample() {
    // Withholding lasts until the next sample, so it has to be set again for a frame that should
    // stay withheld.
    withheld_ = false;
    // Only the edges are cleared. Held keys and buttons carry over until their release event
    // arrives.
    down_.clear();
    up_.clear();
    for (int b = 0; b < 3; ++b) buttonDown_[b] = buttonUp_[b] = false;
    // Touches that ended last frame go; the rest are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;

    auto findTouch = [this](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    };
    auto pressButton = [this](int b) {
        if (b < 0 || b >= 3) return;
        buttonDown_[b] = true;
        buttonHeld_[b] = true;
    };
    auto releaseButton = [this](int b) {
        // A release without a press before it leaves no up edge. A press and release in one batch
        // sets both edges and ends up not held, so a quick click is still seen.
        if (b < 0 || b >= 3 || !buttonHeld_[b]) return;
        buttonUp_[b] = true;
        buttonHeld_[b] = false;
    };

    for (auto& e : queue_) {
        switch (e.kind) {
            case Kind::KeyDown:
                // Repeated down events for a key already held, as from auto-repeat, give no new
                // down edge.
                if (!held_.count(e.key)) down_.insert(e.key);
                held_.insert(e.key);
                break;
            case Kind::KeyUp:
                // erase returns how many it removed, so a key that was not held gives no up edge.
                if (held_.erase(e.key)) up_.insert(e.key);
                break;
            case Kind::Move: pointer_ = e.pos; break;
            case Kind::Down:
                pointer_ = e.pos;
                pressButton(e.button);
                break;
            case Kind::Up:
                pointer_ = e.pos;
                releaseButton(e.button);
                break;
            case Kind::TouchBegin: {
                auto it = findTouch(e.button);
                // An id still in the list is overwritten rather than added again, which keeps one
                // entry per finger.
                if (it == touches_.end()) touches_.push_back({e.button, e.pos, TouchPhase::Began});
                else *it = {e.button, e.pos, TouchPhase::Began};
                // A negative value means that no finger drives the pointer. Later fingers are only
                // listed as touches, so a second one neither moves the pointer nor presses the
                // button.
                if (primaryFinger_ < 0) {
                    primaryFinger_ = e.button;
                    pointer_ = e.pos;
                    pressButton(0);
                }
                break;
            }
            case Kind::TouchMove: {
                auto it = findTouch(e.button);
                if (it != touches_.end()) {
                    it->position = e.pos;
                    // A new touch keeps Began for its whole first frame, or the game would miss
                    // its start. One that begins at x = 10 and moves to 14 in the same batch reads
                    // as Began at 14.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                if (e.button == primaryFinger_) pointer_ = e.pos;
                break;
            }
            case Kind::TouchEnd: {
                auto it = findTouch(e.button);
                if (it != touches_.end()) {
                    it->position = e.pos;
                    // The ended touch stays listed until the next sample, so the game can see it
                    // for one frame. A tap that begins and ends in one batch shows only as Ended,
                    // while button 0 gets both edges.
                    it->phase = TouchPhase::Ended;
                }
                if (e.button == primaryFinger_) {
                    pointer_ = e.pos;
                    releaseButton(0);
                    // Fingers still down don't take over the pointer; the next one to touch does.
                    primaryFinger_ = -1;
                }
                break;
            }
        }
    }
    // Emptied once all events are applied, so that none counts again in the next frame.
    queue_.clear();
}

}  // namespace engine

#pragma once
// The frame and the fixed steps. The game's logic never steps by the length of a displayed frame: a
// scene is stepped (Scene::Step) only by kFixedStep, 1/60 s, and a displayed frame runs as many steps
// as the real time since the last frame calls for (none, one or several), then is drawn once. A slow
// phone therefore shows fewer frames of the same race, never a slower one, and the same seed and the
// same inputs give the same race at any frame rate: in the window, on the web page, in the harness at
// any --frame-time and in the race simulator.
//
// Input that arrived before a frame is sampled by the frame's first step only: the later steps of the
// same frame see no new presses, releases or keys (what is held stays held), so a tap is one tap
// however many steps its frame runs.
//
// The time owed is carried from frame to frame, so frames that are not a whole number of steps long
// (8 frames a second are 7.5 steps each) add up to real time. A real-time loop bounds the steps of one
// frame, so a device that cannot keep up does not fall ever further behind: the time beyond the bound
// is dropped (the game slows down rather than freezing). A speed above 1 runs that many times the
// steps for the same real time, and the bound grows with it (tests play a whole race faster).

#include <functional>

namespace engine {

class Scene;

// The length of one step of the game, in seconds.
inline constexpr float kFixedStep = 1.0f / 60.0f;

struct FixedStepOptions {
    // Most steps one frame may run at speed 1 (0: no bound, for runs that are not real time).
    int maxSteps = 0;
    // Steps run per step of real time; 1 is real time.
    int speed = 1;
    // A frame within this many steps of a whole number of steps counts as exactly that many (a display's
    // refresh jitters around its period; without this a 60 Hz display would now and then run no step in
    // one frame and two in the next). 0 takes every frame's time as it is.
    double snap = 0.0;
};

class FixedStepper {
public:
    explicit FixedStepper(Scene& scene, FixedStepOptions options = {});

    // Runs the steps that `seconds` of real time call for and returns how many ran (at least one for a
    // scene that never stepped, which is set up at once). `beforeStep`,
    // when given, runs before each step; returning false ends the frame there (the time of the steps
    // not run is dropped).
    int Advance(double seconds, const std::function<bool()>& beforeStep = {});

    // Forgets the time owed: after a stall that was not game time (a hidden page, a long load).
    void Reset() { owed_ = 0.0; }
    // Real time owed to the next frame, in steps of the game (always below one after a frame, unless
    // `beforeStep` ended it early).
    double OwedSteps() const { return owed_; }

    const FixedStepOptions& Options() const { return options_; }
    void SetSpeed(int speed);

private:
    Scene& scene_;
    FixedStepOptions options_;
    double owed_ = 0.0;  // in steps
};

}  // namespace engine

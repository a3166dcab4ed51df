// The frame and the fixed steps: a displayed frame runs the game's 1/60 s steps that its real time
// calls for, input reaches the first step of a frame only, and the pause layer stops game time and
// keeps input from the game while the interface still gets it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FixedSteps.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reactive/Timers.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;

// What the game's own code sees of the pointer and the clock in every step.
class InputWatch : public Component {
public:
    int downs = 0, ups = 0, heldSteps = 0, keys = 0;
    std::vector<float> deltas;

protected:
    void Update() override {
        downs += Input::GetMouseButtonDown(0) ? 1 : 0;
        ups += Input::GetMouseButtonUp(0) ? 1 : 0;
        heldSteps += Input::GetMouseButton(0) ? 1 : 0;
        keys += Input::GetKeyDown("m") ? 1 : 0;
        deltas.push_back(Time::DeltaTime());
    }
};

InputWatch& Watch(Scene& scene) {
    return scene.CreateGameObject("watch").AddComponent<InputWatch>();
}

struct FrameRateCase {
    const char* name;
    double frameSeconds;
    int frames;
    std::vector<int> firstSteps;  // the steps of the first frames
};

}  // namespace

// Whatever the frame rate, the game advances by whole 1/60 s steps and keeps real time: 8 frames a
// second are 7.5 steps each, alternating 7 and 8; a 144 Hz display runs a step in some frames only.
TEST(FixedSteps, AFrameRunsTheStepsItsRealTimeCallsFor) {
    const FrameRateCase cases[] = {
        {"60 fps", 1.0 / 60.0, 60, {1, 1, 1, 1}},
        {"30 fps", 1.0 / 30.0, 30, {2, 2, 2}},
        {"10 fps", 0.1, 10, {6, 6, 6}},
        {"8 fps", 0.125, 8, {7, 8, 7, 8}},
        {"144 fps", 1.0 / 144.0, 144, {0, 0, 1, 0, 1, 0, 0}},
        {"5 fps", 0.2, 5, {12, 12}},
        {"frame time as a float (0.1f)", double(0.1f), 10, {6, 6}},
    };
    for (const FrameRateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.Step(float(kStep));  // set up
        FixedStepper stepper(scene);
        std::vector<int> steps;
        int total = 0;
        for (int f = 0; f < c.frames; ++f) {
            const int n = stepper.Advance(c.frameSeconds);
            if (steps.size() < c.firstSteps.size()) steps.push_back(n);
            total += n;
        }
        EXPECT_EQ(steps, c.firstSteps);
        EXPECT_EQ(total, 60) << "one second of frames is 60 steps of 1/60 s";
        EXPECT_NEAR(scene.clock().time, 1.0 + kStep, 1e-6);
        EXPECT_EQ(scene.clock().deltaTime, 1.0f / 60.0f) << "every step is 1/60 s long";
    }
}

// A real-time loop bounds a frame's steps: a stall is not caught up, and the next frame starts afresh.
// A speed of N runs N times the steps, and its bound is N times as large.
TEST(FixedSteps, TheBoundDropsAStallAndGrowsWithTheSpeed) {
    struct Case {
        const char* name;
        int maxSteps, speed;
        double frame;
        int steps, nextSteps;  // for `frame`, then for a 1/60 s frame
    } cases[] = {
        {"a 1 s stall, bound 12", 12, 1, 1.0, 12, 1},
        {"exactly the bound", 12, 1, 0.2, 12, 1},
        {"no bound", 0, 1, 1.0, 60, 1},
        {"speed 4 at 60 fps", 12, 4, 1.0 / 60.0, 4, 4},
        {"speed 4, a 1 s stall", 12, 4, 1.0, 48, 4},
        {"speed 16 at 10 fps", 12, 16, 0.1, 96, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.Step(float(kStep));
        FixedStepper stepper(scene, {c.maxSteps, c.speed, 0.0});
        EXPECT_EQ(stepper.Advance(c.frame), c.steps);
        EXPECT_EQ(stepper.Advance(1.0 / 60.0), c.nextSteps);
    }
}

// A display's refresh jitters around its period; with slack the frames of a 60 Hz display run one
// step each instead of now none and now two. 8 frames a second are far from a whole step and keep
// their exact time.
TEST(FixedSteps, SnappingKeepsAJitteringDisplayAtOneStepAFrame) {
    const double jitter[] = {0.0162, 0.0171, 0.0165, 0.0169, 0.0160, 0.0173};
    for (double snap : {0.0, 0.1}) {
        Scene scene;
        scene.Step(float(kStep));
        FixedStepper stepper(scene, {12, 1, snap});
        std::vector<int> steps;
        for (int round = 0; round < 10; ++round)
            for (double dt : jitter) steps.push_back(stepper.Advance(dt));
        const bool allOne = std::all_of(steps.begin(), steps.end(), [](int n) { return n == 1; });
        EXPECT_EQ(allOne, snap > 0.0) << "snap " << snap;
    }
    Scene scene;
    scene.Step(float(kStep));
    FixedStepper stepper(scene, {12, 1, 0.1});
    int total = 0;
    for (int f = 0; f < 8; ++f) total += stepper.Advance(0.125);
    EXPECT_EQ(total, 60);
}

// Frames of no time, a clock that went backwards or a broken one run nothing; a scene that never
// stepped is set up by its first frame all the same.
TEST(FixedSteps, EmptyAndBrokenFramesRunNoStepButTheFirst) {
    Scene scene;
    FixedStepper stepper(scene, {12, 1, 0.1});
    EXPECT_EQ(stepper.Advance(0.0), 1) << "the first frame sets the scene up";
    for (double dt : {0.0, -1.0, std::nan(""), HUGE_VAL, 0.004}) EXPECT_EQ(stepper.Advance(dt), 0) << dt;
    EXPECT_EQ(scene.clock().frameCount, 1u);
}

// Presses, releases and keys that arrived before a frame reach its first step only; what is held
// stays held through every step of the frame.
TEST(FixedSteps, InputReachesTheFirstStepOfAFrameOnly) {
    Scene scene;
    InputWatch& watch = Watch(scene);
    FixedStepper stepper(scene);
    stepper.Advance(kStep);

    scene.input().PointerDown(Vec2(10.0f), 0);
    scene.input().KeyDown("m");
    EXPECT_EQ(stepper.Advance(0.1), 6);
    EXPECT_EQ(watch.downs, 1);
    EXPECT_EQ(watch.keys, 1);
    EXPECT_EQ(watch.heldSteps, 6);
    scene.input().PointerUp(Vec2(10.0f), 0);
    stepper.Advance(0.1);
    EXPECT_EQ(watch.ups, 1);
    EXPECT_EQ(watch.heldSteps, 6);
}

// The pause and the time scale are two layers: game time runs only while neither stops it, and
// neither changes the other.
TEST(ScenePause, GameTimeRunsOnlyWhileNeitherThePauseNorTheTimeScaleStopsIt) {
    struct Case {
        const char* name;
        bool paused;
        float scale;
        double gameSeconds;  // after one second of steps
    } cases[] = {
        {"running", false, 1.0f, 1.0},
        {"paused", true, 1.0f, 0.0},
        {"time scale 0 (a tutorial prompt)", false, 0.0f, 0.0},
        {"both", true, 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        int fired = 0;
        auto timer = Timer(0.5, [&] { ++fired; });
        Time::SetTimeScale(c.scale);
        scene.SetPaused(c.paused);
        FixedStepper stepper(scene);
        stepper.Advance(1.0);
        EXPECT_NEAR(scene.clock().time, c.gameSeconds, 1e-6);
        EXPECT_NEAR(scene.clock().unscaledTime, 1.0, 1e-6) << "real time always runs";
        EXPECT_EQ(fired, c.gameSeconds > 0.5 ? 1 : 0) << "timers run on game time";
        EXPECT_EQ(Time::TimeScale(), c.scale) << "the pause leaves the time scale alone";
        EXPECT_EQ(Time::Paused(), c.paused);
        scene.SetPaused(false);
        EXPECT_EQ(Time::TimeScale(), c.scale) << "and so does the resume";
    }
}

// While paused the game reads no input, but the interface (the scene's Input itself) sees all of it.
// The frame in which the pause begins or ends is the pause menu's too: its tap reaches nothing below.
TEST(ScenePause, InputIsWithheldFromTheGameWhilePausedAndInTheFramesThatPauseOrResume) {
    // Stands in for the pause button and the menu's resume button: a tap left of x = 50 toggles the
    // pause, read as the interface reads input, before any of the game's code runs in the frame.
    struct PauseButton : Component {
        void Update() override {
            const Input& in = scene().input();
            if (in.ButtonWentUp(0) && in.PointerPosition().x < 50.0f) scene().SetPaused(!scene().Paused());
        }
    };
    Scene scene;
    scene.CreateGameObject("button").AddComponent<PauseButton>();
    InputWatch& game = Watch(scene);
    scene.Step(float(kStep));
    auto tapAt = [&](float x) {
        scene.input().PointerDown(Vec2(x, 5.0f), 0);
        scene.input().PointerUp(Vec2(x, 5.0f), 0);
        scene.Step(float(kStep));
    };

    struct Step {
        const char* what;
        float x;
        bool pausedAfter;
        int gameUps;  // releases the game has seen so far
    } steps[] = {
        {"a tap on the game", 200.0f, false, 1},
        {"the tap that pauses", 10.0f, true, 1},
        {"a tap on the game while paused", 200.0f, true, 1},
        {"the tap that resumes", 10.0f, false, 1},
        {"a tap on the game again", 200.0f, false, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        tapAt(s.x);
        EXPECT_TRUE(scene.input().ButtonWentUp(0)) << "the interface sees every tap";
        EXPECT_EQ(scene.Paused(), s.pausedAfter);
        EXPECT_EQ(game.ups, s.gameUps);
        EXPECT_EQ(game.downs, s.gameUps);
    }
    EXPECT_EQ(Input::MousePosition(), Vec2(200.0f, 5.0f)) << "where the pointer is stays known";
}

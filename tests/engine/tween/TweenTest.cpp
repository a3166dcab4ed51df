/*
 * Starts tweens, steps a Scene by known amounts of time and reads back what the tweens wrote. The
 * target is either a plain float wrapped in Value or the transform of a GameObject, and
 * completions are counted by callbacks that capture local counters by reference. Step lengths are
 * chosen to land clearly before or after a tween's end, so the checks do not hang on the exact
 * frame in which it finishes.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
struct Value {
    float v = 0.0f;
    Tween To(float end, float duration) {
        // Both lambdas hold this, so a Value has to stay at its address for as long as its tween
        // may run.
        return Tweens::To([this] { return v; }, [this](const float& x) { v = x; }, end, duration);
    }
};
}  // namespace

TEST(Tween, ReachesItsEndOnTimeAndCallsCompletionOnce) {
    Scene scene;
    Value x;
    int done = 0;
    x.To(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    scene.StepSeconds(0.5);
    // Halfway through a linear second from 0 to 10 gives 5. The tolerance of 0.2 is 0.02 s of
    // travel, a little more than one 1/60 s frame (0.167).
    EXPECT_NEAR(x.v, 5.0f, 0.2f);
    // The total is now 1.1 s: the spare 0.1 s would show a value running past 10 or a second
    // completion.
    scene.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(x.v, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(Tween, YoyoOfSixLoopsEndsAtItsStartValue) {
    Scene scene;
    Value x{2.0f};
    int done = 0;
    x.To(8.0f, 0.25f).SetLoops(6, LoopType::Yoyo).OnComplete([&] { ++done; });
    // 0.74 s is just before the end of the third loop, a forward one, so the value is well on its
    // way to 8.
    scene.StepSeconds(0.25 * 3 - 0.01);
    EXPECT_GT(x.v, 2.0f);
    // 0.74 + 0.78 = 1.52 s, just past the six loops of 0.25 s. Every second loop runs back, so an
    // even count finishes on 2, not on 8.
    scene.StepSeconds(1.5 - 0.74 + 0.02);
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, EasingsStartAndEndOnTheirValues) {
    for (Ease e : {Ease::Linear, Ease::InExpo, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::InOutSine,
                   Ease::Default}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "InBack pulls back first";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "OutBack overshoots";
    EXPECT_LT(Evaluate(Ease::InExpo, 0.5f), 0.05f) << "InExpo stays near its start";
    EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 0.5f), Evaluate(Ease::OutQuad, 0.5f));
}

TEST(Tween, FromIsAppliedAtOnceAndDelayHoldsTheStart) {
    Scene scene;
    Value alpha{0.3f};
    alpha.To(0.0f, 1.0f).From(1.0f).SetEase(Ease::InExpo).SetDelay(0.5f);
    // No step has run yet: the 1.0 comes from From itself, which replaced the initial 0.3.
    EXPECT_FLOAT_EQ(alpha.v, 1.0f);
    scene.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(alpha.v, 1.0f);
    // 0.4 + 1.2 = 1.6 s, past the 0.5 s delay plus the 1 s duration.
    scene.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(alpha.v, 0.0f);
}

TEST(Tween, PunchScaleSwingsAndEndsWhereItStarted) {
    Scene scene;
    auto& label = scene.CreateGameObject("money");
    label.transform().SetLocalScale(Vec3(1.0f));
    Tweens::PunchScale(label.transform(), Vec3(0.25f), 0.5f, 10, 1.0f);
    float maxSeen = 1.0f, minSeen = 1.0f;
    // 40 frames of 1/60 s are about 0.67 s, so the 0.5 s punch is over before the final scale is
    // read.
    for (int i = 0; i < 40; ++i) {
        scene.Step(1.0f / 60.0f);
        maxSeen = std::max(maxSeen, label.transform().LocalScale().x);
        minSeen = std::min(minSeen, label.transform().LocalScale().x);
    }
    EXPECT_GT(maxSeen, 1.1f);
    EXPECT_LT(minSeen, 0.95f);
    EXPECT_FLOAT_EQ(label.transform().LocalScale().x, 1.0f);
}

TEST(Tween, KillOnATargetCompletesOrDropsItsTweens) {
    Scene scene;
    auto& coin = scene.CreateGameObject("coin");
    int completed = 0;
    Tweens::Move(coin.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tweens::PunchScale(coin.transform(), Vec3(0.5f), 1.0f);
    scene.StepFrames(10);
    // Passing true jumps both tweens to their ends and runs the completion; the result counts the
    // tweens killed.
    EXPECT_EQ(Tweens::Kill(coin.transform(), true), 2);
    EXPECT_FLOAT_EQ(coin.transform().Position().x, 10.0f);
    EXPECT_FLOAT_EQ(coin.transform().LocalScale().x, 1.0f) << "a killed punch snaps to its end";
    EXPECT_EQ(completed, 1);

    Tweens::Move(coin.transform(), {0, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    scene.StepFrames(10);
    // Without true the tween is dropped where it stands: x stays between 10 and 0, and completed
    // keeps the 1 from the first kill.
    Tweens::Kill(coin.transform());
    float x = coin.transform().Position().x;
    scene.StepFrames(60);
    EXPECT_FLOAT_EQ(coin.transform().Position().x, x);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, InfiniteLoopsRunUntilKilled) {
    Scene scene;
    Value x;
    Tween t = x.To(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo);
    scene.StepSeconds(10.0);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

// A completion run by a kill may itself kill another target's tweens: the outer kill still reaches
// every tween of its own target, and the other target's tween is stopped where it stood.
TEST(Tween, AKillReachesAllItsTargetsTweensWhenACompletionKillsAnotherTarget) {
    Scene scene;
    auto& coin = scene.CreateGameObject("coin");
    auto& gem = scene.CreateGameObject("gem");
    int coinScaled = 0;
    Tweens::Move(coin.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { Tweens::Kill(gem.transform()); });
    // Started between the coin's two tweens, so the nested kill removes a neighbour of both while
    // the outer kill is still at work.
    Tween gemMove = Tweens::Move(gem.transform(), {5, 0, 0}, 1.0f);
    Tweens::Scale(coin.transform(), Vec3(2.0f), 1.0f).OnComplete([&] { ++coinScaled; });
    scene.StepFrames(10);

    // The count covers the coin's move and scale only, not the gem's tween killed on the way.
    EXPECT_EQ(Tweens::Kill(coin.transform(), true), 2);
    EXPECT_FLOAT_EQ(coin.transform().Position().x, 10.0f);
    EXPECT_FLOAT_EQ(coin.transform().LocalScale().x, 2.0f);
    EXPECT_EQ(coinScaled, 1);
    EXPECT_FALSE(gemMove.IsActive());
    const float gemX = gem.transform().Position().x;
    scene.StepFrames(60);
    EXPECT_FLOAT_EQ(gem.transform().Position().x, gemX);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// A menu's animation runs on real time: through a paused scene and a stopped clock, while a tween of
// the game's time stands still.
TEST(Tween, AnUnscaledTweenRunsThroughAPauseAndAStoppedClock) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "time scale 0");
        Scene scene;
        if (paused)
            scene.SetPaused(true);
        else
            Time::SetTimeScale(0.0f);
        Value menu, game;
        menu.To(1.0f, 0.25f).SetEase(Ease::Linear).SetUnscaled();
        game.To(1.0f, 0.25f).SetEase(Ease::Linear);
        scene.StepSeconds(0.3);
        EXPECT_FLOAT_EQ(menu.v, 1.0f);
        EXPECT_FLOAT_EQ(game.v, 0.0f);
        // The time scale is set through a static call, not on the scene, so it is put back before
        // the next test. A failed EXPECT does not leave the loop, so this line is still reached.
        Time::SetTimeScale(1.0f);
    }
}

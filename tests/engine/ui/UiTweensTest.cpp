/*
 * Runs the UI tweens on stepped scene time and checks the values they reach, that each changes
 * only its own property, and that none outlives its target. Most tests sample once during a tween
 * and again a little past its duration, when the end value must be exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/UiTweens.h"
#include "UiFixture.h"

using namespace uitest;

namespace {

TEST_F(UiTest, APanelSlidesByItsAnchoredPositionAndStopsWithItsTransform) {
    RectTransform& panel = Element("Panel", Vec2(0.0f), Vec2(400.0f));
    UiTweens::AnchorPosY(panel, -1000.0f, 1.0f).SetEase(Ease::InBack);
    scene.StepSeconds(0.2);
    EXPECT_GT(panel.AnchoredPosition().y, 0.0f) << "InBack first pulls back";
    scene.StepSeconds(0.9);
    EXPECT_EQ(panel.AnchoredPosition(), Vec2(0.0f, -1000.0f));
    EXPECT_EQ(panel.transform().Position().y, 540.0f - 1000.0f);

    UiTweens::AnchorPos(panel, Vec2(300.0f, 0.0f), 1.0f);
    scene.StepSeconds(0.5);
    // The tween was started on the RectTransform but is killed through its Transform. The count is
    // 1 because the earlier slide has already finished.
    EXPECT_EQ(Tweens::Kill(panel.transform()), 1);
    Vec2 stopped = panel.AnchoredPosition();
    scene.StepSeconds(1.0);
    EXPECT_EQ(panel.AnchoredPosition(), stopped);
}

TEST_F(UiTest, OneAxisTweensLeaveTheOtherAxisAlone) {
    RectTransform& strip = Element("Strip", Vec2(0.0f, 200.0f), Vec2(800.0f, 100.0f));
    UiTweens::AnchorPosY(strip, -600.0f, 0.5f).SetEase(Ease::InOutBack);
    // Both tweens run on one anchored position. This one ends first, so if the Y tween wrote back
    // the x it started with, the final 50 would be lost.
    UiTweens::AnchorPosX(strip, 50.0f, 0.25f);
    scene.StepSeconds(0.6);
    EXPECT_EQ(strip.AnchoredPosition(), Vec2(50.0f, -600.0f));

    UiTweens::Size(strip, Vec2(100.0f, 10.0f), 0.25f);
    scene.StepSeconds(0.3);
    EXPECT_EQ(strip.Size(), Vec2(100.0f, 10.0f));
}

TEST_F(UiTest, ABlinkingGroupEndsVisible) {
    RectTransform& timer = Element("Timer", Vec2(0.0f), Vec2(100.0f));
    auto& group = timer.gameObject().AddComponent<CanvasGroup>();
    int done = 0;
    // Six legs of 0.25 s take 1.5 s, and an even number of yoyo legs ends on the starting alpha,
    // 1. OnComplete counts the whole tween, not each leg.
    UiTweens::Fade(group, 0.0f, 0.25f).SetLoops(6, LoopType::Yoyo).OnComplete([&] { ++done; });
    scene.StepSeconds(0.25);
    EXPECT_NEAR(group.Alpha(), 0.0f, 0.05f);
    scene.StepSeconds(1.3);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(UiTest, GraphicTweensChangeWhatTheySayAndNothingElse) {
    Image& overlay = Panel("Overlay", Vec2(0.0f), Vec2(1920.0f, 1080.0f));
    overlay.SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    UiTweens::Fade(overlay, 0.0f, 1.0f).From(1.0f).SetEase(Ease::InExpo);
    EXPECT_EQ(overlay.Alpha(), 1.0f) << "the start value is applied at once";
    scene.StepSeconds(0.5);
    // InExpo has covered only about 3% of the way at half time, so alpha is still near 0.97.
    EXPECT_GT(overlay.Alpha(), 0.9f);
    scene.StepSeconds(0.6);
    EXPECT_EQ(overlay.GetColor(), Color(0.1f, 0.2f, 0.3f, 0.0f));

    UiTweens::Color(overlay, Color(1.0f, 0.0f, 0.0f, 1.0f), 0.5f).SetLoops(-1, LoopType::Yoyo);
    scene.StepSeconds(0.5);
    EXPECT_NEAR(overlay.GetColor().x, 1.0f, 0.01f);

    overlay.SetType(ImageType::Filled);
    overlay.SetFillAmount(1.0f);
    UiTweens::Fill(overlay, 0.0f, 0.5f).SetEase(Ease::OutBack);  // overshoots: the fill stays in range
    // At 80% of the time OutBack is past its target, which would put the fill below 0 without a
    // clamp.
    scene.StepSeconds(0.4);
    EXPECT_GE(overlay.FillAmount(), 0.0f);
    scene.StepSeconds(0.2);
    EXPECT_EQ(overlay.FillAmount(), 0.0f);

    auto& ring = Element("Ring", Vec2(0.0f), Vec2(50.0f)).gameObject().AddComponent<ProgressRing>();
    UiTweens::Progress(ring, 0.75f, 0.5f);
    scene.StepSeconds(0.6);
    EXPECT_EQ(ring.Progress(), 0.75f);
}

TEST_F(UiTest, TweensEndWithWhatTheyChange) {
    Image& image = Panel("Coin", Vec2(0.0f), Vec2(50.0f));
    UiTweens::Fade(image, 0.0f, 1.0f);
    RectTransform& rt = *image.rectTransform();
    UiTweens::AnchorPos(rt, Vec2(500.0f), 1.0f);
    scene.StepSeconds(0.2);
    scene.Destroy(image.gameObject());
    scene.StepSeconds(1.0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // A RectTransform removed alone leaves its Transform's tween harmless.
    RectTransform& lone = Element("Lone", Vec2(0.0f), Vec2(50.0f));
    GameObject& owner = lone.gameObject();
    UiTweens::AnchorPos(lone, Vec2(500.0f), 1.0f);
    // Only the component goes; its object and Transform stay, so their position can be watched
    // beyond the tween's full second.
    scene.Destroy(lone);
    scene.Step(1.0f / 60.0f);
    const Vec3 left = owner.transform().LocalPosition();
    scene.StepSeconds(1.1);
    EXPECT_EQ(owner.transform().LocalPosition(), left);
}

}  // namespace

#pragma once
// Tweens of interface values, on top of engine/tween (so they run on the scaled clock and take the
// usual SetEase, SetDelay, SetLoops, From, OnComplete). Each is bound to what it changes and ends with
// it: layout tweens to the element's Transform (so Tweens::Kill(rect.transform()) stops them with the
// element's move, scale and rotation tweens), graphic tweens to the graphic, fades of a group to the
// group.
//
//   UiTweens::AnchorPosY(panel, -1000.0f, 1.0f).SetEase(Ease::InBack);
//   UiTweens::Fade(group, 0.0f, 0.25f).SetLoops(6, LoopType::Yoyo);

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class ProgressRing;
class RectTransform;

namespace UiTweens {

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
// One axis; the other is left to whatever else moves it.
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
Tween Size(RectTransform& rect, Vec2 end, float duration);

Tween Fade(CanvasGroup& group, float end, float duration);
// The colour's alpha only.
Tween Fade(Graphic& graphic, float end, float duration);
Tween Color(Graphic& graphic, engine::Color end, float duration);
Tween Fill(Image& image, float end, float duration);
Tween Progress(ProgressRing& ring, float end, float duration);

}  // namespace UiTweens

}  // namespace engine::ui

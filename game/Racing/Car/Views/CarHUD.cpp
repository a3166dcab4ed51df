/*
 * Keeps a car's floating label current and in place. Bind writes the driver's name once and
 * subscribes to placement, tyre life and tyre, so those parts change by callback. When the label
 * sits under a CarLabelLayout, Bind registers with it and LateUpdate leaves the position alone;
 * otherwise LateUpdate projects the car's position onto the canvas each frame.
 */
#include "game/Racing/Car/Views/CarHUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/CarLabelLayout.h"

namespace Racing::Car::Views {

void CarHUD::Bind(CarStateManager& car) {
    _car = engine::Ptr<CarStateManager>(&car);
    CarPropertyManager& props = *car.PropertyManager;
    const Properties::DriverPropertiesSO& driver = *props.Driver;
    if (auto* name = _nameText.get()) name->SetText(driver.Alias);

    car.RaceInfo->Placement
        .Subscribe([this](const int& place) {
            if (auto* text = _placementText.get()) text->SetText(std::to_string(place));
        })
        .AddTo(gameObject());
    props.TyreLifeTime
        .Subscribe([this](const float& life) {
            // The ring shows wear rather than life: a life of 0.75 gives a progress of 0.25.
            if (auto* ring = _tyreFill.get()) ring->SetProgress(1.0f - life);
        })
        .AddTo(gameObject());
    props.Tyre
        .Subscribe([this](const Properties::TyreRef& tyre) {
            // With no tyre set, the ring and text keep what they last showed.
            if (!tyre) return;
            if (auto* ring = _tyreFill.get()) ring->SetBaseColor(tyre->Color);
            if (auto* text = _tyreText.get()) {
                text->SetText(tyre->Alias);
                text->SetColor(tyre->Color);
            }
        })
        .AddTo(gameObject());

    if (driver.IsPlayer) {
        if (auto* back = _back.get()) back->SetColor(_playerColor);
        if (auto* name = _nameText.get()) name->SetColor(engine::Color(1.0f));
    }

    if (auto* label = _label.get()) {
        if (auto* layout = label->GetComponentInParent<CarLabelLayout>()) {
            _layout = engine::Ptr<CarLabelLayout>(layout);
            layout->Register(*this);
        }
    }
}

void CarHUD::ShowLabel(bool shown) {
    if (auto* label = _label.get())
        if (label->gameObject().ActiveSelf() != shown) label->gameObject().SetActive(shown);
}

// Moves the alpha by one step per call and stops at the ends: from 0.9 a step of 0.25 gives 1. The
// label stays active until the alpha reaches 0, so a fade-out remains visible.
void CarHUD::Fade(bool shown, float step) {
    _alpha = std::clamp(_alpha + (shown ? step : -step), 0.0f, 1.0f);
    engine::ui::RectTransform* label = _label.get();
    if (!label) return;
    if (auto* group = label->GetComponent<engine::ui::CanvasGroup>()) group->SetAlpha(_alpha);
    ShowLabel(_alpha > 0.0f);
}

void CarHUD::PointAt(engine::Vec2 from, engine::Vec2 target) {
    engine::ui::RectTransform* stem = _stem.get();
    if (!stem) return;
    const engine::Vec2 d = target - from;
    const float length = glm::length(d);
    // A stem of 8 units or less is hidden, which also keeps a near-zero vector from setting the
    // angle.
    const bool shown = length > 8.0f;
    if (stem->gameObject().ActiveSelf() != shown) stem->gameObject().SetActive(shown);
    if (!shown) return;
    stem->SetSize(engine::Vec2(stem->Size().x, length));
    // The stem hangs down from its pivot; turned so that it reaches the target.
    const float angle = std::atan2(d.x, -d.y) * 180.0f / engine::kPi;
    // Straight below, d = (0, -10) gives 0 degrees; directly right, d = (10, 0) gives 90.
    stem->transform().SetLocalRotation(engine::AngleAxis(angle, engine::Vec3(0.0f, 0.0f, 1.0f)));
}

void CarHUD::OnDisable() {
    // Fading in after the next enable starts from nothing.
    _alpha = 0.0f;
    ShowLabel(false);
}

void CarHUD::LateUpdate() {
    if (_layout) return;
    engine::ui::RectTransform* label = _label.get();
    if (!label) return;
    if (!_canvas) _canvas = engine::Ptr<engine::ui::Canvas>(engine::ui::FindRootCanvas(label->gameObject()));
    const engine::Camera* camera = engine::Camera::Main();
    const engine::ui::Canvas* canvas = _canvas.get();
    if (!camera || !canvas) {
        ShowLabel(false);
        return;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(transform().Position() + _labelOffset);
    // A point behind the camera has no usable screen position, so its label is hidden instead of
    // moved.
    const bool visible = screen.z > 0.0f;
    ShowLabel(visible);
    if (!visible) return;
    const engine::Vec2 at = canvas->ScreenToCanvas(engine::Vec2(screen.x, screen.y));
    label->transform().SetPosition(engine::Vec3(at.x, at.y, 0.0f));
}

}  // namespace Racing::Car::Views

/*
 * Moves a marker over the minimap by passing its target's world x and z through UISpline::MapPoint
 * each frame. Start takes the map's Track once, so the map must have its track by then.
 */
#include "game/Game/UICarDot.h"

#include "engine/core/GameObject.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/UISpline.h"

void UICarDot::Bind(CarRaceInfo& car) {
    _target = engine::Ptr<engine::Transform>(&car.transform());
}

void UICarDot::Start() {
    _rect = engine::Ptr<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    if (const UISpline* map = GetComponentInParent<UISpline>()) _track = map->Track;
}

void UICarDot::Update() {
    const engine::Transform* target = _target.get();
    engine::ui::RectTransform* rect = _rect.get();
    const engine::MeshRenderer* track = _track.get();
    // The handles are read afresh each frame, since the car can go while its dot remains.
    if (!target || !rect || !track || !track->GetMesh()) return;
    const engine::Transform* parent = transform().Parent();
    const auto* parentRect =
        parent ? parent->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!parentRect) return;
    const engine::Vec3 p = target->Position();
    engine::Vec2 at;
    // MapPoint leaves `at` unset when it fails, so the position is written only on success.
    if (UISpline::MapPoint(engine::Vec2(p.x, p.z), track->GetMesh()->GetBounds(), parentRect->Size(), at))
        rect->SetAnchoredPosition(at);
}

#pragma once
// UICarDot: a car's dot on the minimap, a small interface element under the UISpline's object. Every
// frame it moves to the minimap point of its car's world position, by the UISpline's mapping, its
// parent's size standing for the minimap's rectangle (the dot is anchored at the parent's centre).
// A dot without a car, or whose car is gone, stays where it is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

class CarRaceInfo;

class UICarDot : public engine::Component {
public:
    // --- Authored, or set by Bind: the car the dot follows.
    engine::Ptr<engine::Transform> _target;

    // Follows `car` (the transform of its lap tracker's object).
    void Bind(CarRaceInfo& car);

protected:
    // Finds the dot's own rectangle and the track of the UISpline on this object or above it.
    void Start() override;
    void Update() override;

private:
    engine::Ptr<engine::MeshRenderer> _track;
    engine::Ptr<engine::ui::RectTransform> _rect;
};

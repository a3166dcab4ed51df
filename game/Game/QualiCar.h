#pragma once
// QualiCar: the separate car model that drives the qualifying lap. It wears the livery of its car
// definition and the colour of its driver, and lets its engine sound be heard only while it moves. The
// race installer starts and stops its spline follower; this component only dresses it and follows
// that. Lives with the race copy.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"

class QualiCar : public engine::Component {
public:
    // --- Authored.
    Properties::DriverRef Driver;
    Properties::CarRef Car;
    engine::Ptr<engine::MeshRenderer> BodyMesh;
    std::vector<engine::Ptr<engine::MeshRenderer>> DriverMesh;

protected:
    void Start() override;
    // The engine sound is muted while the car stands.
    void Update() override;

private:
    engine::Ptr<engine::SplineFollower> _sf;
    engine::Ptr<engine::AudioSource> _source;
};

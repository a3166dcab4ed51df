#pragma once
// QualiCar: the separate car model that drives the qualifying lap. It wears the livery of its car
// definition and the colour of its driver, and lets its engine sound be heard only while it moves. The
// race installer starts and stops its spline follower; this component dresses it, follows that, and
// runs the lap's banner: a caption that says what the player watches, over a tap anywhere that hurries
// the lap on (the car drives on faster, so it still crosses the line twice and the grid screen comes
// as it would). Lives with the race copy.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Button.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"

class QualiCar : public engine::Component {
public:
    // --- Authored.
    Properties::DriverRef Driver;
    Properties::CarRef Car;
    engine::Ptr<engine::MeshRenderer> BodyMesh;
    std::vector<engine::Ptr<engine::MeshRenderer>> DriverMesh;
    // The lap's caption, shown from the start of the qualifying stage to the end of the lap; hidden in
    // the scene. A tap on `_skip` (covering the screen under the caption) hurries the lap.
    engine::Ptr<engine::GameObject> _banner;
    engine::Ptr<engine::ui::Button> _skip;
    // How much faster a hurried lap is driven.
    float _hurry = 6.0f;

    // Drives the rest of the lap `_hurry` times faster. Once per lap.
    void Hurry();
    bool Hurried() const { return _hurried; }

protected:
    void Start() override;
    // The engine sound is muted while the car stands; the banner shows until the lap is over.
    void Update() override;
    void OnDisable() override;

private:
    engine::Ptr<engine::SplineFollower> _sf;
    engine::Ptr<engine::AudioSource> _source;
    bool _followed = false;
    bool _hurried = false;
};

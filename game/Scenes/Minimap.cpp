#include "game/Scenes/Minimap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/UICarDot.h"
#include "game/Game/UISpline.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Scenes/TrackBuilder.h"
#include "game/Scenes/UiKit.h"
#include "game/Vorlo/Utility/GraphicColorLerper.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
using Kit::kBottomLeft;
using Kit::kCentre;
using Kit::kTopRight;

namespace {

// The card's margin round the drawing.
constexpr float kMargin = 18.0f;
constexpr float kDotSize = 22.0f;
constexpr float kPlayerDotSize = 34.0f;

const Color kCard{0.06f, 0.07f, 0.09f, 0.82f};
const Color kRoad{0.86f, 0.88f, 0.92f, 0.95f};
const Color kPlayer{0.09f, 0.55f, 0.95f, 1.0f};

// Shows its ring while its car spins out: a yellow warning that pulses on the map.
class SpinAlert : public engine::Component {
public:
    engine::Ptr<Racing::Car::CarStateManager> _car;
    engine::Ptr<GameObject> _ring;

protected:
    void LateUpdate() override {
        const Racing::Car::CarStateManager* car = _car.get();
        GameObject* ring = _ring.get();
        if (!ring) return;
        const bool spinning = car && car->IsSpinning();
        if (ring->ActiveSelf() != spinning) ring->SetActive(spinning);
    }
};

// A soft ring behind a dot that pulses between `color` and a faint copy of it.
ui::Image& PulsingRing(GameObject& dot, const std::string& name, float size, const Color& color,
                       float speed) {
    ui::Image& ring = Kit::Box(dot, name, kCentre, Vec2(0.0f), Vec2(size), color, Kit::Taps::Pass);
    ring.SetSprite("circle_soft");
    auto& pulse = ring.gameObject().AddComponent<Vorlo::Utility::GraphicColorLerper>();
    pulse.Base = color;
    pulse.Secondary = Color(color.x, color.y, color.z, color.w * 0.15f);
    pulse.Speed = speed;
    return ring;
}

// One dot: a disc in `color` over a darker (or, for the player, white) rim so it reads on the light
// road, with the rings behind it: the player's beacon, and the warning while the car spins.
UICarDot& Dot(GameObject& map, Racing::Car::CarStateManager* car, const std::string& name, float size,
              const Color& rim, const Color& color, bool player) {
    ui::RectTransform& root = Kit::Element(map, name, kCentre, Vec2(0.0f), Vec2(size));
    GameObject& dot = root.gameObject();
    if (player) PulsingRing(dot, "Beacon", size * 2.2f, Color(1.0f, 1.0f, 1.0f, 0.7f), 1.5f);
    ui::Image& warning = PulsingRing(dot, "SpinWarning", size * 2.6f, Color(1.0f, 0.82f, 0.1f, 1.0f), 4.0f);
    warning.gameObject().SetActive(false);
    auto& alert = dot.AddComponent<SpinAlert>();
    alert._car = engine::Ptr<Racing::Car::CarStateManager>(car);
    alert._ring = engine::Ptr<GameObject>(&warning.gameObject());
    Kit::Box(dot, "Rim", kCentre, Vec2(0.0f), Vec2(size), rim, Kit::Taps::Pass).SetSprite("circle");
    Kit::Box(dot, "Face", kCentre, Vec2(0.0f), Vec2(size * 0.7f), color, Kit::Taps::Pass).SetSprite("circle");
    return dot.AddComponent<UICarDot>();
}

// The track surface for the map: the road between its edges (drawn a little wider than it is, so that
// it reads on a phone), a cross-section every few units, at the track's place. A light copy of the
// drawn road (which has kerbs, verges and ten times the vertices): the interface lays the outline's
// vertices out again every frame.
engine::MeshPtr MapMesh(const engine::Spline& line) {
    constexpr double kStep = 4.0;
    constexpr float kWidthOnMap = 1.6f;
    const int n = std::max(8, int(std::ceil(line.Length() / kStep)));
    std::vector<engine::Vec3> left, right;
    for (int i = 0; i < n; ++i) {
        const engine::SplineSample s = line.Evaluate(double(i) / double(n));
        left.push_back(s.position - s.right * (s.size * kWidthOnMap * 0.5f));
        right.push_back(s.position + s.right * (s.size * kWidthOnMap * 0.5f));
    }
    engine::MeshBuilder b;
    b.Ribbon(left, right, 1.0f, true);
    return b.Build("MinimapTrack");
}

}  // namespace

void BuildMinimap(GameObject& hud) {
    GameObject* race = hud.Parent();
    TrackObjects* track = race ? race->GetComponentInChildren<TrackObjects>(true) : nullptr;
    if (!track || !track->Track) return;
    // Held for the map, drawn nowhere in the world.
    GameObject& holder = track->scene().CreateGameObject("MinimapTrack", &track->gameObject());
    auto* roadMesh =
        &holder.AddComponent<engine::MeshRenderer>(MapMesh(*track->Track), engine::MaterialPtr{});
    roadMesh->SetEnabled(false);

    // The drawing is as tall as the map's square and as wide as the track's proportions make it; the
    // square is sized so the drawing fits the room.
    const engine::Bounds& bounds = roadMesh->GetMesh()->GetBounds();
    const float rangeX = bounds.max.x - bounds.min.x, rangeZ = bounds.max.z - bounds.min.z;
    if (!(rangeX > 0.0f) || !(rangeZ > 0.0f)) return;
    const float aspect = rangeX / rangeZ;
    const Vec2 inner = kMinimapRoom - Vec2(2.0f * kMargin);
    const float side = std::min(inner.y, inner.x / aspect);
    const Vec2 drawing(side * aspect, side);

    ui::Image& card = Kit::Panel(hud, "Minimap", kTopRight, kMinimapCorner, drawing + Vec2(2.0f * kMargin),
                                 kCard, Kit::Taps::Pass);
    // The map's square: its left edge is the drawing's, its pivot (the mapping's origin) its centre.
    ui::RectTransform& square =
        Kit::Element(card.gameObject(), "Map", kBottomLeft, Vec2(kMargin), Vec2(side));
    square.SetPivot(kCentre);
    square.SetAnchoredPosition(Vec2(kMargin + side / 2.0f));
    UISpline& map = square.gameObject().AddComponent<UISpline>();
    map.SetColor(kRoad);
    map.SetRaycastTarget(false);
    map.SetTrack(roadMesh);

    if (track->Finish) {
        ui::Image& flag = Kit::Box(square.gameObject(), "Finish", kCentre, Vec2(0.0f), Vec2(30.0f),
                                   Color(1.0f), Kit::Taps::Pass);
        flag.SetSprite("flag_chequered");
        flag.SetPreserveAspect(true);
        flag.gameObject().AddComponent<UICarDot>()._target =
            engine::Ptr<engine::Transform>(&track->Finish->transform());
    }

    // The player's dot last, so that it is drawn over the others.
    std::vector<CarRaceInfo*> cars = race->GetComponentsInChildren<CarRaceInfo>(true);
    std::stable_partition(cars.begin(), cars.end(), [](CarRaceInfo* car) {
        auto* props = car->GetComponent<Racing::Car::CarPropertyManager>();
        return !(props && props->Driver && props->Driver->IsPlayer);
    });
    for (CarRaceInfo* car : cars) {
        auto* props = car->GetComponent<Racing::Car::CarPropertyManager>();
        const bool player = props && props->Driver && props->Driver->IsPlayer;
        const Color colour =
            player ? kPlayer : (props && props->Driver ? props->Driver->Material.BaseColor : kRoad);
        auto* manager = car->GetComponent<Racing::Car::CarStateManager>();
        const std::string name = "Dot " + car->gameObject().Name();
        UICarDot& dot =
            player ? Dot(square.gameObject(), manager, name, kPlayerDotSize, Color(1.0f), colour, true)
                   : Dot(square.gameObject(), manager, name, kDotSize, Color(0.05f, 0.05f, 0.07f, 1.0f),
                         colour, false);
        dot.Bind(*car);
    }
}

}  // namespace Scenes

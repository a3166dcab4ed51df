#include "game/Scenes/Minimap.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/UICarDot.h"
#include "game/Game/UISpline.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Scenes/TrackBuilder.h"
#include "game/Scenes/UiParts.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

const Vec2 kBottomLeft{0.0f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};
// The card's margin round the drawing.
constexpr float kMargin = 18.0f;
constexpr float kDotSize = 22.0f;
constexpr float kPlayerDotSize = 34.0f;

const Color kCard{0.06f, 0.07f, 0.09f, 0.72f};
const Color kRoad{0.86f, 0.88f, 0.92f, 0.95f};
const Color kPlayer{0.09f, 0.55f, 0.95f, 1.0f};

// One dot: a disc in `color`, over a darker disc a little larger so it reads on the light road.
UICarDot& Dot(GameObject& map, const std::string& name, float size, const Color& rim, const Color& color) {
    ui::Image& back = UiParts::Box(map, name, kCentre, Vec2(0.0f), Vec2(size), rim);
    back.SetSprite("circle");
    ui::Image& face = UiParts::Box(back.gameObject(), "Face", kCentre, Vec2(0.0f), Vec2(size * 0.7f), color);
    face.SetSprite("circle");
    return back.gameObject().AddComponent<UICarDot>();
}

}  // namespace

void BuildMinimap(GameObject& hud) {
    GameObject* race = hud.Parent();
    TrackObjects* track = race ? race->GetComponentInChildren<TrackObjects>(true) : nullptr;
    GameObject* road = track ? track->gameObject().FindChild("Looks/Road") : nullptr;
    engine::MeshRenderer* roadMesh = road ? road->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!roadMesh || !roadMesh->GetMesh()) return;

    // The drawing is as tall as the map's square and as wide as the track's proportions make it; the
    // square is sized so the drawing fits the room.
    const engine::Bounds& bounds = roadMesh->GetMesh()->GetBounds();
    const float rangeX = bounds.max.x - bounds.min.x, rangeZ = bounds.max.z - bounds.min.z;
    if (!(rangeX > 0.0f) || !(rangeZ > 0.0f)) return;
    const float aspect = rangeX / rangeZ;
    const Vec2 inner = kMinimapRoom - Vec2(2.0f * kMargin);
    const float side = std::min(inner.y, inner.x / aspect);
    const Vec2 drawing(side * aspect, side);

    ui::Image& card =
        UiParts::Panel(hud, "Minimap", kBottomLeft, kMinimapCorner, drawing + Vec2(2.0f * kMargin), kCard);
    // The map's square: its left edge is the drawing's, its pivot (the mapping's origin) its centre.
    ui::RectTransform& square =
        UiParts::Element(card.gameObject(), "Map", kBottomLeft, Vec2(kMargin), Vec2(side));
    square.SetPivot(kCentre);
    square.SetAnchoredPosition(Vec2(kMargin + side / 2.0f));
    UISpline& map = square.gameObject().AddComponent<UISpline>();
    map.SetColor(kRoad);
    map.SetRaycastTarget(false);
    map.SetTrack(roadMesh);

    if (track->Finish) {
        ui::Image& flag =
            UiParts::Box(square.gameObject(), "Finish", kCentre, Vec2(0.0f), Vec2(30.0f), Color(1.0f));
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
        UICarDot& dot = player ? Dot(square.gameObject(), "Dot " + car->gameObject().Name(), kPlayerDotSize,
                                     Color(1.0f), colour)
                               : Dot(square.gameObject(), "Dot " + car->gameObject().Name(), kDotSize,
                                     Color(0.05f, 0.05f, 0.07f, 1.0f), colour);
        dot.Bind(*car);
    }
}

}  // namespace Scenes

#include "game/Scenes/TrackBuilder.h"

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/Scenes/CarTemplate.h"

namespace Scenes {

namespace {

const engine::Vec3 kUp(0.0f, 1.0f, 0.0f);

void NameOnce(int layer, const char* name) {
    if (engine::Layers::LayerToName(layer) != name) engine::Layers::SetName(layer, name);
}

engine::GameObject& MakeBox(engine::Scene& scene, const std::string& name, const Content::Box& box,
                            engine::GameObject& parent, bool trigger) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.transform().SetPosition(box.Center);
    g.transform().SetRotation(engine::AngleAxis(box.Yaw, kUp));
    auto& collider = g.AddComponent<engine::BoxCollider>(box.Size);
    collider.SetIsTrigger(trigger);
    return g;
}

// The walls along one barrier run, consecutive segments merged into one box wherever the run is
// straight to within `tolerance`: a winding wall keeps its shape, a straight one is a few long boxes
// (every collider costs every ray cast).
std::vector<Content::Box> MergedWalls(const Content::BarrierRun& run, float height, float thickness, float tolerance) {
    std::vector<engine::Vec3> pts = run.Points;
    std::vector<Content::Box> boxes;
    if (pts.size() < 2) return boxes;
    if (run.Closed) pts.push_back(pts.front());
    auto flat = [](const engine::Vec3& v) { return engine::Vec2(v.x, v.z); };
    const size_t n = pts.size();
    size_t i = 0;
    while (i + 1 < n) {
        size_t j = i + 1;
        while (j + 1 < n) {
            const engine::Vec2 a = flat(pts[i]), b = flat(pts[j + 1]);
            const engine::Vec2 ab = b - a;
            const float len = glm::length(ab);
            bool straight = len > 1e-4f;
            for (size_t k = i + 1; straight && k <= j; ++k) {
                const engine::Vec2 ap = flat(pts[k]) - a;
                straight = std::abs(ab.x * ap.y - ab.y * ap.x) / len <= tolerance && glm::dot(ap, ab) > 0.0f;
            }
            if (!straight) break;
            ++j;
        }
        const engine::Vec3 a = pts[i], b = pts[j];
        const engine::Vec3 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        if (length > 1e-4f) {
            Content::Box box;
            box.Center = (a + b) * 0.5f + engine::Vec3(0.0f, height * 0.5f, 0.0f);
            // A little longer than the segment so that neighbouring boxes close the corner between them.
            box.Size = engine::Vec3(thickness, height, length + thickness);
            box.Yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
            boxes.push_back(box);
        }
        i = j;
    }
    return boxes;
}

engine::GameObject& MakeTrigger(engine::Scene& scene, const std::string& name, const Content::TriggerVolume& volume,
                                engine::GameObject& parent) {
    engine::GameObject& g = MakeBox(scene, name, volume.Volume, parent, true);
    g.SetTag(volume.Tag);
    return g;
}

}  // namespace

void NameGameLayers() {
    NameOnce(kCarLayer, kCarLayerName);
    NameOnce(kBarrierLayer, kBarrierLayerName);
}

namespace {

engine::GameObject& MakeTrack(engine::Scene& scene, const Content::TrackRef& track) {
    assert(track && "a track is built from track content");
    NameGameLayers();
    const Content::TrackData& data = *track;

    engine::GameObject& root = scene.CreateGameObject("Track");
    auto& objects = root.AddComponent<TrackObjects>();
    objects.Data = track;
    objects.Track = data.MakeTrackSpline();
    objects.PitLane = data.MakePitLaneSpline();

    engine::GameObject& finish = scene.CreateGameObject("Finish", &root);
    auto& positioner = finish.AddComponent<engine::SplinePositioner>();
    positioner.SetSpline(objects.Track);
    positioner.SetPercent(data.FinishPercent);
    objects.Finish = engine::Ptr<engine::SplinePositioner>(&positioner);

    engine::GameObject& grid = scene.CreateGameObject("Grid", &root);
    for (size_t i = 0; i < data.Grid.size(); ++i) {
        engine::GameObject& slot = scene.CreateGameObject("Slot " + std::to_string(i + 1), &grid);
        slot.transform().SetPosition(data.Grid[i].Position);
        slot.transform().SetRotation(data.Grid[i].Rotation());
        objects.GridPositions.emplace_back(&slot.transform());
    }

    objects.PitEntry = engine::Ptr<engine::GameObject>(&MakeTrigger(scene, "PitEntry", data.PitEntry, root));

    engine::GameObject& boxes = scene.CreateGameObject("PitBoxes", &root);
    for (size_t i = 0; i < data.PitBoxes.size(); ++i) {
        const Content::PitBoxData& box = data.PitBoxes[i];
        PitBoxSite site;
        engine::GameObject& g = MakeTrigger(scene, "PitBox " + std::to_string(i + 1), box.Trigger, boxes);
        site.Object = engine::Ptr<engine::GameObject>(&g);
        site.BoxSpline = box.MakeBoxSpline();
        site.StopPercent = site.BoxSpline->GetPointPercent(box.StopPoint);
        // The stopping place is not under the trigger's object, whose pose is the trigger's.
        engine::GameObject& stop = scene.CreateGameObject("Stop " + std::to_string(i + 1), &boxes);
        stop.transform().SetPosition(box.Stop.Position);
        stop.transform().SetRotation(box.Stop.Rotation());
        site.Stop = engine::Ptr<engine::Transform>(&stop.transform());
        objects.PitBoxes.push_back(std::move(site));
    }

    engine::GameObject& barriers = scene.CreateGameObject("Barriers", &root);
    barriers.SetLayer(kBarrierLayer);
    int wallCount = 0;
    for (const Content::BarrierRun& run : data.Barriers)
        for (const Content::Box& box : MergedWalls(run, data.BarrierHeight, data.BarrierThickness, kWallTolerance)) {
            engine::GameObject& wall = MakeBox(scene, "Wall " + std::to_string(++wallCount), box, barriers, false);
            wall.SetLayer(kBarrierLayer);
        }
    objects.Barriers = engine::Ptr<engine::GameObject>(&barriers);
    return root;
}

}  // namespace

TrackObjects& BuildTrack(engine::Scene& scene, const Content::TrackRef& track, engine::GameObject* parent) {
    return *scene.Instantiate(TrackTemplate(track), parent).GetComponent<TrackObjects>();
}

engine::Template TrackTemplate(Content::TrackRef track) {
    const std::string name = track ? track->Name : std::string("Track");
    return engine::Template{name, [track = std::move(track)](engine::Scene& scene) -> engine::GameObject& {
                                return MakeTrack(scene, track);
                            }};
}

}  // namespace Scenes

/*
 * Turns track content into a tree of scene objects and gathers what a race needs in the
 * TrackObjects on its root. BuildTrack instantiates the template from TrackTemplate, whose
 * function calls MakeTrack, so both ways in share one construction path. MakeTrack lays out the
 * splines, finish, grid, pit boxes and walls, and calls MakeLooks last, because the drawing code
 * reads the splines and stopping places stored by then. Colliders are added only through MakeBox;
 * the drawn meshes are made separately from the same data.
 */
#include "game/Scenes/TrackBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RoadBuilder.h"
#include "engine/render/Scenery.h"
#include "game/Scenes/CarTemplate.h"

namespace Scenes {

namespace {

using engine::Vec3;
const Vec3 kUp(0.0f, 1.0f, 0.0f);

// Writes the name only where the layer does not carry it yet, so building another track leaves the
// layer names as they are.
void NameOnce(int layer, const char* name) {
    if (engine::Layers::LayerToName(layer) != name) engine::Layers::SetName(layer, name);
}

engine::GameObject& MakeBox(engine::Scene& scene, const std::string& name, const Content::Box& box,
                            engine::GameObject& parent, bool trigger) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.transform().SetPosition(box.Center);
    // The yaw is in degrees about the vertical axis, the unit MergedWalls produces; boxes have no
    // pitch or roll.
    g.transform().SetRotation(engine::AngleAxis(box.Yaw, kUp));
    auto& collider = g.AddComponent<engine::BoxCollider>(box.Size);
    collider.SetIsTrigger(trigger);
    return g;
}

// The walls along one barrier run, consecutive segments merged into one box wherever the run is
// straight to within `tolerance`: a winding wall keeps its shape, a straight one is a few long boxes
// (every collider costs every ray cast).
std::vector<Content::Box> MergedWalls(const Content::BarrierRun& run, float height, float thickness, float tolerance) {
    // A copy, because a closed run gets its first point appended below to supply the segment that
    // joins its end to its start.
    std::vector<engine::Vec3> pts = run.Points;
    std::vector<Content::Box> boxes;
    if (pts.size() < 2) return boxes;
    if (run.Closed) pts.push_back(pts.front());
    auto flat = [](const engine::Vec3& v) { return engine::Vec2(v.x, v.z); };
    const size_t n = pts.size();
    size_t i = 0;
    while (i + 1 < n) {
        // Greedy merge: the end j moves on as long as every point between i and j + 1 stays near
        // the straight line joining those two. With a tolerance of 0.1, the points (0, 0), (10,
        // 0), (20, 0), (20, 10) give one box over the first three, since stretching it to the
        // fourth would leave the second point about 4.5 off the line, and then a second box for
        // the last segment.
        size_t j = i + 1;
        while (j + 1 < n) {
            const engine::Vec2 a = flat(pts[i]), b = flat(pts[j + 1]);
            const engine::Vec2 ab = b - a;
            const float len = glm::length(ab);
            // Two ends in the same place give no line to measure against, so the merge stops
            // there; the test also keeps the division by len below from meeting a zero.
            bool straight = len > 1e-4f;
            for (size_t k = i + 1; straight && k <= j; ++k) {
                const engine::Vec2 ap = flat(pts[k]) - a;
                // The cross product divided by the chord's length is the point's distance from the
                // chord's line. The dot product must be positive as well, so a point lying behind
                // the start, where a wall doubles back, ends the merge even if it is on the line.
                straight = std::abs(ab.x * ap.y - ab.y * ap.x) / len <= tolerance && glm::dot(ap, ab) > 0.0f;
            }
            if (!straight) break;
            ++j;
        }
        const engine::Vec3 a = pts[i], b = pts[j];
        const engine::Vec3 d = b - a;
        // The length is taken on the ground plane. Boxes stay level, standing on the mean height
        // of their two ends, so a sloping stretch is not tilted.
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        // Repeated points leave a segment with no length and no direction, which gets no box.
        if (length > 1e-4f) {
            Content::Box box;
            box.Center = (a + b) * 0.5f + engine::Vec3(0.0f, height * 0.5f, 0.0f);
            // A little longer than the segment so that neighbouring boxes close the corner between them.
            box.Size = engine::Vec3(thickness, height, length + thickness);
            // The box's long side is its z axis and a yaw of zero looks along +z, hence x before
            // z: a segment running towards +x gives atan2(1, 0), which is 90 degrees.
            box.Yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
            boxes.push_back(box);
        }
        // The next box starts at the point where this one ended, so the chain has no gap. As j is
        // at least i + 1, each round advances and the loop ends.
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


// --- Looks. Nothing below has a collider or touches the driving: it only draws.

// Metres between the samples of a spline laid as a road.
constexpr double kRoadStep = 1.5;

// The spline sampled every kRoadStep metres (a closed one without repeating its first point).
engine::RoadLine SampleLine(const engine::Spline& spline, float widthOverride = 0.0f) {
    engine::RoadLine line;
    line.closed = spline.IsClosed();
    const double length = spline.Length();
    // Rounding up keeps the samples no more than kRoadStep apart while dividing the length evenly.
    // A spline 100 long takes ceil(66.7) = 67 steps, which makes 68 samples when open and 67 when
    // closed. The minimum of two keeps very short splines usable as a line.
    const int steps = std::max(2, int(std::ceil(length / kRoadStep)));
    const int count = line.closed ? steps : steps + 1;
    for (int i = 0; i < count; ++i) {
        const engine::SplineSample s = spline.Evaluate(spline.PercentAtDistance(length * double(i) / double(steps)));
        // The spline's height is dropped: roads are drawn flat at y = 0.
        line.centre.emplace_back(s.position.x, 0.0f, s.position.z);
        // A positive override replaces the spline's own widths; otherwise a point size under 2
        // counts as 2, so the road never narrows to nothing.
        line.width.push_back(widthOverride > 0.0f ? widthOverride : std::max(s.size, 2.0f));
    }
    return line;
}

// Callers turn shadows off for what lies on the ground (road, lanes, grass) and on for what stands
// up (garages, barriers, grandstands).
engine::GameObject& Drawn(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const engine::MeshPtr& mesh, std::vector<engine::MaterialPtr> materials, bool shadows) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.AddComponent<engine::MeshRenderer>(mesh, std::move(materials)).castShadows = shadows;
    return g;
}

void MakeLooks(engine::Scene& scene, const Content::TrackData& data, const TrackObjects& objects,
               engine::GameObject& root) {
    engine::GameObject& looks = scene.CreateGameObject("Looks", &root);

    // Fog is a setting of the scene's RenderWorld and not of an object under the track's root;
    // each build writes the same values again.
    engine::RenderWorld& world = scene.System<engine::RenderWorld>();
    world.environment.fogStart = 220.0f;
    world.environment.fogEnd = 700.0f;

    engine::GameObject& sun = scene.CreateGameObject("Sun", &looks);
    sun.transform().SetRotation(engine::LookRotation(glm::normalize(Vec3(-0.55f, -0.6f, 0.6f))));
    sun.AddComponent<engine::Light>().intensity = 1.05f;

    // The road, its chequered stripe on the finish line.
    engine::RoadLine road = SampleLine(*objects.Track);
    engine::RoadStyle style;
    // The content gives the finish as a percent and the road style takes a distance, so it is
    // converted on the same spline that carries the finish positioner. That keeps the painted
    // stripe and the race's finish line together.
    style.chequeredAt = float(objects.Track->DistanceAtPercent(data.FinishPercent));
    Drawn(scene, "Road", looks, engine::BuildRoad(road, style), engine::RoadMaterials(), false);

    // The pit lane and the lanes into the boxes: plain asphalt with its edge lines.
    engine::RoadStyle lane;
    // A turn threshold this high keeps kerbs off the lane, and a verge width of zero drops the
    // verge.
    lane.kerbMinTurn = 1e6f;
    lane.vergeWidth = 0.0f;
    engine::RoadLine pitLine = SampleLine(*objects.PitLane);
    Drawn(scene, "PitLane", looks, engine::BuildRoad(pitLine, lane), engine::RoadMaterials(), false);
    // Collects the places trees must keep off, which also decide how far the grass reaches: the
    // road, the pit lane and, further down, each stopping place.
    std::vector<Vec3> avoid = road.centre;
    avoid.insert(avoid.end(), pitLine.centre.begin(), pitLine.centre.end());
    // The lanes into the boxes overlap one another: no lines painted on them.
    engine::RoadStyle boxLane = lane;
    boxLane.edgeLineWidth = 0.0f;
    for (size_t i = 0; i < objects.PitBoxes.size(); ++i) {
        const PitBoxSite& site = objects.PitBoxes[i];
        engine::RoadLine boxLine = SampleLine(*site.BoxSpline, 4.0f);
        Drawn(scene, "BoxLane " + std::to_string(i + 1), looks, engine::BuildRoad(boxLine, boxLane),
              engine::RoadMaterials(), false);
        // The garage of the box stands behind the stopping place, open towards the pit lane.
        const Vec3 stop = site.Stop->Position();
        // Projecting the stop onto the pit lane finds the lane's point beside it, and the flat
        // direction from there to the stop leads away from the lane. A stop at (10, 0, 5) beside a
        // lane point (10, 0, 0) gives (0, 0, 1), so the garage goes 4.2 further along z and is
        // turned to look back.
        const Vec3 onLane = objects.PitLane->EvaluatePosition(objects.PitLane->Project(stop));
        Vec3 away(stop.x - onLane.x, 0.0f, stop.z - onLane.z);
        // A stop lying on the lane itself gives no direction, and normalizing a zero vector would
        // yield NaNs, so the stop's right side is used.
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : site.Stop->Right();
        engine::GameObject& shed = Drawn(scene, "Garage " + std::to_string(i + 1), looks,
                                         engine::ShedMesh(5.5f, 5.0f, 3.6f, engine::Rgba(128, 140, 162)),
                                         {engine::PaintedMaterial()}, true);
        shed.transform().SetPosition(stop + away * 4.2f);
        shed.transform().SetRotation(engine::LookRotation(-away));
        avoid.push_back(stop);
    }

    // The barriers as the colliders stand, and grass to the horizon.
    for (size_t i = 0; i < data.Barriers.size(); ++i) {
        const Content::BarrierRun& run = data.Barriers[i];
        // MergedWalls makes no boxes for such a run either. The number in the name is the run's
        // place in the content, so a skipped run leaves a gap in the numbering.
        if (run.Points.size() < 2) continue;
        Drawn(scene, "Barrier " + std::to_string(i + 1), looks,
              engine::BuildWall(run.Points, run.Closed, data.BarrierHeight), {engine::WallMaterial()}, true);
    }
    // Starts inside out, so the first point sets both corners. The road always has at least two
    // samples, so the bounds are real by the end of the loop.
    engine::Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : avoid) {
        lo = glm::min(lo, engine::Vec2(p.x, p.z));
        hi = glm::max(hi, engine::Vec2(p.x, p.z));
    }
    const engine::Vec2 mid = (lo + hi) * 0.5f;
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // Laid just below y = 0 so that it does not coincide with the road surface and flicker through
    // it. Its size follows the longer side of the bounds: a track 600 across gets 600 * 2 + 800 =
    // 2000.
    Drawn(scene, "Grass", looks, engine::GroundMesh(Vec3(mid.x, -0.02f, mid.y), span * 2.0f + 800.0f),
          {engine::GrassMaterial()}, false);

    // The grandstands, their rows rising away from the track.
    std::vector<Vec3> sparse;
    for (size_t i = 0; i < data.Scenery.Stands.size(); ++i) {
        const Content::Grandstand& stand = data.Scenery.Stands[i];
        engine::GameObject& g =
            Drawn(scene, "Grandstand " + std::to_string(i + 1), looks, engine::GrandstandMesh(stand.Length),
                  {engine::PaintedMaterial()}, true);
        g.transform().SetPosition(stand.Place.Position);
        g.transform().SetRotation(stand.Place.Rotation());
        // Keep the trees off the stand: its length in points a few metres apart, over its depth.
        const Vec3 along = stand.Place.Rotation() * Vec3(1.0f, 0.0f, 0.0f);
        // A stand 30 long gets points at -15, -9, -3, 3, 9 and 15 along its length.
        for (float x = -stand.Length * 0.5f; x <= stand.Length * 0.5f; x += 6.0f)
            sparse.push_back(stand.Place.Position + along * x + stand.Place.Forward() * 4.0f);
    }

    // Trees clear of the road, its verges and the barriers beyond, checked against every few metres
    // of the line.
    for (size_t i = 0; i < avoid.size(); i += 3) sparse.push_back(avoid[i]);
    // The clearance is one distance for all points, so it is taken from the widest part of the
    // road: at a width of 12 the trees stay 6 plus the verge plus 10 away from each point.
    float widest = 0.0f;
    for (float w : road.width) widest = std::max(widest, w);
    const engine::Vec2 margin(60.0f);
    engine::GameObject& trees = engine::ScatterTrees(scene, lo - margin, hi + margin, sparse,
                                                     widest * 0.5f + style.vergeWidth + 10.0f,
                                                     data.Scenery.Trees, uint64_t(data.Scenery.TreeSeed));
    // ScatterTrees is given no parent, so its object is moved under Looks here; otherwise it would
    // outlive the track's root.
    trees.transform().SetParent(&looks.transform());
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
    // The positioner shares the spline held by TrackObjects and does not get a copy, so a percent
    // means the same place to both.
    positioner.SetSpline(objects.Track);
    positioner.SetPercent(data.FinishPercent);
    objects.Finish = engine::Ptr<engine::SplinePositioner>(&positioner);

    engine::GameObject& grid = scene.CreateGameObject("Grid", &root);
    for (size_t i = 0; i < data.Grid.size(); ++i) {
        engine::GameObject& slot = scene.CreateGameObject("Slot " + std::to_string(i + 1), &grid);
        slot.transform().SetPosition(data.Grid[i].Position);
        slot.transform().SetRotation(data.Grid[i].Rotation());
        // Slots keep the content's order, so GridPositions[0] is "Slot 1".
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
        // The content names the stop as a point of the box spline; its percent is looked up on the
        // spline just made, so it follows the authored points.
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
    // Counts across all the runs, so wall names do not start again at 1 with each run.
    int wallCount = 0;
    for (const Content::BarrierRun& run : data.Barriers)
        for (const Content::Box& box : MergedWalls(run, data.BarrierHeight, data.BarrierThickness, kWallTolerance)) {
            engine::GameObject& wall = MakeBox(scene, "Wall " + std::to_string(++wallCount), box, barriers, false);
            // The collider sits on this object and not on the parent, so the wall itself has to be
            // on the barrier layer for rays to find it there.
            wall.SetLayer(kBarrierLayer);
        }
    objects.Barriers = engine::Ptr<engine::GameObject>(&barriers);
    MakeLooks(scene, data, objects, root);
    return root;
}

}  // namespace

TrackObjects& BuildTrack(engine::Scene& scene, const Content::TrackRef& track, engine::GameObject* parent) {
    // MakeTrack puts TrackObjects on the very object it returns, so the component is found on the
    // instantiated root.
    return *scene.Instantiate(TrackTemplate(track), parent).GetComponent<TrackObjects>();
}

engine::Template TrackTemplate(Content::TrackRef track) {
    // The name is read before the track is moved into the function below; the other way round it
    // would come from an emptied ref. An empty ref still gives a template, named "Track", but
    // building from it needs real content.
    const std::string name = track ? track->Name : std::string("Track");
    return engine::Template{name, [track = std::move(track)](engine::Scene& scene) -> engine::GameObject& {
                                return MakeTrack(scene, track);
                            }};
}

}  // namespace Scenes

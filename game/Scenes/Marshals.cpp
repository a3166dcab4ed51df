/*
 * Builds jointed box figures and stands them beside a track where there is room. One table of body
 * parts drives the figure: the same entries give the shared meshes, the colliders, the masses and
 * the joints. BuildMarshals measures how sharply the lap turns at evenly spaced samples, picks the
 * sharpest ones that lie well apart, and tests spots beside them and beside the finish line with
 * Clear. Each accepted spot goes to BuildMarshalFigure, and the cars are then handed to the new
 * figure's TrackMarshal. The track's road, pit lane, pit boxes and barrier colliders must exist
 * before this runs, as the spots are tested against them.
 */
#include "game/Scenes/Marshals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Scenery.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/TrackMarshal.h"
#include "game/Vorlo/Utility/RagdollEnabler.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The figure's parts, standing, in the marshal's frame (y up, facing +z): each a box with its mass,
// joined to its parent part at a point.
struct PartSpec {
    const char* name;
    // Centre and full side lengths of the box. A leg 0.86 high centred at 0.43 reaches from the
    // ground at 0 up to 0.86, where it meets the hips.
    Vec3 at, size;
    float mass;
    int parent;  // index, or -1 for the hips
    Vec3 joint;  // the joint with the parent, in the marshal's frame
};

// A parent must stand before its children, because BuildMarshalFigure looks its body up by index
// while still adding parts. PartMesh uses the same indices, so a reordering has to update the
// parent column too.
const PartSpec kParts[] = {
    {"Hips", {0.0f, 0.95f, 0.0f}, {0.38f, 0.22f, 0.24f}, 12.0f, -1, {}},
    {"Chest", {0.0f, 1.34f, 0.0f}, {0.44f, 0.56f, 0.26f}, 20.0f, 0, {0.0f, 1.06f, 0.0f}},
    {"Head", {0.0f, 1.78f, 0.0f}, {0.24f, 0.26f, 0.24f}, 5.0f, 1, {0.0f, 1.64f, 0.0f}},
    {"ArmL", {-0.3f, 1.3f, 0.0f}, {0.12f, 0.58f, 0.12f}, 4.0f, 1, {-0.28f, 1.58f, 0.0f}},
    {"ArmR", {0.3f, 1.3f, 0.0f}, {0.12f, 0.58f, 0.12f}, 4.0f, 1, {0.28f, 1.58f, 0.0f}},
    {"LegL", {-0.11f, 0.43f, 0.0f}, {0.17f, 0.86f, 0.17f}, 9.0f, 0, {-0.11f, 0.86f, 0.0f}},
    {"LegR", {0.11f, 0.43f, 0.0f}, {0.17f, 0.86f, 0.17f}, 9.0f, 0, {0.11f, 0.86f, 0.0f}},
};

const Color kVest = engine::Rgba(255, 120, 20);
const Color kStripe = engine::Rgba(235, 238, 240);
const Color kTrousers = engine::Rgba(38, 44, 70);
const Color kShoes = engine::Rgba(25, 25, 28);
const Color kSkin = engine::Rgba(226, 178, 140);
const Color kCap = engine::Rgba(245, 245, 245);
const Color kFlag = engine::Rgba(250, 214, 20);

// The look of a part: its box in the part's colours, centred on the part's origin.
engine::MeshPtr PartMesh(int index) {
    // Built on the first call and shared by every figure after that, so a change to one of these
    // meshes would show on all marshals.
    static const std::vector<engine::MeshPtr> meshes = [] {
        std::vector<engine::MeshPtr> m(std::size(kParts));
        for (size_t i = 0; i < std::size(kParts); ++i) {
            const PartSpec& p = kParts[i];
            engine::MeshBuilder b;
            const std::string name = p.name;
            if (name == "Chest") {
                b.SetColor(kVest);
                b.Box(Vec3(0.0f), p.size);
                b.SetColor(kStripe);
                // The stripe is 0.01 wider and deeper than the chest, so it stands 0.005 proud on
                // each side and its faces do not coincide with the vest's.
                b.Box(Vec3(0.0f, -0.08f, 0.0f), Vec3(p.size.x + 0.01f, 0.06f, p.size.z + 0.01f));
            } else if (name == "Head") {
                b.SetColor(kSkin);
                b.Box(Vec3(0.0f, -0.02f, 0.0f), p.size - Vec3(0.0f, 0.04f, 0.0f));
                b.SetColor(kCap);
                b.Box(Vec3(0.0f, p.size.y * 0.42f, 0.02f), Vec3(p.size.x + 0.02f, 0.07f, p.size.z + 0.08f));
            } else if (name == "Hips") {
                b.SetColor(kTrousers);
                b.Box(Vec3(0.0f), p.size);
            } else if (name.rfind("Leg", 0) == 0) {
                b.SetColor(kTrousers);
                // Trousers and shoe share the leg's height: 0.76 of cloth raised by 0.05 spans
                // -0.33 to 0.43, and the 0.1 high shoe fills -0.43 to -0.33.
                b.Box(Vec3(0.0f, 0.05f, 0.0f), p.size - Vec3(0.0f, 0.1f, 0.0f));
                b.SetColor(kShoes);
                b.Box(Vec3(0.0f, -p.size.y * 0.5f + 0.05f, 0.04f), Vec3(p.size.x, 0.1f, p.size.z + 0.08f));
            } else {
                b.SetColor(kVest);
                b.Box(Vec3(0.0f, 0.08f, 0.0f), p.size - Vec3(0.0f, 0.16f, 0.0f));
                b.SetColor(kSkin);
                b.Box(Vec3(0.0f, -p.size.y * 0.5f + 0.08f, 0.0f),
                      Vec3(p.size.x * 0.9f, 0.16f, p.size.z * 0.9f));
                if (name == "ArmR") {
                    // The yellow flag, held out from the hand.
                    b.SetColor(kShoes);
                    // Stick and flag are only drawn. The arm's collider is made from the part's
                    // size, so they touch nothing when the figure falls.
                    b.Box(Vec3(0.0f, -p.size.y * 0.5f + 0.1f, 0.3f), Vec3(0.03f, 0.03f, 0.6f));
                    b.SetColor(kFlag);
                    b.Box(Vec3(0.0f, -p.size.y * 0.5f + 0.28f, 0.45f), Vec3(0.01f, 0.34f, 0.32f));
                }
            }
            m[i] = b.Build(std::string("Marshal") + p.name);
        }
        return m;
    }();
    return meshes[size_t(index)];
}

// A place clear of the road, the pit lane and its boxes, and the barrier walls.
bool Clear(const TrackObjects& track, const Vec3& at, float roadClearance) {
    const engine::Spline& line = *track.Track;
    // Compared in plan, so height does not matter here. With a road 12 wide and a clearance of 5,
    // a spot closer than 11 to a sampled centre point is refused. The lap is closed, so the
    // samples stop short of 1.0, which would repeat the first.
    for (int i = 0; i < 240; ++i) {
        const engine::SplineSample s = line.Evaluate(double(i) / 240.0);
        if (glm::distance(Vec3(s.position.x, 0.0f, s.position.z), Vec3(at.x, 0.0f, at.z)) <
            s.size * 0.5f + roadClearance)
            return false;
    }
    // The pit lane is sampled at both ends, hence 61 points.
    if (track.PitLane)
        for (int i = 0; i <= 60; ++i)
            if (glm::distance(track.PitLane->EvaluatePosition(double(i) / 60.0), at) < 14.0f) return false;
    for (const PitBoxSite& site : track.PitBoxes)
        if (site.Stop && glm::distance(site.Stop->Position(), at) < 16.0f) return false;
    std::vector<engine::PhysicsWorld::Overlapping> walls;
    // A box 2 wide, 2 deep and 2 high standing on the spot, checked against the barrier layer
    // alone.
    engine::PhysicsWorld::Of(track.gameObject().scene())
        .OverlapBounds(engine::Aabb{at - Vec3(1.0f, 0.0f, 1.0f), at + Vec3(1.0f, 2.0f, 1.0f)},
                       engine::LayerMask::Of({kBarrierLayer}), walls);
    return walls.empty();
}

}  // namespace

GameObject& BuildMarshalFigure(engine::Scene& scene, GameObject* parent, const Vec3& position,
                               const Vec3& facing) {
    GameObject& root = scene.CreateGameObject("Marshal", parent);
    root.transform().SetPosition(position);
    // Only the heading counts, so the figure stays upright. A facing that is zero or straight up
    // or down has no heading and falls back to +z, since normalizing a zero vector would give an
    // invalid rotation.
    const Vec3 flat =
        glm::length(Vec3(facing.x, 0.0f, facing.z)) > 1e-4f ? Vec3(facing.x, 0.0f, facing.z) : Vec3(0, 0, 1);
    root.transform().SetRotation(engine::LookRotation(glm::normalize(flat)));

    // The ground the figure falls on: its top level with the marshal's feet.
    GameObject& ground = scene.CreateGameObject("Ground", &root);
    // The box is 0.5 high, so a centre at -0.25 puts its top at 0.
    ground.transform().SetLocalPosition(Vec3(0.0f, -0.25f, 0.0f));
    ground.AddComponent<engine::BoxCollider>(Vec3(6.0f, 0.5f, 6.0f));

    // The parts lie side by side under the figure, so that each is placed in the world by itself.
    GameObject& figure = scene.CreateGameObject("Figure", &root);
    std::vector<engine::Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const PartSpec& p = kParts[i];
        GameObject& part = scene.CreateGameObject(p.name, &figure);
        part.transform().SetLocalPosition(p.at);
        part.AddComponent<engine::MeshRenderer>(PartMesh(int(i)), engine::PaintedMaterial());
        part.AddComponent<engine::BoxCollider>(p.size);
        auto& body = part.AddComponent<engine::Rigidbody>();
        body.SetMass(p.mass);
        bodies.push_back(&body);
        if (p.parent >= 0) {
            auto& joint = part.AddComponent<engine::BallJoint>();
            joint.ConnectedBody = engine::Ptr<engine::Rigidbody>(bodies[size_t(p.parent)]);
            // The anchor is in the part's own frame. A plain subtraction is enough because the
            // parts start unrotated within the figure: for ArmL it gives (0.02, 0.28, 0), near the
            // top of the arm.
            joint.Anchor = p.joint - p.at;
        }
    }
    // Standing as posed until a spinning car knocks it over.
    auto& ragdoll = figure.AddComponent<Vorlo::Utility::RagdollEnabler>();
    ragdoll.IsDisabled = true;
    // Built outside a template the enabler has woken already, before it knew.
    ragdoll.SetState(false);
    figure.AddComponent<Racing::TrackMarshal>();
    return root;
}

void BuildMarshals(GameObject& race, const TrackObjects& track,
                   const std::vector<Racing::Car::CarStateManager*>& cars) {
    // Leaves before the holder is made, so a race without a track gets no empty "Marshals" object.
    if (!track.Track) return;
    GameObject& holder = race.scene().CreateGameObject("Marshals", &race);
    const engine::Spline& line = *track.Track;

    // The sharpest bends, each a tenth of the lap from the others.
    constexpr int kSamples = 400;
    std::vector<std::pair<float, int>> turns;
    for (int i = 0; i < kSamples; ++i) {
        // Directions two samples either side, 1% of the lap apart, are compared: 0 means straight
        // on, 1 a right angle. Adding kSamples keeps the index from going negative, so sample 0
        // looks back to 398.
        const Vec3 before = line.Evaluate(double((i + kSamples - 2) % kSamples) / kSamples).forward;
        const Vec3 after = line.Evaluate(double((i + 2) % kSamples) / kSamples).forward;
        turns.emplace_back(1.0f - glm::dot(before, after), i);
    }
    std::sort(turns.begin(), turns.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> picked;
    // Greedy, from the sharpest down. There is no least sharpness, so a gentle track still yields
    // four picks: three picks rule out at most 237 of the 400 samples.
    for (const auto& [turn, i] : turns) {
        if (picked.size() == 4) break;
        const bool apart = std::all_of(picked.begin(), picked.end(), [i = i](int p) {
            // Distance round the lap, the shorter way: samples 390 and 5 differ by 385 but are
            // only 15 apart, under the 40 required.
            const int d = std::abs(p - i);
            return std::min(d, kSamples - d) >= kSamples / 10;
        });
        if (apart) picked.push_back(i);
    }

    std::vector<std::pair<Vec3, Vec3>> places;  // position, facing
    for (int i : picked) {
        const engine::SplineSample s = line.Evaluate(double(i) / kSamples);
        const Vec3 next = line.Evaluate(double((i + 2) % kSamples) / kSamples).forward;
        // Outside the bend: away from the side it turns to.
        const Vec3 outside = glm::dot(next - s.forward, s.right) > 0.0f ? -s.right : s.right;
        // Tries further out until a spot is clear; a bend with none gets no marshal.
        for (float extra : {7.0f, 10.0f, 13.0f}) {
            const Vec3 at = s.position + outside * (s.size * 0.5f + extra);
            // The clearance is 2 less than the offset from the road's edge, which leaves slack for
            // neighbouring samples that come slightly closer than the one the spot was measured
            // from.
            if (!Clear(track, at, extra - 2.0f)) continue;
            // Height is set to 0, and the figure looks back across the road.
            places.emplace_back(Vec3(at.x, 0.0f, at.z), -outside);
            break;
        }
    }
    // And one at the finish line, on the side away from the pit lane.
    if (track.Finish) {
        const engine::SplineSample s = track.Finish->CurrentSample();
        for (float side : {1.0f, -1.0f})
            for (float extra : {7.0f, 10.0f}) {
                // The sign picks the side of the road, and reversed it also gives the facing
                // towards the road.
                const Vec3 at = s.position + s.right * side * (s.size * 0.5f + extra);
                if (places.size() < picked.size() + 1 && Clear(track, at, extra - 2.0f))
                    places.emplace_back(Vec3(at.x, 0.0f, at.z), -s.right * side);
            }
    }

    for (const auto& [at, facing] : places) {
        GameObject& marshal = BuildMarshalFigure(race.scene(), &holder, at, facing);
        // The watcher sits on the "Figure" child, not on the root that was returned.
        auto* watch = marshal.GetComponentInChildren<Racing::TrackMarshal>(true);
        for (Racing::Car::CarStateManager* car : cars) watch->Cars.emplace_back(car);
    }
}

}  // namespace Scenes

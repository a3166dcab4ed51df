// The race's cameras: every pit box camera stands outside the garages, over the pit lane, and has the
// car and the whole crew in its picture on a 16:9 screen and on a phone held in landscape; the race
// camera starts on the player's car and sees it over any rival right behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Pit/PitCrew.h"
#include "game/Racing/RaceWorld.h"
#include "game/Scenes/CarTemplate.h"

namespace {

using engine::Vec3;
using racetest::RaceCopy;
using racetest::RaceWorld;

// Whether `p` is in the picture of `pose` on a screen of `aspect` (width / height), with a margin of
// `margin` of the half-size on each side.
bool InPicture(const engine::CameraPose& pose, float aspect, const Vec3& p, float margin = 0.05f) {
    const Vec3 v = glm::inverse(pose.rotation) * (p - pose.position);
    if (v.z <= pose.nearClip) return false;
    const float t = std::tan(pose.fieldOfView * 0.5f * engine::kDeg2Rad) * (1.0f - margin);
    return std::abs(v.y / v.z) <= t && std::abs(v.x / v.z) <= t * aspect;
}

// The garages of the track: their meshes' boxes in their own space.
struct Garage {
    engine::Mat4 toLocal;
    engine::Bounds box;
    bool Contains(const Vec3& world) const {
        const Vec3 p = Vec3(toLocal * engine::Vec4(world, 1.0f));
        return glm::all(glm::greaterThanEqual(p, box.min)) && glm::all(glm::lessThanEqual(p, box.max));
    }
};
std::vector<Garage> Garages(engine::GameObject& root) {
    std::vector<Garage> out;
    for (auto* mesh : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (mesh->gameObject().Name().rfind("Garage ", 0) == 0 && mesh->GetMesh())
            out.push_back({mesh->transform().WorldToLocalMatrix(), mesh->GetMesh()->GetBounds()});
    return out;
}

class BoxCameras : public ::testing::TestWithParam<const char*> {};

TEST_P(BoxCameras, StandOutsideTheGaragesAndFrameTheCarAndItsCrew) {
    RaceWorld w(RaceCopy(GetParam(), 1, 10), {.WithHud = false});
    w.Step();
    const std::vector<Garage> garages = Garages(*w.root);
    ASSERT_GE(garages.size(), 10u);
    const auto boxes = w.root->GetComponentsInChildren<Racing::Pit::PitBox>(true);
    ASSERT_EQ(boxes.size(), 10u);
    for (Racing::Pit::PitBox* box : boxes) {
        const std::string name = box->Driver->Name;
        auto* cam = box->GetComponentInChildren<engine::VirtualCamera>(true);
        ASSERT_TRUE(cam) << name;
        engine::CameraPose pose;
        pose.position = cam->transform().Position();
        pose.rotation = cam->transform().Rotation();
        pose.fieldOfView = cam->FieldOfView();
        const Vec3 car = box->_refPos->Position() + Vec3(0.0f, 0.5f, 0.0f);
        for (const Garage& g : garages) {
            EXPECT_FALSE(g.Contains(pose.position)) << name << ": the camera is inside a garage";
            // Nothing of a garage between the camera and the car: sample the line of sight.
            for (int i = 1; i < 20; ++i)
                EXPECT_FALSE(g.Contains(glm::mix(pose.position, car, float(i) / 20.0f)))
                    << name << ": a garage stands between the camera and the car";
        }
        engine::RaycastHit hit;
        EXPECT_FALSE(engine::Physics::Raycast(pose.position, car - pose.position,
                                              glm::length(car - pose.position),
                                              engine::LayerMask::Of({Scenes::kBarrierLayer}), hit))
            << name << ": a barrier stands between the camera and the car";
        for (float aspect : {16.0f / 9.0f, 844.0f / 390.0f}) {
            EXPECT_TRUE(InPicture(pose, aspect, car)) << name << " at aspect " << aspect;
            for (auto* crew : box->GetComponentsInChildren<Racing::Pit::PitCrew>(true)) {
                const Vec3 at = crew->transform().Position();
                EXPECT_TRUE(InPicture(pose, aspect, at + Vec3(0.0f, 0.2f, 0.0f), 0.0f))
                    << name << ": the crew member " << crew->gameObject().Name() << "'s feet, at aspect "
                    << aspect;
                EXPECT_TRUE(InPicture(pose, aspect, at + Vec3(0.0f, 1.6f, 0.0f), 0.0f))
                    << name << ": the crew member " << crew->gameObject().Name() << "'s head, at aspect "
                    << aspect;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, BoxCameras, ::testing::Values("Saltmarsh Sprint", "Ironvale Classic"));

// From the first frame of the start and through a bunched first lap's opening seconds, the view
// shows the player's car, and a line from the camera to it meets the player's car before any rival.
TEST(RaceCamera, StartsOnThePlayersCarAndSeesItOverTheRivalsBehind) {
    RaceWorld w(RaceCopy("Saltmarsh Sprint", 2, 10), {.WithHud = true});
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    w.PressStart();
    w.Step();
    auto& brain = w.scene.System<engine::CameraBrain>();
    const engine::GameObject& player = w.player().gameObject();
    int seen = 0, frames = 0;
    for (int i = 0; i < 60 * 10; ++i, w.Step()) {
        const engine::CameraPose& view = brain.Output();
        const Vec3 target = w.player().transform().Position() + Vec3(0.0f, 0.5f, 0.0f);
        ASSERT_TRUE(InPicture(view, 16.0f / 9.0f, target)) << "frame " << i << " of the start";
        ++frames;
        engine::RaycastHit hit;
        const Vec3 d = target - view.position;
        if (engine::Physics::Raycast(view.position, d, glm::length(d) + 1.0f,
                                     engine::LayerMask::Of({Scenes::kCarLayer}), hit) &&
            hit.collider && &hit.collider->gameObject() == &player)
            ++seen;
    }
    EXPECT_EQ(seen, frames) << "a rival stood between the camera and the player's car in some frames";
}

}  // namespace

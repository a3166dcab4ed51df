/*
 * Builds a whole race as one object tree, but only when an engine template is run. RaceTemplate
 * wraps MakeRace in a lambda that holds the catalog, the race and the settings, and
 * InstallRaceTemplates hands those templates to the game core. MakeRace works in a fixed order:
 * the track first, because boxes, qualifying car and cameras are placed from it, then cars with
 * their boxes, then the cameras that aim at those cars, then the race controller and its
 * installer, and the interface last. One index ties each car to its driver and its pit box
 * throughout.
 */
#include "game/Scenes/RaceTemplates.h"

#include <cassert>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VehicleModels.h"
#include "engine/spline/SplineFollower.h"
#include "game/Game/AudioManager.h"
#include "game/Game/GameCore.h"
#include "game/Game/QualiCar.h"
#include "game/Racing/AIBrain.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Pit/PitLifterCrew.h"
#include "game/Racing/Pit/PitTyreCrew.h"
#include "game/Racing/Race.h"
#include "game/Racing/RaceInstaller.h"
#include "game/Scenes/CarTemplate.h"
#include "game/Scenes/Marshals.h"
#include "game/Scenes/PitBoards.h"
#include "game/Scenes/RaceHud.h"
#include "game/Scenes/TrackBuilder.h"

namespace Scenes {

using engine::GameObject;
using engine::Ptr;
using engine::Vec3;

namespace {

// Camera priorities: the race camera is the base; the qualifying camera covers it until the start;
// a box camera covers both during the player's stop; the end camera covers everything.
constexpr int kRaceCamPriority = 10;
constexpr int kQualiCamPriority = 20;
constexpr int kPitCamPriority = 30;
constexpr int kEndCamPriority = 40;

const Vec3 kRaceCamOffset(0.0f, 6.2f, -9.6f);
const Vec3 kRaceCamLookAt(0.0f, 0.3f, 6.0f);
constexpr float kRaceCamFieldOfView = 50.0f;
// The box camera: this far beyond the pit lane's middle, ahead of the stopping place and up.
constexpr float kBoxCamBeyondLane = 2.5f;
constexpr float kBoxCamAhead = 4.5f;
constexpr float kBoxCamHeight = 4.6f;
constexpr float kBoxCamFieldOfView = 50.0f;

// The crew's change clip: the old wheel comes off, the new one goes on.
constexpr float kChangeLength = 2.0f;
// Both wheel events must stay inside the crouch, which holds from 0.4 to 1.7 in the scale curve
// below. Moving one outside it would make a wheel change hands while the figure is standing.
constexpr float kDetachAt = 0.6f;
constexpr float kAttachAt = 1.5f;

struct CrewLooks {
    std::shared_ptr<const engine::AnimatorController> tyreCrew, lifter;
};

const CrewLooks& Crew() {
    // Built on the first call and shared from then on: every box's crew points at these same two
    // controllers, which are const to their users. Running state belongs to each Animator, so one
    // crew can work while another idles.
    static const CrewLooks looks = [] {
        CrewLooks l;
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f, true);
        auto change = std::make_shared<engine::AnimationClip>("Change", kChangeLength);
        change->AddEvent(kDetachAt, "TyreDetach").AddEvent(kAttachAt, "TyreAttach");
        // The figure crouches in to the wheel and stands back up.
        change->AnimateLocalScale("", engine::Curve::Constant(0.0f, kChangeLength, 1.0f),
                                  engine::Curve(std::vector<engine::Keyframe>{
                                      {0.0f, 1.0f, 0.0f, 0.0f}, {0.4f, 0.75f, 0.0f, 0.0f},
                                      {1.7f, 0.75f, 0.0f, 0.0f}, {kChangeLength, 1.0f, 0.0f, 0.0f}}),
                                  engine::Curve::Constant(0.0f, kChangeLength, 1.0f));
        auto tyre = std::make_shared<engine::AnimatorController>("TyreCrew");
        tyre->AddBool("play");
        tyre->AddState("Idle", idle);
        tyre->AddState("Change", change);
        // "play" is a level, not a pulse. Whoever sets it has to clear it again, or the figure
        // stays in Change and cannot start another one.
        tyre->AddTransition("Idle", "Change").WhenBool("play", true);
        tyre->AddTransition("Change", "Idle").WhenBool("play", false);
        l.tyreCrew = tyre;

        auto ready = std::make_shared<engine::AnimationClip>("Ready", 1.0f, true);
        auto lift = std::make_shared<engine::AnimationClip>("Lift", 1.25f);
        auto lifter = std::make_shared<engine::AnimatorController>("Lifter");
        lifter->AddTrigger("ready");
        lifter->AddBool("play");
        lifter->AddState("Idle", idle);
        lifter->AddState("Ready", ready);
        lifter->AddState("Lift", lift);
        // The lifter has to go through Ready: there is no transition from Idle to Lift, so setting
        // "play" without firing "ready" first lifts nothing. Clearing "play" closes the cycle and
        // returns it to Idle.
        lifter->AddTransition("Idle", "Ready").WhenTrigger("ready");
        lifter->AddTransition("Ready", "Lift").WhenBool("play", true);
        lifter->AddTransition("Lift", "Idle").WhenBool("play", false);
        l.lifter = lifter;
        return l;
    }();
    return looks;
}

GameObject& Child(GameObject& parent, const std::string& name) { return parent.scene().CreateGameObject(name, &parent); }

engine::MeshRenderer& Figure(GameObject& crew) {
    GameObject& body = Child(crew, "Figure");
    return body.AddComponent<engine::MeshRenderer>(engine::CrewFigureMesh(), engine::Material::Create("Crew"));
}

// The position is in the parent's space, so for a crew member it turns along with the yaw that
// BuildPitBox gives the crew object.
engine::MeshRenderer& Wheel(GameObject& parent, const std::string& name, const Vec3& local) {
    GameObject& g = Child(parent, name);
    g.transform().SetLocalPosition(local);
    const engine::MaterialPtr rim = engine::Material::Create("Rim", engine::Rgba(60, 62, 66));
    const engine::MaterialPtr band = engine::Material::Create("TyreBand", engine::Rgba(25, 25, 28));
    return g.AddComponent<engine::MeshRenderer>(engine::SingleSeaterWheelMesh(),
                                                std::vector<engine::MaterialPtr>{rim, band});
}

// Where the box camera stands: out over the pit lane, ahead of the stopping place and above it, looking
// back at the car and the crew round it with the garage behind them, so the garage's walls are never
// between the camera and the car, nor round the camera.
struct BoxView {
    Vec3 position;
    Vec3 lookAt;
};
// Works in the ground plane from the direction lane-to-stop and the stop's heading. With the stop
// at (10, 0, 0) facing +Z and the nearest lane point at (6, 0, 0), the distance is 4, so the
// camera goes 6.5 back towards and past the lane, 4.5 ahead and 4.6 up: (3.5, 4.6, 4.5), looking
// at (10, 0.5, 0.6).
BoxView BoxCameraView(const engine::Transform& stop, const engine::Spline& pitLane) {
    const Vec3 at = stop.Position();
    const Vec3 onLane = pitLane.EvaluatePosition(pitLane.Project(at));
    // Height is left out so that a lane lying higher or lower than the stop neither tilts the
    // direction nor lengthens the distance.
    Vec3 away(at.x - onLane.x, 0.0f, at.z - onLane.z);
    const float fromLane = glm::length(away);
    // A stop lying on the lane itself gives no direction, and dividing by a length near zero would
    // ruin the position. The stop's right side stands in, which puts the camera about 2.5 to its
    // left.
    away = fromLane > 1e-3f ? away / fromLane : stop.Right();
    Vec3 along(stop.Forward().x, 0.0f, stop.Forward().z);
    // Flattening shortens the heading on a slope, so it is normalised again. A stop pointing
    // straight up or down has no heading left and falls back to +Z.
    along = glm::length(along) > 1e-3f ? glm::normalize(along) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    return BoxView{at - away * (fromLane + kBoxCamBeyondLane) + along * kBoxCamAhead + up * kBoxCamHeight,
                   at + up * 0.5f + along * 0.6f};
}

// One driver's box on its site: the service, the lifter in front of the car, a tyre crew member at
// each corner and the box camera, all placed round the stopping place.
void BuildPitBox(const PitBoxSite& site, const Properties::DriverRef& driver, const engine::Spline& pitLane) {
    // The site must come with its object and its stopping place already set, since both are
    // dereferenced here.
    GameObject& box = *site.Object;
    engine::Transform& stop = *site.Stop;
    auto& service = box.AddComponent<Racing::Pit::PitBox>();
    service.Driver = driver;
    service._boxSpline = site.BoxSpline;
    service._stopPercent = site.StopPercent;
    // The service gets the same transform that the crew and the camera are placed from. Moving the
    // stop later would not move them, because their positions are worked out once, here.
    service._refPos = site.Stop;

    // Takes a position in the stop's space but sets a world position, so the box object's own
    // placement has no effect on where the crew ends up. The yaw is multiplied on the right and
    // therefore turns about the stop's own up axis, also on a sloping box.
    auto place = [&stop](GameObject& g, const Vec3& local, float yaw) {
        g.transform().SetPosition(stop.TransformPoint(local));
        g.transform().SetRotation(stop.Rotation() * engine::AngleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f)));
    };

    GameObject& lifterObject = Child(box, "Lifter");
    // 2.6 ahead of the stopping place and turned by 180 degrees, so the lifter faces back towards
    // the car.
    place(lifterObject, Vec3(0.0f, 0.0f, 2.6f), 180.0f);
    auto& lifter = lifterObject.AddComponent<Racing::Pit::PitLifterCrew>();
    lifter._rends.emplace_back(&Figure(lifterObject));
    lifterObject.AddComponent<engine::Animator>().SetController(Crew().lifter);

    // x and z are only signs: -1 is left and +1 right, +1 is front and -1 rear. The distances are
    // applied in the loop.
    struct Corner {
        Racing::Car::TyreLoc loc;
        const char* name;
        float x, z;
    };
    const Corner corners[] = {
        {Racing::Car::TyreLoc::FrontLeft, "Crew FL", -1.0f, 1.0f},
        {Racing::Car::TyreLoc::FrontRight, "Crew FR", 1.0f, 1.0f},
        {Racing::Car::TyreLoc::RearLeft, "Crew RL", -1.0f, -1.0f},
        {Racing::Car::TyreLoc::RearRight, "Crew RR", 1.0f, -1.0f},
    };
    for (const Corner& c : corners) {
        GameObject& crewObject = Child(box, c.name);
        // The front left member stands at (-1.6, 0, 1.25) from the stop. A yaw of 90 turns its
        // forward from +Z to +X, towards the car; on the right side -90 does the same from the
        // other side.
        place(crewObject, Vec3(c.x * 1.6f, 0.0f, c.z * 1.25f), c.x < 0.0f ? 90.0f : -90.0f);
        auto& crew = crewObject.AddComponent<Racing::Pit::PitTyreCrew>();
        crew._targetTyre = c.loc;
        crew._rends.emplace_back(&Figure(crewObject));
        // For the front left member, turned by 90 degrees, the local offset (0.3, 0.34, 0.5) puts
        // the old wheel at (-1.1, 0.34, 0.95) from the stop and the new one at (-1.1, 0.34, 1.55),
        // side by side between the member and the car.
        crew._oldTyre = Ptr<engine::MeshRenderer>(&Wheel(crewObject, "Old Wheel", Vec3(0.3f, 0.34f, 0.5f)));
        crew._newTyre = Ptr<engine::MeshRenderer>(&Wheel(crewObject, "New Wheel", Vec3(-0.3f, 0.34f, 0.5f)));
        crewObject.AddComponent<engine::Animator>().SetController(Crew().tyreCrew);
    }

    GameObject& camObject = Child(box, "PitCam");
    const BoxView view = BoxCameraView(stop, pitLane);
    camObject.transform().SetPosition(view.position);
    camObject.transform().LookAt(view.lookAt);
    auto& cam = camObject.AddComponent<engine::VirtualCamera>();
    cam.SetPriority(kPitCamPriority);
    cam.SetFieldOfView(kBoxCamFieldOfView);
    cam.SetBlendIn(engine::CameraBlend{0.0f});
    // Every box has such a camera, and at priority 30 an enabled one would cover the race and
    // qualifying views from the first frame. They stay off until a stop needs one.
    cam.SetEnabled(false);
}

GameObject& BuildQualiCar(GameObject& root, const TrackObjects& track, const Properties::CarRef& car,
                          const Properties::DriverRef& driver, const RaceTemplateSettings& settings) {
    GameObject& g = Child(root, "QualiCar");
    auto& follower = g.AddComponent<engine::SplineFollower>();
    follower.SetSpline(track.Track);
    follower.SetFollowSpeed(settings.QualiSpeed);
    // The car waits in place. The installer later receives this same follower, through which the
    // lap can be set going.
    follower.SetFollow(false);
    // Just behind the line: its first crossing starts the flying lap.
    follower.SetPercent(track.Finish->Percent() - settings.QualiStartBehind);
    // Has to follow the spline and the percent, which it works from. With the finish at 0.5 and
    // the default setting of 0.02, the car waits at 0.48 of the track.
    follower.RebuildImmediate();
    // Its engine, heard only while it drives its lap.
    auto& source = g.AddComponent<engine::AudioSource>();
    SetUpEngineSource(source);
    source.SetClip(CarSoundClip("engine_speed_up"));
    // The clip runs from the start but silently, so making the engine heard takes only an unmute,
    // not a start.
    source.SetMute(true);
    source.SetPlayOnAwake(true);

    auto& quali = g.AddComponent<QualiCar>();
    quali.Car = car;
    quali.Driver = driver;
    GameObject& bodyObject = Child(g, "Body");
    quali.BodyMesh = Ptr<engine::MeshRenderer>(&bodyObject.AddComponent<engine::MeshRenderer>(
        engine::SingleSeaterBodyMesh(), engine::Material::Create("QualiBody", engine::Rgba(235, 235, 240))));
    GameObject& helmetObject = Child(g, "Driver");
    helmetObject.transform().SetLocalPosition(Vec3(0.0f, 0.72f, -0.15f));
    quali.DriverMesh.emplace_back(
        &helmetObject.AddComponent<engine::MeshRenderer>(engine::HelmetMesh(), engine::Material::Create("Driver")));
    return g;
}

GameObject& MakeRace(engine::Scene& scene, const Content::Catalog& catalog, const Properties::RaceRef& race,
                     const RaceTemplateSettings& settings) {
    assert(race && race->StartTyre && "a race names its starting compound");
    const Content::TrackRef trackData = catalog.TrackOf(*race);
    assert(trackData && "a loaded race is held on a loaded track");
    // A negative count would wrap to a huge size_t and fail the checks that follow. The field also
    // needs at least one car, because the search for the player starts from cars.front().
    const size_t carCount = size_t(race->CarCount);
    // The loops below use one index for cars, drivers and pit boxes, so each list must reach
    // CarCount. These checks disappear in builds with NDEBUG, so the content itself has to keep to
    // these sizes.
    assert(carCount <= catalog.Cars().size() && carCount <= catalog.Drivers().size());
    assert(carCount <= trackData->Grid.size() && carCount <= trackData->PitBoxes.size());
    assert(race->PrizeTable.size() >= carCount);

    GameObject& root = scene.CreateGameObject(race->Name);
    TrackObjects& track = BuildTrack(scene, trackData, &root);

    // The cars come before the race controller, so that in every frame their lap trackers count a
    // crossing before the standings are sorted. They sit right under the race's root: every level
    // above a car costs each of its ray origins a matrix product a frame.
    std::vector<Racing::Car::CarStateManager*> cars;
    CarTemplateSettings carSettings;
    carSettings.PitSpeed = settings.PitSpeed;
    for (size_t i = 0; i < carCount; ++i) {
        const Properties::DriverRef& driver = catalog.Drivers()[i];
        Racing::Car::CarStateManager& car =
            BuildCar(scene, catalog.Cars()[i], driver, race->StartTyre, carSettings, &root);
        // Only cars without a player behind them get a brain. The opponents may pick from
        // OpponentTyres, while the compound at the start is the same for the whole field.
        if (!driver->IsPlayer) car.gameObject().AddComponent<Racing::AIBrain>().AvailableTyres = race->OpponentTyres;
        cars.push_back(&car);
        // Box k serves the k-th car of the field.
        BuildPitBox(track.PitBoxes[i], driver, *track.PitLane);
    }
    // The first car is the fallback when no driver is marked as the player. If several are marked,
    // the last one wins, and the race and end cameras aim at it.
    Racing::Car::CarStateManager* player = cars.front();
    for (auto* car : cars)
        if (car->PropertyManager && car->PropertyManager->Driver && car->PropertyManager->Driver->IsPlayer) player = car;

    // Takes the first car and driver of the content rather than the player found above. The two
    // agree as long as the player heads the content's lists.
    GameObject& quali = BuildQualiCar(root, track, catalog.Cars().front(), catalog.Drivers().front(), settings);
    BuildMarshals(root, track, cars);
    // Same order as the boxes, so that entry i names the driver served by box i.
    std::vector<Properties::DriverRef> boxDrivers;
    for (size_t i = 0; i < carCount; ++i) boxDrivers.push_back(catalog.Drivers()[i]);
    BuildPitBoards(root, track, boxDrivers);

    GameObject& cameras = Child(root, "Cameras");
    GameObject& raceCamObject = Child(cameras, "RaceCam");
    auto& raceCam = raceCamObject.AddComponent<engine::VirtualCamera>();
    raceCam.SetPriority(kRaceCamPriority);
    // High enough behind the player's car that the line of sight to it passes over a rival right on its
    // tail; the view cuts to it at the start rather than swinging over from the qualifying camera.
    raceCam.SetFollow(&player->transform());
    raceCam.SetFollowOffset(kRaceCamOffset);
    raceCam.SetFollowDamping(0.08f);
    raceCam.SetLookAt(&player->transform());
    raceCam.SetLookAtOffset(kRaceCamLookAt);
    raceCam.SetFieldOfView(kRaceCamFieldOfView);
    raceCam.SetBlendIn(engine::CameraBlend{0.0f});

    GameObject& qualiCamObject = Child(cameras, "QualiCam");
    auto& qualiCam = qualiCamObject.AddComponent<engine::VirtualCamera>();
    // Left enabled, unlike the box and end cameras: its 20 beats the race camera's 10, so it has
    // the view from the outset and has to be switched off before the race camera shows.
    qualiCam.SetPriority(kQualiCamPriority);
    qualiCam.SetFollow(&quali.transform());
    qualiCam.SetFollowOffset(Vec3(-6.0f, 3.0f, 8.0f));
    qualiCam.SetLookAt(&quali.transform());

    // Over the finish line, watching the player's car come home.
    GameObject& endCamObject = Child(cameras, "EndCam");
    const engine::SplineSample line = track.Finish->CurrentSample();
    // Stands beside the track just past the line. With a size of 12 at the finish it is 6 + 8 = 14
    // to the right, 6 up and 6 further on. It follows nothing and only turns towards the player's
    // car.
    endCamObject.transform().SetPosition(line.position + line.right * (line.size * 0.5f + 8.0f) +
                                         Vec3(0.0f, 6.0f, 0.0f) + line.forward * 6.0f);
    auto& endCam = endCamObject.AddComponent<engine::VirtualCamera>();
    endCam.SetPriority(kEndCamPriority);
    endCam.SetLookAt(&player->transform());
    // At priority 40 it would hide every other view, so it stays off until the installer's holder
    // of this pointer turns it on.
    endCam.SetEnabled(false);

    GameObject& raceObject = Child(root, "Race");
    auto& controller = raceObject.AddComponent<Racing::Race>();
    controller.Info = race;
    // AddComponent has already constructed the installer before these fields are filled, so it
    // must not read them in its constructor.
    auto& installer = raceObject.AddComponent<Racing::RaceInstaller>();
    installer.Track = track.Track;
    installer.PitLane = track.PitLane;
    installer.Finish = track.Finish;
    installer.GridPositions = track.GridPositions;
    installer.EndCam = Ptr<engine::VirtualCamera>(&endCam);
    installer.QualiCam = Ptr<engine::VirtualCamera>(&qualiCam);
    installer.QualiCar = Ptr<engine::SplineFollower>(quali.GetComponent<engine::SplineFollower>());

    // The labels need both the finished cars and the interface object, so they are made here, and
    // a race without an interface has no labels either.
    if (settings.WithHud) {
        GameObject& hud = BuildRaceHud(scene, root, catalog.Tyres(), race->IsTutorial);
        for (auto* car : cars) BuildCarLabel(car->gameObject(), hud);
    }
    return root;
}

}  // namespace

engine::Template RaceTemplate(Content::CatalogRef catalog, Properties::RaceRef race, RaceTemplateSettings settings) {
    assert(catalog && race);
    // Copied out first, because `race` is moved into the lambda in the next statement.
    const std::string name = race->Name;
    // The lambda runs long after this function has returned, so it keeps its own catalog and race
    // references and a copy of the settings. Nothing is built until it is called, and each call
    // makes a new tree in the scene it is given.
    return engine::Template{name, [catalog = std::move(catalog), race = std::move(race),
                                   settings](engine::Scene& scene) -> GameObject& {
                                return MakeRace(scene, *catalog, race, settings);
                            }};
}

RaceTemplateSet MakeRaceTemplates(const Content::CatalogRef& catalog, const RaceTemplateSettings& settings) {
    RaceTemplateSet set;
    // Content without a tutorial leaves this template in its default, empty state, while the
    // garage's races are still made.
    if (Properties::RaceRef tutorial = catalog->Tutorial()) set.Tutorial = RaceTemplate(catalog, tutorial, settings);
    for (const Properties::RaceRef& race : catalog->GarageRaces()) set.Races.push_back(RaceTemplate(catalog, race, settings));
    return set;
}

void InstallRaceTemplates(GameCore& core, const Content::CatalogRef& catalog) {
    // Uses the default settings, so these races come with the interface. The assignments below
    // replace whatever templates the core held before.
    RaceTemplateSet set = MakeRaceTemplates(catalog);
    core._tutorial = std::move(set.Tutorial);
    core._racePrefabs = std::move(set.Races);
}

}  // namespace Scenes

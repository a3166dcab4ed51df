#include "game/Scenes/GarageSet.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Scenery.h"
#include "engine/render/VehicleModels.h"

namespace Scenes {

using engine::Rgba;
using engine::Vec3;

namespace {

// Turns its object slowly about the vertical, on unscaled time (the display car on its turntable).
class Turntable : public engine::Component {
public:
    float DegreesPerSecond = 12.0f;

protected:
    void Update() override {
        _yaw += DegreesPerSecond * engine::Time::UnscaledDeltaTime();
        if (_yaw >= 360.0f) _yaw -= 360.0f;
        transform().SetLocalEulerAngles(Vec3(0.0f, _yaw, 0.0f));
    }

private:
    float _yaw = 0.0f;
};

// The room's measures: the back wall at z = kBack, the side walls at x = +-kHalfWidth, the floor
// from the back wall to the open front at z = kFront.
constexpr float kHalfWidth = 11.0f;
constexpr float kBack = -8.0f;
constexpr float kFront = 6.0f;
constexpr float kWallHeight = 9.0f;

engine::GameObject& Drawn(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const engine::MeshPtr& mesh, std::vector<engine::MaterialPtr> materials) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.AddComponent<engine::MeshRenderer>(mesh, std::move(materials));
    return g;
}

// One tyre lying flat, its foot at `base`: rubber with a coloured band on the top sidewall.
void FlatTyre(engine::MeshBuilder& b, const Vec3& base, const engine::Color& band) {
    b.SetColor(Rgba(30, 31, 35));
    b.Tube(base + Vec3(0.0f, 0.17f, 0.0f), engine::Axis::Y, 0.42f, 0.22f, 0.34f, 24);
    b.SetColor(band);
    b.Tube(base + Vec3(0.0f, 0.345f, 0.0f), engine::Axis::Y, 0.36f, 0.30f, 0.012f, 24);
}

// A roll-cab tool chest standing on the floor at `base`, facing +z: drawers with their handles.
void ToolChest(engine::MeshBuilder& b, const Vec3& base, const Vec3& size, const engine::Color& paint) {
    b.SetColor(paint);
    b.Box(base + Vec3(0.0f, size.y * 0.5f + 0.08f, 0.0f), size);
    b.SetColor(Rgba(24, 25, 28));
    for (float x : {-size.x * 0.42f, size.x * 0.42f})
        b.Box(base + Vec3(x, 0.04f, 0.0f), Vec3(0.12f, 0.08f, size.z));
    const int drawers = int(size.y / 0.22f);
    const float front = base.z + size.z * 0.5f;
    for (int i = 1; i < drawers; ++i) {
        const float y = 0.08f + size.y * float(i) / float(drawers);
        b.SetColor(Rgba(40, 14, 16));
        b.Box(Vec3(base.x, y, front + 0.005f), Vec3(size.x * 0.94f, 0.02f, 0.01f));
        b.SetColor(Rgba(205, 210, 218));
        b.Box(Vec3(base.x, y - 0.07f, front + 0.02f), Vec3(size.x * 0.6f, 0.025f, 0.03f));
    }
}

engine::MeshPtr RoomMesh() {
    engine::MeshBuilder b;
    const float depth = kFront - kBack;
    const float midZ = (kFront + kBack) * 0.5f;
    // Floor: a polished grey with the bay's white lines and a dark apron at the open front.
    b.SetColor(Rgba(92, 97, 106));
    b.Box(Vec3(0.0f, -0.04f, midZ), Vec3(kHalfWidth * 2.0f, 0.08f, depth));
    b.SetColor(Rgba(230, 232, 236));
    for (float x : {-5.2f, 5.2f}) b.Box(Vec3(x, 0.003f, midZ - 0.5f), Vec3(0.14f, 0.01f, depth - 3.0f));
    b.SetColor(Rgba(58, 61, 68));
    b.Box(Vec3(0.0f, 0.002f, kFront - 0.6f), Vec3(kHalfWidth * 2.0f, 0.01f, 1.2f));

    // Walls: a dark slate with a lower band, the team's red stripe and a thin white line above it.
    const engine::Color wall = Rgba(54, 60, 72);
    b.SetColor(wall);
    b.Box(Vec3(0.0f, kWallHeight * 0.5f, kBack - 0.15f), Vec3(kHalfWidth * 2.0f, kWallHeight, 0.3f));
    for (float side : {-1.0f, 1.0f})
        b.Box(Vec3(side * (kHalfWidth + 0.15f), kWallHeight * 0.5f, midZ), Vec3(0.3f, kWallHeight, depth));
    b.SetColor(Rgba(36, 40, 48));
    b.Box(Vec3(0.0f, 0.6f, kBack + 0.01f), Vec3(kHalfWidth * 2.0f, 1.2f, 0.04f));
    for (float side : {-1.0f, 1.0f})
        b.Box(Vec3(side * (kHalfWidth - 0.01f), 0.6f, midZ), Vec3(0.04f, 1.2f, depth));
    b.SetColor(Rgba(200, 34, 42));
    b.Box(Vec3(0.0f, 3.15f, kBack + 0.02f), Vec3(kHalfWidth * 2.0f, 0.42f, 0.05f));
    for (float side : {-1.0f, 1.0f})
        b.Box(Vec3(side * (kHalfWidth - 0.02f), 3.15f, midZ), Vec3(0.05f, 0.42f, depth));
    b.SetColor(Rgba(235, 236, 240));
    b.Box(Vec3(0.0f, 3.5f, kBack + 0.02f), Vec3(kHalfWidth * 2.0f, 0.08f, 0.05f));
    for (float side : {-1.0f, 1.0f})
        b.Box(Vec3(side * (kHalfWidth - 0.02f), 3.5f, midZ), Vec3(0.05f, 0.08f, depth));

    // A chequered band high on the back wall.
    for (int i = 0; i < 36; ++i) {
        for (int row = 0; row < 2; ++row) {
            b.SetColor((i + row) % 2 ? Rgba(245, 245, 245) : Rgba(22, 22, 26));
            b.Box(Vec3(-kHalfWidth + 0.3125f + float(i) * 0.625f, 6.45f + float(row) * 0.5f, kBack + 0.02f),
                  Vec3(0.625f, 0.5f, 0.04f));
        }
    }

    // The timing screen in its frame above the bay (its glowing face is a mesh of its own).
    b.SetColor(Rgba(20, 22, 26));
    b.Box(Vec3(0.0f, 4.7f, kBack + 0.08f), Vec3(5.4f, 2.1f, 0.12f));

    // Tool chests along the back wall on the -x side (the right of the view from the front), one with
    // a top box.
    ToolChest(b, Vec3(-8.4f, 0.0f, kBack + 0.45f), Vec3(2.0f, 1.1f, 0.75f), Rgba(196, 30, 38));
    ToolChest(b, Vec3(-6.2f, 0.0f, kBack + 0.45f), Vec3(2.0f, 1.1f, 0.75f), Rgba(196, 30, 38));
    ToolChest(b, Vec3(-6.2f, 1.18f, kBack + 0.4f), Vec3(1.8f, 0.6f, 0.6f), Rgba(180, 26, 34));
    // A rolling cart in front of them.
    b.SetColor(Rgba(40, 44, 52));
    b.Box(Vec3(-8.0f, 0.85f, -5.2f), Vec3(1.2f, 0.06f, 0.7f));
    b.Box(Vec3(-8.0f, 0.35f, -5.2f), Vec3(1.2f, 0.06f, 0.7f));
    for (float x : {-8.55f, -7.45f})
        for (float z : {-5.5f, -4.9f}) b.Box(Vec3(x, 0.45f, z), Vec3(0.05f, 0.9f, 0.05f));
    b.SetColor(Rgba(236, 176, 36));
    b.Box(Vec3(-8.2f, 0.98f, -5.2f), Vec3(0.5f, 0.2f, 0.3f));

    // Tyre stacks in the back corner on the +x side and along that wall, the compounds' colours on top.
    const engine::Color bands[] = {Rgba(232, 38, 46), Rgba(246, 204, 31), Rgba(242, 244, 247)};
    const Vec3 stacks[] = {
        {8.6f, 0.0f, -6.9f}, {9.6f, 0.0f, -5.9f}, {7.5f, 0.0f, -6.9f}, {9.6f, 0.0f, -4.8f}};
    for (int s = 0; s < 4; ++s) {
        const int height = s == 2 ? 3 : 4;
        for (int i = 0; i < height; ++i)
            FlatTyre(b, stacks[s] + Vec3(0.0f, float(i) * 0.35f, 0.0f), bands[size_t(s) % 3]);
    }

    // The workbench along the +x wall, with a toolbox and a laptop on it.
    b.SetColor(Rgba(150, 108, 64));
    b.Box(Vec3(10.2f, 0.95f, -1.0f), Vec3(1.3f, 0.08f, 3.6f));
    b.SetColor(Rgba(44, 48, 56));
    for (float z : {-2.6f, 0.6f}) b.Box(Vec3(10.2f, 0.46f, z), Vec3(1.1f, 0.9f, 0.08f));
    b.Box(Vec3(10.2f, 0.3f, -1.0f), Vec3(1.1f, 0.05f, 3.2f));
    b.SetColor(Rgba(30, 110, 200));
    b.Box(Vec3(10.2f, 1.14f, -2.0f), Vec3(0.7f, 0.3f, 0.45f));
    b.SetColor(Rgba(28, 30, 34));
    b.Box(Vec3(10.1f, 1.005f, 0.2f), Vec3(0.45f, 0.02f, 0.6f));

    // Ceiling beams at the top of the walls.
    b.SetColor(Rgba(34, 37, 44));
    for (float z : {-4.0f, 0.0f, 4.0f})
        b.Box(Vec3(0.0f, kWallHeight - 0.3f, z), Vec3(kHalfWidth * 2.0f, 0.4f, 0.4f));
    return b.Build("GarageRoom");
}

// What glows: the strip lights on the back wall and under the beams, and the timing screen's face.
engine::MeshPtr GlowMesh() {
    engine::MeshBuilder b;
    b.SetColor(Rgba(255, 250, 236));
    for (float x : {-7.0f, 7.0f}) b.Box(Vec3(x, 5.4f, kBack + 0.06f), Vec3(4.0f, 0.12f, 0.06f));
    for (float z : {-4.0f, 0.0f, 4.0f})
        for (float x : {-6.0f, 0.0f, 6.0f}) b.Box(Vec3(x, kWallHeight - 0.56f, z), Vec3(3.2f, 0.1f, 0.3f));
    // The timing screen: a dark blue face with rows of times.
    b.SetColor(Rgba(16, 38, 74));
    b.Box(Vec3(0.0f, 4.7f, kBack + 0.16f), Vec3(5.1f, 1.8f, 0.02f));
    for (int row = 0; row < 5; ++row) {
        const float y = 5.35f - float(row) * 0.3f;
        b.SetColor(row == 0 ? Rgba(246, 204, 31) : Rgba(170, 205, 245));
        b.Box(Vec3(-1.9f, y, kBack + 0.2f), Vec3(0.3f, 0.12f, 0.01f));
        b.SetColor(Rgba(220, 232, 248));
        b.Box(Vec3(-0.6f, y, kBack + 0.2f), Vec3(1.7f, 0.12f, 0.01f));
        b.SetColor(row == 0 ? Rgba(120, 230, 140) : Rgba(150, 170, 200));
        b.Box(Vec3(1.5f, y, kBack + 0.2f), Vec3(1.3f, 0.12f, 0.01f));
    }
    // The laptop's screen.
    b.SetColor(Rgba(90, 160, 230));
    b.PushTranslate(Vec3(9.92f, 1.2f, 0.2f));
    b.Box(Vec3(0.0f), Vec3(0.02f, 0.34f, 0.56f));
    b.PopTransform();
    return b.Build("GarageGlow");
}

engine::MeshPtr TurntableMesh() {
    engine::MeshBuilder b;
    b.SetColor(Rgba(236, 176, 36));
    b.Cylinder(Vec3(0.0f, 0.02f, 0.0f), engine::Axis::Y, 3.4f, 0.06f, 48);
    b.SetColor(Rgba(40, 42, 48));
    b.Cylinder(Vec3(0.0f, 0.05f, 0.0f), engine::Axis::Y, 3.1f, 0.06f, 48);
    return b.Build("Turntable");
}

engine::VirtualCamera& Camera(engine::Scene& scene, engine::GameObject& garage, const std::string& name,
                              const Vec3& at, const Vec3& lookAt, float fieldOfView, int priority) {
    engine::GameObject& g = scene.CreateGameObject(name, &garage);
    g.transform().SetLocalPosition(at);
    g.transform().LookAt(garage.transform().TransformPoint(lookAt));
    auto& camera = g.AddComponent<engine::VirtualCamera>();
    camera.SetFieldOfView(fieldOfView);
    camera.SetPriority(priority);
    // The view swings over while the panel slides; a quick blend keeps them together.
    camera.SetBlendIn(engine::CameraBlend{0.8f, engine::Ease::InOutSine});
    return camera;
}

}  // namespace

GarageSetObjects BuildGarageSet(engine::Scene& scene, engine::GameObject& garage) {
    GarageSetObjects out;
    garage.transform().SetPosition(Vec3(0.0f, 0.0f, -5000.0f));

    // The sun comes in through the open front, from the right and above.
    engine::GameObject& sun = scene.CreateGameObject("Garage Light", &garage);
    sun.transform().SetRotation(engine::LookRotation(glm::normalize(Vec3(-0.45f, -0.75f, -0.5f))));
    auto& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.55f;

    Drawn(scene, "Grass", garage, engine::GroundMesh(Vec3(0.0f, -0.05f, 0.0f), 400.0f),
          {engine::GrassMaterial()});
    static const engine::MeshPtr room = RoomMesh();
    static const engine::MeshPtr glow = GlowMesh();
    static const engine::MeshPtr turntable = TurntableMesh();
    Drawn(scene, "Room", garage, room, {engine::PaintedMaterial()});
    static const engine::MaterialPtr glowMaterial =
        engine::Material::Create("Glow", engine::Color(1.0f), engine::ShaderKind::Unlit);
    Drawn(scene, "Lights", garage, glow, {glowMaterial});

    engine::GameObject& table = scene.CreateGameObject("Turntable", &garage);
    table.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    Drawn(scene, "Plate", table, turntable, {engine::PaintedMaterial()});
    table.AddComponent<Turntable>();

    // The display car, standing on the plate; the driver stands beside it, so the cockpit is empty.
    engine::GameObject& car = scene.CreateGameObject("DisplayCar", &table);
    car.transform().SetLocalPosition(Vec3(0.0f, 0.08f, 0.0f));
    engine::MaterialPtr paint = engine::Material::Create("Livery", engine::Color(1.0f));
    paint->smoothness = 0.7f;
    engine::GameObject& body = Drawn(scene, "Body", car, engine::SingleSeaterBodyMesh(), {paint});
    out.DisplayBody = body.GetComponent<engine::MeshRenderer>();
    engine::MaterialPtr rubber = engine::Material::Create("Rubber", engine::Color(1.0f));
    rubber->smoothness = 0.15f;
    engine::MaterialPtr band = engine::Material::Create("TyreBand", Rgba(232, 38, 46));
    const Vec3 wheels[] = {
        {-0.86f, 0.34f, 1.45f}, {0.86f, 0.34f, 1.45f}, {-0.86f, 0.34f, -1.38f}, {0.86f, 0.34f, -1.38f}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& w = Drawn(scene, "Wheel", car, engine::SingleSeaterWheelMesh(), {rubber, band});
        w.transform().SetLocalPosition(wheels[i]);
        if (i >= 2) w.transform().SetLocalScale(Vec3(1.15f, 1.04f, 1.04f));
    }

    engine::GameObject& driver = scene.CreateGameObject("DisplayDriver", &garage);
    driver.transform().SetLocalPosition(Vec3(-4.3f, 0.0f, 1.7f));
    Drawn(scene, "Figure", driver, engine::CrewFigureMesh(),
          {engine::Material::Create("Driver", Rgba(47, 128, 237))});
    out.DisplayDriver = &driver;

    // The views. Home: the car from in front and a little above, raised a touch so the strip of panel
    // buttons below it stays clear. Each panel's view leaves its panel's side of the screen to it.
    // Seen from the front, +x lies to the left of the screen.
    out.HomeCam =
        &Camera(scene, garage, "Garage Camera", Vec3(3.2f, 4.2f, 13.2f), Vec3(-1.0f, 0.8f, 0.0f), 40.0f, 5);
    out.RaceCam =
        &Camera(scene, garage, "Race Camera", Vec3(0.5f, 7.5f, 12.5f), Vec3(-0.6f, -2.2f, 0.0f), 40.0f, 10);
    out.UpgradeCam = &Camera(scene, garage, "Upgrade Camera", Vec3(-2.4f, 3.1f, 10.8f),
                             Vec3(-3.3f, 0.5f, 0.0f), 40.0f, 10);
    out.CustomizeCam = &Camera(scene, garage, "Customize Camera", Vec3(3.4f, 3.1f, 12.6f),
                               Vec3(2.3f, 0.9f, 0.8f), 40.0f, 10);
    for (engine::VirtualCamera* cam : {out.RaceCam, out.UpgradeCam, out.CustomizeCam}) cam->SetEnabled(false);
    return out;
}

}  // namespace Scenes

#include "DemoCar.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace demo {

using namespace engine;

namespace {
const Color kCarbon = Rgba(38, 40, 46);
const Color kWhite(1.0f);

// One cross-section ring of the body: a rounded box of half width `hw` between `bottom` and `top`.
std::vector<Vec2> Ring(float hw, float bottom, float top) {
    float h = top - bottom;
    return {{-hw * 0.62f, top},         {hw * 0.62f, top},          {hw, top - h * 0.28f},
            {hw, bottom + h * 0.22f},   {hw * 0.78f, bottom},       {-hw * 0.78f, bottom},
            {-hw, bottom + h * 0.22f},  {-hw, top - h * 0.28f}};
}
}  // namespace

MeshPtr CarBodyMesh() {
    MeshBuilder b;
    b.SetPlanarUv(Axis::X, Axis::Z, Bounds{Vec3(-1.0f, 0.0f, -2.4f), Vec3(1.0f, 1.0f, 2.4f)});
    b.SetColor(kWhite);
    struct S {
        float z, hw, bottom, top;
    };
    const S sections[] = {{2.40f, 0.06f, 0.17f, 0.24f}, {2.05f, 0.15f, 0.14f, 0.34f}, {1.30f, 0.26f, 0.12f, 0.46f},
                          {0.55f, 0.38f, 0.10f, 0.58f}, {-0.15f, 0.44f, 0.10f, 0.62f}, {-0.85f, 0.40f, 0.10f, 0.80f},
                          {-1.45f, 0.28f, 0.12f, 0.64f}, {-2.05f, 0.16f, 0.15f, 0.42f}};
    std::vector<MeshBuilder::Section> loft;
    for (const S& s : sections) loft.push_back({s.z, Ring(s.hw, s.bottom, s.top)});
    b.Loft(loft);
    // Side pods with their intakes.
    for (float side : {-1.0f, 1.0f}) {
        b.TaperedBox(Vec3(side * 0.62f, 0.30f, -0.35f), Vec3(0.40f, 0.38f, 1.55f), Vec2(0.07f, 0.18f));
        b.SetColor(kCarbon);
        b.Box(Vec3(side * 0.62f, 0.32f, 0.44f), Vec3(0.34f, 0.26f, 0.04f));
        b.SetColor(kWhite);
    }
    // Cockpit rim and the halo over it.
    b.SetColor(kCarbon);
    b.Box(Vec3(0.0f, 0.63f, 0.05f), Vec3(0.52f, 0.04f, 0.75f));
    b.Cylinder(Vec3(0.0f, 0.86f, -0.18f), Axis::Z, 0.035f, 0.55f, 8);
    b.Cylinder(Vec3(0.0f, 0.74f, 0.32f), Axis::Y, 0.035f, 0.26f, 8);
    b.Cylinder(Vec3(0.0f, 0.86f, 0.05f), Axis::X, 0.035f, 0.50f, 8);
    // Front wing with end plates.
    b.Box(Vec3(0.0f, 0.09f, 2.15f), Vec3(1.80f, 0.05f, 0.46f));
    b.Box(Vec3(0.0f, 0.16f, 2.04f), Vec3(1.60f, 0.04f, 0.22f));
    for (float side : {-1.0f, 1.0f}) b.Box(Vec3(side * 0.90f, 0.17f, 2.12f), Vec3(0.04f, 0.22f, 0.52f));
    // Rear wing: two planes between end plates, on a pillar.
    b.Box(Vec3(0.0f, 0.56f, -2.18f), Vec3(0.08f, 0.46f, 0.14f));
    b.SetColor(kWhite);
    b.Box(Vec3(0.0f, 0.94f, -2.20f), Vec3(1.02f, 0.07f, 0.36f));
    b.SetColor(kCarbon);
    b.Box(Vec3(0.0f, 1.04f, -2.30f), Vec3(1.02f, 0.05f, 0.20f));
    for (float side : {-1.0f, 1.0f}) b.Box(Vec3(side * 0.53f, 0.88f, -2.22f), Vec3(0.04f, 0.44f, 0.56f));
    // Floor and suspension arms.
    b.Box(Vec3(0.0f, 0.05f, -0.3f), Vec3(1.30f, 0.04f, 2.6f));
    for (float side : {-1.0f, 1.0f}) {
        b.Box(Vec3(side * 0.56f, 0.33f, 1.45f), Vec3(0.62f, 0.03f, 0.06f));
        b.Box(Vec3(side * 0.56f, 0.36f, -1.38f), Vec3(0.62f, 0.03f, 0.06f));
    }
    return b.Build("Car body");
}

MeshPtr WheelMesh() {
    MeshBuilder b;
    // Submesh 0: rubber and rim; submesh 1: the coloured band on the sidewalls.
    b.SetColor(Rgba(30, 30, 34));
    b.Tube(Vec3(0.0f), Axis::X, 0.34f, 0.22f, 0.36f, 20);
    b.SetColor(Rgba(170, 176, 186));
    b.Cylinder(Vec3(0.0f), Axis::X, 0.22f, 0.30f, 16, false);
    b.SetColor(Rgba(60, 62, 68));
    b.Cylinder(Vec3(0.0f), Axis::X, 0.07f, 0.38f, 10, false);
    b.SetSubmesh(1);
    b.SetColor(kWhite);
    for (float side : {-1.0f, 1.0f}) b.Tube(Vec3(side * 0.183f, 0.0f, 0.0f), Axis::X, 0.30f, 0.26f, 0.012f, 20);
    return b.Build("Wheel");
}

MeshPtr HelmetMesh() {
    MeshBuilder b;
    b.SetColor(kWhite);
    b.Sphere(Vec3(0.0f, 0.0f, 0.0f), 0.17f, 6, 10);
    b.SetColor(Rgba(20, 24, 36));
    b.Box(Vec3(0.0f, 0.01f, 0.11f), Vec3(0.24f, 0.07f, 0.10f));
    return b.Build("Helmet");
}

TexturePtr LiveryTexture(const Color& base, const Color& accent, int number) {
    Painter p(128, 256);
    p.Fill(shapes::RoundedRect({-10, -10}, {140, 270}, 0), Paint::Solid(base));
    // Twin stripes down the middle, a band across the side pods and a coloured nose.
    p.Fill(shapes::RoundedRect({50, -10}, {58, 270}, 0), Paint::Solid(accent));
    p.Fill(shapes::RoundedRect({70, -10}, {78, 270}, 0), Paint::Solid(accent));
    p.Fill(shapes::Polygon({{-10, 196}, {140, 168}, {140, 186}, {-10, 214}}), Paint::Solid(accent));
    p.Fill(shapes::RoundedRect({-10, 236}, {140, 270}, 0), Paint::Solid(accent));
    if (Fonts::Available()) {
        p.Fill(shapes::Circle({64, 120}, 22), Paint::Solid(Color(1.0f)));
        p.Text(*Fonts::Default().GetFont(Fonts::kBold), std::to_string(number), {64, 120}, 30, Paint::Solid(Rgba(20, 20, 24)));
    }
    auto t = Texture::Create(128, 256);
    t->name = "Livery";
    t->filter = TextureFilter::Mipmapped;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) {
            Color c = p.At(x, y);
            // The painter keeps premultiplied colour; the livery is opaque.
            t->SetPixel(x, y, Color(Vec3(c) / std::max(c.w, 1e-3f), 1.0f));
        }
    t->MarkChanged();
    return t;
}

GameObject& BuildCar(Scene& scene, const std::string& name, const CarLook& look, int number, Vec3 position,
                     float yawDegrees) {
    static MeshPtr body = CarBodyMesh(), wheel = WheelMesh(), helmet = HelmetMesh();
    static MaterialPtr rubber = [] {
        auto m = Material::Create("Rubber", Color(1.0f));
        m->smoothness = 0.15f;
        return m;
    }();
    GameObject& car = scene.CreateGameObject(name);
    car.transform().SetPosition(position);
    car.transform().SetEulerAngles(Vec3(0.0f, yawDegrees, 0.0f));

    GameObject& bodyObj = scene.CreateGameObject("Body", &car);
    auto paint = Material::Create("Livery", Color(1.0f));
    paint->smoothness = 0.7f;
    paint->SetTexture(Material::kBaseMap, LiveryTexture(look.base, look.accent, number));
    bodyObj.AddComponent<MeshRenderer>(body, paint);

    auto band = Material::Create("Tyre band", look.tyre);
    band->smoothness = 0.2f;
    const Vec3 wheels[] = {{-0.86f, 0.34f, 1.45f}, {0.86f, 0.34f, 1.45f}, {-0.86f, 0.34f, -1.38f}, {0.86f, 0.34f, -1.38f}};
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.CreateGameObject(names[i], &car);
        w.transform().SetLocalPosition(wheels[i]);
        if (i >= 2) w.transform().SetLocalScale(Vec3(1.15f, 1.04f, 1.04f));
        w.AddComponent<MeshRenderer>(wheel, std::vector<MaterialPtr>{rubber, band});
    }
    // Skid marks under the rear tyres, laid while the car slides through a corner.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& mark = scene.CreateGameObject(side < 0 ? "Skid L" : "Skid R", &car);
        mark.transform().SetLocalPosition(Vec3(side * 0.86f, 0.02f, -1.38f));
        TrailRenderer& trail = mark.AddComponent<TrailRenderer>();
        trail.width = 0.32f;
        trail.time = 6.0f;
        trail.SetEmitting(false);
    }
    // The boost flame out of the gearbox, and smoke over the engine for a damaged car.
    GameObject& flame = scene.CreateGameObject("Boost", &car);
    flame.transform().SetLocalPosition(Vec3(0.0f, 0.36f, -2.3f));
    ParticleSystem& fire = flame.AddComponent<ParticleSystem>();
    fire.looping = true;
    fire.rateOverTime = 90.0f;
    fire.startLifetime = 0.25f;
    fire.startSize = 0.65f;
    fire.startSpeed = 7.0f;
    fire.shape = ParticleSystem::Shape::Cone;
    fire.direction = Vec3(0.0f, 0.0f, -1.0f);
    fire.coneAngle = 9.0f;
    fire.gravity = 0.0f;
    fire.endSizeScale = 0.35f;
    fire.startColor = Rgba(140, 200, 255);
    GameObject& smokeObj = scene.CreateGameObject("Smoke", &car);
    smokeObj.transform().SetLocalPosition(Vec3(0.0f, 0.9f, -0.9f));
    ParticleSystem& smoke = smokeObj.AddComponent<ParticleSystem>();
    smoke.looping = true;
    smoke.rateOverTime = 30.0f;
    smoke.startLifetime = 1.4f;
    smoke.startSize = 0.9f;
    smoke.startSpeed = 1.2f;
    smoke.gravity = -1.5f;
    smoke.endSizeScale = 3.2f;
    smoke.startColor = Rgba(38, 38, 42, 210);
    if (look.boosting) fire.Play();
    if (look.damaged) smoke.Play();

    GameObject& driver = scene.CreateGameObject("Driver", &car);
    driver.transform().SetLocalPosition(Vec3(0.0f, 0.74f, 0.02f));
    auto helmetMat = Material::Create("Driver", look.helmet);
    helmetMat->smoothness = 0.8f;
    driver.AddComponent<MeshRenderer>(helmet, helmetMat);
    return car;
}

}  // namespace demo

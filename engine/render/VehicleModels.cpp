#include "engine/render/VehicleModels.h"

#include <algorithm>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Painter.h"

namespace engine {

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

const MeshPtr& SingleSeaterBodyMesh() {
    static const MeshPtr mesh = [] {
    MeshBuilder b;
    b.SetPlanarUv(Axis::X, Axis::Z, Bounds{Vec3(-1.0f, 0.0f, -2.5f), Vec3(1.0f, 1.0f, 2.45f)});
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
    }();
    return mesh;
}

const MeshPtr& SingleSeaterWheelMesh() {
    static const MeshPtr mesh = [] {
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
    }();
    return mesh;
}

const MeshPtr& HelmetMesh() {
    static const MeshPtr mesh = [] {
    MeshBuilder b;
    b.SetColor(kWhite);
    b.Sphere(Vec3(0.0f, 0.0f, 0.0f), 0.17f, 6, 10);
    b.SetColor(Rgba(20, 24, 36));
    b.Box(Vec3(0.0f, 0.01f, 0.11f), Vec3(0.24f, 0.07f, 0.10f));
    return b.Build("Helmet");
    }();
    return mesh;
}

TexturePtr LiveryTexture(const Color& base, const Color& accent, int number) {
    // Painted when first drawn or read: a headless race never pays for its cars' liveries. The font
    // is picked now, so the painting depends on nothing that could change before then.
    const Font* font = number >= 0 && Fonts::Available() ? Fonts::Default().GetFont(Fonts::kBold) : nullptr;
    auto t = Texture::Painted(128, 256, TextureFormat::RGBA8, [base, accent, number, font](Texture& tex) {
        Painter p(128, 256);
        p.Fill(shapes::RoundedRect({-10, -10}, {140, 270}, 0), Paint::Solid(base));
        // Twin stripes down the middle, a band across the side pods and a coloured nose.
        p.Fill(shapes::RoundedRect({50, -10}, {58, 270}, 0), Paint::Solid(accent));
        p.Fill(shapes::RoundedRect({70, -10}, {78, 270}, 0), Paint::Solid(accent));
        p.Fill(shapes::Polygon({{-10, 196}, {140, 168}, {140, 186}, {-10, 214}}), Paint::Solid(accent));
        p.Fill(shapes::RoundedRect({-10, 236}, {140, 270}, 0), Paint::Solid(accent));
        if (font) {
            p.Fill(shapes::Circle({64, 120}, 22), Paint::Solid(Color(1.0f)));
            p.Text(*font, std::to_string(number), {64, 120}, 30, Paint::Solid(Rgba(20, 20, 24)));
        }
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 128; ++x) {
                Color c = p.At(x, y);
                // The painter keeps premultiplied colour; the livery is opaque.
                tex.SetPixel(x, y, Color(Vec3(c) / std::max(c.w, 1e-3f), 1.0f));
            }
    });
    t->name = "Livery";
    t->filter = TextureFilter::Mipmapped;
    return t;
}

const MeshPtr& CrewFigureMesh() {
    static const MeshPtr mesh = [] {
        MeshBuilder b;
        const Color overalls(1.0f), dark = Rgba(40, 42, 48), visor = Rgba(20, 26, 40);
        // Legs and boots.
        for (float side : {-1.0f, 1.0f}) {
            b.SetColor(overalls);
            b.TaperedBox(Vec3(side * 0.12f, 0.5f, 0.0f), Vec3(0.18f, 0.84f, 0.2f), Vec2(0.01f, 0.01f));
            b.SetColor(dark);
            b.Box(Vec3(side * 0.12f, 0.05f, 0.04f), Vec3(0.2f, 0.1f, 0.3f));
        }
        // Body, shoulders, arms and gloves.
        b.SetColor(overalls);
        b.TaperedBox(Vec3(0.0f, 1.2f, 0.0f), Vec3(0.46f, 0.62f, 0.26f), Vec2(-0.03f, 0.0f));
        for (float side : {-1.0f, 1.0f}) {
            b.SetColor(overalls);
            b.Box(Vec3(side * 0.3f, 1.18f, 0.04f), Vec3(0.12f, 0.56f, 0.14f));
            b.SetColor(dark);
            b.Box(Vec3(side * 0.3f, 0.86f, 0.06f), Vec3(0.12f, 0.1f, 0.14f));
        }
        // Helmeted head with its visor.
        b.SetColor(overalls);
        b.Sphere(Vec3(0.0f, 1.68f, 0.0f), 0.15f, 5, 8);
        b.SetColor(visor);
        b.Box(Vec3(0.0f, 1.68f, 0.11f), Vec3(0.2f, 0.07f, 0.08f));
        return b.Build("Crew figure");
    }();
    return mesh;
}

}  // namespace engine

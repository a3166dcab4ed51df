/*
 * Builds outdoor props from code: noise textures, and meshes put together from simple solids with
 * a colour set before each part. ScatterTrees alone places objects in a scene, giving each tree
 * the same shared mesh and material. Randomness comes from a local generator, so the order of its
 * draws is part of what a seed means. The tree mesh and the materials are made once on first call
 * and kept, while ground, grandstand and shed meshes are built anew on each call.
 */
#include "engine/render/Scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// A small generator of our own: scenery must not draw from (or shift) the game's random sequence.
struct Rng {
    // Must not be zero: the shifts and xors would then yield zero for ever.
    uint64_t s;
    float Next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        // Keeps the top 24 bits of the product, which a float holds exactly, so the result is at
        // least 0 and below 1.
        return float((s * 0x2545F4914F6CDD1Dull) >> 40) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};
}  // namespace

TexturePtr NoiseTexture(Color a, Color b, int size, int stripes, uint32_t seed) {
    // Painted when first drawn or read: a headless run never pays for it.
    auto tex = Texture::Painted(size, size, TextureFormat::RGBA8, [a, b, size, stripes, seed](Texture& t) {
        // The seed has 32 bits and cannot clear the constant's upper half, so the state is never
        // zero.
        Rng rng{0x9E3779B97F4A7C15ull ^ seed};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Grain plus a gentle wave, both repeating across the texture's edges.
                float wave = 0.5f + 0.5f * std::sin(2.0f * kPi * (float(x) * 5.0f + float(y) * 3.0f) / float(size));
                // The weights add up to 1, which keeps n within 0 to 1 and the colour between a
                // and b.
                float n = rng.Next() * 0.55f + 0.45f * wave;
                Color c = glm::mix(a, b, n);
                // With size 128 and 4 stripes a band is 32 rows: rows 0 to 31 and 64 to 95 are
                // brightened by 8 percent, capped at full.
                if (stripes > 0 && (y * stripes / size) % 2 == 0) c = Color(glm::min(Vec3(c) * 1.08f, Vec3(1.0f)), 1.0f);
                t.SetPixel(x, y, c);
            }
    });
    tex->name = "Noise";
    tex->wrap = TextureWrap::Repeat;
    tex->filter = TextureFilter::Mipmapped;
    return tex;
}

MeshPtr GroundMesh(Vec3 center, float size) {
    MeshBuilder b;
    float h = size * 0.5f;
    // One texture repeat per 15 m.
    b.SetPlanarUv(Axis::X, Axis::Z, Bounds{center - Vec3(h, 0, h), center + Vec3(h, 0, h)}, Vec2(size / 15.0f));
    // Lies 2 cm below the given height, so the road verges, laid at lift 0, do not coincide with
    // it.
    b.Plane(center + Vec3(0.0f, -0.02f, 0.0f), Vec2(size), 8);
    return b.Build("Ground");
}

const MaterialPtr& GrassMaterial() {
    static const MaterialPtr m = [] {
        auto g = Material::Create("Grass", Color(1.0f));
        g->smoothness = 0.05f;
        g->SetTexture(Material::kBaseMap, NoiseTexture(Rgba(74, 140, 58), Rgba(98, 168, 70), 128, 4));
        return g;
    }();
    return m;
}

const MeshPtr& TreeMesh() {
    static const MeshPtr tree = [] {
        MeshBuilder b;
        b.SetColor(Rgba(110, 80, 52));
        b.Cylinder(Vec3(0.0f, 1.0f, 0.0f), Axis::Y, 0.3f, 2.0f, 6, false);
        b.SetColor(Rgba(52, 110, 54));
        for (int layer = 0; layer < 3; ++layer) {
            // Cones start at 1.6, 3.1 and 4.6 m with radii 2.6, 2.0 and 1.4. Each is 2.6 m tall,
            // so it overlaps the next by 1.1 m and the top comes to 7.2 m.
            float y0 = 1.6f + float(layer) * 1.5f, r = 2.6f - float(layer) * 0.6f;
            std::vector<Vec2> base, tip;
            for (int k = 0; k < 7; ++k) {
                float a = 2.0f * kPi * float(k) / 7.0f;
                base.emplace_back(std::cos(a) * r, std::sin(a) * r);
                tip.emplace_back(std::cos(a) * 0.05f, std::sin(a) * 0.05f);
            }
            // A cone: lofted along z, stood up.
            b.PushTransform(glm::rotate(Mat4(1.0f), -kPi * 0.5f, Vec3(1, 0, 0)));
            b.Loft({{y0, base}, {y0 + 2.6f, tip}});
            b.PopTransform();
        }
        return b.Build("Tree");
    }();
    return tree;
}

GameObject& ScatterTrees(Scene& scene, Vec2 min, Vec2 max, const std::vector<Vec3>& avoid, float clearance, int count,
                         uint64_t seed) {
    GameObject& root = scene.CreateGameObject("Trees");
    Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
    int placed = 0;
    // Eight tries per tree at most, so a crowded area ends with fewer than count instead of
    // looping for ever.
    for (int tries = 0; tries < count * 8 && placed < count; ++tries) {
        Vec3 p(rng.Range(min.x, max.x), 0.0f, rng.Range(min.y, max.y));
        // Drawn before the clearance test, so each try uses the same number of draws and a change
        // to avoid does not shift the later candidates.
        float s = rng.Range(0.8f, 1.5f), yaw = rng.Range(0.0f, 360.0f);
        bool clear = true;
        // Measured in plan from the trunk's centre. The crown reaches up to 2.6 * 1.5 = 3.9 m
        // further, which clearance has to allow for.
        for (const Vec3& c : avoid)
            if (glm::length(Vec2(c.x - p.x, c.z - p.z)) < clearance) {
                clear = false;
                break;
            }
        if (!clear) continue;
        GameObject& g = scene.CreateGameObject("Tree", &root);
        g.transform().SetPosition(p);
        g.transform().SetLocalScale(Vec3(s));
        g.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
        g.AddComponent<MeshRenderer>(TreeMesh(), PaintedMaterial());
        ++placed;
    }
    return root;
}

MeshPtr GrandstandMesh(float length, int rows) {
    MeshBuilder b;
    const Color seats[] = {Rgba(40, 90, 190), Rgba(230, 230, 235), Rgba(210, 50, 50)};
    for (int row = 0; row < rows; ++row) {
        b.SetColor(seats[row % 3]);
        // Each row is 0.8 m higher and 1.1 m further back than the one before.
        b.Box(Vec3(0.0f, 0.4f + float(row) * 0.8f, float(row) * 1.1f), Vec3(length, 0.8f, 1.1f));
    }
    // Six rows give a roof at 7.6 m and a depth of 8.6 m, reaching from z = -0.5 to 8.1.
    float top = 0.8f * float(rows) + 2.8f, depth = 1.1f * float(rows) + 2.0f;
    b.SetColor(Rgba(200, 202, 208));
    b.Box(Vec3(0.0f, top, depth * 0.5f - 0.5f), Vec3(length + 2.0f, 0.3f, depth));
    // At least two, since the spacing divides by posts - 1; 40 m gives 5 posts, 10 m apart.
    int posts = std::max(2, int(length / 10.0f) + 1);
    for (int k = 0; k < posts; ++k) {
        float x = -length * 0.5f + length * float(k) / float(posts - 1);
        b.Box(Vec3(x, top * 0.5f, depth - 1.2f), Vec3(0.35f, top, 0.35f));
    }
    return b.Build("Grandstand");
}

MeshPtr ShedMesh(float w, float d, float h, Color color) {
    MeshBuilder b;
    b.SetColor(color);
    const float t = 0.2f;
    // Moved in by half its thickness, so the outer faces stay within w.
    b.Box(Vec3(-w * 0.5f + t * 0.5f, h * 0.5f, 0.0f), Vec3(t, h, d));
    b.Box(Vec3(w * 0.5f - t * 0.5f, h * 0.5f, 0.0f), Vec3(t, h, d));
    b.Box(Vec3(0.0f, h * 0.5f, -d * 0.5f + t * 0.5f), Vec3(w, h, t));
    b.SetColor(Color(Vec3(color) * 0.55f, 1.0f));
    // Rests on the walls and is shifted forward: it overhangs the open front by 0.3 m and the back
    // by 0.1 m.
    b.Box(Vec3(0.0f, h + 0.1f, 0.1f), Vec3(w + 0.4f, 0.2f, d + 0.4f));
    b.SetColor(Rgba(70, 72, 78));
    b.Box(Vec3(0.0f, 0.01f, 0.0f), Vec3(w - 2.0f * t, 0.02f, d - t));
    return b.Build("Shed");
}

const MaterialPtr& PaintedMaterial() {
    static const MaterialPtr m = [] {
        auto p = Material::Create("Painted", Color(1.0f));
        p->smoothness = 0.2f;
        return p;
    }();
    return m;
}

}  // namespace engine

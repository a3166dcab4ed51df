// Ray casts and trigger checks: what the cars' avoidance rays and the pit-lane triggers cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int kCarLayer = 8;
constexpr int kBarrierLayer = 9;

// `count` boxes 4 long on a ring of `radius`, turned along it, every other one on the cars' layer.
void Ring(Scene& scene, int count, float radius, GameObject* parent = nullptr) {
    for (int i = 0; i < count; ++i) {
        float a = float(i) / float(count) * 2.0f * kPi;
        auto& g = scene.CreateGameObject("box", parent);
        g.transform().SetPosition(Vec3(std::cos(a) * radius, 0.5f, std::sin(a) * radius));
        g.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
        g.SetLayer(i % 2 ? kCarLayer : kBarrierLayer);
        g.AddComponent<BoxCollider>(Vec3(2, 1, 4));
    }
}

// Rays from points near a ring of `radius`, pointing along it, like the front rays of cars driving
// round it.
std::vector<std::pair<Vec3, Vec3>> Rays(int count, float radius) {
    std::vector<std::pair<Vec3, Vec3>> rays;
    Random::InitState(7);
    for (int i = 0; i < count; ++i) {
        float a = Random::Range(0.0f, 2.0f * kPi);
        float r = radius + Random::Range(-3.0f, 3.0f);
        Vec3 o(std::cos(a) * r, 0.5f, std::sin(a) * r);
        Vec3 d(-std::sin(a), 0.0f, std::cos(a));
        rays.emplace_back(o, d);
    }
    return rays;
}

}  // namespace

// The target: one ray cast among 40 box colliders, under 1 us.
static void BM_RaycastAmong40Boxes(benchmark::State& state) {
    Scene scene;
    Ring(scene, 40, 50.0f);
    auto rays = Rays(256, 50.0f);
    float range = float(state.range(0));
    LayerMask mask = LayerMask::Of({kCarLayer, kBarrierLayer});
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        auto& [o, d] = rays[i++ & 255];
        hits += Physics::Raycast(o, d, range, mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAmong40Boxes)->Arg(5)->Arg(1000);

// A race-sized world: 10 cars and 400 barrier boxes, 200 along each edge of a 12 wide track of about
// 1000 units a lap. One car moves, then casts its fan of 7 rays, as each car does every frame (the
// move makes the world check its cached volumes once).
static void BM_CarMovesThenCastsSevenRaysAmong410Boxes(benchmark::State& state) {
    Scene scene;
    auto& track = scene.CreateGameObject("track");
    Ring(scene, 200, 154.0f, &track);
    Ring(scene, 200, 166.0f, &track);
    std::vector<GameObject*> cars;
    for (int i = 0; i < 10; ++i) {
        auto& car = scene.CreateGameObject("car");
        car.SetLayer(kCarLayer);
        float a = float(i) * 0.02f;
        car.transform().SetPosition(Vec3(std::cos(a) * 160.0f, 0.5f, std::sin(a) * 160.0f));
        car.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
        car.AddComponent<BoxCollider>(Vec3(2, 1, 4));
        cars.push_back(&car);
    }
    LayerMask mask = LayerMask::Of({kCarLayer, kBarrierLayer});
    RaycastHit hit;
    int n = 0;
    const bool move = state.range(0) != 0;
    for (auto _ : state) {
        Transform& t = cars[size_t(n++ % 10)]->transform();
        if (move) t.Translate(Vec3(0.01f, 0, 0));
        RaycastOptions own;
        own.ignore = &t.gameObject();
        for (int r = 0; r < 7; ++r) {
            Vec3 dir = AngleAxis(float(r - 3) * 10.0f, Vec3(0, 1, 0)) * t.Forward();
            benchmark::DoNotOptimize(Physics::Raycast(t.Position(), dir, 8.0f, mask, hit, own));
        }
    }
}
BENCHMARK(BM_CarMovesThenCastsSevenRaysAmong410Boxes)->ArgName("moves")->Arg(1)->Arg(0);

// A race's ray fans: 20 cars in pairs round a 12 wide ring road of radius 160 walled by 320 boxes
// (half a unit thick, about 6 long, as a track's merged walls are), with 11 trigger gates across it.
// Every car casts its fan of 7 rays from just outside its box, ignoring itself: 3 ahead from its
// nose, 12 long, and 2 to each side, 1 long. Cast as one batch or one by one; with the car moving
// first (as every car moves every frame, so the next cast finds a changed world) or without.
static void BM_CarCastsAFanOfSevenRays(benchmark::State& state) {
    Scene scene;
    auto& track = scene.CreateGameObject("track");
    for (int side = 0; side < 2; ++side) {
        const float radius = side ? 166.0f : 154.0f;
        for (int i = 0; i < 160; ++i) {
            const float a = float(i) / 160.0f * 2.0f * kPi;
            auto& g = scene.CreateGameObject("wall", &track);
            g.transform().SetPosition(Vec3(std::cos(a) * radius, 0.5f, std::sin(a) * radius));
            g.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
            g.SetLayer(kBarrierLayer);
            g.AddComponent<BoxCollider>(Vec3(0.5f, 1.0f, 2.0f * kPi * radius / 160.0f + 0.5f));
        }
    }
    for (int i = 0; i < 11; ++i) {
        const float a = float(i) / 11.0f * 2.0f * kPi + 0.01f;
        auto& g = scene.CreateGameObject("gate", &track);
        g.transform().SetPosition(Vec3(std::cos(a) * 160.0f, 1.0f, std::sin(a) * 160.0f));
        g.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
        g.AddComponent<BoxCollider>(Vec3(12.0f, 2.0f, 0.2f)).SetIsTrigger(true);
    }
    std::vector<GameObject*> cars;
    for (int i = 0; i < 20; ++i) {
        auto& car = scene.CreateGameObject("car");
        car.SetLayer(kCarLayer);
        const float a = float(i / 2) * 0.04f, r = i % 2 ? 158.0f : 162.0f;
        car.transform().SetPosition(Vec3(std::cos(a) * r, 0.5f, std::sin(a) * r));
        car.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
        car.AddComponent<BoxCollider>(Vec3(2, 1, 4));
        cars.push_back(&car);
    }
    const LayerMask mask = LayerMask::Of({kCarLayer, kBarrierLayer});
    const bool batched = state.range(0) != 0;
    const bool move = state.range(1) != 0;
    // Every car once, so that they all leave the grid of still colliders as moving cars do.
    for (auto* car : cars) car->transform().Translate(Vec3(0.0f, 0.0f, 0.001f));
    const Quat left = AngleAxis(-15.0f, Vec3(0, 1, 0)), right = AngleAxis(15.0f, Vec3(0, 1, 0));
    RaycastQuery fan[7];
    RaycastHit hits[7];
    int n = 0, hitCount = 0;
    for (auto _ : state) {
        Transform& t = cars[size_t(n++ % 20)]->transform();
        if (move) t.Translate(Vec3(0.0f, 0.0f, 0.001f));
        RaycastOptions own;
        own.ignore = &t.gameObject();
        const Vec3 p = t.Position() + Vec3(0.0f, -0.1f, 0.0f), f = t.Forward(), r = t.Right();
        fan[0] = {p + f * 2.05f, f, 12.0f};
        fan[1] = {p + f * 2.05f - r * 0.8f, left * f, 12.0f};
        fan[2] = {p + f * 2.05f + r * 0.8f, right * f, 12.0f};
        fan[3] = {p - r * 1.05f + f, -r, 1.0f};
        fan[4] = {p - r * 1.05f - f, -r, 1.0f};
        fan[5] = {p + r * 1.05f + f, r, 1.0f};
        fan[6] = {p + r * 1.05f - f, r, 1.0f};
        if (batched) {
            hitCount += Physics::RaycastBatch(fan, mask, hits, own);
        } else {
            for (int k = 0; k < 7; ++k)
                hitCount += Physics::Raycast(fan[k].origin, fan[k].direction, fan[k].maxDistance, mask, hits[k], own);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits per fan"] = double(hitCount) / double(state.iterations());
}
BENCHMARK(BM_CarCastsAFanOfSevenRays)
    ->ArgNames({"batched", "moves"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0});

// One frame's trigger check with 10 moving cars, 11 trigger volumes and 400 still barriers.
static void BM_TriggerCheckTenMovingCars(benchmark::State& state) {
    Scene scene;
    Ring(scene, 200, 154.0f);
    Ring(scene, 200, 166.0f);
    std::vector<GameObject*> cars;
    for (int i = 0; i < 10; ++i) {
        auto& car = scene.CreateGameObject("car");
        car.transform().SetPosition(Vec3(float(i) * 3.0f, 0.5f, 0.0f));
        car.AddComponent<BoxCollider>(Vec3(2, 1, 4));
        cars.push_back(&car);
    }
    for (int i = 0; i < 11; ++i) {
        auto& t = scene.CreateGameObject("trigger");
        t.transform().SetPosition(Vec3(float(i) * 6.0f, 0.5f, 20.0f));
        t.AddComponent<BoxCollider>(Vec3(4, 4, 1)).SetIsTrigger(true);
    }
    auto& world = scene.System<PhysicsWorld>();
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.1f;
        if (z > 40.0f) z = 0.0f;
        for (auto* c : cars) c->transform().SetLocalPosition(Vec3(c->transform().LocalPosition().x, 0.5f, z));
        world.CheckTriggers();
    }
}
BENCHMARK(BM_TriggerCheckTenMovingCars);

// A batch of rays must answer every ray exactly as its own Raycast does: the same collider, and the
// same point, normal and distance to the bit. Every case here casts each batch both ways over a
// track-like scene (still barriers in the grid, moving cars in the loose set) and compares.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr int kCarLayer = 8;
constexpr int kBarrierLayer = 9;
constexpr int kMarkerLayer = 10;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// A ring road of radius about 46: barriers along both edges (boxes of several lengths, turned along
// the ring, a sphere now and then), gates across it that are triggers, pairs of equal boxes in the
// same place (ties, in the grid and in the loose set), and cars with a sphere on a child object
// that move round the ring.
struct Track {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    GameObject& root = scene.CreateGameObject("track");
    std::vector<GameObject*> cars;
    std::vector<float> carAngles;
    std::vector<Vec3> centres;  // of every collider, for rays that start inside one
    GameObject* looseTwin = nullptr;
    Vec3 gridTie{0.0f}, looseTie{0.0f};

    // `cell` and `looseLimit` as PhysicsWorld takes them (0: its defaults).
    explicit Track(float cell = 0.0f, size_t looseLimit = 16) {
        world.SetGridCellSize(cell);
        world.SetLooseColliderLimit(looseLimit);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int side = 0; side < 2; ++side) {
            const float radius = side == 0 ? 40.0f : 52.0f;
            for (int i = 0; i < 60; ++i) {
                const float a = float(i) / 60.0f * 2.0f * kPi;
                const Vec3 at(std::cos(a) * radius, 0.6f, std::sin(a) * radius);
                auto& g = scene.CreateGameObject("barrier", &root);
                g.transform().SetPosition(at);
                g.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
                g.SetLayer(i % 7 == 0 ? kMarkerLayer : kBarrierLayer);
                if (i % 10 == 3)
                    g.AddComponent<SphereCollider>(1.0f + unit(rng));
                else
                    g.AddComponent<BoxCollider>(Vec3(1.0f, 1.2f, 2.0f + 4.0f * unit(rng)));
                centres.push_back(at);
            }
        }
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) / 6.0f * 2.0f * kPi + 0.3f;
            const Vec3 at(std::cos(a) * 46.0f, 1.0f, std::sin(a) * 46.0f);
            auto& g = scene.CreateGameObject("gate", &root);
            g.transform().SetPosition(at);
            g.transform().SetRotation(AngleAxis(-a * kRad2Deg, Vec3(0, 1, 0)));
            g.AddComponent<BoxCollider>(Vec3(12.0f, 2.0f, 0.2f)).SetIsTrigger(true);
            centres.push_back(at);
        }
        gridTie = Vec3(46.0f, 0.5f, -8.0f);
        looseTie = Vec3(-46.0f, 0.5f, 8.0f);
        for (int k = 0; k < 2; ++k) {
            auto& g = scene.CreateGameObject("grid twin " + std::to_string(k), &root);
            g.transform().SetPosition(gridTie);
            g.AddComponent<BoxCollider>(Vec3(1.0f));
        }
        // The first of the loose pair stays still (it goes into the grid); the second is set to the
        // same place every round, so it counts as moving and stays loose.
        for (int k = 0; k < 2; ++k) {
            auto& g = scene.CreateGameObject("loose twin " + std::to_string(k));
            g.transform().SetPosition(looseTie);
            g.AddComponent<BoxCollider>(Vec3(1.0f));
            looseTwin = &g;
        }
        centres.push_back(gridTie);
        centres.push_back(looseTie);
        for (int i = 0; i < 12; ++i) {
            auto& car = scene.CreateGameObject("car " + std::to_string(i));
            car.SetLayer(kCarLayer);
            car.AddComponent<BoxCollider>(Vec3(2.0f, 1.0f, 4.0f));
            auto& body = scene.CreateGameObject("body", &car);
            body.transform().SetLocalPosition(Vec3(0.0f, 0.8f, 0.5f));
            body.SetLayer(kCarLayer);
            body.AddComponent<SphereCollider>(0.8f);
            cars.push_back(&car);
            // In pairs, side by side, so that the cars' rays meet each other.
            carAngles.push_back(float(i / 2) * 0.35f + (i % 2 ? 0.02f : 0.0f));
            Place(i, i % 2 ? 43.5f : 48.5f);
        }
    }

    void Place(int i, float radius) {
        const float a = carAngles[size_t(i)];
        Transform& t = cars[size_t(i)]->transform();
        t.SetPosition(Vec3(std::cos(a) * radius, 0.5f, std::sin(a) * radius));
        // Driving round the ring, a little off the tangent.
        t.SetRotation(AngleAxis(-a * kRad2Deg + (i % 3 == 0 ? 5.0f : 0.0f), Vec3(0, 1, 0)));
    }

    // One frame: every car on by a little, the loose twin set where it is, the trigger check.
    void Frame(std::mt19937& rng) {
        std::uniform_real_distribution<float> step(0.0f, 0.01f);
        for (size_t i = 0; i < cars.size(); ++i) {
            carAngles[i] += step(rng);
            Place(int(i), i % 2 ? 43.5f : 48.5f);
        }
        looseTwin->transform().SetPosition(looseTie);
        world.CheckTriggers();
    }
};

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Field by field, to the bit.
void ExpectSameHit(const RaycastHit& got, const RaycastHit& want) {
    EXPECT_EQ(got.collider, want.collider);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(Bits(got.point[a]), Bits(want.point[a])) << "point " << a;
        EXPECT_EQ(Bits(got.normal[a]), Bits(want.normal[a])) << "normal " << a;
    }
    EXPECT_EQ(Bits(got.distance), Bits(want.distance));
}

// Casts the batch, then each query on its own, and compares; returns how many hit.
int ExpectBatchAsSingles(const std::vector<RaycastQuery>& queries, LayerMask mask,
                         const RaycastOptions& options) {
    // Filled with junk first: a miss must come back empty.
    RaycastHit junk;
    junk.point = Vec3(7.0f);
    junk.distance = 3.0f;
    std::vector<RaycastHit> hits(queries.size(), junk);
    const int count = Physics::RaycastBatch(queries, mask, hits, options);
    int expected = 0;
    for (size_t i = 0; i < queries.size(); ++i) {
        const RaycastQuery& q = queries[i];
        SCOPED_TRACE(testing::Message() << "ray " << i << " from " << q.origin.x << "," << q.origin.y << ","
                                        << q.origin.z << " along " << q.direction.x << "," << q.direction.y
                                        << "," << q.direction.z << " for " << q.maxDistance);
        RaycastHit want;
        if (Physics::Raycast(q.origin, q.direction, q.maxDistance, mask, want, options))
            ++expected;
        else
            want = RaycastHit{};
        ExpectSameHit(hits[i], want);
    }
    EXPECT_EQ(count, expected);
    return count;
}

// A car's fan: three rays ahead from its nose, two to each side, out of its box.
std::vector<RaycastQuery> Fan(const Transform& car, float front, float side) {
    const Vec3 f = car.Forward(), r = car.Right(), p = car.Position() + Vec3(0.0f, 0.2f, 0.0f);
    return {
        {p + f * 2.05f, f, front},
        {p + f * 2.05f - r * 0.8f, AngleAxis(-15.0f, Vec3(0, 1, 0)) * f, front},
        {p + f * 2.05f + r * 0.8f, AngleAxis(15.0f, Vec3(0, 1, 0)) * f, front},
        {p - r * 1.05f + f * 1.0f, -r, side},
        {p - r * 1.05f - f * 1.0f, -r, side},
        {p + r * 1.05f + f * 1.0f, r, side},
        {p + r * 1.05f - f * 1.0f, r, side},
    };
}

}  // namespace

// Random fans from the cars, and random rays of every kind mixed into them, under every mask, both
// trigger rules and several ignored objects, while the cars drive on; in worlds of several cell
// sizes, and in one without a grid.
class RaycastBatchRandom : public testing::TestWithParam<std::pair<float, size_t>> {};

TEST_P(RaycastBatchRandom, AnswersEveryRayAsItsOwnRaycast) {
    Track t(GetParam().first, GetParam().second);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    const LayerMask masks[] = {LayerMask::Everything(), LayerMask::Of({kCarLayer, kBarrierLayer}),
                               LayerMask::Of({kBarrierLayer}), LayerMask::Of({kCarLayer}),
                               LayerMask::Of({kMarkerLayer, 0})};
    size_t rays = 0;
    int hits = 0;
    for (int round = 0; round < 300; ++round) {
        t.Frame(rng);
        const size_t carIndex = size_t(rng() % t.cars.size());
        GameObject& car = *t.cars[carIndex];
        std::vector<RaycastQuery> queries = Fan(car.transform(), range(8.0f, 14.0f), range(0.5f, 3.0f));
        // Now and then a ray of the fan changed into one of another kind.
        const Vec3 anywhere(range(-60.0f, 60.0f), range(-2.0f, 3.0f), range(-60.0f, 60.0f));
        const Vec3 dir(range(-1.0f, 1.0f), range(-0.3f, 0.3f), range(-1.0f, 1.0f));
        const Vec3 inside = t.centres[rng() % t.centres.size()];
        const float scale = range(0.01f, 50.0f), length = range(0.0f, 30.0f);
        const std::function<void(RaycastQuery&)> kinds[] = {
            [](RaycastQuery& q) { q.direction = Vec3(0.0f); },
            [](RaycastQuery& q) { q.direction.y = kNaN; },
            [](RaycastQuery& q) { q.direction.x = kInf; },
            [](RaycastQuery& q) { q.maxDistance = -1.0f; },
            [](RaycastQuery& q) { q.maxDistance = kNaN; },
            [](RaycastQuery& q) { q.maxDistance = kInf; },
            [](RaycastQuery& q) { q.maxDistance = 1e6f; },
            [](RaycastQuery& q) { q.maxDistance = 0.0f; },
            [](RaycastQuery& q) { q.origin.z = kInf; },
            [](RaycastQuery& q) { q.origin.x = kNaN; },
            [&](RaycastQuery& q) { q.origin = inside; },                      // inside a collider
            [&](RaycastQuery& q) { q.origin = car.transform().Position(); },  // inside its own car
            [&](RaycastQuery& q) {
                q = RaycastQuery{t.gridTie + Vec3(5, 0, 0), Vec3(-2, 0, 0), 10.0f};
            },
            [&](RaycastQuery& q) {
                q = RaycastQuery{t.looseTie + Vec3(0, 0, -5), Vec3(0, 0, 0.5f), 10.0f};
            },
            [&](RaycastQuery& q) {
                q = RaycastQuery{anywhere, dir, length};
            },
            [&](RaycastQuery& q) {
                q = RaycastQuery{anywhere + Vec3(1e5f, 0, 0), dir, 5.0f};
            },
            [&](RaycastQuery& q) { q.direction *= scale; },        // not unit length
            [](RaycastQuery& q) { q.direction = Vec3(0, 0, 1); },  // along an axis
        };
        for (RaycastQuery& q : queries)
            if (const size_t kind = rng() % 80; kind < std::size(kinds)) kinds[kind](q);
        RaycastOptions options;
        options.triggers = rng() % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
        switch (rng() % 4) {
            case 0:
                options.ignore = &car;
                break;
            case 1:
                options.ignore = t.cars[rng() % t.cars.size()];
                break;
            case 2:
                options.ignore = rng() % 4 ? nullptr : &t.root;
                break;
            default:
                break;
        }
        const LayerMask mask = masks[rng() % std::size(masks)];
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " mask " << mask.bits << " triggers " << int(options.triggers)
                     << " ignore " << (options.ignore ? options.ignore->Name() : "none"));
        hits += ExpectBatchAsSingles(queries, mask, options);
        rays += queries.size();
        if (HasFailure()) return;
    }
    // The cases covered both ways of answering, and rays that hit.
    EXPECT_EQ(t.world.GridColliderCount() > 0, GetParam().second == 16);
    EXPECT_GT(t.world.GatheredRayCount(), 0u);
    EXPECT_LT(t.world.GatheredRayCount(), rays);
    EXPECT_GT(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, RaycastBatchRandom,
                         testing::Values(std::pair<float, size_t>{0.0f, 16},
                                         std::pair<float, size_t>{2.5f, 16},
                                         std::pair<float, size_t>{30.0f, 16},
                                         std::pair<float, size_t>{0.0f, std::numeric_limits<size_t>::max()}),
                         [](const auto& info) {
                             if (info.param.second != 16) return std::string("NoGrid");
                             if (info.param.first == 0.0f) return std::string("AutomaticCells");
                             return "Cells" + std::to_string(int(info.param.first * 10.0f)) + "Tenths";
                         });

// Batches of particular shapes: each compared with the single casts, and a few answers pinned.
TEST(RaycastBatch, AnswersParticularBatchesAsSingleCasts) {
    Track t;
    std::mt19937 rng(3);
    t.Frame(rng);
    t.Frame(rng);
    const Transform& car = t.cars[2]->transform();
    RaycastOptions own;
    own.ignore = t.cars[2];
    RaycastOptions triggers;
    triggers.triggers = QueryTriggers::Collide;
    const Vec3 x(1, 0, 0), z(0, 0, 1);
    struct Case {
        const char* name;
        std::vector<RaycastQuery> queries;
        RaycastOptions options;
    };
    const Case cases[] = {
        {"a car's fan", Fan(car, 12.0f, 2.0f), own},
        {"a car's fan, its own car not ignored", Fan(car, 12.0f, 2.0f), {}},
        {"a car's fan, triggers seen", Fan(car, 12.0f, 2.0f), triggers},
        {"the grid tie from both sides",
         {{t.gridTie + x * 5.0f, -x, 10.0f},
          {t.gridTie - x * 5.0f, x, 10.0f},
          {t.gridTie + z * 3.0f, -z, 10.0f}},
         {}},
        {"the loose tie from both sides",
         {{t.looseTie + x * 5.0f, -x, 10.0f}, {t.looseTie - x * 5.0f, x, 10.0f}},
         {}},
        {"ending on the faces of the ties, and just short of them",
         {{t.gridTie + x * 5.0f, -x, 4.5f},
          {t.looseTie + x * 5.0f, -x, 4.5f},
          {t.gridTie + x * 5.0f, -x, std::nextafter(4.5f, 0.0f)},
          {t.looseTie + x * 5.0f, -x, std::nextafter(4.5f, 0.0f)}},
         {}},
        {"starting inside the tie", {{t.gridTie, x, 0.0f}, {t.gridTie + Vec3(0.1f), z, 4.0f}}, {}},
        {"nothing a ray can hit",
         {{t.gridTie, Vec3(0.0f), 5.0f},
          {t.gridTie, Vec3(kNaN, 0, 1), 5.0f},
          {t.gridTie, x, -1.0f},
          {t.gridTie, x, kNaN},
          {Vec3(kNaN, 0, 0), x, 5.0f}},
         {}},
        {"one good ray among bad ones",
         {{t.gridTie, Vec3(0.0f), 5.0f}, {t.gridTie + x * 5.0f, -x, 10.0f}, {t.gridTie, x, kNaN}},
         {}},
        {"a far ray with a near fan",
         {{t.gridTie + x * 5.0f, -x, kInf},
          {t.gridTie + x * 5.0f, -x, 10.0f},
          {t.gridTie + z * 5.0f, -z, 10.0f}},
         {}},
        {"rays far apart",
         {{t.gridTie + x * 5.0f, -x, 10.0f}, {t.looseTie + x * 5.0f, -x, 10.0f}, {Vec3(0, 40, 0), -z, 1e4f}},
         {}},
        {"from outside the origin's float range",
         {{Vec3(3e38f, 0, 0), x, 3e38f}, {Vec3(-3e38f, 0, 0), x, 3e38f}},
         {}},
        {"one ray", {{t.gridTie + x * 5.0f, -x, 10.0f}}, {}},
        {"no rays", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBatchAsSingles(c.queries, LayerMask::Everything(), c.options);
    }

    // Ties go to the one that joined first, in the grid and in the loose set alike.
    std::vector<RaycastHit> hits(2);
    const RaycastQuery ties[] = {{t.gridTie + x * 5.0f, -x, 10.0f}, {t.looseTie - x * 5.0f, x, 10.0f}};
    ASSERT_EQ(Physics::RaycastBatch(ties, LayerMask::Everything(), hits), 2);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "grid twin 0");
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "loose twin 0");
    EXPECT_EQ(hits[0].distance, 4.5f);
    // An empty mask hits nothing and clears every hit.
    EXPECT_EQ(Physics::RaycastBatch(ties, LayerMask::Nothing(), hits), 0);
    EXPECT_EQ(hits[0].collider, nullptr);
    EXPECT_EQ(hits[1].collider, nullptr);
}

// A collider lost at a NaN place (or one of infinite size) is met by every ray whose bounds test
// lets it through; a batch meets it exactly as the single casts do.
TEST(RaycastBatch, AnswersAsSingleCastsAmongCollidersWithNonFiniteBounds) {
    const struct {
        const char* name;
        Vec3 position, size;
    } kinds[] = {
        {"at a NaN place", Vec3(kNaN), Vec3(1.0f)},
        {"infinitely long, across the road", Vec3(0.0f, 0.7f, 46.0f), Vec3(kInf, 1.0f, 1.0f)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Track t;
        std::mt19937 rng(1);
        auto& odd = t.scene.CreateGameObject("odd");
        odd.transform().SetPosition(kind.position);
        odd.AddComponent<BoxCollider>(kind.size);
        for (int round = 0; round < 20; ++round) {
            t.Frame(rng);
            for (GameObject* car : t.cars) {
                RaycastOptions own;
                own.ignore = car;
                ExpectBatchAsSingles(Fan(car->transform(), 12.0f, 2.0f), LayerMask::Everything(), own);
            }
        }
        EXPECT_GT(t.world.GatheredRayCount(), 0u);
    }
}

// A batch sees what changed just before it, as a single cast does: a still post moved, its parent
// moved, a post made a trigger, a car driving into the rays.
TEST(RaycastBatch, SeesChangesMadeJustBeforeIt) {
    Scene scene;
    auto& row = scene.CreateGameObject("row");
    for (int i = 0; i < 20; ++i) {
        auto& post = scene.CreateGameObject("post " + std::to_string(i), &row);
        post.transform().SetLocalPosition(Vec3(float(i) * 3.0f, 0.0f, 0.0f));
        post.AddComponent<BoxCollider>(Vec3(1.0f));
    }
    auto& car = scene.CreateGameObject("car");
    car.transform().SetPosition(Vec3(30.0f, 0.0f, -20.0f));
    car.AddComponent<BoxCollider>(Vec3(2.0f, 1.0f, 4.0f));
    // A fan across posts 3, 4 and 5, from 6 in front of them.
    const std::vector<RaycastQuery> fan = {{Vec3(9, 0, -6), Vec3(0, 0, 1), 10.0f},
                                           {Vec3(12, 0, -6), Vec3(0, 0, 1), 10.0f},
                                           {Vec3(15, 0, -6), Vec3(0, 0, 1), 10.0f}};
    auto cast = [&] {
        std::vector<RaycastHit> hits(fan.size());
        Physics::RaycastBatch(fan, LayerMask::Everything(), hits);
        std::string seen;
        for (const RaycastHit& h : hits)
            seen +=
                (h.collider ? h.collider->gameObject().Name() + "@" + std::to_string(h.distance) : "-") + " ";
        ExpectBatchAsSingles(fan, LayerMask::Everything(), {});
        return seen;
    };
    auto at = [](const char* name, float d) { return std::string(name) + "@" + std::to_string(d) + " "; };
    EXPECT_EQ(cast(), at("post 3", 5.5f) + at("post 4", 5.5f) + at("post 5", 5.5f));
    EXPECT_GT(PhysicsWorld::Of(scene).GridColliderCount(), 0u);

    scene.Find("row/post 4")->transform().SetLocalPosition(Vec3(12.0f, 0.0f, 2.0f));
    EXPECT_EQ(cast(), at("post 3", 5.5f) + at("post 4", 7.5f) + at("post 5", 5.5f));
    row.transform().SetPosition(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cast(), at("post 3", 6.5f) + at("post 4", 8.5f) + at("post 5", 6.5f));
    scene.Find("row/post 5")->GetComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_EQ(cast(), at("post 3", 6.5f) + at("post 4", 8.5f) + "- ");
    car.transform().SetPosition(Vec3(12.0f, 0.0f, -2.0f));
    EXPECT_EQ(cast(), at("post 3", 6.5f) + at("car", 2.0f) + "- ");
}

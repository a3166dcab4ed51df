/*
 * Builds each shipped track into a fresh scene and compares the result with the content data it
 * came from. The catalog is loaded once and shared, while every test makes its own scenes. The
 * first test goes through splines, finish, grid, pit and walls piece by piece; the second casts
 * physics rays from the centre line to find the walls. The third builds one track twice in one
 * scene and destroys one copy, to show that nothing is shared between builds.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/Content/ContentLoader.h"
#include "game/Scenes/TrackBuilder.h"

namespace {

// The catalog loads on the first call and stays for the whole run, so the references to tracks
// that the tests hold remain valid.
const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

}  // namespace

TEST(TrackBuilder, BuildsEveryShippedTrackAsTheContentDescribesIt) {
    // With an empty catalog the loop below would pass without checking a thing.
    ASSERT_FALSE(Catalog()->Tracks().empty());
    for (const Content::TrackRef& data : Catalog()->Tracks()) {
        engine::Scene scene;
        Scenes::TrackObjects& t = Scenes::BuildTrack(scene, data);
        SCOPED_TRACE(data->Name);
        EXPECT_EQ(t.Data, data);
        EXPECT_TRUE(t.Track->IsClosed());
        EXPECT_EQ(t.Track->PointCount(), int(data->CentreLine.size()));
        EXPECT_FLOAT_EQ(t.Track->GetPointSize(3), data->CentreLine[3].size);
        EXPECT_FALSE(t.PitLane->IsClosed());
        EXPECT_EQ(t.PitLane->PointCount(), int(data->PitLane.size()));
        ASSERT_TRUE(t.Finish);
        EXPECT_NEAR(t.Finish->Percent(), data->FinishPercent, 1e-6);
        EXPECT_EQ(t.Finish->GetSpline(), t.Track);

        ASSERT_EQ(t.GridPositions.size(), data->Grid.size());
        for (size_t i = 0; i < data->Grid.size(); ++i) {
            EXPECT_EQ(t.GridPositions[i]->Position(), data->Grid[i].Position);
            // For unit vectors a dot product of 1 means the same direction; the tolerance of 1e-5
            // allows about a quarter of a degree.
            EXPECT_NEAR(glm::dot(t.GridPositions[i]->Forward(), data->Grid[i].Forward()), 1.0f, 1e-5f);
        }

        ASSERT_TRUE(t.PitEntry);
        EXPECT_TRUE(t.PitEntry->CompareTag("PitEntry"));
        EXPECT_TRUE(t.PitEntry->GetComponent<engine::Collider>()->IsTrigger());

        ASSERT_EQ(t.PitBoxes.size(), data->PitBoxes.size());
        for (size_t i = 0; i < t.PitBoxes.size(); ++i) {
            const Scenes::PitBoxSite& site = t.PitBoxes[i];
            EXPECT_TRUE(site.Object->CompareTag("PitBox"));
            EXPECT_TRUE(site.Object->GetComponent<engine::Collider>()->IsTrigger());
            EXPECT_EQ(site.BoxSpline->PointCount(), int(data->PitBoxes[i].BoxSpline.size()));
            // The content names the stop as a point of the box's spline, while the site holds it
            // as a percent along the built spline.
            EXPECT_DOUBLE_EQ(site.StopPercent, site.BoxSpline->GetPointPercent(data->PitBoxes[i].StopPoint));
            EXPECT_EQ(site.Stop->Position(), data->PitBoxes[i].Stop.Position);
        }

        // Straight stretches of wall are merged, but every authored wall segment is still covered.
        const std::vector<Content::Box> segments = data->BarrierBoxes();
        const auto colliders = t.Barriers->GetComponentsInChildren<engine::BoxCollider>();
        // Strictly fewer, so a builder that made one collider per segment would fail here.
        EXPECT_LT(colliders.size(), segments.size());
        std::vector<engine::OrientedBox> boxes;
        for (const auto* c : colliders) {
            EXPECT_FALSE(c->IsTrigger());
            EXPECT_EQ(c->gameObject().Layer(), Scenes::kBarrierLayer);
            boxes.push_back(c->ComputeWorldVolume().box);
        }
        int uncovered = 0;
        for (const Content::Box& s : segments) {
            const engine::Vec3 along = engine::AngleAxis(s.Yaw, engine::Vec3(0, 1, 0)) * engine::Vec3(0, 0, 1);
            // Three points along the segment's length (its z size) are tried, not its very ends:
            // for a wall 10 long they lie at -4, 0 and 4 from the centre. The count is of points,
            // so one bare segment can add three.
            for (float f : {-0.4f, 0.0f, 0.4f}) {
                const engine::Vec3 p = s.Center + along * (f * s.Size.z);
                // The huge start value makes every point count as uncovered when there are no
                // boxes at all.
                float nearest = 1e9f;
                for (const auto& b : boxes) nearest = std::min(nearest, glm::distance(b.ClosestPoint(p), p));
                if (nearest > Scenes::kWallTolerance + 1e-3f) ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0);
        EXPECT_EQ(engine::Layers::LayerToName(Scenes::kBarrierLayer), Scenes::kBarrierLayerName);
    }
}

// The walls are what keeps the cars' rays honest: from anywhere on the centre line a ray across the
// road meets a wall on one side or the other, not far beyond the edge.
TEST(TrackBuilder, BarriersLineTheRoadWithinReachOfTheCarsRays) {
    for (const Content::TrackRef& data : Catalog()->Tracks()) {
        engine::Scene scene;
        Scenes::TrackObjects& t = Scenes::BuildTrack(scene, data);
        scene.Step(0.0f);
        int walled = 0, samples = 0;
        for (double p = 0.0; p < 1.0; p += 0.01, ++samples) {
            const engine::SplineSample s = t.Track->Evaluate(p);
            const engine::Vec3 from = s.position + engine::Vec3(0.0f, 0.5f, 0.0f);
            // The spline's size is taken as the full road width: a road 10 wide gives a reach of 5
            // + 3 = 8 from its middle.
            const float reach = s.size * 0.5f + 3.0f;
            const auto mask = engine::LayerMask::Of({Scenes::kBarrierLayer});
            if (engine::Physics::Raycast(from, s.right, reach, mask) || engine::Physics::Raycast(from, -s.right, reach, mask))
                ++walled;
        }
        // Whole-number arithmetic: of 100 samples more than 90 must meet a wall, which leaves room
        // for a few gaps.
        EXPECT_GT(walled, samples * 9 / 10) << data->Name;
    }
}

TEST(TrackBuilder, EachBuildHasItsOwnSplinesAndGoesWithItsRoot) {
    engine::Scene scene;
    const Content::TrackRef& data = Catalog()->Tracks().front();
    Scenes::TrackObjects& a = Scenes::BuildTrack(scene, data);
    Scenes::TrackObjects& b = Scenes::BuildTrack(scene, data);
    EXPECT_NE(a.Track, b.Track);
    EXPECT_NE(a.PitLane, b.PitLane);
    // The handles are copied out before the destroy because `a` refers into the very object that
    // goes; afterwards they must read as empty.
    engine::Ptr<engine::GameObject> entry = a.PitEntry;
    engine::Ptr<engine::SplinePositioner> finish = a.Finish;
    scene.Destroy(a.gameObject());
    scene.Step(0.0f);
    EXPECT_FALSE(entry);
    EXPECT_FALSE(finish);
    EXPECT_TRUE(b.PitEntry);
}

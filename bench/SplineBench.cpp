// Splines: projection onto a racing line (two per car per frame), against a scan of every sample,
// and hinted with where the car was a frame earlier; evaluation; building a line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"
#include "engine/spline/Spline.h"

using namespace engine;

namespace {

constexpr int kPoints = 200;
constexpr int kRate = 10;

// A closed racing line of 200 control points around a winding loop about 1 km across, with bends
// tight enough that stretches of it pass close to each other.
std::vector<SplinePoint> LinePoints() {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kPoints;
        const double r = 400.0 + 150.0 * std::sin(3.0 * a) + 60.0 * std::sin(7.0 * a + 1.0);
        pts.emplace_back(
            Vec3(float(r * std::cos(a)), float(3.0 * std::sin(5.0 * a)), float(r * std::sin(a))));
    }
    return pts;
}

const Spline& Line() {
    static const Spline line = [] {
        Spline s(SplineType::BSpline, kRate);
        s.SetPoints(LinePoints());
        s.SetClosed(true);
        return s;
    }();
    return line;
}

// Where the cars are: beside the line, up to a track's half width off it.
const std::vector<Vec3>& Queries() {
    static const std::vector<Vec3> queries = [] {
        Random::InitState(7);
        std::vector<Vec3> q;
        for (int i = 0; i < 1024; ++i) {
            const SplineSample s = Line().Evaluate(Random::Value());
            q.push_back(s.position + s.right * Random::Range(-12.0f, 12.0f) +
                        s.up * Random::Range(0.0f, 1.0f));
        }
        return q;
    }();
    return queries;
}

// The reference: the nearest of all samples, then the exact nearest point on the stretches beside it.
struct SampleScan {
    std::vector<Vec3> samples;
    SampleScan() {
        const int n = kPoints * kRate;
        for (int k = 0; k < n; ++k) samples.push_back(Line().EvaluatePosition(double(k) / n));
    }
    double Project(const Vec3& q) const {
        size_t best = 0;
        float bestSq = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < samples.size(); ++k) {
            const Vec3 d = samples[k] - q;
            const float dsq = glm::dot(d, d);
            if (dsq < bestSq) {
                bestSq = dsq;
                best = k;
            }
        }
        const double n = double(samples.size());
        return Line().Project(q, (double(best) - 1.0) / n, (double(best) + 1.0) / n);
    }
};

const SampleScan& Scan() {
    static const SampleScan scan;
    return scan;
}

}  // namespace

static void BM_ProjectClosedBSpline200(benchmark::State& state) {
    const Spline& line = Line();
    const auto& q = Queries();
    // Exactness first: the fast projection must find a point at least as near as the full scan does.
    for (const Vec3& p : q) {
        const float fast = glm::distance(line.EvaluatePosition(line.Project(p)), p);
        const float scan = glm::distance(line.EvaluatePosition(Scan().Project(p)), p);
        if (fast > scan + 1e-4f) {
            state.SkipWithError("projection missed the nearest point");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.Project(q[i]));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_ProjectClosedBSpline200);

// A car driving the line: 30 units a second at 60 frames a second, weaving across it within a
// track's half width, one query a frame over a whole lap. `previous` is the answer a frame earlier,
// what a car knows when it projects again.
struct Drive {
    std::vector<Vec3> queries;
    std::vector<double> previous;
};

const Drive& Driving() {
    static const Drive drive = [] {
        const Spline& line = Line();
        Drive d;
        const double step = 30.0 / 60.0;
        const int frames = int(line.Length() / step);
        double last = 0.0;
        for (int i = 0; i < frames; ++i) {
            const double travelled = step * i;
            const SplineSample s = line.Evaluate(line.PercentAtDistance(travelled));
            const float side = float(10.0 * std::sin(travelled / 40.0));
            const Vec3 q = s.position + s.right * side + s.up * 0.5f;
            d.queries.push_back(q);
            d.previous.push_back(last);
            last = line.Project(q);
        }
        return d;
    }();
    return drive;
}

static void BM_ProjectDriving200(benchmark::State& state) {
    const Spline& line = Line();
    const Drive& d = Driving();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.Project(d.queries[i]));
        if (++i == d.queries.size()) i = 0;
    }
}
BENCHMARK(BM_ProjectDriving200);

// The same drive, each frame's projection hinted with the previous frame's answer (`far`: with the
// percent half a lap away instead, the worst a hint can be).
static void ProjectNearDriving(benchmark::State& state, double offset) {
    const Spline& line = Line();
    const Drive& d = Driving();
    auto hint = [&](size_t i) { return d.previous[i] + offset; };
    for (size_t i = 0; i < d.queries.size(); ++i) {
        if (line.ProjectNear(d.queries[i], hint(i)) != line.Project(d.queries[i])) {
            state.SkipWithError("the hinted projection differs from Project");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.ProjectNear(d.queries[i], hint(i)));
        if (++i == d.queries.size()) i = 0;
    }
}
static void BM_ProjectNearDriving200(benchmark::State& state) { ProjectNearDriving(state, 0.0); }
BENCHMARK(BM_ProjectNearDriving200);
static void BM_ProjectNearFarHint200(benchmark::State& state) { ProjectNearDriving(state, 0.5); }
BENCHMARK(BM_ProjectNearFarHint200);

static void BM_ProjectBySampleScan200(benchmark::State& state) {
    const auto& q = Queries();
    const SampleScan& scan = Scan();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan.Project(q[i]));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_ProjectBySampleScan200);

static void BM_EvaluateClosedBSpline200(benchmark::State& state) {
    const Spline& line = Line();
    double p = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.Evaluate(p));
        p += 0.000731;
        if (p >= 1.0) p -= 1.0;
    }
}
BENCHMARK(BM_EvaluateClosedBSpline200);

static void BM_TravelClosedBSpline200(benchmark::State& state) {
    const Spline& line = Line();
    double p = 0.0;
    for (auto _ : state) {
        p = line.Travel(p, 0.13);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_TravelClosedBSpline200);

// One racing line as the race set-up builds it (twenty of these per race): closed before its points
// go in, so that it is built once, and not yet asked for a distance.
static void BM_BuildClosedBSpline200(benchmark::State& state) {
    const auto pts = LinePoints();
    for (auto _ : state) {
        Spline s(SplineType::BSpline, kRate);
        s.SetClosed(true);
        s.SetPoints(pts);
        benchmark::DoNotOptimize(s.PieceCount());
    }
}
BENCHMARK(BM_BuildClosedBSpline200)->Unit(benchmark::kMicrosecond);

// The same line with its first distance query, which measures the length table: all a line costs
// once a car drives it.
static void BM_BuildAndMeasureClosedBSpline200(benchmark::State& state) {
    const auto pts = LinePoints();
    for (auto _ : state) {
        Spline s(SplineType::BSpline, kRate);
        s.SetClosed(true);
        s.SetPoints(pts);
        benchmark::DoNotOptimize(s.Length());
    }
}
BENCHMARK(BM_BuildAndMeasureClosedBSpline200)->Unit(benchmark::kMicrosecond);

// Splines: projection onto a racing line (two per car per frame), against a scan of every sample;
// evaluation; building a line.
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

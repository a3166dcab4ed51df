#include "engine/spline/Spline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A percent that arrived as NaN or infinity is a bug upstream; release builds read it as 0.
double Finite(double percent) {
    assert(std::isfinite(percent) && "spline percent must be finite");
    return std::isfinite(percent) ? percent : 0.0;
}

Vec3 ToVec3(const DVec3& v) {
    return Vec3(float(v.x), float(v.y), float(v.z));
}

// A float no larger than v >= 0: 2^-22 below v is more than the float's rounding can take back (0
// for values too small to matter, where floats lose precision).
float FloatBelow(double v) {
    return v >= 0x1p-100 ? float(v * (1.0 - 0x1p-22)) : 0.0f;
}

// Square roots of n non-negative values in place, two at a time where the target has double lanes.
// Every lane rounds as the scalar root does, so the results do not depend on the path.
void SqrtInPlace(double* v, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2) _mm_storeu_pd(v + i, _mm_sqrt_pd(_mm_loadu_pd(v + i)));
#elif defined(__aarch64__)
    for (; i + 2 <= n; i += 2) vst1q_f64(v + i, vsqrtq_f64(vld1q_f64(v + i)));
#elif defined(__wasm_simd128__)
    for (; i + 2 <= n; i += 2) wasm_v128_store(v + i, wasm_f64x2_sqrt(wasm_v128_load(v + i)));
#endif
    for (; i < n; ++i) v[i] = std::sqrt(v[i]);
}

}  // namespace

Spline::Spline(SplineType type, int sampleRate) : type_(type), sampleRate_(std::max(1, sampleRate)) {}

Spline::Spline(const Spline& o)
    : type_(o.type_),
      sampleRate_(o.sampleRate_),
      wantClosed_(o.wantClosed_),
      closed_(o.closed_),
      points_(o.points_),
      pieces_(o.pieces_),
      sizes_(o.sizes_),
      cumulative_(o.cumulative_),
      measured_(o.measured_),
      reach_(o.reach_),
      tree_(o.tree_) {}

Spline& Spline::operator=(const Spline& o) {
    if (this != &o) {
        type_ = o.type_;
        sampleRate_ = o.sampleRate_;
        wantClosed_ = o.wantClosed_;
        closed_ = o.closed_;
        points_ = o.points_;
        pieces_ = o.pieces_;
        sizes_ = o.sizes_;
        cumulative_ = o.cumulative_;
        measured_ = o.measured_;
        reach_ = o.reach_;
        tree_ = o.tree_;
    }
    return *this;
}

void Spline::SetType(SplineType type) {
    type_ = type;
    Rebuild();
}

void Spline::SetSampleRate(int samplesPerPiece) {
    sampleRate_ = std::max(1, samplesPerPiece);
    Rebuild();
}

void Spline::SetClosed(bool closed) {
    wantClosed_ = closed;
    Rebuild();
}

void Spline::SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    Rebuild();
}

void Spline::SetPoint(int index, const SplinePoint& point) {
    assert(index >= 0 && index < PointCount() && "spline point index out of range");
    if (index < 0 || index >= PointCount()) return;
    points_[size_t(index)] = point;
    Rebuild();
}

const SplinePoint& Spline::GetPoint(int index) const {
    assert(index >= 0 && index < PointCount() && "spline point index out of range");
    return points_[size_t(std::clamp(index, 0, PointCount() - 1))];
}

double Spline::GetPointPercent(int index) const {
    assert(index >= 0 && index < PointCount() && "spline point index out of range");
    const int n = PointCount();
    if (n <= 1) return 0.0;
    const int pieces = closed_ ? n : n - 1;
    return double(std::clamp(index, 0, n - 1)) / double(pieces);
}

DVec3 Spline::Control(int i) const {
    const int n = PointCount();
    auto at = [&](int k) { return DVec3(points_[size_t(k)].position); };
    if (closed_) return at(((i % n) + n) % n);
    // Mirrored end points make the open curve start and end exactly on its end points, heading along
    // its first and last chords.
    if (i < 0) return 2.0 * at(0) - at(1);
    if (i >= n) return 2.0 * at(n - 1) - at(n - 2);
    return at(i);
}

double Spline::ControlSize(int i) const {
    const int n = PointCount();
    auto at = [&](int k) { return double(points_[size_t(k)].size); };
    if (closed_) return at(((i % n) + n) % n);
    if (i < 0) return 2.0 * at(0) - at(1);
    if (i >= n) return 2.0 * at(n - 1) - at(n - 2);
    return at(i);
}

void Spline::Rebuild() {
    const int n = PointCount();
    closed_ = wantClosed_ && n >= 4;
    pieces_.clear();
    sizes_.clear();
    cumulative_.clear();
    measured_ = false;
    reach_.clear();
    tree_.Clear();
    if (n == 0) return;

    if (n == 1) {
        Cubic still;
        still.a = DVec3(points_[0].position);
        pieces_.push_back(still);
        sizes_.push_back(Cubic1{points_[0].size, 0.0, 0.0, 0.0});
    } else {
        const int count = closed_ ? n : n - 1;
        // With one size at every point (the racing lines) every piece has the same size cubic: it is
        // kept once.
        const bool oneSize = std::all_of(points_.begin(), points_.end(),
                                         [&](const SplinePoint& p) { return p.size == points_[0].size; });
        pieces_.reserve(size_t(count));
        sizes_.reserve(oneSize ? 1 : size_t(count));
        for (int k = 0; k < count; ++k) {
            const DVec3 p0 = Control(k - 1), p1 = Control(k), p2 = Control(k + 1), p3 = Control(k + 2);
            const bool size = k == 0 || !oneSize;
            if (type_ == SplineType::BSpline) {
                pieces_.push_back(Cubic::BSpline(p0, p1, p2, p3));
                if (!size) continue;
                const double s0 = ControlSize(k - 1), s1 = ControlSize(k), s2 = ControlSize(k + 1),
                             s3 = ControlSize(k + 2);
                sizes_.push_back(Cubic1{(s0 + 4.0 * s1 + s2) / 6.0, (s2 - s0) / 2.0,
                                        (s0 - 2.0 * s1 + s2) / 2.0, (-s0 + 3.0 * s1 - 3.0 * s2 + s3) / 6.0});
            } else {
                pieces_.push_back(Cubic::CentripetalCatmullRom(p0, p1, p2, p3));
                if (!size) continue;
                // Smoothstep between the two point sizes: smooth, and never outside them.
                const double s1 = ControlSize(k), s2 = ControlSize(k + 1);
                sizes_.push_back(Cubic1{s1, 0.0, 3.0 * (s2 - s1), -2.0 * (s2 - s1)});
            }
        }
    }

    // Stretches. Every piece is cut at the same parameters, so the cuts are laid out once. Each piece
    // is then measured in loops over arrays whose steps do not wait on each other, with the square
    // roots taken in one batch, and its stretches are read off: their chords and strays for the tree
    // and their single-minimum reach. The values are the ones Cubic's own Position, Velocity and
    // Acceleration give, to the bit. The lengths wait for the first distance query (Lengths).
    const size_t rate = size_t(sampleRate_), cuts = rate + 1;
    const size_t stretches = pieces_.size() * rate;
    reach_.resize(stretches);
    tree_.Reset(int(stretches));
    std::vector<double> scratch(6 * cuts + 2 * rate);
    double* const u = scratch.data();  // the cuts
    double* const px = u + cuts;       // the piece's positions there,
    double* const py = px + cuts;
    double* const pz = py + cuts;
    double* const speed = pz + cuts;  // then its |p'| and its |p''| there
    double* const bend = speed + cuts;
    double* const strayUnit = bend + cuts;   // h^2 / 8 for the stretch's width h
    double* const stray = strayUnit + rate;  // how far the stretch strays from its chord
    for (size_t i = 0; i < cuts; ++i) u[i] = i == rate ? 1.0 : double(i) * (1.0 / double(rate));
    for (size_t s = 0; s < rate; ++s) {
        const double h = u[s + 1] - u[s];
        strayUnit[s] = h * h / 8.0;
    }
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        const Cubic& c = pieces_[piece];
        const DVec3 b2 = 2.0 * c.c, d3 = 3.0 * c.d, d6 = 6.0 * c.d;
        // No coordinate of the piece is larger than the sum of its coefficients' magnitudes.
        const DVec3 sum = glm::abs(c.a) + glm::abs(c.b) + glm::abs(c.c) + glm::abs(c.d);
        const double reach = std::max(std::max(sum.x, sum.y), sum.z);
        for (size_t i = 0; i < cuts; ++i) {
            const double t = u[i];
            px[i] = c.a.x + t * (c.b.x + t * (c.c.x + t * c.d.x));
            py[i] = c.a.y + t * (c.b.y + t * (c.c.y + t * c.d.y));
            pz[i] = c.a.z + t * (c.b.z + t * (c.c.z + t * c.d.z));
            const double vx = c.b.x + t * (b2.x + t * d3.x), vy = c.b.y + t * (b2.y + t * d3.y),
                         vz = c.b.z + t * (b2.z + t * d3.z);
            const double ax = b2.x + t * d6.x, ay = b2.y + t * d6.y, az = b2.z + t * d6.z;
            speed[i] = vx * vx + vy * vy + vz * vz;
            bend[i] = ax * ax + ay * ay + az * az;
        }
        SqrtInPlace(speed, 2 * cuts);
        const size_t first = piece * rate;
        float* const pieceReach = &reach_[first];
        for (size_t s = 0; s < rate; ++s) {
            // The curve strays from its chord by at most h^2 / 8 times its largest second derivative,
            // which on a cubic is largest at an end of the stretch.
            const double most = std::max(bend[s], bend[s + 1]);
            stray[s] = strayUnit[s] * most;
            pieceReach[s] = FloatBelow(Cubic::UnimodalReach(u[s + 1] - u[s], speed[s], speed[s + 1], most));
        }
        // The stretches' ends (the next piece's start is this one's end, set again by that piece) and
        // the strays.
        tree_.SetPoints(int(first), int(cuts), px, py, pz);
        tree_.SetRadii(int(first), int(rate), stray, reach);
    }
    tree_.Build();
}

void Spline::MeasureLengths() const {
    measured_ = true;
    cumulative_.clear();
    if (pieces_.empty()) return;
    // Every stretch at once per piece, as Rebuild measures its cuts: the quadrature's nodes are the
    // same on every piece, their squared speeds are quartics in u, and the roots are taken in one
    // batch. Each length is the one Cubic::ArcLength gives for the stretch, to the bit.
    const size_t rate = size_t(sampleRate_), nodes = rate * Cubic::kArcNodes;
    cumulative_.resize(pieces_.size() * rate + 1);
    cumulative_[0] = 0.0;
    std::vector<double> scratch(2 * nodes + rate);
    double* const root = scratch.data();  // the speed at node g of stretch s, at [g * rate + s]
    double* const nodeU = root + nodes;   // where that node is
    double* const half = nodeU + nodes;   // half of each stretch's width
    for (size_t s = 0; s < rate; ++s) {
        const double u0 = double(s) * (1.0 / double(rate)),
                     u1 = s + 1 == rate ? 1.0 : double(s + 1) * (1.0 / double(rate));
        half[s] = 0.5 * (u1 - u0);
        const double mid = 0.5 * (u0 + u1);
        for (int g = 0; g < Cubic::kArcNodes; ++g)
            nodeU[size_t(g) * rate + s] = mid + half[s] * Cubic::kArcNode[g];
    }
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        const Cubic::SpeedSq q = pieces_[piece].SquaredSpeed();
        // Rounding can take the expanded square a hair below 0 where the curve stands still.
        for (size_t n = 0; n < nodes; ++n) root[n] = std::max(q.At(nodeU[n]), 0.0);
        SqrtInPlace(root, nodes);
        const size_t first = piece * rate;
        for (size_t s = 0; s < rate; ++s) {
            double sum = 0.0;
            for (int g = 0; g < Cubic::kArcNodes; ++g)
                sum += Cubic::kArcWeight[g] * root[size_t(g) * rate + s];
            cumulative_[first + s + 1] = cumulative_[first + s] + sum * half[s];
        }
    }
}

double Spline::NormalizePercent(double percent) const {
    percent = Finite(percent);
    if (closed_) {
        double p = percent - std::floor(percent);
        return p >= 1.0 ? 0.0 : p;
    }
    return std::clamp(percent, 0.0, 1.0);
}

void Spline::Locate(double percent, int& piece, double& u) const {
    const int count = PieceCount();
    const double g = percent * double(count);
    piece = std::min(int(g), count - 1);
    u = std::clamp(g - double(piece), 0.0, 1.0);
}

Vec3 Spline::ForwardAt(int piece, double u) const {
    const DVec3 v = pieces_[size_t(piece)].Velocity(u);
    const double len = glm::length(v);
    // Velocity is in world units per piece; anything this small is a stationary point.
    if (len > 1e-9) return ToVec3(v / len);
    // Stationary: take the chord across a small and then wider neighbourhood of the curve.
    const int count = PieceCount();
    const double g = double(piece) + u;
    for (double h = 1e-4; h <= double(count); h *= 4.0) {
        double ga = g - h, gb = g + h;
        if (!closed_) {
            ga = std::max(ga, 0.0);
            gb = std::min(gb, double(count));
        }
        const DVec3 d = EvaluatePosition(gb / count) - EvaluatePosition(ga / count);
        const double dl = glm::length(d);
        if (dl > 1e-9) return ToVec3(d / dl);
    }
    return Vec3(0.0f, 0.0f, 1.0f);
}

SplineSample Spline::Evaluate(double percent) const {
    SplineSample s;
    if (pieces_.empty()) return s;
    s.percent = NormalizePercent(percent);
    int piece;
    double u;
    Locate(s.percent, piece, u);
    s.position = ToVec3(pieces_[size_t(piece)].Position(u));
    s.size = float(std::max(0.0, sizes_[sizes_.size() == 1 ? 0 : size_t(piece)].At(u)));
    s.forward = ForwardAt(piece, u);
    // cross(up, forward) for up = +Y is (f.z, 0, -f.x): horizontal by construction.
    const Vec3 flat(s.forward.z, 0.0f, -s.forward.x);
    const float flatLen = glm::length(flat);
    s.right = flatLen > 1e-6f ? flat / flatLen : Vec3(1.0f, 0.0f, 0.0f);
    s.up = glm::normalize(glm::cross(s.forward, s.right));
    return s;
}

Vec3 Spline::EvaluateForward(double percent) const {
    if (pieces_.empty()) return SplineSample{}.forward;
    int piece;
    double u;
    Locate(NormalizePercent(percent), piece, u);
    return ForwardAt(piece, u);
}

Vec3 Spline::EvaluatePosition(double percent) const {
    if (pieces_.empty()) return Vec3(0.0f);
    int piece;
    double u;
    Locate(NormalizePercent(percent), piece, u);
    return ToVec3(pieces_[size_t(piece)].Position(u));
}

double Spline::SolveStretch(const DVec3& q, int leaf, double ga, double gb, double& distSq) const {
    const int rate = sampleRate_;
    const int piece = leaf / rate;
    const int j = leaf % rate;
    const double step = 1.0 / double(rate);
    double u0 = double(j) * step, u1 = j + 1 == rate ? 1.0 : double(j + 1) * step;
    u0 = std::max(u0, ga - piece);
    u1 = std::min(u1, gb - piece);
    if (u1 < u0) u1 = u0;
    const double u = pieces_[size_t(piece)].Nearest(q, u0, u1, reach_[size_t(leaf)], distSq);
    return double(piece) + u;
}

void Spline::SearchRange(const DVec3& q, double a, double b, double& bestSq, double& bestParam) const {
    const int count = PieceCount();
    const int rate = sampleRate_;
    const int leaves = count * rate;
    const double ga = a * count, gb = b * count;  // in pieces
    const int first = std::clamp(int(std::floor(ga * rate)), 0, leaves - 1);
    const int last = std::clamp(int(std::ceil(gb * rate)) - 1, first, leaves - 1);
    tree_.Search(q, first, last, bestSq, [&](int leaf, double& best) {
        double dsq;
        const double place = SolveStretch(q, leaf, ga, gb, dsq);
        if (dsq < best) {
            best = dsq;
            bestParam = place;
        }
    });
}

double Spline::Project(const Vec3& point, double from, double to) const {
    from = Finite(from);
    to = Finite(to);
    if (pieces_.empty()) return 0.0;
    if (PointCount() == 1) return closed_ ? 0.0 : std::clamp(std::min(from, to), 0.0, 1.0);
    const DVec3 q(point);
    double bestSq = kInf, bestParam = 0.0;
    if (closed_) {
        double span = to - from;
        const bool whole = span >= 1.0 || span <= -1.0 || (from == 0.0 && to == 1.0);
        if (whole) {
            SearchRange(q, 0.0, 1.0, bestSq, bestParam);
        } else {
            if (span < 0.0) span += 1.0;
            const double a = NormalizePercent(from);
            if (span == 0.0) return a;
            const double b = a + span;
            if (b <= 1.0) {
                SearchRange(q, a, b, bestSq, bestParam);
            } else {
                SearchRange(q, a, 1.0, bestSq, bestParam);
                SearchRange(q, 0.0, b - 1.0, bestSq, bestParam);
            }
        }
        return NormalizePercent(bestParam / PieceCount());
    }
    double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, 0.0, 1.0);
    if (a > b) std::swap(a, b);
    if (a == b) return a;
    SearchRange(q, a, b, bestSq, bestParam);
    return std::clamp(bestParam / PieceCount(), a, b);
}

double Spline::ProjectNear(const Vec3& point, double hint) const {
    if (!std::isfinite(hint) || PointCount() < 2) return Project(point);
    const DVec3 q(point);
    const int count = PieceCount();
    const int leaves = count * sampleRate_;
    const bool closed = closed_;
    auto percentOf = [&](double place) {
        return closed ? NormalizePercent(place / count) : std::clamp(place / count, 0.0, 1.0);
    };
    // Every stretch that can be as near as the nearest point is solved exactly as Project solves it
    // (over the whole spline), so the nearest distance is Project's too. Of several stretches
    // exactly that near, Project keeps the first in its own order, which this search does not
    // follow: the answer is theirs only where they all give the same percent (as two stretches do
    // at the end they share), and Project itself settles a true tie.
    double bestSq = kInf, bestPlace = 0.0;
    bool found = false, tie = false;
    const double gb = 1.0 * count;
    const int at = std::min(int(NormalizePercent(hint) * double(leaves)), leaves - 1);
    const bool near = tree_.SearchFrom(q, at, bestSq, [&](int leaf, double& best) {
        double dsq;
        const double place = SolveStretch(q, leaf, 0.0, gb, dsq);
        if (dsq < best) {
            best = dsq;
            bestPlace = place;
            found = true;
            tie = false;
        } else if (dsq == best && percentOf(place) != percentOf(bestPlace)) {
            tie = true;
        }
    });
    // Not found: the hint is far from the point (nothing was searched), or the point is not finite.
    if (!near || !found || tie) return Project(point);
    return percentOf(bestPlace);
}

double Spline::DistanceAtPercent(double percent) const {
    if (pieces_.empty()) return 0.0;
    const double p = NormalizePercent(percent);
    const int count = PieceCount();
    const int rate = sampleRate_;
    const int leaves = count * rate;
    const double g = p * count;
    const int k = std::clamp(int(g * rate), 0, leaves - 1);
    const int piece = k / rate;
    const double u0 = double(k % rate) / double(rate);
    const double u = std::max(u0, std::min(1.0, g - piece));
    return Lengths()[size_t(k)] + (u > u0 ? pieces_[size_t(piece)].ArcLength(u0, u) : 0.0);
}

double Spline::PercentAtDistance(double distance) const {
    distance = Finite(distance);
    if (pieces_.empty()) return 0.0;
    const double total = Length();
    if (total <= 0.0) return 0.0;
    if (closed_) {
        distance = std::fmod(distance, total);
        if (distance < 0.0) distance += total;
    } else {
        if (distance <= 0.0) return 0.0;
        if (distance >= total) return 1.0;
    }
    const int count = PieceCount();
    const int rate = sampleRate_;
    const int leaves = count * rate;
    // The stretch whose span of distance holds `distance`.
    const std::vector<double>& cumulative = Lengths();
    auto it = std::upper_bound(cumulative.begin(), cumulative.end(), distance);
    const int k = std::clamp(int(it - cumulative.begin()) - 1, 0, leaves - 1);
    const int piece = k / rate;
    const int j = k % rate;
    const Cubic& c = pieces_[size_t(piece)];
    const double u0 = double(j) / double(rate), u1 = j + 1 == rate ? 1.0 : double(j + 1) / double(rate);
    const double target = distance - cumulative[size_t(k)];
    const double span = cumulative[size_t(k) + 1] - cumulative[size_t(k)];
    double u;
    if (span <= 0.0 || target <= 0.0) {
        u = u0;
    } else if (target >= span) {
        u = u1;
    } else {
        // Newton on the arc length, kept inside a shrinking bracket.
        double lo = u0, hi = u1;
        u = u0 + (u1 - u0) * (target / span);
        const double tolerance = 1e-13 * std::max(1.0, total);
        for (int i = 0; i < 40; ++i) {
            const double f = c.ArcLength(u0, u) - target;
            if (std::abs(f) <= tolerance) break;
            if (f < 0.0)
                lo = u;
            else
                hi = u;
            const double speed = glm::length(c.Velocity(u));
            double next = speed > 0.0 ? u - f / speed : 0.5 * (lo + hi);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            const double moved = std::abs(next - u);
            u = next;
            if (moved < 1e-15) break;
        }
    }
    return NormalizePercent((double(piece) + u) / count);
}

double Spline::Travel(double from, double distance) const {
    return PercentAtDistance(DistanceAtPercent(from) + Finite(distance));
}

float Spline::CalculateLength(double from, double to) const {
    from = Finite(from);
    to = Finite(to);
    if (pieces_.empty()) return 0.0f;
    if (closed_) {
        double span = to - from;
        if (span >= 1.0 || span <= -1.0 || (from == 0.0 && to == 1.0)) return float(Length());
        if (span < 0.0) span += 1.0;
        if (span == 0.0) return 0.0f;
        const double a = NormalizePercent(from);
        const double b = a + span;
        const double da = DistanceAtPercent(a);
        if (b < 1.0) return float(DistanceAtPercent(b) - da);
        return float(Length() - da + DistanceAtPercent(b - 1.0));
    }
    double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, 0.0, 1.0);
    if (a > b) std::swap(a, b);
    return float((b >= 1.0 ? Length() : DistanceAtPercent(b)) - DistanceAtPercent(a));
}

Subscription Spline::AddTrigger(double percent, SplineTriggers::Fn fn) {
    if (!triggers_) triggers_ = std::make_shared<SplineTriggers>();
    return triggers_->Add(NormalizePercent(percent), std::move(fn));
}

}  // namespace engine

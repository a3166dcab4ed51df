#include "engine/spline/Spline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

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
        pieces_.reserve(size_t(count));
        sizes_.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            const DVec3 p0 = Control(k - 1), p1 = Control(k), p2 = Control(k + 1), p3 = Control(k + 2);
            if (type_ == SplineType::BSpline) {
                pieces_.push_back(Cubic::BSpline(p0, p1, p2, p3));
                const double s0 = ControlSize(k - 1), s1 = ControlSize(k), s2 = ControlSize(k + 1),
                             s3 = ControlSize(k + 2);
                sizes_.push_back(Cubic1{(s0 + 4.0 * s1 + s2) / 6.0, (s2 - s0) / 2.0,
                                        (s0 - 2.0 * s1 + s2) / 2.0, (-s0 + 3.0 * s1 - 3.0 * s2 + s3) / 6.0});
            } else {
                pieces_.push_back(Cubic::CentripetalCatmullRom(p0, p1, p2, p3));
                // Smoothstep between the two point sizes: smooth, and never outside them.
                const double s1 = ControlSize(k), s2 = ControlSize(k + 1);
                sizes_.push_back(Cubic1{s1, 0.0, 3.0 * (s2 - s1), -2.0 * (s2 - s1)});
            }
        }
    }

    // Every stretch is described from its piece's values at the stretch ends, which neighbouring
    // stretches share: each piece is measured at its rate + 1 cuts once, when its first stretch is
    // asked for (the tree asks in curve order).
    const int rate = sampleRate_;
    const int stretches = PieceCount() * rate;
    reach_.resize(size_t(stretches));
    cumulative_.resize(size_t(stretches) + 1);
    cumulative_[0] = 0.0;
    const double step = 1.0 / double(rate);
    struct Cut {
        double u;
        DVec3 position;
        double speed, bend;  // |p'| and |p''| there
    };
    std::vector<Cut> cuts(size_t(rate) + 1);
    Cubic::Turns turns;
    tree_.Build(stretches, [&](int k, SplineTree::Leaf& leaf) {
        const Cubic& c = pieces_[size_t(k / rate)];
        const int j = k % rate;
        if (j == 0) {
            for (int i = 0; i <= rate; ++i) {
                Cut& cut = cuts[size_t(i)];
                cut.u = i == rate ? 1.0 : double(i) * step;
                cut.position = c.Position(cut.u);
                cut.speed = glm::length(c.Velocity(cut.u));
                cut.bend = glm::length(c.Acceleration(cut.u));
            }
            turns = c.FindTurns();
        }
        const Cut& c0 = cuts[size_t(j)];
        const Cut& c1 = cuts[size_t(j) + 1];
        leaf.a = c0.position;
        leaf.b = c1.position;
        leaf.lo = glm::min(leaf.a, leaf.b);
        leaf.hi = glm::max(leaf.a, leaf.b);
        turns.Widen(c0.u, c1.u, leaf.lo, leaf.hi);
        // The curve strays from its chord by at most h^2 / 8 times its largest second derivative, which
        // on a cubic is largest at an end of the stretch.
        const double h = c1.u - c0.u;
        const double bend = std::max(c0.bend, c1.bend);
        leaf.radius = h * h / 8.0 * bend;
        reach_[size_t(k)] = Cubic::UnimodalReach(h, c0.speed, c1.speed, bend);
        cumulative_[size_t(k) + 1] = cumulative_[size_t(k)] + c.ArcLength(c0.u, c1.u);
    });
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
    s.size = float(std::max(0.0, sizes_[size_t(piece)].At(u)));
    s.forward = ForwardAt(piece, u);
    // cross(up, forward) for up = +Y is (f.z, 0, -f.x): horizontal by construction.
    const Vec3 flat(s.forward.z, 0.0f, -s.forward.x);
    const float flatLen = glm::length(flat);
    s.right = flatLen > 1e-6f ? flat / flatLen : Vec3(1.0f, 0.0f, 0.0f);
    s.up = glm::normalize(glm::cross(s.forward, s.right));
    return s;
}

Vec3 Spline::EvaluatePosition(double percent) const {
    if (pieces_.empty()) return Vec3(0.0f);
    int piece;
    double u;
    Locate(NormalizePercent(percent), piece, u);
    return ToVec3(pieces_[size_t(piece)].Position(u));
}

void Spline::SearchRange(const DVec3& q, double a, double b, double& bestSq, double& bestParam) const {
    const int count = PieceCount();
    const int rate = sampleRate_;
    const int leaves = count * rate;
    const double ga = a * count, gb = b * count;  // in pieces
    const int first = std::clamp(int(std::floor(ga * rate)), 0, leaves - 1);
    const int last = std::clamp(int(std::ceil(gb * rate)) - 1, first, leaves - 1);
    const double step = 1.0 / double(rate);
    tree_.Search(q, first, last, bestSq, [&](int leaf, double& best) {
        const int piece = leaf / rate;
        const int j = leaf % rate;
        double u0 = double(j) * step, u1 = j + 1 == rate ? 1.0 : double(j + 1) * step;
        u0 = std::max(u0, ga - piece);
        u1 = std::min(u1, gb - piece);
        if (u1 < u0) u1 = u0;
        double dsq;
        const double u = pieces_[size_t(piece)].Nearest(q, u0, u1, reach_[size_t(leaf)], dsq);
        if (dsq < best) {
            best = dsq;
            bestParam = double(piece) + u;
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
    return cumulative_[size_t(k)] + (u > u0 ? pieces_[size_t(piece)].ArcLength(u0, u) : 0.0);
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
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const int k = std::clamp(int(it - cumulative_.begin()) - 1, 0, leaves - 1);
    const int piece = k / rate;
    const int j = k % rate;
    const Cubic& c = pieces_[size_t(piece)];
    const double u0 = double(j) / double(rate), u1 = j + 1 == rate ? 1.0 : double(j + 1) / double(rate);
    const double target = distance - cumulative_[size_t(k)];
    const double span = cumulative_[size_t(k) + 1] - cumulative_[size_t(k)];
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

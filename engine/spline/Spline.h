#pragma once
// Spline: a smooth curve through or near a list of control points (the track, the pit lane, a pit
// box's path, a racing line). A plain object, not a scene component: race objects share one through a
// std::shared_ptr, and its shape is rebuilt whenever its points or settings change.
//
// Types. `BSpline` is the uniform cubic B-spline: it passes near its points, not through them, and is
// twice smoothly differentiable (the racing lines). `PassThrough` is the centripetal Catmull-Rom curve:
// it passes through every point and never loops or cusps between them (authored tracks and lanes).
//
// Closed and open. A closed spline returns from its last point to its first; it closes only with 4
// points or more: with fewer it is left open, whatever was asked (the wish is kept and takes effect
// once there are enough points). An open B-spline starts exactly at its first point and ends exactly
// at its last.
//
// Percent. The curve is made of pieces between consecutive control points: n pieces for n points
// when closed, n - 1 when open. Percent runs uniformly over the pieces, and within each piece uniformly
// over the curve's own parameter: percent p lies on piece floor(p * pieces). Hence:
//   - control point i sits at percent i / pieces (GetPointPercent): a pass-through spline is on the
//     point there; a B-spline is at (P[i-1] + 4 P[i] + P[i+1]) / 6, its point of closest approach to
//     P[i] on an even curve;
//   - percent is not proportional to distance; DistanceAtPercent and PercentAtDistance convert;
//   - on a closed spline percent wraps: 1 is the seam, the same point as 0. Any percent given is taken
//     modulo 1, and every percent the spline returns lies in [0, 1). On an open spline percent is
//     clamped to [0, 1].
//
// Samples. Evaluate is exact on the curve (no lookup table). `forward` is the unit direction of travel;
// `right` is the horizontal unit vector to the right of it (cross(world up, forward), flattened), so a
// car on the spline offset by +right sits to its right; `up` completes the frame (perpendicular to
// forward and right). Where the curve stands still (coincident points) forward is taken from the
// nearest stretch that moves. Where forward is vertical, right falls back to +X. `size` is blended
// from the point sizes: with the B-spline's weights, or eased from one point to the next on a
// pass-through spline (never outside the two sizes).
//
// Sample rate. Each piece is cut into `SampleRate` stretches. The stretches are what projection
// searches and what length is summed over; both stay exact at any rate (projection solves on the curve
// itself, length integrates it), the rate only trades memory for search speed.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/Cubic.h"
#include "engine/spline/SplineTree.h"
#include "engine/spline/SplineTriggers.h"

namespace engine {

enum class SplineType { BSpline, PassThrough };

struct SplinePoint {
    Vec3 position{0.0f};
    // The width of the track at the point, in world units (the racing lines keep the default).
    float size = 1.0f;

    SplinePoint() = default;
    SplinePoint(const Vec3& p, float s = 1.0f) : position(p), size(s) {}
};

struct SplineSample {
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float size = 1.0f;
    double percent = 0.0;

    // The rotation that looks along forward with the sample's up.
    Quat Rotation() const { return LookRotation(forward, up); }
};

class Spline {
public:
    static constexpr int kDefaultSampleRate = 10;

    explicit Spline(SplineType type = SplineType::PassThrough, int sampleRate = kDefaultSampleRate);
    // Copies the shape; the trigger marks stay with the original.
    Spline(const Spline& other);
    Spline& operator=(const Spline& other);
    Spline(Spline&&) noexcept = default;
    Spline& operator=(Spline&&) noexcept = default;

    // Shape. Each setter rebuilds the curve.
    SplineType Type() const { return type_; }
    void SetType(SplineType type);
    int SampleRate() const { return sampleRate_; }
    // At least 1; smaller values are raised to 1.
    void SetSampleRate(int samplesPerPiece);
    // Whether the spline is closed now (see the 4-point rule above).
    bool IsClosed() const { return closed_; }
    void SetClosed(bool closed);
    void SetPoints(std::vector<SplinePoint> points);
    void SetPoint(int index, const SplinePoint& point);

    // Control points.
    int PointCount() const { return int(points_.size()); }
    const std::vector<SplinePoint>& Points() const { return points_; }
    const SplinePoint& GetPoint(int index) const;
    Vec3 GetPointPosition(int index) const { return GetPoint(index).position; }
    float GetPointSize(int index) const { return GetPoint(index).size; }
    // The percent of control point `index`: index / pieces (0 for a single point).
    double GetPointPercent(int index) const;
    // Pieces of curve between control points (0 without points, 1 for a single point).
    int PieceCount() const { return int(pieces_.size()); }

    // Queries. Without points they return the empty sample, percent 0 and length 0.
    SplineSample Evaluate(double percent) const;
    // Evaluate(percent).forward alone, to the bit, without the rest of the sample.
    Vec3 EvaluateForward(double percent) const;
    Vec3 EvaluatePosition(double percent) const;
    // The percent of the point of the curve nearest to `point`, over the range `from` .. `to`. Exact:
    // the nearest point over the whole range wins, also where two stretches of the curve pass close
    // (a hairpin). On a closed spline a range with `to` < `from` runs through the seam; on an open one
    // the range is the same either way round. With from == to the answer is that percent.
    double Project(const Vec3& point, double from = 0.0, double to = 1.0) const;
    // Project(point) over the whole spline, to the bit, found faster from a hint of where the answer
    // is: `hint` is a percent near it (read as any percent is), such as the percent a car projected
    // to last frame. The stretches around the hint are solved first, and one comparison against the
    // bounds of the rest of the curve usually settles that nothing else is as near, so a car a
    // stretch or two on from its last answer costs about one solve. Nothing is taken on trust from
    // the hint: a far hint only costs time (a little more than Project), and a NaN or infinite hint
    // is no hint. Where two stretches are exactly as near and give different percents (a point where
    // the curve crosses itself, or at the centre of a shape a half turn maps onto itself), Project
    // itself decides, so the tie goes the same way.
    double ProjectNear(const Vec3& point, double hint) const;
    // Length of the curve over `from` .. `to` in world units, with ranges read as for Project. The
    // first of these distance queries (down to Travel) after the shape was set measures the spline's
    // length table, which costs about half as much as setting the shape; later ones only read it.
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    // The whole length, in double precision.
    double Length() const { return Lengths().empty() ? 0.0 : Lengths().back(); }
    // Distance along the curve from percent 0.
    double DistanceAtPercent(double percent) const;
    // The percent at `distance` from percent 0: wrapped round a closed spline, clamped on an open one.
    double PercentAtDistance(double distance) const;
    // The percent `distance` further on from `from` (backwards when negative).
    double Travel(double from, double distance) const;
    // `percent` as the spline reads it: wrapped into [0, 1) when closed, clamped to [0, 1] when open.
    double NormalizePercent(double percent) const;

    // Marks on the spline that call `fn` when a follower moving along it passes `percent` (in its
    // direction of travel; the start of the motion excluded, its end included). Ending the
    // subscription removes the mark.
    [[nodiscard]] Subscription AddTrigger(double percent, SplineTriggers::Fn fn);
    // The marks, or null when none was ever added.
    const std::shared_ptr<SplineTriggers>& Triggers() const { return triggers_; }

private:
    void Rebuild();
    // The length table, measured on the first distance query after the shape was set: a race sets up
    // twenty lines at once, and its cars ask for distances along the few they drive. Measuring writes
    // to the spline, so a spline is not for two threads at once until it has answered one distance
    // query (the game queries on its main thread only).
    const std::vector<double>& Lengths() const {
        if (!measured_) MeasureLengths();
        return cumulative_;
    }
    void MeasureLengths() const;
    DVec3 Control(int i) const;  // with the wrap or the mirrored end points
    double ControlSize(int i) const;
    // Piece and parameter of a (normalised) percent.
    void Locate(double percent, int& piece, double& u) const;
    Vec3 ForwardAt(int piece, double u) const;
    // The nearest point on the stretches covering percent a .. b (a <= b, both normalised).
    void SearchRange(const DVec3& q, double a, double b, double& bestSq, double& bestParam) const;
    // The nearest point to q on stretch `leaf`, over the part of it within ga .. gb (in pieces): its
    // place in pieces (piece + u), and its squared distance in `distSq`.
    double SolveStretch(const DVec3& q, int leaf, double ga, double gb, double& distSq) const;

    SplineType type_;
    int sampleRate_;
    bool wantClosed_ = false;
    bool closed_ = false;
    std::vector<SplinePoint> points_;
    std::vector<Cubic> pieces_;
    // The size along each piece, or a single cubic that every piece shares.
    std::vector<Cubic1> sizes_;
    // Length from percent 0 to the start of every stretch, and the total; valid once measured_.
    mutable std::vector<double> cumulative_;
    mutable bool measured_ = false;
    // Per stretch, rounded down: how near a query is solved directly (Cubic::Nearest).
    std::vector<float> reach_;
    SplineTree tree_;
    std::shared_ptr<SplineTriggers> triggers_;
};

}  // namespace engine

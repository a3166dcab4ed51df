#pragma once
// DebugDraw: lines in the world for developers — rays (red when they hit, green when they miss),
// racing lines, look-ahead points. Game code calls the static helpers; they cost one branch while
// drawing is off or no renderer listens. The renderer implements the interface, installs itself with
// SetTarget, and draws what was sent during the frame on top of the world, then forgets it.
// Drawing is switched on and off at run time (the window toggles it with a key).

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    // One segment in world space, drawn this frame only.
    virtual void Line(const Vec3& a, const Vec3& b, const Color& color) = 0;

    static constexpr Color kHit{1.0f, 0.15f, 0.1f, 1.0f};
    static constexpr Color kMiss{0.2f, 1.0f, 0.3f, 1.0f};

    // --- What game code calls.
    static bool Enabled();
    static void SetEnabled(bool on);
    static void Toggle() { SetEnabled(!Enabled()); }
    // The renderer that receives the lines (null: nobody). The target outlives its installation.
    static void SetTarget(DebugDraw* target);
    static DebugDraw* Target();

    static void DrawLine(const Vec3& a, const Vec3& b, const Color& color);
    // A ray of `length` from `origin` along `direction` (unit), red if it hit something.
    static void DrawRay(const Vec3& origin, const Vec3& direction, float length, bool hit);
    static void DrawPolyline(const std::vector<Vec3>& points, const Color& color, bool closed = false);
    // A small three-axis cross at `p`.
    static void DrawPoint(const Vec3& p, float size, const Color& color);
    static void DrawCircle(const Vec3& center, float radius, const Color& color, int segments = 24);
};

// Collects lines for a renderer: the simplest target, also what tests install.
class DebugLineBuffer : public DebugDraw {
public:
    struct Segment {
        Vec3 a, b;
        Color color;
    };
    void Line(const Vec3& a, const Vec3& b, const Color& color) override { segments.push_back({a, b, color}); }
    void Clear() { segments.clear(); }
    std::vector<Segment> segments;
};

}  // namespace engine

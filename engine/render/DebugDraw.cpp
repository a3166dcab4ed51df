/*
 * Turns debug shapes into line segments and passes them to the one installed target. The static
 * helpers go through Active, which gives null while drawing is off or no target is set, so they
 * return before computing any geometry. The switch and the target are independent: turning drawing
 * off keeps the target installed.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

namespace engine {

namespace {
bool g_enabled = false;
DebugDraw* g_target = nullptr;
DebugDraw* Active() { return g_enabled ? g_target : nullptr; }
}  // namespace

bool DebugDraw::Enabled() { return g_enabled; }
void DebugDraw::SetEnabled(bool on) { g_enabled = on; }
void DebugDraw::SetTarget(DebugDraw* target) { g_target = target; }
DebugDraw* DebugDraw::Target() { return g_target; }

void DebugDraw::DrawLine(const Vec3& a, const Vec3& b, const Color& color) {
    if (auto* t = Active()) t->Line(a, b, color);
}

void DebugDraw::DrawRay(const Vec3& origin, const Vec3& direction, float length, bool hit) {
    if (auto* t = Active()) t->Line(origin, origin + direction * length, hit ? kHit : kMiss);
}

void DebugDraw::DrawPolyline(const std::vector<Vec3>& p, const Color& color, bool closed) {
    auto* t = Active();
    if (!t || p.size() < 2) return;
    for (size_t i = 0; i + 1 < p.size(); ++i) t->Line(p[i], p[i + 1], color);
    if (closed) t->Line(p.back(), p.front(), color);
}

void DebugDraw::DrawPoint(const Vec3& p, float s, const Color& color) {
    auto* t = Active();
    if (!t) return;
    // `s` is the full length of each arm pair: 0.2 reaches 0.1 to either side.
    float h = s * 0.5f;
    t->Line(p - Vec3(h, 0, 0), p + Vec3(h, 0, 0), color);
    t->Line(p - Vec3(0, h, 0), p + Vec3(0, h, 0), color);
    t->Line(p - Vec3(0, 0, h), p + Vec3(0, 0, h), color);
}

// The circle lies flat in the XZ plane. With r = 1 and 4 segments it runs from (1,0,0) through
// (0,0,1), (-1,0,0) and (0,0,-1) back to the start.
void DebugDraw::DrawCircle(const Vec3& c, float r, const Color& color, int segments) {
    auto* t = Active();
    if (!t || segments < 3) return;
    Vec3 prev = c + Vec3(r, 0, 0);
    for (int i = 1; i <= segments; ++i) {
        float a = 2.0f * kPi * float(i) / float(segments);
        Vec3 p = c + Vec3(std::cos(a) * r, 0, std::sin(a) * r);
        t->Line(prev, p, color);
        prev = p;
    }
}

}  // namespace engine

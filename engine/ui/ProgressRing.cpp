/*
 * Draws a ring as two bands that meet at the progress angle, one in the graphic's colour and one
 * in the base colour. Build derives the radii and the number of segments from the rectangle,
 * splits the segments between the bands and lets AddBand lay the quads. Setters limit their input
 * before comparing it, so an out-of-range value that ends up the same causes no rebuild.
 */
#include "engine/ui/ProgressRing.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void ProgressRing::SetProgress(float p) {
    p = Clamp01(p);
    if (p == progress_) return;
    progress_ = p;
    SetDirty();
}

void ProgressRing::SetBaseColor(const Color& c) {
    if (c == baseColor_) return;
    baseColor_ = c;
    SetDirty();
}

void ProgressRing::SetThickness(float t) {
    t = std::max(t, 0.0f);
    if (t == thickness_) return;
    thickness_ = t;
    SetDirty();
}

void ProgressRing::SetSegments(int n) {
    // Zero and negative counts mean automatic; 1 and 2 become 3, the fewest that enclose an area.
    n = n <= 0 ? 0 : std::max(n, 3);
    if (n == segments_) return;
    segments_ = n;
    SetDirty();
}

namespace {

// A band between two radii from angle `from`, turning by `sweep` (radians; negative is clockwise).
void AddBand(UiMeshBuilder& mesh, const Rect& r, Vec2 centre, float inner, float outer, float from, float sweep,
             int steps, const Color& c) {
    auto uvOf = [&r](Vec2 p) { return Vec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
    uint32_t prevIn = 0, prevOut = 0;
    // Runs to steps inclusive, as a band of n quads needs n + 1 pairs of points. The count must be
    // at least 1, since it divides the sweep.
    for (int k = 0; k <= steps; ++k) {
        float a = from + sweep * float(k) / float(steps);
        Vec2 d(std::cos(a), std::sin(a));
        Vec2 pi = centre + d * inner;
        Vec2 po = centre + d * outer;
        uint32_t vi = mesh.AddVertex(pi, c, uvOf(pi));
        uint32_t vo = mesh.AddVertex(po, c, uvOf(po));
        if (k > 0) mesh.AddQuad(prevIn, prevOut, vo, vi);
        prevIn = vi;
        prevOut = vo;
    }
}

}  // namespace

void ProgressRing::Build(UiMeshBuilder& mesh) {
    Rect r = LocalRect();
    float outer = 0.5f * std::min(r.w, r.h);
    if (outer <= 0.0f) return;
    float inner = std::max(0.0f, outer - thickness_);
    Vec2 centre = r.Center();
    const float top = 0.5f * kPi;
    const float turn = 2.0f * kPi;
    // An outer radius of 100 asks for 105 segments and is held to 64.
    const int segments = segments_ > 0 ? segments_ : std::clamp(int(std::ceil(turn * outer / 6.0f)), 16, 64);
    // The progress from the top, clockwise; the base over the rest of the turn.
    const int steps =
        progress_ > 0.0f ? std::clamp(int(std::ceil(float(segments) * progress_)), 1, segments) : 0;
    // With 21 segments, progress 0.3 rounds 6.3 up to 7 steps and leaves 14 for the base. Only the
    // smoothness is rounded; the sweep keeps the exact progress.
    if (steps > 0) AddBand(mesh, r, centre, inner, outer, top, -turn * progress_, steps, GetColor());
    // At 0.99 the progress takes all 21 steps, so the base is given at least one for its remaining
    // sliver.
    if (progress_ < 1.0f)
        AddBand(mesh, r, centre, inner, outer, top - turn * progress_, -turn * (1.0f - progress_),
                std::max(1, segments - steps), baseColor_);
}

}  // namespace engine::ui

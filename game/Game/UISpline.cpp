/*
 * Turns a track mesh into a flat interface mesh. Build sends each vertex through MapPoint, the
 * same static mapping the minimap dots use, so dots and drawing stay aligned. SetTrack marks the
 * graphic dirty, which leads to a new Build.
 */
#include "game/Game/UISpline.h"

#include <algorithm>
#include <cmath>

void UISpline::SetTrack(engine::MeshRenderer* track) {
    Track = engine::Ptr<engine::MeshRenderer>(track);
    SetDirty();
}

bool UISpline::MapPoint(engine::Vec2 xz, const engine::Bounds& bounds, engine::Vec2 size, engine::Vec2& out) {
    const float rangeX = bounds.max.x - bounds.min.x;
    const float rangeZ = bounds.max.z - bounds.min.z;
    // Negated comparisons also refuse a NaN extent, which `<= 0` would let through to the
    // divisions below.
    if (!(rangeX > 0.0f) || !(rangeZ > 0.0f)) return false;
    // With x 0 .. 200, z 0 .. 100 and a 100 x 100 rectangle, the x scale is 100 / (100 / 200) =
    // 200, so the point (200, 100) lands at (150, 50), beyond the right edge.
    out = engine::Vec2((xz.x - bounds.min.x) / rangeX * (size.x / (rangeZ / rangeX)) - size.x / 2.0f,
                       (xz.y - bounds.min.z) / rangeZ * size.y - size.y / 2.0f);
    return true;
}

engine::Color UISpline::To8Bit(const engine::Color& c) {
    // NaN becomes 0 first because clamp would pass it on; 0.5 gives 127.5, which rounds to 128 /
    // 255.
    auto channel = [](float v) {
        // nearbyint rounds in the default mode: to nearest, ties to even.
        return std::nearbyint(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f) / 255.0f;
    };
    return engine::Color(channel(c.x), channel(c.y), channel(c.z), channel(c.w));
}

void UISpline::Build(engine::ui::UiMeshBuilder& mesh) {
    mesh.Clear();
    const engine::MeshRenderer* renderer = Track.get();
    const engine::Mesh* track = renderer ? renderer->GetMesh().get() : nullptr;
    if (!track) return;
    const engine::Vec2 size(LocalRect().w, LocalRect().h);
    const engine::Color c = To8Bit(GetColor());
    const engine::Bounds& bounds = track->GetBounds();
    engine::Vec2 probe;
    // Success depends on the bounds alone, so one probe settles it for every vertex and the loop
    // can ignore the result.
    if (!MapPoint(engine::Vec2(0.0f), bounds, size, probe)) return;
    mesh.vertices.reserve(track->vertices.size());
    for (const engine::Vertex& v : track->vertices) {
        engine::Vec2 at;
        MapPoint(engine::Vec2(v.position.x, v.position.z), bounds, size, at);
        mesh.AddVertex(engine::ui::UiVertex{engine::Vec3(at, 0.0f), c, engine::Vec2(0.0f)});
    }
    const uint32_t count = uint32_t(track->vertices.size());
    // Vertices were added in mesh order, so the indices carry over unchanged; a triangle with an
    // index out of range, or a trailing incomplete one, is dropped.
    for (const auto& submesh : track->submeshes)
        for (size_t i = 0; i + 2 < submesh.size(); i += 3)
            if (submesh[i] < count && submesh[i + 1] < count && submesh[i + 2] < count)
                mesh.AddTriangle(submesh[i], submesh[i + 1], submesh[i + 2]);
}

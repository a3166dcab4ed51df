/*
 * Holds mesh geometry with cached bounds and a version counter. Bounds are not updated by edits,
 * so RecalculateBounds has to follow a change of positions.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

void Bounds::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
    Vec3 e = Size() * 0.5f;
    Vec3 r(0.0f);
    // Each new half extent sums the old ones weighted by absolute matrix entries: half extents (2,
    // 1, 1) turned 90 degrees about Z become (1, 2, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    return Bounds{c - r, c + r};
}

Mesh::Mesh() : Mesh("Mesh") {}
Mesh::Mesh(std::string n) : name(std::move(n)), submeshes(1), id_(g_nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::Create(std::string name) { return std::make_shared<Mesh>(std::move(name)); }

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (auto& s : submeshes) n += s.size();
    return n;
}

void Mesh::Clear() {
    vertices.clear();
    // One empty submesh stays, as the constructor leaves it.
    submeshes.assign(1, {});
    bounds_ = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    for (auto& v : vertices) v.normal = Vec3(0.0f);
    for (auto& s : submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            Vertex& a = vertices[s[i]];
            Vertex& b = vertices[s[i + 1]];
            Vertex& c = vertices[s[i + 2]];
            // The cross product's length is twice the triangle's area, so larger faces weigh more
            // in the average.
            Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
    for (auto& v : vertices) {
        float l = glm::length(v.normal);
        // Vertices without a usable face get straight up instead of a division by zero.
        v.normal = l > 1e-12f ? v.normal / l : Vec3(0, 1, 0);
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    bounds_ = Bounds{vertices[0].position, vertices[0].position};
    for (auto& v : vertices) bounds_.Encapsulate(v.position);
}

}  // namespace engine

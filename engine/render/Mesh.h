#pragma once
// Mesh: triangles in the object's own space, split into submeshes that each take one material of the
// renderer (submesh i draws with material i). Shared through MeshPtr. The renderer uploads a mesh on
// first use and again when its version changes: code that edits the arrays calls MarkChanged().
//
// Triangles wind clockwise seen from their front (the world is left-handed), so the outward normal of
// triangle (a, b, c) is cross(b - a, c - a).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};  // multiplies the material's colour and texture
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    void Encapsulate(const Vec3& p);
    // The box around this box moved by `m`.
    Bounds Transformed(const Mat4& m) const;
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    static std::shared_ptr<Mesh> Create(std::string name = "Mesh");

    std::string name;
    std::vector<Vertex> vertices;
    // Triangle index lists, one per submesh (at least one).
    std::vector<std::vector<uint32_t>> submeshes;
    // A mesh rebuilt often (trails, particles) asks for a buffer that is cheap to refill.
    bool dynamic = false;

    int SubMeshCount() const { return int(submeshes.size()); }
    size_t IndexCount() const;
    size_t TriangleCount() const { return IndexCount() / 3; }

    void Clear();
    // Smooth normals from the triangles (shared vertices average their faces).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    void MarkChanged() { ++version_; }
    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine

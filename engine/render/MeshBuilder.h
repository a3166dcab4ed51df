#pragma once
// MeshBuilder: makes low-poly meshes in code. Shapes are added in the builder's current space (a
// stack of transforms) with the current vertex colour, into the current submesh. Faces are flat
// (each face has its own vertices and normal) unless a shape says it is smooth.
//
// Texture coordinates: by default each face spans 0..1; with a planar mapping set, every vertex
// takes (u, v) from its position in the mapping's box (what liveries and ground textures want).

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

enum class Axis { X, Y, Z };

class MeshBuilder {
public:
    MeshBuilder();

    void SetSubmesh(int index);
    void SetColor(const Color& c) { color_ = c; }
    const Color& GetColor() const { return color_; }

    void PushTransform(const Mat4& m);
    void PushTranslate(const Vec3& t);
    void PushRotate(const Quat& q);
    void PopTransform();

    // Planar texture coordinates: u from `uAxis`, v from `vAxis` of the position in mesh space,
    // mapped from [min, max] of the box to 0..1 (and repeated beyond with scale).
    void SetPlanarUv(Axis uAxis, Axis vAxis, const Bounds& box, Vec2 scale = Vec2(1.0f));
    void ClearPlanarUv() { planar_ = false; }

    // --- Flat faces, corners clockwise seen from the front.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    // A convex or concave simple polygon, corners clockwise seen from the front.
    void Polygon(const std::vector<Vec3>& corners);

    // --- Shapes.
    void Box(const Vec3& center, const Vec3& size);
    // A box whose top face is narrower (a wedge-like block): `topInset` shrinks the top on x and z.
    void TaperedBox(const Vec3& center, const Vec3& size, Vec2 topInset);
    // A cylinder along `axis` through `center`. Smooth sides shade round; caps are flat.
    void Cylinder(const Vec3& center, Axis axis, float radius, float length, int segments, bool smooth = true,
                  bool caps = true);
    // A tube (ring with thickness) along `axis`: a tyre, a wheel rim.
    void Tube(const Vec3& center, Axis axis, float outerRadius, float innerRadius, float length, int segments);
    void Sphere(const Vec3& center, float radius, int rings, int segments, bool smooth = true);
    // A flat grid on y = 0 of size.x by size.y, facing up, split into `divisions` squares a side.
    void Plane(const Vec3& center, Vec2 size, int divisions = 1);
    // A side profile in the (z, y) plane extruded across x from -halfWidth to +halfWidth, with side
    // walls from the polygon (clockwise in z-y seen from +x) and its outline as the skin.
    void Extrude(const std::vector<Vec2>& profileZY, float halfWidth);
    // A loft through cross-sections along z: each section is a closed ring of points in the (x, y)
    // plane at its z, all rings the same length; the ends are capped.
    struct Section {
        float z;
        std::vector<Vec2> ringXY;
    };
    void Loft(const std::vector<Section>& sections, bool smooth = false);
    // A strip between two polylines of the same length (left and right edge), facing up; u runs
    // across (0 left, 1 right), v along the strip by distance * vScale.
    void Ribbon(const std::vector<Vec3>& left, const std::vector<Vec3>& right, float vScale = 1.0f,
                bool closed = false);

    // Appends a whole mesh (its submeshes map onto ours from the current one upwards) in builder space.
    void Append(const Mesh& other);

    MeshPtr Build(std::string name = "Mesh");
    // Writes into an existing mesh (keeps its id, bumps its version).
    void BuildInto(Mesh& mesh);

private:
    uint32_t AddVertex(const Vec3& p, const Vec3& n, Vec2 uv);
    Vec2 UvFor(const Vec3& p, Vec2 faceUv) const;
    Vec3 ToSpace(const Vec3& p) const;
    Vec3 NormalToSpace(const Vec3& n) const;
    void AddIndex(uint32_t i);

    std::vector<Vertex> vertices_;
    std::vector<std::vector<uint32_t>> submeshes_;
    int submesh_ = 0;
    Color color_{1.0f};
    std::vector<Mat4> stack_;
    bool planar_ = false;
    Axis uAxis_ = Axis::X, vAxis_ = Axis::Z;
    Bounds planarBox_;
    Vec2 planarScale_{1.0f};
};

}  // namespace engine

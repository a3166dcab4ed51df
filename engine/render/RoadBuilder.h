#pragma once
// RoadBuilder: the look of a road laid along a centre line — asphalt with its painted edge lines,
// red and white kerbs on both edges where it bends, verges of dirt beyond, a chequered stripe across
// it — and walls along a line. The centre line is a polyline at ground height with the full road
// width at each point (sample a spline into it); the road follows it exactly, so it matches whatever
// drives on that line.
//
// One mesh, one submesh per surface (RoadSurface), drawn with RoadMaterials() in that order.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum RoadSurface : int { kRoadAsphalt = 0, kRoadPaint = 1, kRoadKerbs = 2, kRoadVerges = 3, kRoadSurfaceCount = 4 };

struct RoadStyle {
    float edgeLineWidth = 0.25f;
    float edgeLineInset = 0.35f;  // from the road's edge to the line's outer side
    float kerbWidth = 1.3f;
    float kerbStripeLength = 1.6f;
    // Kerbs where the road turns by more than this many degrees per 10 m.
    float kerbMinTurn = 14.0f;
    float vergeWidth = 3.5f;       // 0: none
    float asphaltRepeat = 8.0f;    // metres of road per repeat of the asphalt texture
    // A chequered stripe across the road this far along the line from its first point (metres);
    // negative: none.
    float chequeredAt = -1.0f;
    float chequeredLength = 1.6f;
    Color kerbRed = Rgba(214, 36, 40);
    Color kerbWhite = Rgba(244, 244, 244);
    Color paint = Rgba(236, 238, 240);
    Color verge = Rgba(190, 176, 120);
};

struct RoadLine {
    std::vector<Vec3> centre;
    std::vector<float> width;  // full width at each centre point
    bool closed = true;
};

MeshPtr BuildRoad(const RoadLine& line, const RoadStyle& style = {});
// The materials of BuildRoad's submeshes, shared by every road.
const std::vector<MaterialPtr>& RoadMaterials();

// Safety walls along a line: blocks of `height` in alternating colours with a dark top rail, seen
// from both sides.
MeshPtr BuildWall(const std::vector<Vec3>& points, bool closed, float height = 0.9f,
                  Color a = Rgba(200, 40, 40), Color b = Rgba(235, 235, 235), float blockLength = 3.0f);
// Lit, taking its colours from the mesh.
const MaterialPtr& WallMaterial();

// The turn of the line at each point, in degrees per 10 m, positive to the right (clockwise seen
// from above); what decides where kerbs go.
std::vector<float> TurnRates(const std::vector<Vec3>& centre, bool closed);

}  // namespace engine

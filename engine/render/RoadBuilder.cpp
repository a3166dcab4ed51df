/*
 * Turns a line of points into road and wall meshes. BuildRoad samples the centre line into level
 * right vectors, half widths and running distances, asks TurnRates which segments bend enough for
 * kerbs, then lays ribbons at sideways offsets from the centre. Small differences in lift keep
 * overlapping layers apart. BuildWall needs none of that and sets boxes along each segment. The
 * submesh numbers used while building are also positions in the RoadMaterials list, so the two
 * must change together.
 */
#include "engine/render/RoadBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Scenery.h"

namespace engine {

namespace {

// Parallel arrays with one entry for each centre point; right is level and of unit length.
struct Frame {
    std::vector<Vec3> c, right;
    std::vector<float> half, along;  // half width, distance from the first point
};

Frame Sample(const RoadLine& line) {
    Frame f;
    const size_t n = line.centre.size();
    f.c = line.centre;
    float d = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which shares a
        // bend between both segments. The ends of an open line use themselves as the lacking
        // neighbour.
        size_t prev = i == 0 ? (line.closed ? n - 1 : 0) : i - 1;
        size_t next = i + 1 == n ? (line.closed ? 0 : n - 1) : i + 1;
        Vec3 fwd = line.centre[next] - line.centre[prev];
        fwd.y = 0.0f;
        float l = glm::length(fwd);
        // Neighbours at the same place in plan give no direction, so +z stands in and the division
        // by zero is avoided.
        fwd = l > 1e-6f ? fwd / l : Vec3(0, 0, 1);
        // Up cross forward points right: forward +z gives +x.
        f.right.push_back(glm::normalize(glm::cross(Vec3(0, 1, 0), fwd)));
        // Points beyond the width list reuse its last entry, and an empty list means 10 m.
        float w = i < line.width.size() ? line.width[i] : (line.width.empty() ? 10.0f : line.width.back());
        f.half.push_back(std::max(w, 0.1f) * 0.5f);
        // The distance counts climbs too. It stops at the last point, so the closing segment of a
        // loop is not in it.
        if (i > 0) d += glm::length(line.centre[i] - line.centre[i - 1]);
        f.along.push_back(d);
    }
    return f;
}

}  // namespace

std::vector<float> TurnRates(const std::vector<Vec3>& c, bool closed) {
    const size_t n = c.size();
    std::vector<float> out(n, 0.0f);
    if (n < 3) return out;
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open line have no turn of their own and stay 0 until the smoothing.
        if (!closed && (i == 0 || i + 1 == n)) continue;
        // Adding n before the modulo keeps the unsigned index from wrapping below zero at the
        // first point.
        Vec3 a = c[(i + n - 1) % n], b = c[i], d = c[(i + 1) % n];
        Vec3 u = b - a, v = d - b;
        u.y = v.y = 0.0f;
        float lu = glm::length(u), lv = glm::length(v);
        if (lu < 1e-6f || lv < 1e-6f) continue;
        u /= lu;
        v /= lv;
        // Positive y of cross(v, u)... a right turn (clockwise from above) in a left-handed world.
        float s = u.z * v.x - u.x * v.z;
        float ang = std::atan2(s, glm::dot(u, v)) * kRad2Deg;
        // The angle is spread over the mean length of the two segments: 9 degrees between two 5 m
        // segments is 9 / 5 * 10 = 18 degrees per 10 m, enough for a kerb at the default of 14.
        out[i] = ang / (0.5f * (lu + lv)) * 10.0f;
    }
    // Smoothed over a few points, so a kerb does not flicker on and off along a curve.
    std::vector<float> smooth(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float s = 0.0f;
        int k = 0;
        for (int o = -2; o <= 2; ++o) {
            // Signed, because i - 2 can fall below zero. A closed line wraps round; an open one
            // averages the points that exist.
            long j = long(i) + o;
            if (closed) j = (j + long(n)) % long(n);
            if (j < 0 || j >= long(n)) continue;
            s += out[size_t(j)];
            ++k;
        }
        smooth[i] = k ? s / float(k) : 0.0f;
    }
    return smooth;
}

MeshPtr BuildRoad(const RoadLine& line, const RoadStyle& st) {
    MeshBuilder b;
    const size_t n = line.centre.size();
    if (n < 2) return b.Build("Road");
    Frame f = Sample(line);
    // A closed line has one segment more, from the last point back to the first.
    const size_t segs = line.closed ? n : n - 1;
    std::vector<float> turn = TurnRates(line.centre, line.closed);
    auto at = [&](size_t i, float offset, float lift) { return f.c[i] + f.right[i] * offset + Vec3(0, lift, 0); };

    // Asphalt: one strip, texture coordinates across (u) and along (v, in texture repeats).
    {
        b.SetSubmesh(kRoadAsphalt);
        std::vector<Vec3> l, r;
        for (size_t i = 0; i < n; ++i) {
            l.push_back(at(i, -f.half[i], 0.02f));
            r.push_back(at(i, f.half[i], 0.02f));
        }
        b.Ribbon(l, r, 1.0f / std::max(st.asphaltRepeat, 0.1f), line.closed);
    }
    // A strip between two offsets from the centre (negative: left), for segment i.
    auto strip = [&](size_t i, float fromA, float toA, float fromB, float toB, float lift) {
        size_t j = (i + 1) % n;
        b.Ribbon({at(i, fromA, lift), at(j, fromB, lift)}, {at(i, toA, lift), at(j, toB, lift)});
    };
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        float hi = f.half[i], hj = f.half[j];
        b.SetSubmesh(kRoadPaint);
        b.SetColor(st.paint);
        float in = st.edgeLineInset, w = st.edgeLineWidth;
        // With a 10 m road and the default style, the left line covers -4.65 to -4.4 and the right
        // one mirrors it.
        strip(i, -hi + in, -hi + in + w, -hj + in, -hj + in + w, 0.03f);
        strip(i, hi - in - w, hi - in, hj - in - w, hj - in, 0.03f);
        if (st.vergeWidth > 0.0f) {
            b.SetSubmesh(kRoadVerges);
            b.SetColor(st.verge);
            // Verges lie lowest, at lift 0, so a kerb over the same ground at 0.05 covers their
            // inner part.
            strip(i, -hi - st.vergeWidth, -hi, -hj - st.vergeWidth, -hj, 0.0f);
            strip(i, hi, hi + st.vergeWidth, hj, hj + st.vergeWidth, 0.0f);
        }
        // The turn at the segment's first point decides, and its sign is dropped so left and right
        // bends both count.
        if (std::abs(turn[i]) >= st.kerbMinTurn && st.kerbWidth > 0.0f) {
            b.SetSubmesh(kRoadKerbs);
            // On the closing segment j is 0 and along[0] is 0, so the end distance is worked out
            // from the segment's own length.
            float mid = 0.5f * (f.along[i] + (j == 0 ? f.along[i] + glm::length(f.c[j] - f.c[i]) : f.along[j]));
            // The whole segment takes one colour, chosen at its middle: 5 m in, 5 / 1.6 truncates
            // to 3, which is odd and so red.
            b.SetColor(int(mid / std::max(st.kerbStripeLength, 0.1f)) % 2 ? st.kerbRed : st.kerbWhite);
            // On both edges, a little proud of the road.
            strip(i, -hi - st.kerbWidth, -hi, -hj - st.kerbWidth, -hj, 0.05f);
            strip(i, hi, hi + st.kerbWidth, hj, hj + st.kerbWidth, 0.05f);
        }
    }
    // The chequered stripe: squares across the road over `chequeredLength` of it.
    if (st.chequeredAt >= 0.0f) {
        // Finds the segment holding the stripe's start. The stripe is then laid straight along the
        // direction at point i, without following a bend.
        size_t i = 0;
        while (i + 1 < n && f.along[i + 1] < st.chequeredAt) ++i;
        // Right cross up gives back the level forward direction that Sample used.
        Vec3 fwd = glm::normalize(glm::cross(f.right[i], Vec3(0, 1, 0)));
        Vec3 c0 = f.c[i] + fwd * (st.chequeredAt - f.along[i]);
        const int across = 14, rows = 2;
        float half = f.half[i];
        b.SetSubmesh(kRoadPaint);
        for (int k = 0; k < across; ++k)
            for (int r = 0; r < rows; ++r) {
                b.SetColor((k + r) % 2 ? Rgba(24, 24, 28) : Rgba(245, 245, 245));
                // On a 10 m road each square is 10 / 14, about 0.71 m, wide and by default 1.6 / 2
                // = 0.8 m long.
                float x0 = -half + 2.0f * half * float(k) / float(across), x1 = x0 + 2.0f * half / float(across);
                float z0 = st.chequeredLength * float(r) / float(rows), z1 = z0 + st.chequeredLength / float(rows);
                // Just above the edge lines at 0.03, which the squares cross.
                Vec3 lift(0, 0.035f, 0);
                Vec3 p00 = c0 + f.right[i] * x0 + fwd * z0 + lift, p10 = c0 + f.right[i] * x1 + fwd * z0 + lift;
                Vec3 p01 = c0 + f.right[i] * x0 + fwd * z1 + lift, p11 = c0 + f.right[i] * x1 + fwd * z1 + lift;
                b.Ribbon({p00, p01}, {p10, p11});
            }
    }
    b.SetSubmesh(kRoadSurfaceCount - 1);
    return b.Build("Road");
}

const std::vector<MaterialPtr>& RoadMaterials() {
    // Built on the first call and then shared; the list below follows the order of RoadSurface.
    static const std::vector<MaterialPtr> m = [] {
        auto asphalt = Material::Create("Asphalt", Color(1.0f));
        asphalt->smoothness = 0.25f;
        auto tex = NoiseTexture(Rgba(84, 86, 92), Rgba(108, 110, 116), 128, 0, 11);
        asphalt->SetTexture(Material::kBaseMap, tex);
        auto paint = Material::Create("Road paint", Color(1.0f));
        paint->smoothness = 0.3f;
        auto kerbs = Material::Create("Kerbs", Color(1.0f));
        kerbs->smoothness = 0.35f;
        auto verges = Material::Create("Verges", Color(1.0f));
        verges->smoothness = 0.05f;
        verges->SetTexture(Material::kBaseMap, NoiseTexture(Rgba(235, 235, 235), Rgba(255, 255, 255), 64, 0, 5));
        return std::vector<MaterialPtr>{asphalt, paint, kerbs, verges};
    }();
    return m;
}

MeshPtr BuildWall(const std::vector<Vec3>& pts, bool closed, float height, Color a, Color c, float blockLength) {
    MeshBuilder b;
    const size_t n = pts.size();
    if (n < 2) return b.Build("Wall");
    const size_t segs = closed ? n : n - 1;
    int block = 0;
    for (size_t i = 0; i < segs; ++i) {
        Vec3 p = pts[i], q = pts[(i + 1) % n];
        // Heights are dropped, so the wall stands at y = 0 whatever the points say.
        p.y = q.y = 0.0f;
        float len = glm::length(q - p);
        // Points this close give no usable direction to divide out.
        if (len < 1e-3f) continue;
        // Blocks are stretched or squeezed to fill the segment exactly: 10 m at 3 m a block rounds
        // to 3 pieces of 3.33 m, centred at 1.67, 5 and 8.33 m.
        int pieces = std::max(1, int(std::round(len / std::max(blockLength, 0.2f))));
        Vec3 dir = (q - p) / len;
        Quat rot = LookRotation(dir);
        for (int k = 0; k < pieces; ++k) {
            Vec3 mid = p + dir * (len * (float(k) + 0.5f) / float(pieces));
            b.PushTransform(glm::translate(Mat4(1.0f), mid) * glm::mat4_cast(rot));
            // The count runs on across segments, so the colours keep alternating round corners.
            b.SetColor(block++ % 2 ? a : c);
            float l = len / float(pieces);
            b.Box(Vec3(0.0f, height * 0.5f, 0.0f), Vec3(0.5f, height, l));
            b.SetColor(Rgba(40, 40, 44));
            // The rail is slightly wider and longer than its block, so neighbouring rails overlap
            // and leave no gap.
            b.Box(Vec3(0.0f, height + 0.03f, 0.0f), Vec3(0.56f, 0.06f, l + 0.02f));
            b.PopTransform();
        }
    }
    return b.Build("Wall");
}

const MaterialPtr& WallMaterial() {
    static const MaterialPtr m = [] {
        auto w = Material::Create("Wall", Color(1.0f));
        w->smoothness = 0.3f;
        return w;
    }();
    return m;
}

}  // namespace engine

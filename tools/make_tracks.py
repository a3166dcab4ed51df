#!/usr/bin/env python3
"""Writes the circuits under content/tracks/ from their outlines below.

Run by hand after changing an outline; commit the JSON it writes:

    tools/make_tracks.py                   # writes content/tracks/*.json
    tools/make_tracks.py --preview /tmp    # also draws each circuit as a PNG, to look at

A circuit is drawn as a closed polygon whose corners are rounded off with a radius each, so it always
closes. The first edge is the main straight; it carries the pit lane (on its right), the grid and the
finish line, and the seam of the track (percent 0) sits at its start. The centre line is resampled to
evenly spaced control points, so the track spline's percent runs nearly in step with distance.

World: +Y up, track at height 0. Right of a heading f (in x, z) is (f.z, -f.x). Yaw is in degrees
about +Y, 0 facing +Z, positive turning towards +X.

Python 3 standard library only.
"""

import argparse
import math
import os
import struct
import zlib

import content_json

# ---- shared figures ------------------------------------------------------------------------------

# Target distance between centre-line control points. The racing lines are relaxed point by point, so
# the spacing sets how finely they can bend: much closer points make them weave.
SPACING = 18.0
RUN_OFF = 2.0            # barrier distance beyond the road's edge
BARRIER_HEIGHT = 1.0
BARRIER_THICKNESS = 0.5

PIT_LANE_WIDTH = 7.0
PIT_OFFSET = 13.0        # pit-lane centre from the track centre, sideways
PIT_ENTRY_TRIGGER = 6.0  # distances along the main straight from its start
PIT_LANE_START = 16.0
BOX_COUNT = 10
BOX_BAY = 8.0            # depth of the box bays beyond the pit lane's edge
# The box spline in lane coordinates (along, sideways to the right of the lane centre). The car
# arrives one unit right of the lane centre (the pit lane offset) and stops at point BOX_STOP.
BOX_PATH = [(1.0, 1.0), (3.5, 1.8), (6.0, 4.4), (8.5, 6.5), (11.0, 6.5), (13.5, 4.4), (16.0, 1.8), (18.0, 1.0)]
BOX_STOP = 3
# The pit lane's shape, per circuit (its "pit" entry overrides any of these). A car crawls down the
# lane at its pit speed while the field passes at racing speed, so the lane's length is what a stop
# costs: each unit of lane costs about a tenth of a second more than the same unit of track.
PIT_DEFAULTS = {
    "spacing": 7.0,      # from one box to the next along the lane
    "rampIn": 20.0,      # from the lane's start on the track to its full offset
    "rampOut": 20.0,     # from the full offset back onto the track
    "extra": 0.0,        # straight lane beyond the last box, before the ramp out
}

GRID_SLOTS = 10
GRID_FIRST_GAP = 4.0     # pole position behind the finish line
GRID_STEP = 5.0          # along the track from one slot to the next
GRID_SIDE = 3.0          # columns either side of the centre


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def v_mul(a, s):
    return (a[0] * s, a[1] * s)


def v_len(a):
    return math.hypot(a[0], a[1])


def v_norm(a):
    n = v_len(a)
    return (a[0] / n, a[1] / n)


def right_of(f):
    return (f[1], -f[0])


def yaw_of(f):
    return math.degrees(math.atan2(f[0], f[1]))


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3.0 - 2.0 * t)


# ---- the centre line -----------------------------------------------------------------------------

def rounded_polygon(corners, step=0.25):
    """Dense points of a closed polygon with rounded corners, starting where the rounding of corner 0
    ends (the start of edge 0) and ending there. corners: [(x, z, radius)]."""
    n = len(corners)
    arcs = []
    for i in range(n):
        p = corners[i - 1][:2]
        c = corners[i][:2]
        q = corners[(i + 1) % n][:2]
        r = corners[i][2]
        d_in = v_norm(v_sub(c, p))
        d_out = v_norm(v_sub(q, c))
        cross = d_in[0] * d_out[1] - d_in[1] * d_out[0]
        dot = max(-1.0, min(1.0, d_in[0] * d_out[0] + d_in[1] * d_out[1]))
        theta = math.acos(dot)
        t = r * math.tan(theta / 2.0)
        if t > 0.5 * min(v_len(v_sub(c, p)), v_len(v_sub(q, c))) + 1e-6:
            raise SystemExit(f"corner {i}: radius {r} does not fit between its edges")
        t1 = v_sub(c, v_mul(d_in, t))
        t2 = v_add(c, v_mul(d_out, t))
        # Turning side: + cross turns towards +x of ... use the normal that points to the arc centre.
        left = (-d_in[1], d_in[0])
        side = 1.0 if cross > 0 else -1.0
        centre = v_add(t1, v_mul(left, side * r))
        arcs.append((t1, t2, centre, r, theta, side))

    pts = []
    for i in range(n):
        _, t2, _, _, _, _ = arcs[i]
        t1_next, _, centre, r, theta, side = arcs[(i + 1) % n]
        # Straight from the end of corner i to the start of corner i + 1.
        seg = v_sub(t1_next, t2)
        length = v_len(seg)
        k = max(1, int(length / step))
        for j in range(k):
            pts.append(v_add(t2, v_mul(seg, j / k)))
        # The arc of corner i + 1.
        a0 = math.atan2(t1_next[1] - centre[1], t1_next[0] - centre[0])
        arc_len = r * theta
        k = max(1, int(arc_len / step))
        for j in range(k):
            a = a0 + side * theta * j / k
            pts.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a)))
    return pts


def cumulative(pts, closed=True):
    s = [0.0]
    for i in range(1, len(pts)):
        s.append(s[-1] + v_len(v_sub(pts[i], pts[i - 1])))
    total = s[-1] + (v_len(v_sub(pts[0], pts[-1])) if closed else 0.0)
    return s, total


def resample(pts, count):
    s, total = cumulative(pts)
    out = []
    j = 0
    n = len(pts)
    for i in range(count):
        target = total * i / count
        while j + 1 < n and s[j + 1] <= target:
            j += 1
        a = pts[j]
        b = pts[(j + 1) % n]
        seg = (s[j + 1] if j + 1 < n else total) - s[j]
        t = 0.0 if seg <= 0 else (target - s[j]) / seg
        out.append(v_add(a, v_mul(v_sub(b, a), t)))
    return out, total


def headings(pts, closed=True):
    n = len(pts)
    out = []
    for i in range(n):
        a = pts[i - 1] if (closed or i > 0) else pts[i]
        b = pts[(i + 1) % n] if (closed or i + 1 < n) else pts[i]
        out.append(v_norm(v_sub(b, a)))
    return out


def curvature(pts):
    """Turning per unit length at each point of a closed polyline (1 / radius)."""
    n = len(pts)
    out = []
    for i in range(n):
        a = v_norm(v_sub(pts[i], pts[i - 1]))
        b = v_norm(v_sub(pts[(i + 1) % n], pts[i]))
        ang = math.acos(max(-1.0, min(1.0, a[0] * b[0] + a[1] * b[1])))
        d = 0.5 * (v_len(v_sub(pts[i], pts[i - 1])) + v_len(v_sub(pts[(i + 1) % n], pts[i])))
        out.append(ang / d)
    return out


def catmull_rom(pts, sizes, per_piece=24):
    """Dense samples of the closed centripetal Catmull-Rom curve through `pts` (the curve the game's
    track spline draws), with the size eased between the two points of each piece as the spline
    does. Returns [(position, size)] starting at point 0."""
    n = len(pts)
    out = []
    for k in range(n):
        p0, p1, p2, p3 = pts[k - 1], pts[k], pts[(k + 1) % n], pts[(k + 2) % n]
        t0 = 0.0
        t1 = t0 + math.sqrt(v_len(v_sub(p1, p0)))
        t2 = t1 + math.sqrt(v_len(v_sub(p2, p1)))
        t3 = t2 + math.sqrt(v_len(v_sub(p3, p2)))

        def lerp(a, b, ta, tb, t):
            return v_add(v_mul(a, (tb - t) / (tb - ta)), v_mul(b, (t - ta) / (tb - ta)))

        for j in range(per_piece):
            u = j / per_piece
            t = t1 + (t2 - t1) * u
            a1, a2, a3 = lerp(p0, p1, t0, t1, t), lerp(p1, p2, t1, t2, t), lerp(p2, p3, t2, t3, t)
            b1, b2 = lerp(a1, a2, t0, t2, t), lerp(a2, a3, t1, t3, t)
            e = u * u * (3.0 - 2.0 * u)
            out.append((lerp(b1, b2, t1, t2, t), sizes[k] + (sizes[(k + 1) % n] - sizes[k]) * e))
    return out


# ---- one circuit ---------------------------------------------------------------------------------

def build_track(spec):
    corners = spec["corners"]
    dense = rounded_polygon(corners)
    _, total = cumulative(dense)
    count = int(round(total / SPACING))
    centre, total = resample(dense, count)
    step = total / count
    curv = curvature(centre)

    # Width: the straight width, narrowing in tight corners, eased along the track.
    wide, tight = spec["width"], spec["cornerWidth"]
    raw = [wide - (wide - tight) * min(1.0, c * 30.0) for c in curv]
    widths = []
    for i in range(count):
        window = [raw[(i + k) % count] for k in (-1, 0, 0, 1)]
        widths.append(round(sum(window) / len(window), 2))
    # The main straight keeps its full width: the grid and the pit entry sit on it.
    straight_len = v_len(v_sub(corners[1][:2], corners[0][:2])) - 2 * corners[0][2]
    for i in range(count):
        if i * step < straight_len * 0.9:
            widths[i] = max(widths[i], wide)

    # The main straight's frame: origin at percent 0, heading along edge 0.
    origin = centre[0]
    f = v_norm(v_sub(corners[1][:2], corners[0][:2]))
    r = right_of(f)
    yaw = round(yaw_of(f), 3)

    def on_straight(along, side):
        return v_add(origin, v_add(v_mul(f, along), v_mul(r, side)))

    # The pit lane along the main straight: a ramp off the track's right side, the boxes one after
    # another, any extra length, a ramp back onto the track.
    pit = dict(PIT_DEFAULTS, **spec.get("pit", {}))
    box_len = BOX_PATH[-1][0]
    pit_in = PIT_OFFSET
    lane_out = PIT_LANE_START + pit["rampIn"]          # the lane has left the track completely
    box_first = lane_out + 2.0
    box_last_end = box_first + pit["spacing"] * (BOX_COUNT - 1) + box_len
    pit_merge = box_last_end + 2.0 + pit["extra"]      # the ramp back starts
    pit_back = pit_merge + pit["rampOut"]              # where the pit lane rejoins the track
    need = max(pit_back + 12.0, spec["finish"] + 10.0)
    if straight_len < need:
        raise SystemExit(f"{spec['name']}: main straight {straight_len:.0f} is shorter than the {need:.0f} the pits need")
    if not PIT_LANE_START + 10.0 < spec["finish"] < pit_back - 10.0:
        raise SystemExit(f"{spec['name']}: the finish line at {spec['finish']:.0f} is not beside the pit lane "
                         f"({PIT_LANE_START:.0f} .. {pit_back:.0f})")

    # Finish line exactly on a control point, so its percent is that point's.
    finish_index = int(round(spec["finish"] / step))
    finish_percent = finish_index / count
    finish_along = finish_index * step

    # Grid: staggered in two columns behind the finish line, pole on the left.
    grid = []
    for k in range(GRID_SLOTS):
        along = finish_along - GRID_FIRST_GAP - GRID_STEP * k
        side = -GRID_SIDE if k % 2 == 0 else GRID_SIDE
        p = on_straight(along, side)
        grid.append({"position": [round(p[0], 3), 0.0, round(p[1], 3)], "yaw": yaw})

    # Pit lane: leaves the track's right side, runs parallel, comes back before the first corner.
    def lane_side(along):
        if along < lane_out:
            return 3.0 + (pit_in - 3.0) * smoothstep((along - PIT_LANE_START) / (lane_out - PIT_LANE_START))
        if along > pit_merge:
            return pit_in - (pit_in - 3.0) * smoothstep((along - pit_merge) / (pit_back - pit_merge))
        return pit_in

    lane = []
    k = int(round((pit_back - PIT_LANE_START) / 6.0))
    for j in range(k + 1):
        along = PIT_LANE_START + (pit_back - PIT_LANE_START) * j / k
        p = on_straight(along, lane_side(along))
        lane.append({"position": [round(p[0], 3), 0.0, round(p[1], 3)], "size": PIT_LANE_WIDTH})


    boxes = []
    for b in range(BOX_COUNT):
        a0 = box_first + pit["spacing"] * b
        path = []
        for (da, ds) in BOX_PATH:
            p = on_straight(a0 + da, pit_in + ds)
            path.append({"position": [round(p[0], 3), 0.0, round(p[1], 3)], "size": 3.0})
        stop = path[BOX_STOP]["position"]
        trig = on_straight(a0, pit_in)
        boxes.append({
            "boxSpline": path,
            "stopPoint": BOX_STOP,
            "stop": {"position": stop, "yaw": yaw},
            "trigger": {"center": [round(trig[0], 3), 1.0, round(trig[1], 3)],
                        "size": [PIT_LANE_WIDTH, 2.0, 2.0], "yaw": yaw, "tag": "PitBox"},
        })

    # Barriers: both edges of the track, opened on the right where the pit lane leaves and rejoins;
    # a pit wall between the track and the pit lane; the pit lane's outer wall behind the box bays.
    # The edges follow the curve the game draws through the control points, not the outline.
    curve = catmull_rom(centre, widths)

    # The pit entry across the road as the game draws it: just out of the last corner the curve
    # through the points has not quite settled on the straight's line.
    near = on_straight(PIT_ENTRY_TRIGGER, 0.0)
    k_entry = min(range(len(curve)), key=lambda i: v_len(v_sub(curve[i][0], near)))
    entry_c = curve[k_entry][0]
    entry_f = v_norm(v_sub(curve[(k_entry + 1) % len(curve)][0], curve[k_entry - 1][0]))
    pit_entry = {"center": [round(entry_c[0], 3), 1.0, round(entry_c[1], 3)],
                 "size": [round(wide + 2.0 * RUN_OFF, 3), 2.0, 2.0], "yaw": round(yaw_of(entry_f), 3),
                 "tag": "PitEntry"}
    curve_pts = [p for p, _ in curve]
    curve_heads = headings(curve_pts)
    m = len(curve)
    per_unit = m / total

    def edge(i, sign):
        rr = right_of(curve_heads[i])
        return v_add(curve_pts[i], v_mul(rr, sign * (curve[i][1] / 2.0 + RUN_OFF)))

    left = simplify([edge(i, -1.0) for i in range(m)], closed=True)
    gap_from = int(math.floor(12.0 * per_unit))
    gap_to = int(math.ceil((pit_back + 4.0) * per_unit))
    right_pts = [edge(i % m, 1.0) for i in range(gap_to, m + gap_from + 1)]
    right = simplify(right_pts, closed=False)
    edge_side = wide / 2.0 + RUN_OFF
    wall = simplify([on_straight(a, edge_side) for a in frange(lane_out, pit_merge, 10.0)], closed=False)
    box_from = box_first - 6.0
    box_to = box_last_end + 4.0

    def outer_side(a):
        bay = smoothstep((a - (box_from - 10.0)) / 10.0) * (1.0 - smoothstep((a - box_to) / 10.0))
        return lane_side(a) + PIT_LANE_WIDTH / 2.0 + 1.0 + BOX_BAY * bay

    outer = simplify([on_straight(a, outer_side(a)) for a in frange(PIT_LANE_START - 2.0, pit_back + 2.0, 2.0)],
                     closed=False)

    def run(points, closed):
        return {"closed": closed, "points": [[round(p[0], 3), 0.0, round(p[1], 3)] for p in points]}

    doc = {
        "name": spec["name"],
        "displayName": spec["displayName"],
        "centreLine": [{"position": [round(p[0], 3), 0.0, round(p[1], 3)], "size": w}
                       for p, w in zip(centre, widths)],
        "pitLane": lane,
        "finishPercent": round(finish_percent, 6),
        "grid": grid,
        "pitEntry": pit_entry,
        "pitBoxes": boxes,
        "barriers": {"height": BARRIER_HEIGHT, "thickness": BARRIER_THICKNESS,
                     "runs": [run(left, True), run(right, False), run(wall, False), run(outer, False)]},
    }
    check_clearance(spec["name"], curve, doc)
    doc["scenery"] = scenery(spec, curve, doc, on_straight(finish_along, -(wide / 2.0 + RUN_OFF + STAND_GAP)),
                             v_mul(r, -1.0))
    return doc, total


STAND_GAP = 3.0          # from the barrier's side of the run-off to a grandstand's front row
STAND_DEPTH = 9.0        # its rows and roof, behind the front row
MAIN_STAND = 60.0        # lengths along the track
CORNER_STAND = 36.0


def stand_fits(front, along, away, length, curve, lane):
    """Whether a grandstand with its front row's middle at `front` keeps off the road and the pits."""
    for i in range(-3, 4):
        for j in range(0, 4):
            p = v_add(front, v_add(v_mul(along, length * i / 6.0), v_mul(away, STAND_DEPTH * j / 3.0)))
            for q, w in curve[::4]:
                if v_len(v_sub(p, q)) < w / 2.0 + RUN_OFF + 1.0:
                    return False
            for q in lane:
                if v_len(v_sub(p, q)) < PIT_LANE_WIDTH / 2.0 + BOX_BAY + 8.0:
                    return False
    return True


def scenery(spec, curve, doc, main_front, main_away):
    """A grandstand opposite the pits at the finish line and one at the outside of each of the two
    slowest corners where one fits; trees by the circuit's area."""
    lane = [(p["position"][0], p["position"][2]) for p in doc["pitLane"]]

    def stand(front, away, length):
        yaw = round(yaw_of(away), 3)
        return {"position": [round(front[0], 3), 0.0, round(front[1], 3)], "yaw": yaw, "length": length}

    stands = [stand(main_front, main_away, MAIN_STAND)]
    corners = spec["corners"]
    n = len(corners)
    by_radius = sorted(range(2, n), key=lambda i: corners[i][2])
    for i in by_radius:
        c = corners[i][:2]
        p, q = corners[i - 1][:2], corners[(i + 1) % n][:2]
        d_in, d_out = v_norm(v_sub(c, p)), v_norm(v_sub(q, c))
        turn = math.degrees(math.acos(max(-1.0, min(1.0, d_in[0] * d_out[0] + d_in[1] * d_out[1]))))
        if turn < 60.0:
            continue
        bisector = v_norm(v_sub(d_in, d_out))   # from the inside of the bend through the corner, outwards
        r = corners[i][2]
        theta = math.radians(turn)
        apex = v_add(c, v_mul(bisector, -(r / math.cos(theta / 2.0) - r)))
        front = v_add(apex, v_mul(bisector, spec["cornerWidth"] / 2.0 + RUN_OFF + STAND_GAP + 2.0))
        along = right_of(bisector)
        if stand_fits(front, along, bisector, CORNER_STAND, curve, lane):
            stands.append(stand(front, bisector, CORNER_STAND))
        if len(stands) == 3:
            break
    xs = [p[0] for p, _ in curve]
    zs = [p[1] for p, _ in curve]
    area = (max(xs) - min(xs) + 120.0) * (max(zs) - min(zs) + 120.0)
    seed = sum(ord(ch) * (k + 1) for k, ch in enumerate(spec["name"])) % 1000
    return {"trees": int(min(320, max(120, area / 1100.0))), "treeSeed": seed, "stands": stands}


def frange(a, b, step):
    n = max(1, int(math.ceil((b - a) / step)))
    return [a + (b - a) * i / n for i in range(n + 1)]


def simplify(pts, closed, max_turn_deg=2.0, max_len=30.0):
    """Drops points where the wall runs on straight, so that long straights are few colliders."""
    if len(pts) < 3:
        return pts
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a = v_norm(v_sub(pts[i], out[-1])) if v_len(v_sub(pts[i], out[-1])) > 1e-6 else None
        b = v_norm(v_sub(pts[i + 1], pts[i]))
        if a is None:
            continue
        turn = math.degrees(math.acos(max(-1.0, min(1.0, a[0] * b[0] + a[1] * b[1]))))
        if turn > max_turn_deg or v_len(v_sub(pts[i + 1], out[-1])) > max_len:
            out.append(pts[i])
    out.append(pts[-1])
    return out


def check_clearance(name, curve, doc):
    """Stretches of track far apart along the lap must not overlap, and no wall may cut a road.
    `curve`: dense [(position, width)] of the centre line."""
    pts = [p for p, _ in curve]
    _, total = cumulative(pts)
    n = len(pts)
    spacing = total / n
    stride = 4
    for i in range(0, n, stride):
        for j in range(i + stride, n, stride):
            apart = min(j - i, n - (j - i)) * spacing
            if apart < 60.0:
                continue
            d = v_len(v_sub(pts[i], pts[j]))
            need = curve[i][1] / 2.0 + curve[j][1] / 2.0 + 2.0 * RUN_OFF + 6.0
            if d < need:
                raise SystemExit(f"{name}: the road at {i * spacing:.0f} and {j * spacing:.0f} units is {d:.1f} apart, "
                                 f"closer than {need:.1f}")
    for r_i, run in enumerate(doc["barriers"]["runs"]):
        wall = run["points"] + ([run["points"][0]] if run["closed"] else [])
        for a, b in zip(wall, wall[1:]):
            a2, b2 = (a[0], a[2]), (b[0], b[2])
            for i in range(n):
                if segment_distance(pts[i], a2, b2) < curve[i][1] / 2.0 + 0.5:
                    raise SystemExit(f"{name}: barrier run {r_i} comes onto the road at {i * spacing:.0f} units")


def segment_distance(p, a, b):
    ab = v_sub(b, a)
    ll = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / ll))
    return v_len(v_sub(p, v_add(a, v_mul(ab, t))))


# ---- preview -------------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


def preview(doc, path, size=900):
    xs = [p["position"][0] for p in doc["centreLine"]]
    zs = [p["position"][2] for p in doc["centreLine"]]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 40, max(xs) + 40, min(zs) - 40, max(zs) + 40
    scale = size / max(hi_x - lo_x, hi_z - lo_z)
    w, h = int((hi_x - lo_x) * scale) + 1, int((hi_z - lo_z) * scale) + 1
    img = [[60, 110, 60] * w for _ in range(h)]

    def put(x, z, rgb, rad=0):
        px = int((x - lo_x) * scale)
        pz = h - 1 - int((z - lo_z) * scale)
        for dy in range(-rad, rad + 1):
            for dx in range(-rad, rad + 1):
                yy, xx = pz + dy, px + dx
                if 0 <= yy < h and 0 <= xx < w:
                    img[yy][3 * xx:3 * xx + 3] = rgb

    def stroke(points, rgb, closed, rad=0, width_of=None):
        m = len(points)
        for i in range(m if closed else m - 1):
            a, b = points[i], points[(i + 1) % m]
            steps = int(v_len(v_sub(b, a)) * scale) + 1
            for s in range(steps + 1):
                t = s / steps
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                put(x, z, rgb, rad if width_of is None else int(width_of(i) * scale / 2))

    cl = [(p["position"][0], p["position"][2]) for p in doc["centreLine"]]
    curve = catmull_rom(cl, [p["size"] for p in doc["centreLine"]], per_piece=40)
    stroke([p for p, _ in curve], [90, 90, 95], True, width_of=lambda i: curve[i][1])
    lane = [(p["position"][0], p["position"][2]) for p in doc["pitLane"]]
    stroke(lane, [120, 120, 130], False, width_of=lambda i: PIT_LANE_WIDTH)
    for box in doc["pitBoxes"]:
        stroke([(p["position"][0], p["position"][2]) for p in box["boxSpline"]], [200, 180, 60], False)
        put(box["stop"]["position"][0], box["stop"]["position"][2], [255, 120, 0], 2)
    for run in doc["barriers"]["runs"]:
        stroke([(p[0], p[2]) for p in run["points"]], [230, 230, 230], run["closed"], 1)
    for g in doc["grid"]:
        put(g["position"][0], g["position"][2], [40, 120, 255], 2)
    for st in doc.get("scenery", {}).get("stands", []):
        yaw = math.radians(st["yaw"])
        away = (math.sin(yaw), math.cos(yaw))
        along = right_of(away)
        front = (st["position"][0], st["position"][2])
        for i in range(-10, 11):
            for j in range(0, 6):
                q = v_add(front, v_add(v_mul(along, st["length"] * i / 20.0), v_mul(away, STAND_DEPTH * j / 5.0)))
                put(q[0], q[1], [200, 60, 200], 1)
    fi = int(round(doc["finishPercent"] * len(cl)))
    put(cl[fi][0], cl[fi][1], [255, 255, 255], 4)
    put(cl[0][0], cl[0][1], [255, 0, 0], 3)
    write_png(path, w, h, img)


# ---- the circuits --------------------------------------------------------------------------------

# Corners as (x, z, radius). Edge 0 (corner 0 to corner 1) is the main straight, driven from corner 0.
TRACKS = [
    {
        "name": "saltmarsh",
        "displayName": "Saltmarsh Ring",
        "width": 13.0,
        "cornerWidth": 11.5,
        "finish": 110.0,
        "pit": {"spacing": 6.0, "rampIn": 15.0, "rampOut": 15.0},
        "corners": [
            (0.0, -40.0, 24.0),      # last corner onto the main straight
            (0.0, 300.0, 26.0),      # turn 1, left
            (-95.0, 318.0, 70.0),    # fast left sweep
            (-175.0, 262.0, 30.0),
            (-160.0, 196.0, 18.0),   # right flick
            (-205.0, 160.0, 14.0),   # chicane, left
            (-212.0, 104.0, 40.0),
            (-150.0, 30.0, 12.0),    # hairpin, two tight lefts
            (-140.0, -24.0, 12.0),
            (-95.0, -6.0, 24.0),
            (-58.0, -88.0, 25.0),    # back onto the approach to the last corner
        ],
    },
    {
        "name": "ironvale",
        "displayName": "Ironvale Park",
        "width": 12.5,
        "cornerWidth": 12.0,
        "finish": 120.0,
        "corners": [
            (0.0, 0.0, 30.0),
            (0.0, 330.0, 30.0),      # turn 1, left
            (-70.0, 380.0, 30.0),
            (-150.0, 350.0, 16.0),   # tight left onto the back
            (-120.0, 270.0, 60.0),   # fast right kink
            (-170.0, 190.0, 20.0),
            (-270.0, 205.0, 14.0),   # hairpin
            (-290.0, 150.0, 14.0),
            (-215.0, 95.0, 50.0),    # long right sweeper
            (-235.0, 20.0, 22.0),
            (-180.0, -45.0, 18.0),   # chicane
            (-148.0, -28.0, 20.0),
            (-95.0, -70.0, 28.0),
        ],
    },
    {
        "name": "brightwater",
        "displayName": "Brightwater Sweep",
        "width": 13.0,
        "cornerWidth": 12.0,
        "finish": 110.0,
        "pit": {"spacing": 6.0, "rampIn": 15.0, "rampOut": 15.0},
        "corners": [
            (0.0, -20.0, 45.0),
            (0.0, 360.0, 90.0),      # fast left onto the lake shore
            (-220.0, 440.0, 100.0),
            (-400.0, 330.0, 70.0),
            (-320.0, 190.0, 80.0),   # the esses, right then left
            (-370.0, 50.0, 70.0),
            (-240.0, -100.0, 80.0),
            (-70.0, -130.0, 50.0),
        ],
    },
    {
        "name": "copperhill",
        "displayName": "Copperhill Twist",
        "width": 12.5,
        "cornerWidth": 11.5,
        "finish": 100.0,
        "corners": [
            (0.0, -40.0, 16.0),
            (0.0, 220.0, 18.0),      # turn 1, left
            (-40.0, 262.0, 16.0),
            (-95.0, 250.0, 16.0),    # down the hill, left
            (-100.0, 185.0, 16.0),   # right
            (-150.0, 165.0, 16.0),
            (-160.0, 245.0, 18.0),   # up again, left
            (-230.0, 255.0, 18.0),
            (-245.0, 60.0, 20.0),    # the long drop, then left
            (-175.0, 30.0, 16.0),    # right
            (-150.0, -45.0, 16.0),
            (-60.0, -80.0, 18.0),
        ],
    },
    {
        "name": "dunmore",
        "displayName": "Dunmore Airfield",
        "width": 13.0,
        "cornerWidth": 11.0,
        "finish": 110.0,
        "pit": {"spacing": 6.0, "rampIn": 15.0, "rampOut": 15.0},
        "corners": [
            (0.0, -30.0, 14.0),
            (0.0, 500.0, 18.0),      # the runway ends in a hard stop for turn 1
            (-140.0, 500.0, 16.0),
            (-140.0, 300.0, 20.0),   # a kink to the right and back
            (-185.0, 240.0, 20.0),
            (-185.0, -90.0, 14.0),   # the back runway, another hard stop
            (-70.0, -90.0, 14.0),
        ],
    },
    {
        "name": "kestrel",
        "displayName": "Kestrel Pass",
        "width": 12.5,
        "cornerWidth": 11.0,
        "finish": 110.0,
        "corners": [
            (0.0, -60.0, 20.0),
            (0.0, 320.0, 16.0),      # hairpin, left
            (-45.0, 320.0, 16.0),
            (-45.0, 110.0, 16.0),    # hairpin, right
            (-90.0, 110.0, 16.0),
            (-90.0, 260.0, 16.0),    # hairpin, left
            (-135.0, 260.0, 16.0),
            (-135.0, -60.0, 20.0),
        ],
    },
    {
        "name": "thornwood",
        "displayName": "Thornwood Grand Circuit",
        "width": 13.0,
        "cornerWidth": 11.5,
        "finish": 110.0,
        "pit": {"spacing": 7.0, "rampIn": 20.0, "rampOut": 20.0, "extra": 20.0},
        "corners": [
            (0.0, -40.0, 30.0),
            (0.0, 380.0, 30.0),
            (-150.0, 440.0, 60.0),
            (-330.0, 400.0, 25.0),
            (-360.0, 280.0, 40.0),
            (-280.0, 200.0, 30.0),
            (-330.0, 100.0, 20.0),
            (-460.0, 80.0, 16.0),
            (-480.0, -60.0, 40.0),
            (-350.0, -180.0, 60.0),
            (-160.0, -150.0, 25.0),
            (-90.0, -220.0, 20.0),
            (-30.0, -140.0, 25.0),
        ],
    },
    {
        "name": "pebblecove",
        "displayName": "Pebble Cove",
        "width": 12.0,
        "cornerWidth": 11.0,
        "finish": 95.0,
        "pit": {"spacing": 6.0, "rampIn": 12.0, "rampOut": 12.0},
        "corners": [
            (0.0, -30.0, 18.0),
            (0.0, 175.0, 20.0),      # the harbour hairpin, left
            (-44.0, 175.0, 20.0),
            (-44.0, 80.0, 18.0),     # right at the fish market
            (-110.0, 80.0, 18.0),    # and right again
            (-110.0, 150.0, 20.0),   # the lighthouse hairpin, left
            (-154.0, 150.0, 20.0),
            (-154.0, -30.0, 20.0),   # along the sea wall
        ],
    },
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "tracks"))
    parser.add_argument("--preview", metavar="DIR", help="also write a PNG picture of each circuit here")
    parser.add_argument("--only", metavar="NAME", action="append", help="write only this circuit (repeatable)")
    parser.add_argument("--corners", action="store_true",
                        help="also list where each corner lies along the lap (to find a place the drive testbed names)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for spec in TRACKS:
        if args.only and spec["name"] not in args.only:
            continue
        doc, total = build_track(spec)
        path = os.path.join(args.out, spec["name"] + ".json")
        content_json.write(path, doc)
        print(f"{path}: {len(doc['centreLine'])} points, lap {total:.0f} units, finish at {doc['finishPercent']:.4f}")
        if args.preview:
            preview(doc, os.path.join(args.preview, spec["name"] + ".png"))
        if args.corners:
            cl = [(p["position"][0], p["position"][2]) for p in doc["centreLine"]]
            for k, c in enumerate(spec["corners"]):
                i = min(range(len(cl)), key=lambda j: v_len(v_sub(cl[j], c[:2])))
                print(f"  corner {k}: radius {c[2]:.0f}, near {i * total / len(cl):.0f} units along the lap")


if __name__ == "__main__":
    main()

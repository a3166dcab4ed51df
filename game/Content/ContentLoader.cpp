/*
 * Turns a content directory into a checked Catalog, or throws at a fault. For each file LoadFrom
 * runs ReadText, ParseDocument and then a Read function that walks the document through a
 * JsonReader, so that a message can name the exact field. The order matters: compounds, cars,
 * drivers and tracks come before the races, because ReadRaces resolves names and counts against
 * them. Load puts the directory search of FindDirectory in front, and Shared keeps one catalog for
 * the whole program, loaded on first use.
 */
#include "game/Content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace Content {

namespace fs = std::filesystem;
using Properties::CarPropertiesSO;
using Properties::CarPropertyModifier;
using Properties::DriverPropertiesSO;
using Properties::RacePropertiesSO;
using Properties::TyrePropertiesSO;

namespace {

// A directory counts as content when it holds this file. The other files are not looked for until
// LoadFrom asks for them.
constexpr const char* kMarker = "tyres.json";
// How close the finish line may come to the seam, where the track's percent wraps from 1 to 0.
constexpr float kSeamMargin = 0.02f;
// Two control points nearer than this are one point authored twice.
constexpr float kMinPointSpacing = 0.01f;
// Every authored position lies within this many units of the origin on each axis. The circuits span a
// few hundred units; a point far beyond is a typo that would make the race's meshes and tables huge.
constexpr float kMaxExtent = 5000.0f;
// The widest road a centre-line point may ask for.
constexpr float kMaxRoadWidth = 100.0f;
// A centre line that turns by more than this at one point doubles back on itself.
constexpr float kMaxTurnDegrees = 150.0f;
// Content files are small; anything larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// Arrays and objects inside one another; the deepest file needs five.
constexpr int kMaxDepth = 64;

// The error_code form makes a missing or unreadable path a plain no instead of an exception, so
// that FindDirectory can go on to its next candidate.
bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / kMarker, ec);
}

// Opens `path`; `file` is just the name used in messages.
std::string ReadText(const fs::path& path, const std::string& file) {
    std::error_code ec;
    // Directories, devices and pipes are refused before anything is opened, since opening a pipe
    // could block and its size means nothing. A symbolic link to a regular file passes.
    if (!fs::is_regular_file(path, ec)) throw ContentError(file, "", "is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw ContentError(file, "", "cannot be read: " + ec.message());
    // Checked before reading, so an oversized file is never loaded into memory. The limit is 16 <<
    // 20 = 16777216 bytes: a file of exactly that size passes, one byte more is refused as larger
    // than 16 MB.
    if (size > kMaxFileBytes)
        throw ContentError(file, "", "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot be read");
    // An empty file gives an empty string here, which ParseDocument then refuses as invalid JSON.
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- shared pieces ---------------------------------------------------------------------------

// Rejects a name already used by an earlier entry of the same list.
template <class Ref>
void CheckUnique(const std::vector<Ref>& earlier, const JsonReader& item, const std::string& name,
                 const char* listName) {
    // The callers add an entry to the list after this check, so it cannot clash with itself. The
    // index in the message counts from 0, in the same form as the field paths.
    for (std::size_t i = 0; i < earlier.size(); ++i)
        if (earlier[i]->Name == name)
            item.Field("name").Fail("\"" + name + "\" is already the name of " + listName + "[" +
                                    std::to_string(i) + "]");
}

CarPropertyModifier ReadModifier(const JsonReader& r) {
    r.AllowOnly({"minValue", "maxValue", "curve"});
    CarPropertyModifier m;
    m.MinValue = r.GetFloat("minValue");
    m.MaxValue = r.GetFloat("maxValue");
    m.Curve = r.Field("curve").AsCurve();
    return m;
}

// A position on the track: within kMaxExtent of the origin on every axis.
engine::Vec3 ReadPlace(const JsonReader& r) {
    const engine::Vec3 v = r.AsVec3();
    // Written as a negated <= so that a NaN fails too; a plain > would let it through. 5000 and
    // -5000 pass, 5000.5 does not, and Item(i) makes the message point at the one axis at fault.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(v[i]) <= kMaxExtent))
            r.Item(std::size_t(i))
                .Fail("lies beyond the track's extent: keep every position within " +
                      std::to_string(int(kMaxExtent)) + " units of the origin");
    return v;
}

engine::SplinePoint ReadPoint(const JsonReader& r) {
    r.AllowOnly({"position", "size"});
    engine::SplinePoint p;
    p.position = ReadPlace(r.Field("position"));
    const JsonReader size = r.Field("size");
    // The lower bound and the upper one are checked separately. CheckCircuitShape later takes the
    // largest of these sizes as the width of the road.
    p.size = size.Above(size.AsFloat(), 0.0f);
    size.Within(p.size, 0.0f, kMaxRoadWidth);
    return p;
}

// Do the segments ab and cd cross or touch (seen from above)?
bool SegmentsMeet(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
    // The sign of the cross product: 1 when r lies left of the line from p to q, -1 when right, 0
    // when on it. For p (0,0), q (10,0), r (3,2) it is 10 * 2 - 0 * 3 = 20, so 1. The products are
    // formed in double, which holds the product of two floats exactly, so a small one is not
    // rounded away.
    auto side = [](engine::Vec2 p, engine::Vec2 q, engine::Vec2 r) {
        const double v = double(q.x - p.x) * double(r.y - p.y) - double(q.y - p.y) * double(r.x - p.x);
        return v > 0.0 ? 1 : v < 0.0 ? -1 : 0;
    };
    // A bounding-box test. It tells whether r is on the segment pq only once side() has given 0
    // for the three points.
    auto within = [](engine::Vec2 p, engine::Vec2 q, engine::Vec2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    const int d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // A true crossing: the ends of each segment lie strictly on opposite sides of the other. For
    // (0,0)-(10,10) and (0,10)-(10,0), d1 and d2 are -1 and 1, d3 and d4 are 1 and -1, so both
    // products are negative.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // Touching counts as well: an end of one segment lies on the other. This also catches
    // overlapping segments on one line, where all four signs are 0 and the first test sees
    // nothing.
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

// The closed centre line must be a circuit a car can drive: it encloses an area wider than its road,
// never turns back on itself, and never crosses itself (the track lies flat: there are no bridges).
// Checked on the control points, which the drawn curve passes through.
void CheckCircuitShape(const JsonReader& list, const std::vector<engine::SplinePoint>& points) {
    const std::size_t n = points.size();
    std::vector<engine::Vec2> flat;
    float widest = 0.0f;
    for (const auto& p : points) {
        // Height is dropped: x and z of the world become x and y of the plan view.
        flat.emplace_back(p.position.x, p.position.z);
        widest = std::max(widest, p.size);
    }
    // The shoelace sum gives twice the enclosed area, signed by the direction of travel, hence the
    // fabs. A rectangle of 100 by 50 sums to 10000 either way round and gives 5000. The two lobes
    // of a figure eight count against each other, so such a line may be refused here before the
    // crossing test sees it.
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2 a = flat[i], b = flat[(i + 1) % n];
        area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    area = std::fabs(area) * 0.5;
    // The limit grows with the square of the widest point: a road 12 wide needs an area of at
    // least 4 * 12 * 12 = 576.
    if (area < 4.0 * double(widest) * double(widest))
        list.Fail(
            "encloses almost no area: its points lie (nearly) on one line, so the road would run over "
            "itself");
    for (std::size_t i = 0; i < n; ++i) {
        // The edges arriving at and leaving point i. Adding n before subtracting 1 keeps the
        // unsigned index from wrapping below zero at i = 0.
        const engine::Vec2 in = flat[i] - flat[(i + n - 1) % n], out = flat[(i + 1) % n] - flat[i];
        // The angle between the two edges, 0 for straight on and 180 for a full reversal. With in
        // (10,0), an out of (0,10) gives 90 and passes; an out of (-10,1) gives atan2(10, -100),
        // about 174 degrees, and is refused.
        const float turn =
            std::fabs(std::atan2(in.x * out.y - in.y * out.x, glm::dot(in, out))) * engine::kRad2Deg;
        if (turn > kMaxTurnDegrees)
            list.Item(i)
                .Field("position")
                .Fail("turns the centre line back on itself (by " + std::to_string(int(std::lround(turn))) +
                      " degrees; at most " + std::to_string(int(kMaxTurnDegrees)) + ")");
    }
    // Tests the pairs of edges that share no point, where edge i runs from point i to the next. j
    // starts at i + 2 because neighbouring edges meet at their common point and would count as
    // touching. With four points the pairs are 0-2 and 1-3; 0-3 is skipped below since edge 3 ends
    // at point 0.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours across the seam
            if (SegmentsMeet(flat[i], flat[(i + 1) % n], flat[j], flat[(j + 1) % n]))
                list.Item(j)
                    .Field("position")
                    .Fail(
                        "the centre line from here to the next point crosses it from "
                        "point " +
                        std::to_string(i) + " to " + std::to_string((i + 1) % n) +
                        ": a circuit must not cross itself");
        }
}

std::vector<engine::SplinePoint> ReadPoints(const JsonReader& list, std::size_t minimum, bool closed) {
    list.RequireSizeAtLeast(minimum, "points");
    std::vector<engine::SplinePoint> points;
    for (const JsonReader& item : list.Items()) points.push_back(ReadPoint(item));
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The ends of an open line are not neighbours, so point 0 is compared with the last point
        // just for a closed one. With five points, prev of 0 is (0 + 5 - 1) % 5 = 4.
        if (i == 0 && !closed) continue;
        const std::size_t prev = (i + n - 1) % n;
        if (glm::distance(points[i].position, points[prev].position) < kMinPointSpacing)
            list.Item(i).Field("position").Fail("lies on point " + std::to_string(prev) +
                                                ": a point authored twice");
    }
    return points;
}

Pose ReadPose(const JsonReader& r) {
    r.AllowOnly({"position", "yaw"});
    Pose p;
    p.Position = ReadPlace(r.Field("position"));
    p.Yaw = r.GetFloat("yaw");
    return p;
}

// The tag has to be authored, yet the place in the file decides what it must be: ReadTrack passes
// "PitEntry" or "PitBox", and a different text is refused, not replaced.
TriggerVolume ReadTrigger(const JsonReader& r, const char* tag) {
    r.AllowOnly({"center", "size", "yaw", "tag"});
    TriggerVolume t;
    t.Volume.Center = ReadPlace(r.Field("center"));
    const JsonReader size = r.Field("size");
    t.Volume.Size = size.AsVec3();
    // Each side goes through its own Item, so a fault names that axis and not the whole vector.
    for (int i = 0; i < 3; ++i) {
        size.Item(std::size_t(i)).Above(t.Volume.Size[i], 0.0f);
        size.Item(std::size_t(i)).Within(t.Volume.Size[i], 0.0f, kMaxExtent);
    }
    t.Volume.Yaw = r.GetFloat("yaw");
    const JsonReader tagField = r.Field("tag");
    t.Tag = tagField.AsString();
    if (t.Tag != tag) tagField.Fail(std::string("must be \"") + tag + "\", not \"" + t.Tag + "\"");
    return t;
}

// ---- the definition files --------------------------------------------------------------------

std::vector<Properties::TyreRef> ReadTyres(const JsonReader& doc) {
    doc.AllowOnly({"tyres"});
    const JsonReader list = doc.Field("tyres");
    list.RequireSizeAtLeast(1, "compound");
    // File order is kept, and it shows later: a race that names no opponent compounds takes this
    // list as it stands.
    std::vector<Properties::TyreRef> out;
    for (const JsonReader& r : list.Items()) {
        r.AllowOnly({"name", "alias", "icon", "color", "burnoutDistance", "minSpeedModifier", "topSpeedModifier",
                     "accModifier", "brakeDistanceModifier"});
        auto t = std::make_shared<TyrePropertiesSO>();
        t->Name = r.GetName("name");
        CheckUnique(out, r, t->Name, "tyres");
        t->Alias = r.GetName("alias");
        t->Icon = r.GetName("icon");
        t->Color = r.Field("color").AsColor();
        const JsonReader burnout = r.Field("burnoutDistance");
        t->BurnoutDistance = burnout.Above(burnout.AsFloat(), 0.0f);
        t->MinSpeedModifier = ReadModifier(r.Field("minSpeedModifier"));
        t->TopSpeedModifier = ReadModifier(r.Field("topSpeedModifier"));
        t->AccModifier = ReadModifier(r.Field("accModifier"));
        t->BrakeDistanceModifier = ReadModifier(r.Field("brakeDistanceModifier"));
        out.push_back(std::move(t));
    }
    return out;
}

// The player's entry comes first and is the only one.
void CheckPlayerFirst(const JsonReader& item, std::size_t index, bool isPlayer, const char* what) {
    // An entry without isPlayer reads as false, so the first entry has to set it and the later
    // ones can leave it out. The two checks together allow exactly one player in a list that is
    // not empty.
    if (index == 0 && !isPlayer)
        item.Field("isPlayer").Fail(std::string("must be true: the first ") + what + " is the player's");
    if (index > 0 && isPlayer)
        item.Field("isPlayer").Fail(std::string("only the first ") + what + " may be the player's");
}

std::vector<Properties::CarRef> ReadCars(const JsonReader& doc) {
    doc.AllowOnly({"cars"});
    const JsonReader list = doc.Field("cars");
    list.RequireSizeAtLeast(1, "car");
    std::vector<Properties::CarRef> out;
    // Goes by index because CheckPlayerFirst needs the entry's position.
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader r = list.Item(i);
        r.AllowOnly({"name", "isPlayer", "topSpeed", "minSpeed", "acceleration", "brake", "brakeDistance", "accCurve",
                     "fuelConsumptionOverDistance", "damageOverTime", "skin"});
        auto c = std::make_shared<CarPropertiesSO>();
        c->Name = r.GetName("name");
        CheckUnique(out, r, c->Name, "cars");
        c->IsPlayer = r.GetBool("isPlayer", false);
        CheckPlayerFirst(r, i, c->IsPlayer, "car");
        // topSpeed has to be read before minSpeed, whose upper bound it is. With a topSpeed of 80,
        // a minSpeed of 90 is refused.
        const JsonReader top = r.Field("topSpeed");
        c->TopSpeed = top.Above(top.AsFloat(), 0.0f);
        const JsonReader min = r.Field("minSpeed");
        c->MinSpeed = min.Within(min.AsFloat(), 0.0f, c->TopSpeed);
        const JsonReader acc = r.Field("acceleration");
        c->Acceleration = acc.Above(acc.AsFloat(), 0.0f);
        const JsonReader brake = r.Field("brake");
        // Zero is allowed here and for damageOverTime, whereas acceleration and fuel consumption
        // must be above it.
        c->Brake = brake.AtLeast(brake.AsFloat(), 0.0f);
        const JsonReader brakeDistance = r.Field("brakeDistance");
        c->BrakeDistance = brakeDistance.Within(brakeDistance.AsFloat(), 3.0f, 10.0f);
        c->AccCurve = r.Field("accCurve").AsCurve();
        const JsonReader fuel = r.Field("fuelConsumptionOverDistance");
        c->FuelConsumptionOverDistance = fuel.Above(fuel.AsFloat(), 0.0f);
        const JsonReader damage = r.Field("damageOverTime");
        c->DamageOverTime = damage.AtLeast(damage.AsFloat(), 0.0f);
        c->Skin = r.GetName("skin");
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<Properties::DriverRef> ReadDrivers(const JsonReader& doc) {
    doc.AllowOnly({"drivers"});
    const JsonReader list = doc.Field("drivers");
    list.RequireSizeAtLeast(1, "driver");
    std::vector<Properties::DriverRef> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader r = list.Item(i);
        r.AllowOnly({"name", "isPlayer", "alias", "fullName", "material", "icon"});
        auto d = std::make_shared<DriverPropertiesSO>();
        d->Name = r.GetName("name");
        CheckUnique(out, r, d->Name, "drivers");
        d->IsPlayer = r.GetBool("isPlayer", false);
        CheckPlayerFirst(r, i, d->IsPlayer, "driver");
        d->Alias = r.GetName("alias");
        d->FullName = r.GetName("fullName");
        const JsonReader material = r.Field("material");
        // The nested object has its own list of keys; the list given for the driver covers just
        // the outer level.
        material.AllowOnly({"name", "color"});
        d->Material.Name = material.GetName("name");
        d->Material.BaseColor = material.Field("color").AsColor();
        d->Icon = r.GetName("icon");
        out.push_back(std::move(d));
    }
    return out;
}

// Returns the catalog's own definition, so races that name the same compound share one object.
// Nothing follows the Fail at the end because it does not return.
Properties::TyreRef TyreByName(const std::vector<Properties::TyreRef>& tyres, const JsonReader& field) {
    const std::string name = field.AsName();
    for (const auto& t : tyres)
        if (t->Name == name) return t;
    field.Fail("names no compound of tyres.json: \"" + name + "\"");
}

std::vector<Properties::RaceRef> ReadRaces(const JsonReader& doc, const Catalog& c,
                                           const std::vector<Properties::TyreRef>& tyres,
                                           const std::vector<TrackRef>& tracks) {
    // By now `c` must hold its cars and drivers, and both lists must be complete: a name or a
    // count is checked against what has been loaded so far.
    doc.AllowOnly({"races"});
    const JsonReader list = doc.Field("races");
    list.RequireSizeAtLeast(1, "race");
    std::vector<Properties::RaceRef> out;
    int tutorials = 0;
    for (const JsonReader& r : list.Items()) {
        r.AllowOnly({"name", "lapCount", "icon", "cost", "prizeTable", "defaultUnlocked", "isTutorial", "track",
                     "carCount", "startTyre", "opponentTyres"});
        auto race = std::make_shared<RacePropertiesSO>();
        race->Name = r.GetName("name");
        CheckUnique(out, r, race->Name, "races");
        const JsonReader laps = r.Field("lapCount");
        race->LapCount = laps.AtLeast(laps.AsInt(), 1);
        race->Icon = r.GetName("icon");
        const JsonReader cost = r.Field("cost");
        race->Cost = cost.AtLeast(cost.AsInt(), 0);
        race->DefaultUnlocked = r.GetBool("defaultUnlocked", false);
        race->IsTutorial = r.GetBool("isTutorial", false);
        // The count goes up just for a race that sets the flag, so the second such race is the one
        // reported. A file with no tutorial passes, and Catalog::Tutorial then returns null.
        if (race->IsTutorial && ++tutorials > 1) r.Field("isTutorial").Fail("only one race may be the tutorial");

        const JsonReader trackField = r.Field("track");
        race->Track = trackField.AsName();
        TrackRef track;
        // The race stores the track's name, and Catalog::TrackOf looks it up again later. This
        // check is what keeps that lookup from coming back null.
        for (const auto& t : tracks)
            if (t->Name == race->Track) track = t;
        if (!track) trackField.Fail("names no track under tracks/: \"" + race->Track + "\"");

        const JsonReader carCount = r.Field("carCount");
        race->CarCount = carCount.AtLeast(carCount.AsInt(), 1);
        // Each car of the race needs a car, a driver, a grid slot and a pit box, and the first
        // shortage ends the load. With carCount 8 and 6 slots the message reads "8 cars, but there
        // are only 6 grid slot(s) on track ...". The cast cannot wrap, since carCount was checked
        // to be at least 1.
        auto fits = [&](std::size_t have, const std::string& what) {
            if (std::size_t(race->CarCount) > have)
                carCount.Fail(std::to_string(race->CarCount) + " cars, but there " +
                              (have == 1 ? "is only 1 " : "are only " + std::to_string(have) + " ") + what);
        };
        fits(c.Cars().size(), "car(s) in cars.json");
        fits(c.Drivers().size(), "driver(s) in drivers.json");
        fits(track->Grid.size(), "grid slot(s) on track \"" + track->Name + "\"");
        fits(track->PitBoxes.size(), "pit box(es) on track \"" + track->Name + "\"");

        const JsonReader prizes = r.Field("prizeTable");
        for (const JsonReader& p : prizes.Items()) race->PrizeTable.push_back(p.AtLeast(p.AsInt(), 0));
        // Four cars with three prizes are refused; a table longer than the field of cars passes.
        if (race->PrizeTable.size() < std::size_t(race->CarCount))
            prizes.Fail("has " + std::to_string(race->PrizeTable.size()) + " entries, fewer than the race's " +
                        std::to_string(race->CarCount) + " cars: every place needs a prize");

        race->StartTyre = TyreByName(tyres, r.Field("startTyre"));
        // Left out, the key means every compound, in file order. Given, it must name at least one,
        // and a compound named twice is kept twice.
        if (r.Has("opponentTyres")) {
            const JsonReader opp = r.Field("opponentTyres");
            opp.RequireSizeAtLeast(1, "compound");
            for (const JsonReader& t : opp.Items()) race->OpponentTyres.push_back(TyreByName(tyres, t));
        } else {
            race->OpponentTyres = tyres;
        }
        out.push_back(std::move(race));
    }
    return out;
}

}  // namespace

// ---- tracks ----------------------------------------------------------------------------------

namespace {

Scenery ReadScenery(const JsonReader& r) {
    // These keys are all optional, so without this check a misspelt one would look just like one
    // left out, and the default would be used without a word.
    r.AllowOnly({"trees", "treeSeed", "stands"});
    Scenery s;
    if (r.Has("trees")) s.Trees = r.Field("trees").AtLeast(r.GetInt("trees"), 0);
    if (r.Has("treeSeed")) s.TreeSeed = r.GetInt("treeSeed");
    if (r.Has("stands"))
        for (const JsonReader& stand : r.Field("stands").Items()) {
            stand.AllowOnly({"position", "yaw", "length"});
            Grandstand g;
            g.Place.Position = stand.Field("position").AsVec3();
            g.Place.Yaw = stand.GetFloat("yaw");
            const JsonReader length = stand.Field("length");
            g.Length = length.Above(length.AsFloat(), 0.0f);
            s.Stands.push_back(g);
        }
    return s;
}

}  // namespace

TrackRef ContentLoader::ReadTrack(const Json& document, const std::string& file) {
    // Needs nothing but this one document, so a track can be checked without a directory; `file`
    // serves for messages. Whether two tracks share a name is left to LoadFrom.
    const JsonReader doc(document, file);
    doc.AllowOnly({"name", "displayName", "centreLine", "pitLane", "finishPercent", "grid", "pitEntry",
                   "pitBoxes", "barriers", "scenery"});
    auto t = std::make_shared<TrackData>();
    t->Name = doc.GetName("name");
    t->DisplayName = doc.GetName("displayName");
    t->CentreLine = ReadPoints(doc.Field("centreLine"), 4, true);
    CheckCircuitShape(doc.Field("centreLine"), t->CentreLine);
    // Read as an open line, so the circuit's tests for area, turns and crossings do not apply to
    // it.
    t->PitLane = ReadPoints(doc.Field("pitLane"), 2, false);

    const JsonReader finish = doc.Field("finishPercent");
    t->FinishPercent = finish.AsFloat();
    // 0.5 passes, 0.01 and 0.99 do not. The message spells out 0.02 and 0.98, so it has to change
    // together with kSeamMargin.
    if (t->FinishPercent < kSeamMargin || t->FinishPercent > 1.0f - kSeamMargin)
        finish.Fail("lies on the seam of the track, where its percent wraps from 1 to 0: keep it within 0.02 .. "
                    "0.98 so that every crossing counts");

    const JsonReader grid = doc.Field("grid");
    grid.RequireSizeAtLeast(1, "slot");
    for (const JsonReader& g : grid.Items()) t->Grid.push_back(ReadPose(g));

    t->PitEntry = ReadTrigger(doc.Field("pitEntry"), "PitEntry");

    const JsonReader boxes = doc.Field("pitBoxes");
    boxes.RequireSizeAtLeast(1, "box");
    for (const JsonReader& b : boxes.Items()) {
        b.AllowOnly({"boxSpline", "stopPoint", "stop", "trigger"});
        PitBoxData box;
        // Three points are the fewest that leave an inner one for stopPoint.
        box.BoxSpline = ReadPoints(b.Field("boxSpline"), 3, false);
        const JsonReader stopPoint = b.Field("stopPoint");
        box.StopPoint = stopPoint.AsInt();
        // The index of the last point. A spline of 3 points has last = 2 and accepts just
        // stopPoint 1; one of 5 points accepts 1 to 3.
        const int last = int(box.BoxSpline.size()) - 1;
        if (box.StopPoint < 1 || box.StopPoint >= last)
            stopPoint.Fail("must name an inner point of the box spline, 1 .. " + std::to_string(last - 1) +
                           ", not " + std::to_string(box.StopPoint));
        const JsonReader stop = b.Field("stop");
        box.Stop = ReadPose(stop);
        // The lift sets the car's height absolutely (0.1 up, 0 down), so the car must stand at 0.
        if (std::fabs(box.Stop.Position.y) > 1e-3f)
            stop.Field("position").Fail("must lie at height 0, where the car is lowered back to");
        box.Trigger = ReadTrigger(b.Field("trigger"), "PitBox");
        t->PitBoxes.push_back(std::move(box));
    }

    const JsonReader barriers = doc.Field("barriers");
    barriers.AllowOnly({"height", "thickness", "runs"});
    const JsonReader height = barriers.Field("height");
    t->BarrierHeight = height.Above(height.AsFloat(), 0.0f);
    const JsonReader thickness = barriers.Field("thickness");
    t->BarrierThickness = thickness.Above(thickness.AsFloat(), 0.0f);
    for (const JsonReader& run : barriers.Field("runs").Items()) {
        run.AllowOnly({"closed", "points"});
        BarrierRun b;
        b.Closed = run.GetBool("closed", false);
        const JsonReader points = run.Field("points");
        // Two points make the shortest run, a single straight piece. The list of runs has no such
        // minimum and may be empty.
        points.RequireSizeAtLeast(2, "points");
        for (const JsonReader& p : points.Items()) b.Points.push_back(ReadPlace(p));
        t->Barriers.push_back(std::move(b));
    }
    if (doc.Has("scenery")) t->Scenery = ReadScenery(doc.Field("scenery"));
    return t;
}

// ---- documents -------------------------------------------------------------------------------

namespace {

// Where the parser is inside a document, for messages: each open container and, in it, the key or the
// index of the value being read.
class DocumentPath {
public:
    // An array starts at index 0, the place of the value about to be read.
    void Open(bool isArray) { frames_.push_back({isArray, {}, 0, {}}); }
    // A closed container is itself a finished value of the one around it, so the parent moves on
    // as well. At the end of cars[0] the object's frame goes and the array's index becomes 1, so a
    // fault in the next object reads cars[1].
    void Close() {
        if (!frames_.empty()) frames_.pop_back();
        Next();
    }
    // Does nothing inside an object, where the next key does the moving on.
    void Next() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    // False when the key was given before in the same object.
    bool Key(const std::string& key) {
        if (frames_.empty()) return true;
        // Set before the duplicate test, so that Text() names the repeated key when this returns
        // false. The set belongs to one object, so the same key in two entries of a list is no
        // duplicate.
        frames_.back().key = key;
        return frames_.back().keys.insert(key).second;
    }
    int Depth() const { return int(frames_.size()); }
    // "cars[3].topSpeed": the value being read.
    std::string Text() const {
        std::string out;
        // Walks from the outermost container inwards: the root's key gives "cars", the array's
        // index "[3]", the entry's key ".topSpeed". An object whose first key has not been read
        // yet adds nothing.
        for (const Frame& f : frames_) {
            if (f.isArray)
                out += "[" + std::to_string(f.index) + "]";
            else if (!f.key.empty())
                out += (out.empty() ? "" : ".") + f.key;
        }
        return out;
    }

private:
    // An array uses the index, an object the key and the set of keys seen so far.
    struct Frame {
        bool isArray;
        std::string key;
        std::size_t index;
        std::set<std::string> keys;
    };
    std::vector<Frame> frames_;
};

}  // namespace

Json ContentLoader::ParseDocument(const std::string& text, const std::string& file) {
    DocumentPath path;
    // The first repeated key, held back until the parse is over; a syntax error further on is
    // reported in its place.
    std::string duplicate;
    // The parser calls this as it goes, which keeps `path` in step with the text. It returns true
    // throughout, because false would make the parser drop the value.
    auto watch = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                path.Open(event == Json::parse_event_t::array_start);
                // The root object is level 1, so 64 levels pass and the 65th stops the parse on
                // the spot. ContentError is not a Json exception, so it goes straight past the
                // catches below.
                if (path.Depth() > kMaxDepth)
                    throw ContentError(file, path.Text(),
                                       "is nested deeper than " + std::to_string(kMaxDepth) + " levels");
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                path.Close();
                break;
            case Json::parse_event_t::key:
                // Keys given twice in one object would otherwise be read as the last one, silently.
                if (!path.Key(parsed.get<std::string>()) && duplicate.empty()) duplicate = path.Text();
                break;
            case Json::parse_event_t::value:
                path.Next();
                break;
        }
        return true;
    };
    Json doc;
    try {
        doc = Json::parse(text, watch);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's messages begin with a tag such as "[json.exception.parse_error.101] ". The
        // cut leaves the part after it; a message without a tag stays whole.
        const auto at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        throw ContentError(file, "", "is not valid JSON: " + what);
    } catch (const Json::exception& e) {
        // A number past what a double holds (1e400) is refused by the parser while it reads the value.
        std::string what = e.what();
        const auto at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        if (what.find("number overflow") != std::string::npos) what = "is a number too large to be read";
        // The number at fault never reached the value event, so the path still points at it.
        throw ContentError(file, path.Text(), what);
    }
    if (!duplicate.empty()) throw ContentError(file, duplicate, "is given twice in one object");
    // Text such as [] is valid JSON but fails here, as the readers look up fields by name at the
    // top level.
    if (!doc.is_object()) throw ContentError(file, "", "must hold one JSON object, not " + DescribeKind(doc));
    return doc;
}

// ---- the directory ---------------------------------------------------------------------------

fs::path ContentLoader::FindDirectory(const fs::path& preferred) {
    // A directory asked for by name is final: when it holds no content that is an error, and the
    // search below does not step in.
    if (!preferred.empty()) {
        if (!HoldsContent(preferred))
            throw ContentError(preferred.generic_string(), "", std::string("holds no content: ") + kMarker + " is missing");
        return preferred;
    }
    // From here the first candidate that holds content wins: the environment variable, then a
    // content directory beside or above the executable, then the source directory, then the
    // working directory. The places that failed are kept for the message at the end.
    std::vector<fs::path> tried;
    auto accept = [&](const fs::path& dir) {
        tried.push_back(dir);
        return HoldsContent(dir);
    };
    // Names the content directory itself, while UNDERCUT_SOURCE_DIR below names its parent. An
    // empty value counts as unset, and one without content lets the search go on.
    if (const char* env = std::getenv(kDirectoryVariable); env && *env) {
        if (accept(env)) return fs::path(env);
    }
    std::error_code ec;
    // On Linux this link leads to the running executable. Elsewhere the read fails, ec is set and
    // the step is skipped.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        // For /a/build/bin/game this tries /a/build/bin/content, /a/build/content, /a/content and
        // /content.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (accept(dir / "content")) return dir / "content";
            // The parent of the root is the root again, so without this the loop would not end.
            if (dir == dir.root_path()) break;
        }
    }
    if (const char* src = std::getenv("UNDERCUT_SOURCE_DIR"); src && *src) {
        if (accept(fs::path(src) / "content")) return fs::path(src) / "content";
    }
    if (const fs::path cwd = fs::current_path(ec); !ec) {
        if (accept(cwd / "content")) return cwd / "content";
    }
    std::string list;
    for (const auto& t : tried) list += (list.empty() ? "" : ", ") + t.generic_string();
    throw ContentError("content", "",
                       std::string("no content directory found (set ") + kDirectoryVariable + "); tried " + list);
}

CatalogRef ContentLoader::LoadFrom(const fs::path& directory) {
    // Filled here and handed out as a pointer to const. When a file fails, the exception drops the
    // half-filled catalog and the caller gets none.
    auto catalog = std::make_shared<Catalog>();
    catalog->directory_ = directory;

    auto document = [&](const std::string& name) {
        const fs::path path = directory / name;
        std::error_code ec;
        // Looks at the link itself, so a link that leads nowhere is not called missing; ReadText
        // then reports it as not a regular file.
        if (!fs::exists(fs::symlink_status(path, ec)))
            throw ContentError(name, "", "is missing from " + directory.generic_string());
        return ParseDocument(ReadText(path, name), name);
    };

    const Json tyres = document("tyres.json");
    catalog->tyres_ = ReadTyres(JsonReader(tyres, "tyres.json"));
    const Json cars = document("cars.json");
    catalog->cars_ = ReadCars(JsonReader(cars, "cars.json"));
    const Json drivers = document("drivers.json");
    catalog->drivers_ = ReadDrivers(JsonReader(drivers, "drivers.json"));

    std::vector<fs::path> trackFiles;
    std::error_code ec;
    // A missing tracks directory sets ec instead of throwing, so it ends in the same message as an
    // empty one. Subdirectories are not searched.
    for (fs::directory_iterator it(directory / "tracks", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") trackFiles.push_back(it->path());
    if (trackFiles.empty()) throw ContentError("tracks", "", "holds no track (tracks/*.json)");
    // Directory order is unspecified. Sorting gives the catalog the same track order on every run,
    // and settles which of two tracks with one name gets the blame.
    std::sort(trackFiles.begin(), trackFiles.end());
    // Runs parallel to tracks_: entry i is the file that track i came from, so the two must grow
    // together.
    std::vector<std::string> trackFileNames;
    for (const fs::path& path : trackFiles) {
        const std::string name = "tracks/" + path.filename().generic_string();
        TrackRef track = ReadTrack(ParseDocument(ReadText(path, name), name), name);
        for (std::size_t i = 0; i < catalog->tracks_.size(); ++i)
            if (catalog->tracks_[i]->Name == track->Name)
                throw ContentError(name, "name",
                                   "\"" + track->Name + "\" is already the name of the track in " + trackFileNames[i]);
        catalog->tracks_.push_back(std::move(track));
        trackFileNames.push_back(name);
    }

    const Json races = document("races.json");
    catalog->races_ = ReadRaces(JsonReader(races, "races.json"), *catalog, catalog->tyres_, catalog->tracks_);
    return catalog;
}

CatalogRef ContentLoader::Load(const fs::path& preferred) { return LoadFrom(FindDirectory(preferred)); }

namespace {
// A static inside a function is created at first use, so it does not depend on the order in which
// other files' globals are set up.
CatalogRef& SharedSlot() {
    static CatalogRef slot;
    return slot;
}
}  // namespace

CatalogRef ContentLoader::Shared() {
    CatalogRef& slot = SharedSlot();
    // When Load throws, the slot stays empty and the next call tries again.
    if (!slot) slot = Load();
    return slot;
}

// Set before the first Shared(), a catalog here spares the search and the load. A null one makes
// the next Shared() load afresh, and holders of the earlier catalog keep theirs.
void ContentLoader::SetShared(CatalogRef catalog) { SharedSlot() = std::move(catalog); }

}  // namespace Content

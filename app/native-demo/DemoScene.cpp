/*
 * Builds a closed circuit from a formula, dresses it with road, walls, trees and a grandstand,
 * puts up to 20 cars on it and lays a race screen on top. The sampled centre line from TheTrack is
 * shared by the scenery, the starting grid and the moving cars, and TrackPoint turns a lap
 * fraction and a sideways offset into a position. Each frame DemoDriver advances its car along
 * that line, and TvCamera eases after one chosen car. The pit button is the one control wired to
 * DemoState: a click flips the request, counts the tap and stores the running total in a small
 * text file.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "DemoCar.h"
#include "engine/backends/platform/PageState.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/IconSet.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RoadBuilder.h"
#include "engine/render/Scenery.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace demo {

using namespace engine;

namespace {

// One sample per degree of the loop's parameter. The samples are evenly spaced in angle, not in
// distance.
constexpr int kTrackPoints = 360;
constexpr float kHalfWidth = 7.0f;

// The three vectors run in parallel: index i holds the centre point, the unit vector to the right
// of travel and the bend at the same sample. The loop is closed, so neighbours wrap from the last
// index to 0.
struct Track {
    std::vector<Vec3> center, right;
    std::vector<float> curvature;
    float length = 0.0f;
};

// Works in three passes because each needs its neighbours from the one before: all centre points
// first, then the right vectors and the length, then the bend from the finished right vectors.
Track MakeTrack() {
    Track t;
    for (int i = 0; i < kTrackPoints; ++i) {
        float a = 2.0f * kPi * float(i) / float(kTrackPoints);
        // A lopsided loop: two long bends and two tighter corners, nowhere tighter than 21 m.
        float x = 80.0f * std::cos(a) + 12.0f * std::cos(2.0f * a);
        float z = 46.0f * std::sin(a) + 10.0f * std::sin(2.0f * a);
        t.center.emplace_back(x, 0.0f, z);
    }
    for (int i = 0; i < kTrackPoints; ++i) {
        // Adding kTrackPoints before the modulo keeps the index from going negative: for i = 0 it
        // gives 359, the point before the seam.
        Vec3 prev = t.center[size_t((i + kTrackPoints - 1) % kTrackPoints)];
        Vec3 next = t.center[size_t((i + 1) % kTrackPoints)];
        Vec3 fwd = glm::normalize(next - prev);
        // Up cross forward gives the right side: travelling along +Z it yields +X. Swapping the
        // operands would mirror every lateral offset, the grid and the grandstand included.
        t.right.push_back(glm::normalize(glm::cross(Vec3(0, 1, 0), fwd)));
        // Adds the segment from point i to the next one; at the last i that is the closing segment
        // back to point 0, so the length covers the whole lap.
        t.length += glm::length(next - t.center[size_t(i)]);
    }
    for (int i = 0; i < kTrackPoints; ++i) {
        Vec3 r0 = t.right[size_t((i + kTrackPoints - 2) % kTrackPoints)], r1 = t.right[size_t((i + 2) % kTrackPoints)];
        // Both vectors are unit length and level, so the y of their cross product is the sine of
        // the angle the road turns over four segments, positive for a right-hand bend and negative
        // for a left-hand one.
        t.curvature.push_back(glm::cross(r0, r1).y);
    }
    return t;
}

// The track is made on first use and kept for the rest of the program, so references to it stay
// valid and every caller sees the same samples.
const Track& TheTrack() {
    static Track t = MakeTrack();
    return t;
}

// Any u is accepted, since only its fraction counts: 1.25 and -0.75 both mean a quarter of the way
// through the samples. For u = 0.905, x is 325.8, so the result lies 0.8 of the way from point 325
// to point 326, moved sideways by `lateral`, where positive is right.
Vec3 TrackPoint(float u, float lateral, Vec3* forward = nullptr) {
    const Track& t = TheTrack();
    float f = u - std::floor(u);
    float x = f * float(kTrackPoints);
    // A tiny negative u can round to a fraction of exactly 1, which makes x 360; the modulo brings
    // that back to point 0 instead of reading past the end.
    int i = int(x) % kTrackPoints;
    int j = (i + 1) % kTrackPoints;
    float k = x - std::floor(x);
    Vec3 c = glm::mix(t.center[size_t(i)], t.center[size_t(j)], k);
    // A blend of two unit vectors is slightly shorter than 1; normalizing it keeps the offset at
    // exactly `lateral` units.
    Vec3 r = glm::normalize(glm::mix(t.right[size_t(i)], t.right[size_t(j)], k));
    if (forward) *forward = glm::normalize(t.center[size_t(j)] - t.center[size_t(i)]);
    return c + r * lateral;
}

// The road, walls, trees and grandstand all take their place from the same samples the cars
// follow, so changing the formula in MakeTrack moves them together.
void BuildWorld(Scene& scene) {
    const Track& t = TheTrack();
    RenderWorld& world = scene.System<RenderWorld>();
    world.environment.fogStart = 160.0f;
    world.environment.fogEnd = 520.0f;

    GameObject& ground = scene.CreateGameObject("Grass");
    ground.AddComponent<MeshRenderer>(GroundMesh(Vec3(0.0f), 600.0f), GrassMaterial()).castShadows = false;

    RoadLine line;
    line.centre = t.center;
    // One full width per centre point, 14 units throughout; the vector has to match the centre
    // line in size.
    line.width.assign(t.center.size(), 2.0f * kHalfWidth);
    RoadStyle style;
    style.chequeredAt = 0.0f;
    scene.CreateGameObject("Road").AddComponent<MeshRenderer>(BuildRoad(line, style), RoadMaterials()).castShadows = false;

    // Walls beyond the verges on both sides.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec3> wall;
        // Every second sample is enough for the wall, 180 points a side, set 16 units from the
        // centre line: 7 of road and 9 of verge.
        for (int i = 0; i < kTrackPoints; i += 2) wall.push_back(t.center[size_t(i)] + t.right[size_t(i)] * side * (kHalfWidth + 9.0f));
        scene.CreateGameObject(side < 0 ? "Wall L" : "Wall R").AddComponent<MeshRenderer>(BuildWall(wall, true), WallMaterial());
    }
    ScatterTrees(scene, Vec2(-190.0f, -150.0f), Vec2(190.0f, 150.0f), t.center, kHalfWidth + 16.0f, 140, 99);

    Vec3 fwd;
    // Twenty units right of the centre line, which puts the stand's origin 4 units beyond the
    // wall.
    Vec3 p = TrackPoint(0.02f, kHalfWidth + 13.0f, &fwd);
    GameObject& stand = scene.CreateGameObject("Grandstand");
    stand.transform().SetPosition(p);
    stand.transform().SetRotation(LookRotation(glm::cross(Vec3(0, 1, 0), fwd)));
    stand.AddComponent<MeshRenderer>(GrandstandMesh(), PaintedMaterial());
}

// Drives a car round the centre line at its own pace, wheels turning.
class DemoDriver : public Component {
public:
    DemoDriver(float start, float lateral, float speed) : u_(start), lateral_(lateral), speed_(speed) {}

protected:
    // Places the car afresh from u_ each frame rather than adding to its last position, so errors
    // do not build up across the track.
    void Update() override {
        float dt = Time::DeltaTime();
        // Dividing by the lap length turns units driven into a fraction of a lap. u_ is never
        // wrapped here; TrackPoint and the curvature lookup take its fraction themselves.
        u_ += speed_ * dt / TheTrack().length;
        Vec3 fwd;
        Vec3 p = TrackPoint(u_, lateral_, &fwd);
        transform().SetPosition(p);
        transform().SetRotation(LookRotation(fwd));
        // Distance over radius gives radians, then degrees. The 0.34 is the height of the wheel
        // centres in BuildCar, so it must follow if the wheels change size.
        spin_ += speed_ * dt / 0.34f * kRad2Deg;
        // The tyres mark the road through the tighter corners.
        const Track& t = TheTrack();
        float curve = std::abs(t.curvature[size_t(int((u_ - std::floor(u_)) * float(kTrackPoints)) % kTrackPoints)]);
        // The sine 0.06 is a turn of about 3.4 degrees over four segments. The absolute value
        // above makes left and right bends count alike.
        for (TrailRenderer* tr : GetComponentsInChildren<TrailRenderer>()) tr->SetEmitting(curve > 0.06f);
        for (int i = 0; i < transform().ChildCount(); ++i) {
            Transform* c = transform().GetChild(i);
            // Only direct children are searched, and the full accumulated angle is set each time,
            // replacing the wheel's previous local rotation.
            if (c->gameObject().Name().rfind("Wheel", 0) == 0) c->SetLocalEulerAngles(Vec3(spin_, 0.0f, 0.0f));
        }
        if (DebugDraw::Enabled()) {
            // Look-ahead rays as the cars' sensors would cast them.
            Vec3 eye = p + Vec3(0, 0.5f, 0);
            DebugDraw::DrawRay(eye, fwd, 12.0f, false);
            DebugDraw::DrawRay(eye, glm::normalize(fwd + transform().Right() * 0.3f), 9.0f, true);
        }
    }

private:
    float u_, lateral_, speed_, spin_ = 0.0f;
};

// A chase camera high behind the last car of the pack, so the whole pack is in view; it eases
// after the car instead of being bolted to it.
class TvCamera : public Component {
public:
    explicit TvCamera(Ptr<Transform> target) : target_(std::move(target)) {}

protected:
    // Computes where the camera would ideally be, 15 units behind the car, 5 to its left and 9 up,
    // aimed at a point 9 units ahead of it, then moves part of the way there. With no target the
    // camera keeps its place.
    void LateUpdate() override {
        if (!target_) return;
        Vec3 car = target_->Position();
        Vec3 fwd = target_->Forward();
        Vec3 right = target_->Right();
        Vec3 eye = car - fwd * 15.0f - right * 5.0f + Vec3(0.0f, 9.0f, 0.0f);
        Vec3 look = car + fwd * 9.0f + Vec3(0.0f, 0.5f, 0.0f);
        // The exponential makes the easing independent of frame rate: at 60 frames a second k is
        // about 0.049, and after a third of a second some 63% of the gap is closed however many
        // frames that took. On the first frame k is 1, so the camera starts in place instead of
        // sweeping in from the origin.
        float k = smoothed_ ? 1.0f - std::exp(-3.0f * Time::DeltaTime()) : 1.0f;
        eye_ = glm::mix(eye_, eye, k);
        look_ = glm::mix(look_, look, k);
        smoothed_ = true;
        transform().SetPosition(eye_);
        transform().LookAt(look_);
    }

private:
    Ptr<Transform> target_;
    Vec3 eye_{0.0f}, look_{0.0f};
    bool smoothed_ = false;
};

// --- The race screen.

using namespace engine::ui;

const Color kPanel = Rgba(14, 20, 34, 215);
const Color kAccent = Rgba(255, 176, 32);

// The anchor doubles as the pivot, so `pos` runs from a point of the parent to the same point of
// the box. Anchor (1, 1) with position (-28, -28) sets the box's top right corner 28 units inside
// the parent's.
RectTransform& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform& rt = CreateUiObject(parent, name);
    rt.SetAnchor(anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return rt;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vec2 anchor, Vec2 pos,
            Vec2 box, HorizontalAlign h = HorizontalAlign::Left, bool bold = true) {
    Text& t = Box(parent, name, anchor, pos, box).gameObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetBold(bold);
    t.SetAlignment(h, VerticalAlign::Middle);
    t.SetWordWrap(false);
    return t;
}

// The object takes the sprite's name. Icons ignore raycasts so that they do not catch clicks meant
// for what lies beneath.
Image& Icon(GameObject& parent, const std::string& sprite, Vec2 anchor, Vec2 pos, float size) {
    Image& i = Box(parent, sprite, anchor, pos, Vec2(size)).gameObject().AddComponent<Image>();
    i.SetSprite(std::string_view(sprite));
    i.SetRaycastTarget(false);
    return i;
}

// Panels ignore raycasts by default; one that should be clicked must turn them on again, as the
// pit button does.
CornerCutPanel& Panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color c,
                      float cut = 18.0f) {
    CornerCutPanel& p = Box(parent, name, anchor, pos, size).gameObject().AddComponent<CornerCutPanel>();
    p.SetColor(c);
    p.SetCutSize(cut);
    p.SetCorners(kCutTopLeft | kCutBottomRight);
    p.SetRaycastTarget(false);
    return p;
}

// `value` is a share from 0 to 1, shown as the arc and as a rounded percentage: 0.82 reads "82%".
// The label names the object and is also the caption hung below the ring.
void Ring(GameObject& parent, const std::string& label, float value, Color c, Vec2 pos) {
    RectTransform& rt = Box(parent, label, Vec2(0.0f, 0.5f), pos, Vec2(84.0f));
    ProgressRing& r = rt.gameObject().AddComponent<ProgressRing>();
    r.SetProgress(value);
    r.SetColor(c);
    r.SetBaseColor(Rgba(255, 255, 255, 40));
    r.SetThickness(9.0f);
    r.SetRaycastTarget(false);
    Text& pct = Label(rt.gameObject(), "Value", std::to_string(int(std::lround(value * 100.0f))) + "%", 24.0f,
                      Vec2(0.5f), Vec2(0.0f, 4.0f), Vec2(84.0f, 30.0f), HorizontalAlign::Center);
    (void)pct;
    Label(rt.gameObject(), "Caption", label, 17.0f, Vec2(0.5f, 0.0f), Vec2(0.0f, -16.0f), Vec2(100.0f, 24.0f),
          HorizontalAlign::Center)
        .SetColor(Rgba(190, 200, 220));
}

// The figures shown are fixed sample values. The button's listener keeps a reference to `state`,
// so `state` must outlive the scene. main.cpp looks up "Race screen/Pit button" by path, so
// renaming either object breaks that lookup.
void BuildHud(Scene& scene, DemoState& state) {
    GameObject& canvasObj = scene.CreateGameObject("Race screen");
    canvasObj.AddComponent<Canvas>();
    GameObject& root = canvasObj;

    // Position and lap, top left.
    CornerCutPanel& pos = Panel(root, "Position", Vec2(0.0f, 1.0f), Vec2(28.0f, -28.0f), Vec2(300.0f, 118.0f), kPanel);
    Label(pos.gameObject(), "Place", "1<sup>st</sup>", 76.0f, Vec2(0.0f, 0.5f), Vec2(24.0f, 4.0f), Vec2(170.0f, 100.0f));
    Label(pos.gameObject(), "Lap caption", "LAP", 20.0f, Vec2(1.0f, 0.5f), Vec2(-24.0f, 24.0f), Vec2(110.0f, 30.0f),
          HorizontalAlign::Right, false)
        .SetColor(Rgba(190, 200, 220));
    Label(pos.gameObject(), "Lap", "2/5", 44.0f, Vec2(1.0f, 0.5f), Vec2(-24.0f, -14.0f), Vec2(120.0f, 50.0f),
          HorizontalAlign::Right);

    // Standings under it.
    const char* names[] = {"A. ROSSI", "K. NAKAMURA", "L. DUPONT", "M. SILVA", "J. OKAFOR"};
    const int portraits[] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 5; ++i) {
        Color bg = i == 0 ? Rgba(255, 176, 32, 235) : kPanel;
        // Rows are 52 high at a pitch of 58, leaving gaps of 6; the first starts 14 below the
        // position panel, which ends at -146.
        CornerCutPanel& row = Panel(root, std::string("Row ") + names[i], Vec2(0.0f, 1.0f),
                                    Vec2(28.0f, -160.0f - float(i) * 58.0f), Vec2(300.0f, 52.0f), bg, 10.0f);
        Color ink = i == 0 ? Rgba(18, 20, 28) : Color(1.0f);
        Label(row.gameObject(), "Place", std::to_string(i + 1), 28.0f, Vec2(0.0f, 0.5f), Vec2(14.0f, 0.0f),
              Vec2(30.0f, 40.0f), HorizontalAlign::Center)
            .SetColor(ink);
        Icon(row.gameObject(), "portrait_" + std::to_string(portraits[i]), Vec2(0.0f, 0.5f), Vec2(52.0f, 0.0f), 42.0f);
        Label(row.gameObject(), "Name", names[i], 24.0f, Vec2(0.0f, 0.5f), Vec2(104.0f, 0.0f), Vec2(190.0f, 40.0f))
            .SetColor(ink);
    }

    // Money, top right.
    CornerCutPanel& money = Panel(root, "Money", Vec2(1.0f, 1.0f), Vec2(-28.0f, -28.0f), Vec2(280.0f, 76.0f), kPanel);
    Label(money.gameObject(), "Amount", "12450 <sprite=0>", 40.0f, Vec2(1.0f, 0.5f), Vec2(-22.0f, 0.0f),
          Vec2(240.0f, 60.0f), HorizontalAlign::Right);
    // Sound and haptics toggles.
    for (int k = 0; k < 2; ++k) {
        CornerCutPanel& b = Panel(root, k ? "Haptics" : "Sound", Vec2(1.0f, 1.0f), Vec2(-28.0f - float(k) * 84.0f, -116.0f),
                                  Vec2(72.0f, 72.0f), kPanel, 12.0f);
        Icon(b.gameObject(), k ? "haptics_on" : "sound_on", Vec2(0.5f), Vec2(0.0f), 46.0f);
    }

    // Player card, bottom left.
    CornerCutPanel& card = Panel(root, "Player", Vec2(0.0f, 0.0f), Vec2(28.0f, 28.0f), Vec2(560.0f, 150.0f), kPanel, 22.0f);
    Icon(card.gameObject(), "portrait_0", Vec2(0.0f, 0.5f), Vec2(18.0f, 8.0f), 104.0f);
    Label(card.gameObject(), "Name", "A. ROSSI", 30.0f, Vec2(0.0f, 1.0f), Vec2(134.0f, -16.0f), Vec2(200.0f, 36.0f));
    Icon(card.gameObject(), "tyre_soft", Vec2(0.0f, 0.0f), Vec2(134.0f, 16.0f), 70.0f);
    Ring(card.gameObject(), "TYRES", 0.82f, Rgba(232, 38, 46), Vec2(224.0f, -8.0f));
    Ring(card.gameObject(), "FUEL", 0.64f, Rgba(255, 176, 32), Vec2(324.0f, -8.0f));
    Ring(card.gameObject(), "HEALTH", 0.95f, Rgba(60, 200, 110), Vec2(424.0f, -8.0f));

    // Race actions, bottom right.
    CornerCutPanel& pit = Panel(root, "Pit button", Vec2(1.0f, 0.0f), Vec2(-28.0f, 28.0f), Vec2(300.0f, 110.0f), kAccent, 24.0f);
    pit.SetRaycastTarget(true);
    Text& caption = Label(pit.gameObject(), "Caption", "PIT STOP", 44.0f, Vec2(0.5f), Vec2(0.0f), Vec2(280.0f, 60.0f),
                          HorizontalAlign::Center);
    caption.SetColor(Rgba(18, 20, 28));
    Button& pitButton = pit.gameObject().AddComponent<Button>();
    // The listener holds these references and tests them before use, so a click skips the
    // restyling of a caption or panel that is gone.
    Ptr<Text> captionRef(&caption);
    Ptr<CornerCutPanel> pitRef(&pit);
    // The request is flipped first, because the caption and colours below are chosen from its new
    // value. The total is saved on every click, so it does not depend on an orderly exit.
    pitButton.AddListener([&state, captionRef, pitRef] {
        ++state.taps;
        state.pitRequested = !state.pitRequested;
        if (captionRef) {
            captionRef->SetText(state.pitRequested ? "CANCEL PIT" : "PIT STOP");
            captionRef->SetColor(state.pitRequested ? Color(1.0f) : Rgba(18, 20, 28));
        }
        if (pitRef) pitRef->SetColor(state.pitRequested ? Rgba(214, 36, 40) : kAccent);
        Haptics::Pulse(HapticType::Medium);
        SaveStoredTaps(++state.storedTaps);
        platform::PublishToPage("taps", double(state.taps));
    });
    for (int k = 0; k < 2; ++k) {
        // The first button's right edge is at -344, 16 units clear of the pit button, which spans
        // -28 to -328; the second sits 132 further left.
        CornerCutPanel& b = Panel(root, k ? "Knock-out" : "Boost", Vec2(1.0f, 0.0f),
                                  Vec2(-344.0f - float(k) * 132.0f, 28.0f), Vec2(116.0f, 110.0f), kPanel, 18.0f);
        Icon(b.gameObject(), k ? "target" : "bolt", Vec2(0.5f), Vec2(0.0f, 12.0f), 58.0f).SetColor(k ? Rgba(255, 90, 80) : Rgba(90, 200, 255));
        Label(b.gameObject(), "Caption", k ? "KO" : "BOOST", 20.0f, Vec2(0.5f, 0.0f), Vec2(0.0f, 8.0f), Vec2(110.0f, 26.0f),
              HorizontalAlign::Center);
    }
}

std::string TapsFile() {
    return Application::PersistentDataPath() + Application::PathListSeparator() + "demo-taps.txt";
}

}  // namespace

// A missing file or one that does not begin with a number counts as 0, which is the normal case on
// a first run.
int LoadStoredTaps() {
    std::ifstream in(TapsFile());
    int n = 0;
    return (in >> n) ? n : 0;
}

// Replaces the whole file with the new total. The inner block closes the stream, and so flushes
// it, before PersistentDataWritten is called; without it the text could still be in the buffer at
// that point.
void SaveStoredTaps(int taps) {
    {
        std::ofstream out(TapsFile(), std::ios::trunc);
        out << taps << "\n";
    }
    Application::PersistentDataWritten();
}

void BuildDemoScene(Scene& scene, DemoState& state, const DemoOptions& options) {
    // Loaded before the screen is built, so that clicks add to the earlier total instead of
    // starting from 0.
    state.storedTaps = LoadStoredTaps();
    platform::PublishToPage("storedTaps", double(state.storedTaps));
    BuildWorld(scene);

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetRotation(LookRotation(glm::normalize(Vec3(-0.55f, -0.6f, 0.6f))));
    Light& light = sun.AddComponent<Light>();
    light.intensity = 1.05f;

    const CarLook looks[] = {
        {Rgba(214, 30, 40), Rgba(250, 250, 250), PortraitColor(0), Rgba(232, 38, 46), true, false},
        {Rgba(20, 90, 200), Rgba(255, 200, 40), PortraitColor(1), Rgba(246, 204, 31), false, false},
        {Rgba(245, 245, 245), Rgba(20, 20, 24), PortraitColor(2), Rgba(242, 244, 247), false, true},
        {Rgba(30, 150, 90), Rgba(240, 240, 240), PortraitColor(3), Rgba(232, 38, 46), false, false},
        {Rgba(255, 130, 20), Rgba(30, 30, 36), PortraitColor(5), Rgba(246, 204, 31), false, false},
        {Rgba(120, 40, 160), Rgba(255, 210, 60), PortraitColor(6), Rgba(242, 244, 247), false, false},
        {Rgba(20, 190, 200), Rgba(20, 30, 60), PortraitColor(7), Rgba(232, 38, 46), false, false},
        {Rgba(40, 44, 52), Rgba(255, 120, 30), PortraitColor(4), Rgba(246, 204, 31), false, false},
    };
    // The lower bound of 1 guarantees that the loop runs and gives the camera a target.
    const int cars = std::clamp(options.cars, 1, 20);
    Ptr<Transform> leader;
    for (int i = 0; i < cars; ++i) {
        // Two by two, as on a grid, a car length and a half apart.
        float u = 0.905f - float(i) * (cars > 5 ? 0.0085f : 0.0105f);
        float lateral = (i % 2 ? 2.2f : -1.8f);
        Vec3 fwd;
        Vec3 p = TrackPoint(u, lateral, &fwd);
        CarLook look = looks[i % 8];
        // The eight looks repeat from the ninth car on, with base and accent swapped to tell them
        // from the first eight. `look` is a copy, so the table itself is unchanged.
        if (i >= 8) std::swap(look.base, look.accent);
        GameObject& car = BuildCar(scene, "Car " + std::to_string(i + 1), look, i + 1, p,
                                   std::atan2(fwd.x, fwd.z) * kRad2Deg);
        // The pack keeps together: the cars behind are a touch quicker.
        car.AddComponent<DemoDriver>(u, lateral, 15.5f + float(i) * 0.05f);
        // Picks the last car, but never one beyond the fifth: index 1 for two cars, index 4 for
        // five or for twenty.
        if (i == std::min(cars, 5) - 1) leader = Ptr<Transform>(&car.transform());
    }

    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 40.0f;
    camera.farClip = 800.0f;
    cam.AddComponent<TvCamera>(leader);

    if (options.hud) BuildHud(scene, state);
}

}  // namespace demo

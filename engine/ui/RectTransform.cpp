/*
 * Computes each element's local x, y from its anchors, pivot, anchored position and size delta,
 * and builds canvas-space matrices, corners and hit tests from the result. Layout runs from the
 * top down: a parent supplies a frame, SyncWith places the element in it, and the element supplies
 * the frame for its own children. The mutable fields remember the last placement, so that a later
 * sync can tell a Transform moved from outside from one the layout wrote. Setters therefore sync
 * before they change a field, taking in such a move under the old values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// The component lookup is repeated only when the component count differs from last time, while the
// destroying and root tests run on each call. A canvas that is not a root canvas gives null, so
// its element is laid out like an ordinary one.
const Canvas* RectTransform::DrivingCanvas() const {
    size_t count = gameObject().Components().size();
    if (count != componentsSeen_) {
        componentsSeen_ = count;
        canvas_ = GetComponent<Canvas>();
    }
    const Canvas* c = canvas_.get();
    return (c && !c->IsDestroying() && c->IsRootCanvas()) ? c : nullptr;
}

Vec2 RectTransform::EffectivePivot() const { return DrivingCanvas() ? Vec2(0.0f) : pivot_; }

namespace {
// The frame a root canvas gives its children: its safe area, and its whole rectangle for those that
// ignore it.
RectTransform::LayoutFrame CanvasFrame(const Canvas& c, uint64_t id) {
    const Rect safe = c.SafeRect();
    // The floor keeps the division on the next line finite when the safe area is empty.
    const Vec2 size(std::max(safe.w, 1e-3f), std::max(safe.h, 1e-3f));
    // The pivot is chosen so that -pivot * size gives back the safe area's corner. With a safe
    // area at (0, 40) of 1000 x 1900, the pivot is (0, -40/1900) and AnchorReference starts from
    // (0, 40).
    RectTransform::LayoutFrame f{size, -safe.Min() / size, id};
    f.wholeSize = c.Size();
    return f;
}
}  // namespace

RectTransform::ParentFrame RectTransform::FrameForChildren() const {
    if (const Canvas* c = DrivingCanvas()) return CanvasFrame(*c, gameObject().InstanceId());
    // Size() asks the parent for its frame in turn, so the cost grows with the depth; SyncDown
    // avoids the climb by being handed the frame.
    return ParentFrame{Size(), EffectivePivot(), gameObject().InstanceId()};
}

RectTransform::ParentFrame RectTransform::Within(const ParentFrame& parent) const {
    if (!ignoresSafeArea_ || parent.wholeSize.x < 0.0f) return parent;
    // The result keeps the default negative wholeSize, so passing it through Within again changes
    // nothing.
    return ParentFrame{parent.wholeSize, parent.wholePivot, parent.id};
}

void RectTransform::SetIgnoresSafeArea(bool ignores) {
    if (ignores == ignoresSafeArea_) return;
    MarkLayoutChanged();
    Sync();
    ignoresSafeArea_ = ignores;
    Sync();
    SyncChildren();
}

RectTransform::ParentFrame RectTransform::ParentFrameNow() const {
    GameObject* parent = gameObject().Parent();
    // Without a parent the frame is empty with id 0: the size is then the size delta alone and the
    // anchor point is the origin.
    if (!parent) return {};
    if (auto* rt = parent->GetComponent<RectTransform>()) return rt->FrameForChildren();
    return PlainFrame(*parent);
}

RectTransform::LayoutFrame RectTransform::PlainFrame(const GameObject& g) {
    return LayoutFrame{Vec2(0.0f), Vec2(0.0f), g.InstanceId()};
}

RectTransform::LayoutFrame RectTransform::SyncDown(const LayoutFrame& parent) const {
    SyncWith(parent);
    if (const Canvas* c = DrivingCanvas()) return CanvasFrame(*c, gameObject().InstanceId());
    return LayoutFrame{SizeIn(parent), pivot_, gameObject().InstanceId()};
}

// Finds the anchor box in the parent's space, then the point at the pivot's fraction of that box.
// In a 200 x 100 parent with a centred pivot, parentMin is (-100, -50); both anchors at (1, 1)
// give a box of no size at (100, 50), and the pivot then has no influence.
Vec2 RectTransform::AnchorReference(const ParentFrame& frame) const {
    const ParentFrame parent = Within(frame);
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 boxMin = parentMin + anchorMin_ * parent.size;
    Vec2 boxMax = parentMin + anchorMax_ * parent.size;
    return boxMin + (boxMax - boxMin) * pivot_;
}

Vec2 RectTransform::SizeIn(const ParentFrame& frame) const {
    // In a parent 200 wide, anchors 0 to 1 with a size delta of -20 give a width of 180.
    return Within(frame).size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::Size() const {
    if (const Canvas* c = DrivingCanvas()) return c->Size();
    return SizeIn(ParentFrameNow());
}

void RectTransform::Sync() const { SyncWith(ParentFrameNow()); }

void RectTransform::SyncWith(const ParentFrame& parent) const {
    Transform& t = transform();
    Vec3 local = t.LocalPosition();
    if (DrivingCanvas()) {
        // The canvas is canvas space itself.
        if (local != Vec3(0.0f)) t.SetLocalPosition(Vec3(0.0f));
        if (t.LocalRotation() != QuatIdentity()) t.SetLocalRotation(QuatIdentity());
        if (t.LocalScale() != Vec3(1.0f)) t.SetLocalScale(Vec3(1.0f));
        // With the whole record at zero, an element whose canvas goes away starts from anchored
        // position 0.
        anchoredPosition_ = reference_ = written_ = Vec2(0.0f);
        parentSeen_ = parent.id;
        return;
    }
    Vec2 reference = AnchorReference(parent);
    Vec2 current(local.x, local.y);
    // A difference from written_ means an outside move. With reference_ x 100 and anchored x 10,
    // written_ x is 110; a Transform found at 130 gives anchored x 30, and if the parent has
    // meanwhile grown so that the new reference is 150, the element lands at 180.
    if (current != written_) {
        // Someone moved the Transform: take its position, relative to the anchor it was placed from
        // (or, after a change of parent that moved it, to the new one).
        anchoredPosition_ = current - (parent.id != parentSeen_ ? reference : reference_);
    }
    Vec2 wanted = reference + anchoredPosition_;
    // Layout owns only x and y, so z is carried over. The Transform is left untouched when the
    // position already matches.
    if (wanted != current) t.SetLocalPosition(Vec3(wanted, local.z));
    reference_ = reference;
    written_ = wanted;
    parentSeen_ = parent.id;
}

// Re-places the elements below after this one's size or pivot changed. The walk stops at a child
// without a RectTransform, because the frame such an object gives is empty whatever the size above
// it.
void RectTransform::SyncChildren() const {
    ParentFrame frame = FrameForChildren();
    for (GameObject* child : gameObject().Children()) {
        if (child->IsDestroying()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->SyncWith(frame);
            rt->SyncChildren();
        }
    }
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    MarkLayoutChanged();
    // Brings reference_ up to date, as the new position is measured from it below.
    Sync();
    if (DrivingCanvas()) return;
    anchoredPosition_ = p;
    Vec3 local = transform().LocalPosition();
    Vec2 wanted = reference_ + p;
    transform().SetLocalPosition(Vec3(wanted, local.z));
    // Recorded so that the next sync does not take this write for an outside move.
    written_ = wanted;
}

// The other axis is read through AnchoredPosition, which syncs first, so a pending Transform move
// on it is kept.
void RectTransform::SetAnchoredPositionX(float x) { SetAnchoredPosition(Vec2(x, AnchoredPosition().y)); }
void RectTransform::SetAnchoredPositionY(float y) { SetAnchoredPosition(Vec2(AnchoredPosition().x, y)); }

void RectTransform::SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    MarkLayoutChanged();
    // Measures a pending move or change of parent against the old anchors. The second Sync then
    // keeps the anchored position and shifts the element: in a 200 wide parent with a centred
    // pivot, anchors going from 0.5 to 1 move it 100 to the right.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
    SyncChildren();
}

void RectTransform::SetPivot(Vec2 p) {
    MarkLayoutChanged();
    Sync();
    // The rectangle shifts about its pivot: at a width of 100, going from 0.5 to 0 moves the left
    // edge from -50 to 0 in local space, and the children's anchor points with it.
    pivot_ = p;
    Sync();
    SyncChildren();
}

void RectTransform::SetSizeDelta(Vec2 d) {
    MarkLayoutChanged();
    Sync();
    // No second Sync is needed, since this element's anchor point does not depend on its size
    // delta; only the children's do.
    sizeDelta_ = d;
    SyncChildren();
}

void RectTransform::SetSize(Vec2 size) {
    ParentFrame parent = Within(ParentFrameNow());
    // The inverse of SizeIn: in a parent 300 wide with anchors 0 to 1, asking for 250 stores -50.
    SetSizeDelta(size - parent.size * (anchorMax_ - anchorMin_));
}

void RectTransform::Stretch() {
    MarkLayoutChanged();
    Sync();
    anchorMin_ = Vec2(0.0f);
    anchorMax_ = Vec2(1.0f);
    sizeDelta_ = Vec2(0.0f);
    anchoredPosition_ = Vec2(0.0f);
    // Placed afresh from the new anchors.
    Vec2 reference = AnchorReference(ParentFrameNow());
    Vec3 local = transform().LocalPosition();
    transform().SetLocalPosition(Vec3(reference, local.z));
    // With anchored position 0 the pivot sits exactly on the reference, so both records are equal.
    // The rectangle covers the parent whatever the pivot is.
    reference_ = written_ = reference;
    SyncChildren();
}

Rect RectTransform::LocalRect() const {
    Vec2 size = Size();
    Vec2 pv = EffectivePivot();
    return Rect{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Mat4 LocalMatrix(const Transform& t) {
    // Applied right to left: scale, then rotation, then translation.
    return glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Mat4(1.0f), t.LocalScale());
}

Mat4 RectTransform::CanvasMatrix() const { return CanvasMatrixWith(nullptr); }

Mat4 RectTransform::CanvasMatrixWith(Rect* local) const {
    // One walk up to the root (noting the outermost canvas and each object's RectTransform), then one
    // down from the canvas, each element brought up to date in the frame its parent gives it, as Sync
    // would find it.
    struct Link {
        const GameObject* object;
        const RectTransform* rect;
    };
    std::vector<Link> chain;
    size_t root = 0;  // one past the last object of the chain below the root canvas
    bool inCanvas = false;
    for (const GameObject* g = &gameObject(); g; g = g->Parent()) {
        Link link{g, nullptr};
        bool canvas = false;
        for (const auto& c : g->Components()) {
            if (c->IsDestroying()) continue;
            if (!link.rect) link.rect = dynamic_cast<const RectTransform*>(c.get());
            if (!canvas) canvas = dynamic_cast<const Canvas*>(c.get()) != nullptr;
        }
        if (canvas) {
            // The walk goes on past a canvas, so a later, outer one overwrites this index. For
            // element, panel, canvas, holder the chain is 0 to 3 and root becomes 2, leaving 0 and
            // 1 below the canvas.
            root = chain.size();
            inCanvas = true;
        }
        chain.push_back(link);
    }
    const size_t end = inCanvas ? root : chain.size();
    // This object is the outermost canvas, whose space is canvas space itself.
    if (end == 0) {
        if (local) *local = LocalRect();
        return Mat4(1.0f);
    }
    LayoutFrame frame{};
    if (end < chain.size()) {
        const Link& above = chain[end];
        frame = above.rect ? above.rect->FrameForChildren() : PlainFrame(*above.object);
    }
    Mat4 m(1.0f);
    for (size_t i = end; i-- > 0;) {
        const Link& link = chain[i];
        // Must be read before the next step, which replaces the frame with the one for this
        // element's children.
        if (i == 0 && local) {
            const Canvas* c = DrivingCanvas();
            const Vec2 size = c ? c->Size() : SizeIn(frame);
            const Vec2 pv = c ? Vec2(0.0f) : pivot_;
            *local = Rect{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
        }
        // SyncDown may rewrite the local position, so it has to run before the matrix is taken.
        frame = link.rect ? link.rect->SyncDown(frame) : PlainFrame(*link.object);
        m = m * LocalMatrix(link.object->transform());
    }
    return m;
}

namespace {
// Below this the x, y part of a matrix is taken as flat: scaled to nothing or turned edge-on (a
// quarter turn leaves a cosine of about 1e-8, not 0).
constexpr float kFlat = 1e-6f;
}  // namespace

std::array<Vec2, 4> DrawnCorners(const Mat4& m, const Rect& r) {
    auto at = [&m](float x, float y) {
        Vec4 p = m * Vec4(x, y, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };
    return {at(r.x, r.y), at(r.x, r.y + r.h), at(r.x + r.w, r.y + r.h), at(r.x + r.w, r.y)};
}

float DrawnArea(const Mat4& m, const Rect& r) {
    // The determinant is the factor by which areas grow: scales 2 and 3 turn a 10 x 10 rectangle
    // into 600. The absolute value lets mirrored elements count too.
    float det = std::fabs(m[0][0] * m[1][1] - m[1][0] * m[0][1]);
    return det < kFlat ? 0.0f : det * r.w * r.h;
}

bool DrawnRectContains(const Mat4& m, const Rect& r, Vec2 p) {
    // The drawn rectangle is the local one under the x, y part of the matrix; invert that part.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    if (std::fabs(det) < kFlat || r.w <= 0.0f || r.h <= 0.0f) return false;
    float dx = p.x - m[3][0];
    float dy = p.y - m[3][1];
    // Undoes the translation and then the 2 x 2 part. With scale 2 and an offset of (100, 0), the
    // point (120, 10) gives dx 20, dy 10, det 4 and so the local point (10, 5).
    float x = (d * dx - b * dy) / det;
    float y = (-c * dx + a * dy) / det;
    // A little slack for points exactly on an edge after the round trip.
    const float eps = 1e-4f * std::max(r.w, r.h);
    return x >= r.x - eps && x <= r.x + r.w + eps && y >= r.y - eps && y <= r.y + r.h + eps;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    Rect local;
    const Mat4 m = CanvasMatrixWith(&local);
    return DrawnCorners(m, local);
}

Rect RectTransform::CanvasRect() const {
    auto corners = CanvasCorners();
    // Starting from a corner rather than zero keeps the origin out of the box. A 100 x 100 element
    // turned by 45 degrees gives a box about 141 wide.
    Vec2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
}

Vec2 RectTransform::CanvasPosition() const {
    Vec4 p = CanvasMatrix() * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return Vec2(p.x, p.y);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    Rect local;
    const Mat4 m = CanvasMatrixWith(&local);
    return DrawnRectContains(m, local, canvasPoint);
}

Canvas* RectTransform::RootCanvas() const { return FindRootCanvas(gameObject()); }

RectTransform& CreateUiObject(Scene& scene, std::string name, GameObject* parent) {
    GameObject& g = scene.CreateGameObject(std::move(name), parent);
    // The component is added once the object has its parent, so the first Sync, run from Awake,
    // lays it out there.
    return g.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(GameObject& parent, std::string name) {
    return CreateUiObject(parent.scene(), std::move(name), &parent);
}

}  // namespace engine::ui

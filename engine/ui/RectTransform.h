#pragma once
// RectTransform: the layout of a user-interface element, added beside the object's Transform. The
// element's rectangle is placed in its parent's rectangle by anchors (fractions of the parent's
// size), a pivot (a fraction of its own size: the point it is positioned, rotated and scaled about),
// an anchored position (the pivot's offset from the anchor point) and a size delta (its size beyond
// the anchor box; with both anchors at one point, simply its size). Units are reference pixels.
//
// The object's Transform holds the result: its local position (x, y) is the pivot in the parent's
// space (relative to the parent's pivot), kept up to date whenever the layout changes, and its local
// rotation and scale turn and scale the element about its pivot as for any object. So the element's
// world position, Transform::Position(), is its pivot in canvas space (see Canvas). The link works
// both ways: moving the Transform (Tweens::Move, SetPosition) moves the anchored position with it.
//
// Re-parenting: an element moved under a new parent with its local position unchanged (as
// Scene::Instantiate does) keeps its anchored position; one whose local position was changed by the
// move (SetParent keeping the world position) keeps that position. A new element sits on its anchor
// point, unless its Transform was placed before the first layout.
//
// Defaults: anchors and pivot at the centre (0.5, 0.5), anchored position 0, size 100 x 100.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    // Both anchors at one point.
    void SetAnchor(Vec2 a) { SetAnchors(a, a); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);

    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 d);
    // The element's actual size: the anchor box in the parent plus the size delta.
    Vec2 Size() const;
    // Sets the size delta so that Size() becomes `size` with the current anchors.
    void SetSize(Vec2 size);

    // Anchors over the whole parent and no size delta: the element covers its parent.
    void Stretch();

    // Directly under a canvas that fits the screen's safe area, the element is laid out in the whole
    // canvas instead (a backdrop or a fade that must cover the whole screen). Off by default.
    bool IgnoresSafeArea() const { return ignoresSafeArea_; }
    void SetIgnoresSafeArea(bool ignores);

    // The element's rectangle in its own space: relative to its pivot, before rotation and scale.
    Rect LocalRect() const;

    // Local space to canvas space (pivot at the origin of local space). Rotations are kept; a point's
    // z is dropped when it is shown, as the interface is drawn flat, seen from the front.
    Mat4 CanvasMatrix() const;
    // The corners in canvas space: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> CanvasCorners() const;
    // The axis-aligned box round the corners in canvas space.
    Rect CanvasRect() const;
    // The pivot in canvas space.
    Vec2 CanvasPosition() const;
    // True when `canvasPoint` lies on the element as drawn (its rectangle after rotation and scale).
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;

    // The outermost canvas this element belongs to, or null.
    Canvas* RootCanvas() const;

    // Brings the Transform up to date with the layout (a parent's new size, a new parent, a changed
    // screen). Every query above does it first; the event system also does it for every element at
    // the start and the end of each frame. Cheap when nothing changed.
    void Sync() const;

    // What a child's layout depends on: its parent's size and pivot, and which parent that is.
    struct LayoutFrame {
        Vec2 size{0.0f};
        Vec2 pivot{0.0f};
        uint64_t id = 0;  // the parent object's instance id, 0 for none
        // A canvas gives its children its safe area above, and its whole rectangle here for those that
        // ignore the safe area (a width below 0: the frame is the parent's whole rectangle).
        Vec2 wholeSize{-1.0f};
        Vec2 wholePivot{0.0f};

        // The parent's rectangle in its own space.
        Rect LocalRect() const { return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    };
    // For walks down the hierarchy (cheaper than Sync on each element): brings this element up to
    // date under `parent`, which must be the frame its parent's SyncDown returned (or PlainFrame for a
    // parent without a RectTransform), and returns the frame for its children.
    LayoutFrame SyncDown(const LayoutFrame& parent) const;
    // The frame a plain object (no RectTransform) gives its children: an empty rectangle at its origin.
    static LayoutFrame PlainFrame(const GameObject& g);

    // Moves on whenever some element's anchors, pivot or size change, or an element or a canvas comes
    // or goes or is rescaled: what a layout walk depends on beyond the transforms themselves (whose
    // own change stamps cover positions and parenting).
    static uint64_t LayoutStamp() { return s_layoutStamp; }
    static void MarkLayoutChanged() { ++s_layoutStamp; }

protected:
    void Awake() override {
        MarkLayoutChanged();
        Sync();
    }
    void OnDestroy() override { MarkLayoutChanged(); }

private:
    friend class Canvas;
    using ParentFrame = LayoutFrame;

    ParentFrame ParentFrameNow() const;
    // The point anchoredPosition 0 puts the pivot at, in the parent's space.
    Vec2 AnchorReference(const ParentFrame& parent) const;
    Vec2 SizeIn(const ParentFrame& parent) const;
    // The part of the parent's frame this element is laid out in (the whole canvas when it ignores
    // the safe area).
    ParentFrame Within(const ParentFrame& parent) const;
    void SyncWith(const ParentFrame& parent) const;
    // After a change of this element's size or pivot: the children's anchor points moved.
    void SyncChildren() const;
    const Canvas* DrivingCanvas() const;
    // The pivot children are placed from (a canvas's rectangle starts at its bottom left).
    Vec2 EffectivePivot() const;
    ParentFrame FrameForChildren() const;
    // CanvasMatrix, and the element's LocalRect into `local` (when given) from the same walk.
    Mat4 CanvasMatrixWith(Rect* local) const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    bool ignoresSafeArea_ = false;
    // Layout state, brought up to date by Sync (hence mutable).
    mutable Vec2 anchoredPosition_{0.0f};
    mutable Vec2 reference_{0.0f};  // anchor reference the Transform was last placed from
    mutable Vec2 written_{0.0f};    // the local x, y last written to the Transform
    mutable uint64_t parentSeen_ = 0;
    // The Canvas on this object, looked up again only when the object's components change.
    mutable Ptr<Canvas> canvas_;
    mutable size_t componentsSeen_ = 0;
    static inline uint64_t s_layoutStamp = 0;
};

// Whether `canvasPoint` lies on the rectangle `local` (in some element's own space) drawn through
// `toCanvas`, seen from the front. False when the drawn rectangle has no area (scale 0, edge-on).
bool DrawnRectContains(const Mat4& toCanvas, const Rect& local, Vec2 canvasPoint);
// The corners of `local` drawn through `toCanvas`: bottom left, top left, top right, bottom right.
std::array<Vec2, 4> DrawnCorners(const Mat4& toCanvas, const Rect& local);
// The area of `local` drawn through `toCanvas` (0 when it is scaled away or seen edge-on).
float DrawnArea(const Mat4& toCanvas, const Rect& local);
// A transform's local position, rotation and scale as a matrix.
Mat4 LocalMatrix(const Transform& t);

// A new active object with a RectTransform, under `parent` (or a root), laid out at its parent's
// centre with the defaults.
RectTransform& CreateUiObject(Scene& scene, std::string name, GameObject* parent = nullptr);
RectTransform& CreateUiObject(GameObject& parent, std::string name);

}  // namespace engine::ui

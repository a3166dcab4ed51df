#pragma once
// Canvas: the root of a screen of user interface, drawn over the 3D view. Its space is "canvas
// space", the space every user-interface position is in: reference pixels, origin at the bottom left
// of the screen, y up, z towards the viewer. The reference resolution (1920x1080, landscape) is scaled
// to the screen: by default so that the whole reference rectangle fits (Expand), which on the usual
// phone, wider than 16:9, means matching the height: the canvas is then 1080 high and wider than 1920,
// and elements anchored to the sides move out to the screen's edges.
//
// The canvas owns the RectTransform on its object: it covers the canvas (pivot and anchors at the
// bottom left, size = Size()), and its Transform is kept at the origin with no rotation or scale. So
// every element's Transform::Position() is its pivot in canvas space, as long as the canvas object is
// a root or sits under objects at the world origin (canvas space itself never depends on that).
//
// A root canvas lays its elements out inside the screen's safe area (Screen::SafeArea: the part no
// camera cut-out, rounded corner or home bar covers), so that everything anchored to its edges lands
// inside it; canvas space itself stays the whole screen. An element that must cover the whole screen
// (a backdrop, a fade) says so with RectTransform::SetIgnoresSafeArea; a canvas that should not fit
// the safe area at all, with SetFitsSafeArea(false).
//
// Canvases are drawn in ascending SortOrder (equal orders: in the order they first woke); a
// later canvas is above an earlier one. A Canvas under another Canvas is not a canvas of its own: it
// is laid out, drawn and hit as a plain element of the outer one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

enum class ScaleMode {
    // The reference rectangle always fits: scale = the smaller of width / refWidth and height / refHeight.
    Expand,
    // A blend, in log space, between matching the width (0) and the height (1).
    MatchWidthOrHeight,
};

struct CanvasScaling {
    Vec2 referenceResolution{1920.0f, 1080.0f};
    ScaleMode mode = ScaleMode::Expand;
    float matchWidthOrHeight = 1.0f;  // MatchWidthOrHeight only

    // Screen pixels per reference pixel for a screen of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
    // The canvas size in reference pixels on that screen.
    Vec2 CanvasSize(Vec2 screen) const { return screen / ScaleFactor(screen); }
    Vec2 ScreenToCanvas(Vec2 screenPoint, Vec2 screen) const { return screenPoint / ScaleFactor(screen); }
    Vec2 CanvasToScreen(Vec2 canvasPoint, Vec2 screen) const { return canvasPoint * ScaleFactor(screen); }
};

// The current screen size (engine Screen), in pixels.
Vec2 ScreenSize();

class Canvas : public Component {
public:
    const CanvasScaling& Scaling() const { return scaling_; }
    void SetScaling(const CanvasScaling& s);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per canvas unit, on the current screen.
    float ScaleFactor() const { return scaling_.ScaleFactor(ScreenSize()); }
    // The canvas size in reference pixels, on the current screen.
    Vec2 Size() const { return scaling_.CanvasSize(ScreenSize()); }
    Vec2 ScreenToCanvas(Vec2 screenPoint) const { return scaling_.ScreenToCanvas(screenPoint, ScreenSize()); }
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return scaling_.CanvasToScreen(canvasPoint, ScreenSize()); }

    // Whether the elements are laid out inside the screen's safe area (on by default).
    bool FitsSafeArea() const { return fitsSafeArea_; }
    void SetFitsSafeArea(bool fits);
    // The rectangle the elements are laid out in, in canvas space: the safe area, or the whole canvas
    // when the canvas does not fit it.
    Rect SafeRect() const;

    // Not under another Canvas.
    bool IsRootCanvas() const;
    // The outermost canvas this component's object belongs to (this one when it is a root).
    Canvas* RootCanvas();

protected:
    // Makes sure the object has a RectTransform and the scene runs the interface's event system.
    void Awake() override;
    void OnDestroy() override;

private:
    CanvasScaling scaling_;
    int sortOrder_ = 0;
    bool fitsSafeArea_ = true;
};

// The outermost canvas above `g` (or on it), or null when `g` is not part of a canvas.
Canvas* FindRootCanvas(const GameObject& g);

}  // namespace engine::ui

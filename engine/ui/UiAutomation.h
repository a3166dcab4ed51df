#pragma once
// What the automation harness (and a tester) needs of the interface: every visible widget with its
// text and place, finding a widget by its path or its text, and taps at points.
//
// Reference coordinates are canvas space (reference pixels, origin bottom left, y up) of the
// reference canvas: the topmost root canvas, or the default scaling when there is none. With one
// scaling for all canvases (the usual case) it is every canvas's space.
//
// A widget is an object that carries an enabled Graphic or Button and is visible: active in the
// hierarchy, inside a root canvas, its effective alpha above 0, its drawn area not empty and at least
// part of it on the screen. Its effective alpha is the product of its canvas groups' alphas and its own
// graphic's colour alpha; a button's text leaves out labels hidden by a canvas group of their own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {
class Scene;
}

namespace engine::ui {

struct WidgetInfo {
    std::string path;  // GameObject::Path()
    std::string type;  // "Button", or the graphic's TypeName()
    // A Text's plain text; a button's: the plain texts of the labels on it and under it, joined by a
    // space (hidden ones left out).
    std::string text;
    Rect rect;                  // reference coordinates, the box round the drawn rectangle
    bool interactable = false;  // a button's IsInteractable(); otherwise the canvas groups' flag
    bool takesInput = false;    // a graphic that would take a tap over it (see Graphic)
    float alpha = 0.0f;         // effective alpha
};

// Every visible widget in draw order (bottom first).
std::vector<WidgetInfo> VisibleWidgets(Scene& scene);

struct WidgetQuery {
    std::string path;  // matches GameObject::Path() exactly, when not empty
    std::string text;  // matches widgets whose text contains it, when not empty
};

struct WidgetMatch {
    WidgetInfo widget;
    Vec2 center{0.0f};  // reference coordinates
    // A tap at the centre lands on this widget: the centre is on the screen and nothing covers it.
    bool reachable = false;
};

// The visible widget that takes input (itself, or a button through its labels) and matches every
// field given; of several, the topmost reachable one, else the topmost. Empty when none matches.
std::optional<WidgetMatch> FindWidget(Scene& scene, const WidgetQuery& query);

// Every visible button that takes input, in draw order (bottom first), each as FindWidget would give
// it by its path: one walk of the interface for all of them.
std::vector<WidgetMatch> VisibleButtons(Scene& scene);

// The scaling that reference coordinates use.
CanvasScaling ReferenceScaling(Scene& scene);
Vec2 ReferenceToScreen(Scene& scene, Vec2 referencePoint);
Vec2 ScreenToReference(Scene& scene, Vec2 screenPoint);

// Feed the scene's Input (seen in its next frame).
void PointerDownAt(Scene& scene, Vec2 referencePoint);
void PointerUpAt(Scene& scene, Vec2 referencePoint);
// A press and a release at one point, both seen in the next frame: one step makes a click.
void TapAt(Scene& scene, Vec2 referencePoint);

}  // namespace engine::ui

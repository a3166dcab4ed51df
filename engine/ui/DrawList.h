#pragma once
// How the interface of a scene is walked: the root canvases in draw order, and under each canvas its
// objects depth first, a parent before its children and children in order, so that a later sibling is
// drawn above an earlier one and a child above its parent. The last thing drawn under a point is the
// topmost, and the one the tap goes to.
//
// Everything here is read fresh from the scene on every call; nothing is kept between frames.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class RectTransform;

// Root canvases that are active and enabled, by sort order (then the order they woke), bottom first.
std::vector<Canvas*> RootCanvases(Scene& scene);

// One object of a canvas met in the walk.
struct ElementVisit {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for an object without one
    Canvas* canvas = nullptr;       // the root canvas it is drawn on
    Rect localRect;                 // its rectangle in its own space (empty without a RectTransform)
    Mat4 toCanvas{1.0f};            // its local space to canvas space
    GroupState group;               // the canvas groups from the canvas down to it
};

// Visits every object active in the hierarchy under the root canvases (the canvas objects included),
// in draw order. A `visit` that returns false skips the object's children.
void VisitElements(Scene& scene, const std::function<bool(const ElementVisit&)>& visit);

// One graphic to draw. The renderer draws it with its Mesh() (or, for Text, its own layout) moved by
// `toCanvas` and then by the canvas's scale factor onto the screen, every vertex colour multiplied by
// `tint` and by `alpha`.
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Mat4 toCanvas{1.0f};
    float alpha = 1.0f;  // the canvas groups' alpha, above 0
    Color tint{1.0f};    // a button's state tint
};

// Every enabled graphic on an active object whose groups' alpha is above 0, back to front. Valid
// until the scene's objects change.
std::vector<DrawItem> CollectDrawList(Scene& scene);

struct HitResult {
    Graphic* graphic = nullptr;  // the topmost graphic that takes input under the point
    Button* button = nullptr;    // the button on its object or the nearest above it, if any
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

// What a tap at `screenPoint` (screen pixels, origin bottom left) lands on. A graphic that takes input
// (see Graphic) blocks everything beneath it, whether or not it belongs to a button.
HitResult HitTest(Scene& scene, Vec2 screenPoint);

}  // namespace engine::ui

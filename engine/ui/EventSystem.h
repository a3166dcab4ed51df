#pragma once
// EventSystem: turns the primary pointer (button 0 of engine Input) into button clicks, once per
// frame, at the start of the frame right after input is sampled (before any Update). A press picks the
// button under the pointer (HitTest); the release clicks it if the topmost element under the pointer
// then is the same button and it is still interactable. A press and its release that arrive between
// two frames are handled in that order in the next frame.
//
// It also brings the Transform of every element under a root canvas (inactive ones included) in step
// with the layout, at the start of the frame and after LateUpdate, so that a new screen size or a new
// parent shows in Transform::Position() from then on. A canvas whose hierarchy, layout and size did not
// change since its last walk is not walked again: only the elements whose transforms were moved since
// are brought in step (what the whole walk would do, as nothing else under it can have moved); and it
// keeps the list of the scene's canvases (each registers itself when it wakes).
//
// One per scene, made by the first Canvas (Scene::System<EventSystem>()).

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Button;
class Canvas;

class EventSystem : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::FrameStart) | PhaseBit(FramePhase::AfterLateUpdate);
    // After the next-frame calls of the start of the frame.
    static constexpr int kOrder = 30;

    explicit EventSystem(Scene& scene) : scene_(scene) {}
    void Run(FramePhase phase, const Clock& clock) override;

    // The button held down by the pointer, or null.
    Button* PressedButton() const { return pressed_.get(); }
    // Lets go of the held button without a click (a press that turned into a swipe): its release then
    // clicks nothing.
    void CancelPress();
    // Clicks delivered so far (for tests and the harness).
    uint64_t ClickCount() const { return clicks_; }

    // Called by Canvas::Awake. Destroyed canvases drop out by themselves.
    void Register(Canvas* canvas);
    // Every live canvas, in the order they registered.
    std::vector<Canvas*> Canvases();

private:
    void Press(Vec2 screenPoint);
    void Release(Vec2 screenPoint);
    void SyncLayout();

    // What the last layout walk of one root canvas saw: every object in walk order with its
    // transform, its RectTransform (none for a plain object or one being destroyed), where its parent
    // stands in the list, the frame its parent gave it, the frame it gives its children and its
    // transform's change stamp (taken after the walk placed it); and the scene's hierarchy stamp, the
    // layout stamp and the canvas size the walk depended on.
    struct LayoutNode {
        const Transform* transform = nullptr;
        const RectTransform* rect = nullptr;
        size_t parentIndex = 0;
        RectTransform::LayoutFrame parent;
        RectTransform::LayoutFrame frame;
        uint64_t stamp = 0;
    };
    struct LayoutCache {
        std::vector<LayoutNode> nodes;
        uint64_t hierarchyStamp = 0;
        uint64_t layoutStamp = 0;
        // Transform::GlobalChangeStamp() when the last pass ended: while it has not moved, no
        // transform anywhere has, and a quiet canvas has nothing to do at all.
        uint64_t transformsSeen = 0;
        Vec2 size{-1.0f};
        Rect safe;
        bool root = false;
        bool valid = false;
    };

    Scene& scene_;
    std::unordered_map<const Canvas*, LayoutCache> layoutCaches_;
    std::vector<Ptr<Canvas>> canvases_;
    uint64_t prunedAt_ = ~uint64_t(0);  // the hierarchy stamp when layoutCaches_ was last pruned
    Ptr<Button> pressed_;
    uint64_t clicks_ = 0;
};

}  // namespace engine::ui

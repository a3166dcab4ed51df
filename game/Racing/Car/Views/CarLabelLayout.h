#pragma once
// CarLabelLayout: places the labels over the cars (CarHUD) at the end of every frame, once the cars and
// the camera have moved. A label stands over its car while that point is on screen and near enough to
// read; it stays inside the screen's edges and off the interface's own panels (the standings, the lap
// counter, the player's card and buttons, the radio, the results, ...), and labels give way to one
// another: the player's label is placed first, then the nearer cars'; a label that would cover one
// already placed moves up over it, and one that finds no free place, or whose car is too far, fades
// out. Rivals' labels also keep off the player's own car. Labels fade in and out on real time, so
// they follow the view while the game is held.
//
// One per race interface, on the labels' parent; lives with the race copy. Labels register with it
// when they are bound.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Racing::Car::Views {

class CarHUD;

class CarLabelLayout : public engine::Component {
public:
    // --- Authored.
    // Interface elements no label is drawn over while they show.
    std::vector<engine::Ptr<engine::ui::RectTransform>> _avoid;
    // Elements whose children are each avoided (the standings' rows, however many there are).
    std::vector<engine::Ptr<engine::ui::RectTransform>> _avoidChildren;
    // Reference pixels kept clear round the screen's edges, the avoided elements and other labels.
    float _margin = 10.0f;
    // Cars farther than this from the camera (world units) have their labels faded out.
    float _maxDistance = 90.0f;
    // How far a label may climb over others, in label heights; only labels of cars nearer than
    // _stackDistance climb, a farther car's label stands right over it or not at all.
    int _maxStack = 2;
    float _stackDistance = 45.0f;
    // Seconds a label takes to fade fully in or out.
    float _fadeTime = 0.2f;

    void Register(CarHUD& label);

    // Lays the labels out now (done at the end of every frame).
    void Layout();

    // Where the labels stand, for tests: the canvas rectangles of the labels being shown.
    std::vector<engine::ui::Rect> ShownRects() const;
    // Whether `label` is being shown (placed, and not fading out).
    bool IsShown(const CarHUD& label) const;

protected:
    void Start() override;

private:
    struct Entry {
        engine::Ptr<CarHUD> hud;
        int level = 0;          // its stack level last frame
        bool shown = false;     // placed in the last layout
        engine::ui::Rect rect;  // where it was placed
    };
    std::vector<engine::ui::Rect> Blockers() const;

    std::vector<Entry> _labels;
    engine::Subscription _routine;
};

}  // namespace Racing::Car::Views

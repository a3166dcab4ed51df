/*
 * Builds one row per place, then subscribes to each car's placement and binds the car to the row
 * of the place it reports. Rows are created before the subscriptions because the handler indexes
 * into them. When two cars swap places, each one's own report rebinds the row it moves into.
 */
#include "game/Racing/Views/StandingsView.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/StandingElementView.h"

namespace Racing::Views {

void StandingsView::Bind(const CarList& cars) {
    _rows.clear();
    auto* first = GetComponentInChildren<StandingElementView>(true);
    assert(first && "the standings hold their first row");
    _rows.emplace_back(first);
    engine::GameObject* parent = _content ? &_content->gameObject() : &gameObject();
    for (size_t place = 2; place <= cars.size(); ++place) {
        assert(_rowTemplate && "the standings know how to build more rows");
        engine::GameObject& row = scene().Instantiate(_rowTemplate, parent);
        auto* view = row.GetComponentInChildren<StandingElementView>(true);
        assert(view && "a standings row carries its view");
        // Counting starts at place 2, so the first row keeps the place text it was authored with.
        view->SetPlace(int(place));
        auto* from = first->GetComponent<engine::ui::RectTransform>();
        auto* to = view->GetComponent<engine::ui::RectTransform>();
        if (from && to)
            to->SetAnchoredPosition(from->AnchoredPosition() - engine::Vec2(0.0f, _rowSpacing * float(place - 1)));
        _rows.emplace_back(view);
    }

    for (const auto& handle : cars) {
        Car::CarStateManager* car = handle.get();
        assert(car);
        engine::Ptr<Car::CarStateManager> keep(car);
        car->RaceInfo->Placement
            .Subscribe([this, keep](const int& place) {
                // Places count from 1 and rows from 0, so place 3 uses index 2. Zero, negative or
                // too large places are ignored.
                if (place <= 0 || size_t(place) > _rows.size()) return;
                Car::CarStateManager* c = keep.get();
                StandingElementView* row = _rows[size_t(place) - 1].get();
                if (c && row) row->Bind(*c);
            })
            .AddTo(gameObject());
    }
}

void StandingsView::Hide(bool state) {
    // Only the rotation changes; the subscriptions keep the rows up to date while the view is
    // edge-on.
    engine::Tweens::Rotate(transform(), engine::Euler(engine::Vec3(0.0f, state ? 90.0f : 0.0f, 0.0f)), kTurnTime);
}

}  // namespace Racing::Views

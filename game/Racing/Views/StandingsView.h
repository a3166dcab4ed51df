#pragma once
// StandingsView: the list of all cars by place, one StandingElementView row per place. Rows are never
// sorted or moved: each row stands for one place and is rebound to whichever car moves into it, as the
// race publishes the places after every frame. Lives with the race copy; the rows it makes and its
// subscriptions to the cars' places die with it.
//
// The view's children hold the first row (place 1); the others are built from `_rowTemplate` under
// `_content`, which lays them out in child order.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Racing/Race.h"

namespace Racing::Views {

class StandingElementView;

class StandingsView : public engine::Component {
public:
    // How long the view takes to turn edge-on or back.
    static constexpr float kTurnTime = 0.5f;

    // --- Authored.
    engine::Ptr<engine::Transform> _content;
    // Builds one more row like the first.
    engine::Template _rowTemplate;
    // Each further row sits this far below the one before it (reference pixels).
    float _rowSpacing = 0.0f;

    // Makes one row per car and follows the cars' places. Called once per race with all cars.
    void Bind(const CarList& cars);
    // Turns the view about its vertical axis: edge-on, unseen (true) or face-on (false).
    void Hide(bool state);

    // The rows, row k (from 0) standing for place k + 1.
    const std::vector<engine::Ptr<StandingElementView>>& Rows() const { return _rows; }

private:
    std::vector<engine::Ptr<StandingElementView>> _rows;
};

}  // namespace Racing::Views

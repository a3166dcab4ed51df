#pragma once
// ResultView: the results table that closes a race: every car's place, name and icon in final
// standings order, the prize for the player's place, and the continue button that pays the prize into
// the player's money and, 3 seconds later, returns to the garage. Shown once per race by the installer;
// waits off screen (below) until then. Its timers and handlers live with the view.
//
// The view's children hold the first row; the others are built from `_rowTemplate` under `_content`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Racing/Race.h"

namespace Racing::Views {

class ResultViewElement;

class ResultView : public engine::Component {
public:
    // From the continue press to the return to the garage.
    static constexpr double kEndDelay = 3.0;

    // --- Authored.
    engine::Ptr<engine::Transform> _content;
    engine::Ptr<engine::ui::Text> _reward;
    engine::Ptr<engine::ui::Button> _continue;
    engine::Template _rowTemplate;
    // Each further row sits this far below the one before it (reference pixels).
    float _rowSpacing = 0.0f;

    // Fills the table with `cars` (final standings order) and brings it in, offering `reward`.
    void Show(const CarList& cars, int reward);

    const std::vector<engine::Ptr<ResultViewElement>>& Rows() const { return _rows; }
    bool IsShown() const { return _shown; }

private:
    void OnContinue(int reward);

    std::vector<engine::Ptr<ResultViewElement>> _rows;
    bool _shown = false;
};

}  // namespace Racing::Views

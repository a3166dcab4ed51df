#include "game/Racing/Views/PlayerResultView.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/RaceText.h"

namespace Racing::Views {

void PlayerResultView::Awake() {
    _cg = engine::Ptr<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    if (auto* cg = _cg.get()) cg->SetAlpha(0.0f);
}

void PlayerResultView::Bind(Car::CarStateManager& car) {
    engine::Ptr<Car::CarStateManager> keep(&car);
    car.RaceInfo->Finished
        .Subscribe([this, keep](const bool& finished) {
            Car::CarStateManager* c = keep.get();
            if (!finished || !c) return;
            // Visible from the next frame, as the entrance animation starts this one.
            _show = engine::NextFrame([this] {
                if (auto* cg = _cg.get()) cg->SetAlpha(1.0f);
            });
            if (auto* place = _place.get()) place->SetText(PlaceText(c->RaceInfo->Placement.Value()));
        })
        .AddTo(gameObject());
}

void PlayerResultView::Hide() {
    _show.Dispose();
    if (auto* cg = _cg.get()) cg->SetAlpha(0.0f);
}

bool PlayerResultView::IsShown() const {
    const auto* cg = _cg.get();
    return cg && cg->Alpha() > 0.0f;
}

}  // namespace Racing::Views

/*
 * Waits for the car's finished flag, then starts the entrance animation, fills in the place and
 * reveals the panel one frame later. Visibility is held in the canvas group's alpha alone, so
 * hiding and the shown check both work through it.
 */
#include "game/Racing/Views/PlayerResultView.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/RaceText.h"

namespace Racing::Views {

void PlayerResultView::Awake() {
    _anim = engine::Ptr<engine::Animator>(GetComponent<engine::Animator>());
    _cg = engine::Ptr<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    if (auto* anim = _anim.get()) anim->SetEnabled(false);
    if (auto* cg = _cg.get()) cg->SetAlpha(0.0f);
}

void PlayerResultView::Bind(Car::CarStateManager& car) {
    engine::Ptr<Car::CarStateManager> keep(&car);
    car.RaceInfo->Finished
        .Subscribe([this, keep](const bool& finished) {
            Car::CarStateManager* c = keep.get();
            // A value of false passes without effect, and the handle is looked up here because the
            // car may be gone by then.
            if (!finished || !c) return;
            if (auto* anim = _anim.get()) anim->SetEnabled(true);
            // Visible from the next frame, once the entrance animation has posed the panel.
            _show = engine::NextFrame([this] {
                if (auto* cg = _cg.get()) cg->SetAlpha(1.0f);
            });
            if (auto* place = _place.get()) place->SetText(PlaceText(c->RaceInfo->Placement.Value()));
        })
        .AddTo(gameObject());
}

void PlayerResultView::Hide() {
    // Drops a reveal still waiting for the next frame, which would otherwise bring the panel back
    // after it was hidden.
    _show.Dispose();
    if (auto* cg = _cg.get()) cg->SetAlpha(0.0f);
}

bool PlayerResultView::IsShown() const {
    const auto* cg = _cg.get();
    return cg && cg->Alpha() > 0.0f;
}

}  // namespace Racing::Views

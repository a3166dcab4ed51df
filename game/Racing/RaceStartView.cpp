/*
 * Bind fills the grid screen and hooks up its buttons, and from then on clicks drive it: a tyre
 * click passes through SelectTyre to the car's property manager, and the start click hides the
 * screen and runs the callback given to Bind. The canvas group's alpha is the only record of
 * visibility, set by Show and read back by IsShown. Awake has to fetch that group before Bind, or
 * Show changes nothing.
 */
#include "game/Racing/RaceStartView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/Game/AudioManager.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing {

void RaceStartView::Awake() {
    _group = engine::Ptr<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
}

void RaceStartView::Show(bool shown) {
    if (auto* group = _group.get()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(shown);
    }
}

bool RaceStartView::IsShown() const {
    // Without a canvas group the screen counts as hidden.
    const auto* group = _group.get();
    return group && group->Alpha() > 0.0f;
}

void RaceStartView::Bind(Car::CarStateManager& car, int placement, std::function<void()> onStart) {
    _car = engine::Ptr<Car::CarStateManager>(&car);
    AudioManager::Instance().PlayFX(FXType::Finish, false);
    Show(true);
    if (auto* text = _quali.get()) text->SetText("QUALI RESULT     P" + std::to_string(placement));
    for (size_t k = 0; k < _tyreButtons.size(); ++k) {
        // Each handler holds its own copy of k, since the loop variable is gone by the time of a
        // click.
        if (auto* button = _tyreButtons[k].Button.get()) button->AddListener([this, k] { SelectTyre(k); });
        if (_tyreButtons[k].Tyre == car.PropertyManager->Tyre.Value()) MarkChosen(k);
    }
    if (auto* button = _start.get())
        button->AddListener([this, onStart = std::move(onStart)] {
            // The start sequence runs once, however often the button is clicked.
            if (_started) return;
            _started = true;
            AudioManager::Instance().PlayFX(FXType::Click, true);
            Show(false);
            if (onStart) onStart();
        });
}

void RaceStartView::SelectTyre(size_t k) {
    AudioManager::Instance().PlayFX(FXType::Click, true);
    MarkChosen(k);
    if (Car::CarStateManager* car = _car.get()) car->PropertyManager->SetTyre(_tyreButtons[k].Tyre);
}

void RaceStartView::MarkChosen(size_t k) {
    // Visiting all the buttons clears the earlier choice without having to remember it: k = 1 of
    // three marks button 1 and resets 0 and 2.
    for (size_t i = 0; i < _tyreButtons.size(); ++i) {
        engine::ui::Button* button = _tyreButtons[i].Button.get();
        if (!button) continue;
        if (auto* grad = button->GetComponent<engine::ui::Gradient>())
            grad->SetValue(i == k ? _selectedGrad : _defaultGrad);
        if (engine::GameObject* marker = button->gameObject().FindChild("Selected"))
            marker->SetActive(i == k);
    }
}

}  // namespace Racing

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
    const auto* group = _group.get();
    return group && group->Alpha() > 0.0f;
}

void RaceStartView::Bind(Car::CarStateManager& car, int placement, std::function<void()> onStart) {
    _car = engine::Ptr<Car::CarStateManager>(&car);
    AudioManager::Instance().PlayFX(FXType::Finish, false);
    Show(true);
    if (auto* text = _quali.get()) text->SetText("QUALI RESULT     P" + std::to_string(placement));
    for (size_t k = 0; k < _tyreButtons.size(); ++k)
        if (auto* button = _tyreButtons[k].Button.get()) button->AddListener([this, k] { SelectTyre(k); });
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
    for (auto& entry : _tyreButtons)
        if (auto* button = entry.Button.get())
            if (auto* grad = button->GetComponent<engine::ui::Gradient>()) grad->SetValue(_defaultGrad);
    if (auto* button = _tyreButtons[k].Button.get())
        if (auto* grad = button->GetComponent<engine::ui::Gradient>()) grad->SetValue(_selectedGrad);
    if (Car::CarStateManager* car = _car.get()) car->PropertyManager->SetTyre(_tyreButtons[k].Tyre);
}

}  // namespace Racing

/*
 * Builds the results table from one existing row plus a template, fills it from the cars and
 * slides it in. The same index links a car to its row, so the order of the list is the order on
 * screen. The continue button then hands the reward to the money counter and starts the timer that
 * ends the race.
 */
#include "game/Racing/Views/ResultView.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/reactive/Timers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/RaceText.h"
#include "game/Racing/Views/ResultViewElement.h"

namespace Racing::Views {

void ResultView::Show(const CarList& cars, int reward) {
    _rows.clear();
    auto* first = GetComponentInChildren<ResultViewElement>(true);
    assert(first && "the results table holds its first row");
    _rows.emplace_back(first);
    engine::GameObject* parent = _content ? &_content->gameObject() : &gameObject();
    for (size_t i = 1; i < cars.size(); ++i) {
        assert(_rowTemplate && "the results table knows how to build more rows");
        engine::GameObject& row = scene().Instantiate(_rowTemplate, parent);
        auto* view = row.GetComponentInChildren<ResultViewElement>(true);
        assert(view && "a results row carries its view");
        auto* from = first->GetComponent<engine::ui::RectTransform>();
        auto* to = view->GetComponent<engine::ui::RectTransform>();
        // Measured from the first row, not from the previous one: with a spacing of 40, the row at
        // index 2 sits 80 below the first.
        if (from && to) to->SetAnchoredPosition(from->AnchoredPosition() - engine::Vec2(0.0f, _rowSpacing * float(i)));
        _rows.emplace_back(view);
    }
    // Runs once there is a row for each car. An empty handle leaves its row unfilled but does not
    // shift the rows after it.
    for (size_t i = 0; i < cars.size(); ++i)
        if (Car::CarStateManager* car = cars[i].get()) _rows[i]->Init(*car);

    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        engine::ui::UiTweens::AnchorPosY(*rect, 0.0f, 1.0f).SetEase(engine::Ease::OutBack);
    if (auto* text = _reward.get()) text->SetText(MoneyText(reward));
    if (auto* button = _continue.get()) button->AddListener([this, reward] { OnContinue(reward); });
    _shown = true;
}

void ResultView::OnContinue(int reward) {
    engine::ui::Button* button = _continue.get();
    // The prize is taken once.
    if (!button || !button->Interactable()) return;
    // Switching the button off is what makes the check above turn away a second press during the
    // end delay.
    button->SetInteractable(false);
    // The coin burst carries the prize from its label into the money counter and credits it.
    engine::Vec2 from(0.0f);
    if (auto* label = _reward.get()) from = engine::Vec2(label->transform().Position());
    GameView::Instance().AddMoney(reward, from);
    engine::Timer(kEndDelay, [] { GameCore::Instance().EndRace(); }).AddTo(gameObject());
}

}  // namespace Racing::Views

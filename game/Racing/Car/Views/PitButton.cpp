/*
 * Drives the pit stop controls from two observed values of the car: PittingStatus sets the
 * button's look and the indicators, InPittingStatus runs the service timer. A request takes three
 * taps: the main button opens the tyre panel, a tyre choice swaps it for the repair panel, and the
 * repair choice passes both to SetPitStop. Until that last tap the choice is held only here, in
 * which panel is open and in _curTyreSelection.
 */
#include "game/Racing/Car/Views/PitButton.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/ui/UiTweens.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/Feedback.h"

namespace Racing::Car::Views {

namespace {
bool Shown(const engine::Ptr<engine::GameObject>& g) { return g && g->ActiveInHierarchy(); }
void SetShown(const engine::Ptr<engine::GameObject>& g, bool on) {
    if (auto* o = g.get()) o->SetActive(on);
}
}  // namespace

void PitButton::Awake() {
    _pitButton = engine::Ptr<engine::ui::Button>(GetComponent<engine::ui::Button>());
    if (auto texts = GetComponentsInChildren<engine::ui::Text>(true); !texts.empty())
        _pitText = engine::Ptr<engine::ui::Text>(texts.front());
}

// A panel under an inactive parent counts as closed.
bool PitButton::SelectionOpen() const { return Shown(_tyreSelection) || Shown(_repairSelection); }

void PitButton::Bind(CarStateManager& car) {
    _car = engine::Ptr<CarStateManager>(&car);
    car.PittingStatus.Subscribe([this](const PitStatus& s) { ShowStatus(s); }).AddTo(gameObject());
    car.InPittingStatus.Subscribe([this](const InPitStatus& s) { ShowService(s); }).AddTo(gameObject());

    if (auto* button = _pitButton.get()) button->AddListener([this] { OnPitTap(); });
    // The index is captured by value, so each handler keeps its own place in _tyreButtons.
    for (size_t k = 0; k < _tyreButtons.size(); ++k)
        if (auto* button = _tyreButtons[k].Button.get()) button->AddListener([this, k] { OnTyreTap(int(k)); });
    if (auto* button = _repairButton.get()) button->AddListener([this] { OnRepairChoice(true); });
    if (auto* button = _noRepairButton.get()) button->AddListener([this] { OnRepairChoice(false); });
}

void PitButton::ForceOpen() {
    if (SelectionOpen()) return;
    // What the tap does depends on the status: with no stop planned it opens the tyre panel, with
    // one planned it cancels the stop.
    OnPitTap();
}

void PitButton::SetLook(bool red, const char* caption) {
    if (auto* image = GetComponent<engine::ui::Image>()) image->SetSprite(red ? _redSprite : _orangeSprite);
    if (auto* text = _pitText.get()) text->SetText(caption);
}

void PitButton::ShowStatus(PitStatus status) {
    CarStateManager* car = _car.get();
    switch (status) {
        case PitStatus::NoPit:
            if (auto* button = _pitButton.get()) button->SetInteractable(true);
            SetLook(false, "PIT STOP");
            SetShown(_repairIndicator, false);
            SetShown(_tyreIndicator, false);
            break;
        case PitStatus::WillPit:
            if (auto* button = _pitButton.get()) button->SetInteractable(true);
            SetLook(true, "CANCEL PIT");
            SetShown(_tyreIndicator, true);
            // Tyre and repair are read only when the status changes, so the indicators show what
            // the car held at that moment.
            if (auto* icon = _tyreIndicatorIcon.get(); icon && car && car->NextTyre.Value())
                icon->SetSprite(car->NextTyre.Value()->Icon);
            // Only ever switched on here; NoPit is what hides it again between two requests.
            if (car && car->WillRepair.Value()) SetShown(_repairIndicator, true);
            break;
        case PitStatus::InPit:
            if (auto* button = _pitButton.get()) button->SetInteractable(false);
            SetLook(false, "IN PIT");
            break;
    }
}

void PitButton::OnPitTap() {
    CarStateManager* car = _car.get();
    if (!car) return;
    Feedback::Tap();
    switch (car->PittingStatus.Value()) {
        case PitStatus::WillPit:
            car->CancelPitStop();
            break;
        case PitStatus::NoPit:
            // A second tap backs out from whichever panel is open. The car has not been told of
            // the choice yet, so only the panels and the look are put back.
            if (SelectionOpen()) {
                SetShown(_repairSelection, false);
                SetShown(_tyreSelection, false);
                SetLook(false, "PIT STOP");
            } else {
                SetShown(_tyreSelection, true);
                SetLook(true, "CANCEL");
            }
            break;
        case PitStatus::InPit:
            break;
    }
}

void PitButton::OnTyreTap(int k) {
    Feedback::Tap();
    _curTyreSelection = k;
    SetShown(_tyreSelection, false);
    SetShown(_repairSelection, true);
}

void PitButton::OnRepairChoice(bool repair) {
    Feedback::Tap();
    // The cast turns a negative index into a huge one, so one comparison covers both ends and an
    // empty list.
    if (CarStateManager* car = _car.get(); car && size_t(_curTyreSelection) < _tyreButtons.size())
        car->SetPitStop(_tyreButtons[size_t(_curTyreSelection)].Tyre, repair);
    SetShown(_repairSelection, false);
}

void PitButton::ShowService(InPitStatus status) {
    switch (status) {
        case InPitStatus::TyreChange: {
            if (auto* info = _pitInfo.get()) info->SetText("CHANGING TYRES");
            if (auto* group = _timerCG.get()) {
                // The blinks or fade of an earlier stop may still be running and would take the
                // alpha down again.
                engine::Tweens::Kill(*group);
                group->SetAlpha(1.0f);
            }
            _pitTime = 0.0f;
            _counting = engine::EveryUpdate([this] {
                CarStateManager* car = _car.get();
                // Repair does not end the count, so the time covers both jobs. The frame that
                // finds Move leaves before adding its own time.
                if (!car || car->InPittingStatus.Value() == InPitStatus::Move) {
                    _counting.Dispose();
                    return;
                }
                _pitTime += engine::Time::DeltaTime();
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", double(_pitTime));
                if (auto* timer = _pitTimer.get()) timer->SetText(buf);
            });
            break;
        }
        case InPitStatus::Repair:
            if (auto* info = _pitInfo.get()) info->SetText("REPAIRING");
            break;
        case InPitStatus::Move: {
            engine::ui::CanvasGroup* group = _timerCG.get();
            // The alpha starts at 0 and TyreChange puts it at exactly 1, so a Move with no service
            // before it does nothing.
            if (!group || group->Alpha() != 1.0f) break;
            if (auto* info = _pitInfo.get()) info->SetText("");
            engine::Ptr<engine::ui::CanvasGroup> keep(group);
            // Three blinks, then the final time stays readable for 3 seconds.
            engine::ui::UiTweens::Fade(*group, 0.0f, 0.25f)
                .SetLoops(6, engine::LoopType::Yoyo)
                .OnComplete([keep] {
                    if (auto* g = keep.get()) engine::ui::UiTweens::Fade(*g, 0.0f, 0.25f).SetDelay(3.0f);
                });
            break;
        }
    }
}

}  // namespace Racing::Car::Views

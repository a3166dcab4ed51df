/*
 * Connects each button of the strip to its panel and moves the strip away while a panel is open.
 * Awake prepares the strip's canvas group and the click handlers; after that, those handlers and
 * the panels' back buttons drive ShowButtons.
 */
#include "game/Garage/PanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "game/Garage/UiSound.h"

namespace Garage {

void PanelManager::Awake() {
    if (engine::ui::RectTransform* strip = _buttonPanel.get()) {
        engine::ui::CanvasGroup* group = strip->GetComponent<engine::ui::CanvasGroup>();
        if (!group) group = &strip->gameObject().AddComponent<engine::ui::CanvasGroup>();
        _stripGroup = engine::Ptr<engine::ui::CanvasGroup>(group);
    }
    for (const PanelButton& entry : _panels) {
        PanelBase* panel = entry.Panel.get();
        engine::ui::Button* button = entry.Button.get();
        // An entry needs both halves: without its button, a panel does not get its back button
        // bound here either.
        if (!panel || !button) continue;
        panel->Init(*this);
        // The handler lives with the button: it reaches the panel and the manager through handles.
        engine::Ptr<PanelBase> target(*panel);
        engine::Ptr<PanelManager> self(*this);
        button->AddListener([self, target] {
            UiSound::PlayClick();
            if (PanelBase* p = target.get()) p->Show(true);
            if (PanelManager* m = self.get()) m->ShowButtons(false);
        });
    }
}

void PanelManager::ShowButtons(bool show) {
    // Taps switch at once, while the slide takes half a second, so on the way up the buttons
    // already respond as they move.
    if (engine::ui::CanvasGroup* group = _stripGroup.get()) group->SetInteractable(show);
    if (engine::ui::RectTransform* strip = _buttonPanel.get())
        engine::ui::UiTweens::AnchorPosY(*strip, show ? kShownY : kHiddenY, PanelBase::kSlideSeconds)
            .SetEase(engine::Ease::InOutBack);
}

}  // namespace Garage

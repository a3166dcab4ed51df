/*
 * Slides a garage panel between its laid-out place and the centre position, switching its camera
 * along with it. Awake records the place to return to, Init wires the back button, and Show does
 * the moving.
 */
#include "game/Garage/PanelBase.h"

#include "engine/ui/UiTweens.h"
#include "game/Garage/PanelManager.h"

namespace Garage {

void PanelBase::Awake() {
    _rect = engine::Ptr<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    // Taken before the first slide, because Show(false) returns the panel to exactly this
    // position.
    if (_rect) _initPos = _rect->AnchoredPosition();
}

void PanelBase::Init(PanelManager& pm) {
    engine::ui::Button* back = _backButton.get();
    if (!back) return;
    engine::Ptr<PanelBase> self(*this);
    engine::Ptr<PanelManager> manager(pm);
    back->AddListener([self, manager] {
        if (PanelBase* panel = self.get()) panel->Show(false);
        if (PanelManager* m = manager.get()) m->ShowButtons(true);
    });
}

void PanelBase::Show(bool show) {
    _shown = show;
    if (engine::ui::RectTransform* rect = _rect.get())
        engine::ui::UiTweens::AnchorPos(*rect, show ? engine::Vec2(0.0f) : _initPos, kSlideSeconds)
            .SetEase(engine::Ease::InOutBack);
    if (engine::VirtualCamera* cam = _cam.get()) cam->SetEnabled(show);
}

}  // namespace Garage

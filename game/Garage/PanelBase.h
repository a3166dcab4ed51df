#pragma once
// PanelBase: the base of the garage's panels (upgrades, customisation, race selection). A panel rests
// off screen where it was laid out; shown, it slides to its anchored position (0, 0) and its own camera
// takes over the view of the garage; its back button slides it home again and brings back the
// garage's button strip (PanelManager). The slide's tween is bound to the panel's transform.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Garage {

class PanelManager;

class PanelBase : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;

    // --- Authored.
    engine::Ptr<engine::ui::Button> _backButton;
    // The view of the garage that belongs to this panel: enabled exactly while the panel is shown.
    engine::Ptr<engine::VirtualCamera> _cam;

    // Binds the back button to close this panel and bring back `pm`'s strip. Called once, by `pm`.
    void Init(PanelManager& pm);
    // Slides the panel in (true) or home (false), and switches its camera at once.
    void Show(bool show);

    // Where the panel rests when hidden: its anchored position when it was created.
    engine::Vec2 InitPos() const { return _initPos; }
    // The last Show asked for it to be on screen.
    bool Shown() const { return _shown; }

protected:
    void Awake() override;

private:
    engine::Vec2 _initPos{0.0f};
    engine::Ptr<engine::ui::RectTransform> _rect;
    bool _shown = false;
};

}  // namespace Garage

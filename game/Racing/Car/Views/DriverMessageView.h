#pragma once
// DriverMessageView: the driver's radio: a message box with the driver's words, an ignore button and a
// confirm button that carries out the suggestion. A message stays until the player taps one of its
// buttons; after a dismissal no new message comes for 10 seconds. Its handlers, timer and tweens live
// with the view.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Racing::Car::Views {

class DriverMessageView : public engine::Component {
public:
    // How long a dismissed message keeps the radio quiet.
    static constexpr double kQuietTime = 10.0;

    // True from the moment a message is displayed until 10 seconds after it is dismissed.
    bool OnDisplay = false;

    // --- Authored.
    // The message box: scale 0 is hidden, 1 shown. Starts hidden.
    engine::Ptr<engine::Transform> _container;
    engine::Ptr<engine::ui::Text> _message;
    engine::Ptr<engine::ui::Button> _ignoreButton;
    engine::Ptr<engine::ui::Button> _confirmButton;
    engine::Ptr<engine::ui::Text> _confirmInfo;
    // The driver's portrait beside the words; the player car panel sets it.
    engine::Ptr<engine::ui::Image> _portrait;

    void Display(const std::string& msg, const std::string& confirm, std::function<void()> onConfirm);
    // Dismisses the message.
    void Hide();

protected:
    void Awake() override;

private:
    std::function<void()> _confirmAction;
};

}  // namespace Racing::Car::Views

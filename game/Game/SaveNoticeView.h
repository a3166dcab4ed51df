#pragma once
// SaveNoticeView: tells the player in plain words what happened to their save: progress restored from
// the last good copy or lost, a write that failed, another copy of the game holding the save. It shows
// the store's Notice() on a panel over everything with an OK button, and hides again when the button
// is pressed (the store then forgets the message). Lives in the main scene's top canvas for the whole
// run.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Subscription.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class SaveNoticeView : public engine::Component {
public:
    // Set by BuildSaveNotice.
    engine::GameObject* _panel = nullptr;
    engine::ui::Text* _text = nullptr;
    engine::ui::Button* _button = nullptr;

protected:
    void Start() override;

private:
    void Show(const std::string& text);
};

// Builds the notice (hidden) under the top canvas `top`, drawn over what is already there.
SaveNoticeView& BuildSaveNotice(engine::GameObject& top);

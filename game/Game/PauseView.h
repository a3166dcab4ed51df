#pragma once
// PauseView: the race's pause. A button on the race screen opens a small menu (resume, restart the
// race, back to the garage, and the sound and haptics settings); the menu also opens by itself when
// the platform interrupts the game (a hidden page or minimised window, a lost focus, a phone held
// upright) and on the Escape key. While the menu is open the scene is paused (Scene::SetPaused): game
// time stands still, the game is silent, and the game's own code reads no input.
//
// The pause and the tutorial's prompts meet only through that: a prompt stops the clock with the time
// scale and goes at the next pointer release the game reads; the pause never touches the time scale,
// and the taps that open and close the menu are withheld from the game, so a prompt that was showing
// is still showing after the resume and waits for a tap on the game itself.
//
// Restart and back to the garage are abandons (GameCore::RestartRace, GameCore::AbandonRace): the
// save keeps no race end, no prize and no level. Once the player's car has finished, the race only
// plays its end (the end camera and the results, which pay the prize): the button goes, and an
// interruption opens a menu that can only resume.
//
// Lives in the race copy and dies with it; a copy destroyed while paused lifts the pause.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"

namespace engine::ui {
class Button;
}

class PauseView : public engine::Component {
public:
    // --- Authored: set by the race's builder (game/Scenes/PauseMenu).
    engine::Ptr<engine::ui::Button> _pauseButton;  // on the race screen
    engine::Ptr<engine::GameObject> _menu;         // the menu layer, hidden while the race runs
    engine::Ptr<engine::ui::Button> _resumeButton;
    engine::Ptr<engine::ui::Button> _restartButton;
    engine::Ptr<engine::ui::Button> _garageButton;

    // Opens the menu and pauses; nothing when it is open already.
    void Pause();
    // Closes the menu and lets the race go on.
    void Resume();
    bool IsOpen() const;
    // The player's car has finished: the race can no longer be left from here.
    bool PlayerFinished() const { return _playerFinished; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FollowPlayer();
    void SetLook();

    uint64_t _interruptionsSeen = 0;
    bool _playerFinished = false;
    bool _pausedByMe = false;
    engine::Subscription _finished;
};

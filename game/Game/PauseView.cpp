#include "game/Game/PauseView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/GameCore.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/RaceInstaller.h"

void PauseView::Start() {
    // Only what happens to the game from now on pauses this race.
    _interruptionsSeen = engine::Application::InterruptionCount();
    if (auto* b = _pauseButton.get()) b->AddListener([this] { Pause(); });
    if (auto* b = _resumeButton.get()) b->AddListener([this] { Resume(); });
    // Both leave the race unfinished: abandons, not race ends (see GameCore).
    if (auto* b = _restartButton.get()) b->AddListener([] { GameCore::Instance().RestartRace(); });
    if (auto* b = _garageButton.get()) b->AddListener([] { GameCore::Instance().AbandonRace(); });
    SetLook();
}

void PauseView::Update() {
    FollowPlayer();
    const uint64_t interruptions = engine::Application::InterruptionCount();
    if (interruptions != _interruptionsSeen) {
        _interruptionsSeen = interruptions;
        Pause();
    }
    // The keyboard's way in and out; read as the interface reads input, since the game's reads see
    // nothing while paused.
    if (scene().input().KeyWentDown("escape")) {
        if (IsOpen())
            Resume();
        else
            Pause();
    }
}

void PauseView::OnDestroy() {
    if (_pausedByMe) scene().SetPaused(false);
}

void PauseView::FollowPlayer() {
    if (_finished.Holds()) return;
    // The installer finds the player's car when the race first runs; look for it until then.
    for (engine::GameObject* g = gameObject().Parent(); g; g = g->Parent()) {
        auto* installer = g->GetComponentInChildren<Racing::RaceInstaller>(true);
        if (!installer) continue;
        Racing::Car::CarStateManager* player = installer->PlayerCar();
        if (!player || !player->RaceInfo) return;
        _finished = player->RaceInfo->Finished.Subscribe([this](const bool& done) {
            _playerFinished = done;
            SetLook();
        });
        return;
    }
}

bool PauseView::IsOpen() const {
    return _menu && _menu->ActiveSelf();
}

void PauseView::Pause() {
    if (IsOpen() || !_menu) return;
    _menu->SetActive(true);
    scene().SetPaused(true);
    _pausedByMe = true;
    SetLook();
}

void PauseView::Resume() {
    if (!IsOpen()) return;
    _menu->SetActive(false);
    scene().SetPaused(false);
    _pausedByMe = false;
    SetLook();
}

void PauseView::SetLook() {
    const bool open = IsOpen();
    if (auto* b = _pauseButton.get()) b->gameObject().SetActive(!open && !_playerFinished);
    if (auto* b = _restartButton.get()) b->gameObject().SetActive(!_playerFinished);
    if (auto* b = _garageButton.get()) b->gameObject().SetActive(!_playerFinished);
}

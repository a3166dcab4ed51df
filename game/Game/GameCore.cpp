#include "game/Game/GameCore.h"

#include <cassert>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Game/GameView.h"
#include "game/Vorlo/Utility/Utils.h"

::Profile& GameCore::Profile() {
    assert(s_profile && "GameCore::Profile() read before the game controller was created");
    return *s_profile;
}

void GameCore::Awake() {
    // Release the old profile first: a new one reads the save as it is now.
    s_profile.reset();
    s_profile = std::make_unique<::Profile>();

    _analytics = nullptr;
    _analyticsComponent.reset();
    for (auto& c : gameObject().Components()) {
        if (c->IsDestroying()) continue;
        if (auto* a = dynamic_cast<Vorlo::Services::IAnalyticsService*>(c.get())) {
            _analytics = a;
            _analyticsComponent = engine::Ptr<engine::Component>(c.get());
            break;
        }
    }
}

Vorlo::Services::IAnalyticsService* GameCore::Analytics() const {
    return _analyticsComponent ? _analytics : nullptr;
}

void GameCore::Start() {
    if (Profile().TutorialPlayed.Value()) return;
    LoadTutorial();
    // Saved as soon as the tutorial starts: one left unfinished is not offered again.
    Profile().TutorialPlayed.SetValue(true);
}

void GameCore::ShowGarage(bool shown) {
    if (_garage) _garage->SetActive(shown);
    if (_garageCanvas) _garageCanvas->SetActive(shown);
}

void GameCore::LoadTutorial() {
    ShowGarage(false);
    _currentIndex = kTutorialIndex;
    if (_tutorial)
        _currentRace = engine::Ptr<engine::GameObject>(&scene().Instantiate(_tutorial));
    else
        engine::Log::Error("GameCore has no tutorial race template; the tutorial is skipped.");
    if (auto* a = Analytics()) a->LevelStarted(true, 0);
}

void GameCore::LoadRace(int i) {
    // The race list and _racePrefabs must match; a list that asks for more is a fault of the scene's
    // set-up, refused with a message rather than read past the end.
    if (i < 0 || size_t(i) >= _racePrefabs.size()) {
        engine::Log::Error("GameCore.LoadRace(" + std::to_string(i) + "): there are only " +
                           std::to_string(_racePrefabs.size()) + " race templates.");
        return;
    }
    ShowGarage(false);
    _currentIndex = i;
    _currentRace = engine::Ptr<engine::GameObject>(&scene().Instantiate(_racePrefabs[size_t(i)]));
    GameView::Instance().Overlay(1.0f);
    if (auto* a = Analytics()) a->LevelStarted(true, Profile().Level.Value());
}

void GameCore::EndRace() {
    if (auto* race = _currentRace.get()) scene().Destroy(race);
    _currentRace.reset();
    GameView::Instance().Overlay(1.0f);
    ShowGarage(true);
    if (auto* a = Analytics()) a->LevelFinished(true, Profile().Level.Value());
    Profile().Level.SetValue(Vorlo::Utility::Utils::SaturatingAdd(Profile().Level.Value(), 1));
}

bool GameCore::LeaveRace() {
    engine::GameObject* race = _currentRace.get();
    if (!race) return false;
    scene().Destroy(race);
    _currentRace.reset();
    // A race left during a tutorial prompt, or from the pause menu, must not leave the game's clock
    // stopped for the garage.
    engine::Time::SetTimeScale(1.0f);
    scene().SetPaused(false);
    return true;
}

int GameCore::ReportedLevel() const {
    // The tutorial is always level 0.
    return _currentIndex == kTutorialIndex ? 0 : Profile().Level.Value();
}

void GameCore::AbandonRace() {
    if (!LeaveRace()) return;
    GameView::Instance().Overlay(1.0f);
    ShowGarage(true);
    if (auto* a = Analytics()) a->LevelFinished(false, ReportedLevel());
}

void GameCore::RestartRace() {
    const int index = _currentIndex;
    if (!LeaveRace()) return;
    if (auto* a = Analytics()) a->LevelFinished(false, ReportedLevel());
    // Covered until the new copy fades in: between the two there is nothing to show.
    GameView::Instance().Overlay(1.0f);
    // The old copy is removed at the end of this frame; the new one is made at the start of the next,
    // so that nothing of the two races ever meets.
    _restart = engine::NextFrame([this, index] {
        if (_currentRace) return;  // something else started a race meanwhile
        if (index == kTutorialIndex)
            LoadTutorial();
        else
            LoadRace(index);
    });
}

void GameCore::Update() {
    // Developer shortcut, for machines with a keyboard.
    if (engine::Input::GetKeyDown("m"))
        Profile().Money.SetValue(Vorlo::Utility::Utils::SaturatingAdd(Profile().Money.Value(), 100));
}

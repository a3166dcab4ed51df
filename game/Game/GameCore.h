#pragma once
// GameCore: the top-level controller, in the game's one scene beside the garage. It owns the player's
// Profile, plays the tutorial race once at the first launch, creates race i from its template when the
// garage asks for it, and destroys it when the race is over, counting the levels and reporting them to
// the analytics adapter on its own object.
//
// A race is not a scene of its own: it is a copy of a template in the running scene, destroyed as a
// whole at its end.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/reactive/Subscription.h"
#include "game/Game/Profile.h"
#include "game/Vorlo/Services/IAnalyticsService.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

class GameCore : public Vorlo::Utility::GenericSingleton<GameCore> {
public:
    // --- Authored: set by the scene's builder.
    engine::Template _tutorial;                     // the tutorial race
    std::vector<engine::Template> _racePrefabs;     // the races, in the order of the garage's race list
    engine::Ptr<engine::GameObject> _garage;        // the garage set shown between races
    engine::Ptr<engine::GameObject> _garageCanvas;  // the garage's interface

    // The player's progress. Made when the controller is created, before any other component of the
    // scene first runs, so every Start may read it. A later controller (a new game scene) makes a new
    // one from the save; the game itself has one for the whole run.
    static ::Profile& Profile();
    static bool HasProfile() { return static_cast<bool>(s_profile); }

    // Starts race `i` of `_racePrefabs`: hides the garage, creates the race, covers the screen and
    // fades it in over 1 second, and reports the level as started. Called by the garage's race list.
    void LoadRace(int i);
    // Ends the running race: destroys it, covers the screen, shows the garage, reports the level as
    // finished and counts it. Called by the results screen when the player is done.
    void EndRace();
    // Leaves the running race unfinished (the pause menu's way back to the garage): an abandon. The
    // race copy goes and the garage comes back as at a race's end, but the save records no race end:
    // no prize (none was paid), the level counter stays, and analytics hear the level failed. The
    // game's clock is given back whole (a tutorial prompt may have stopped it; the pause is lifted).
    void AbandonRace();
    // Abandons the running race and starts the same one again from its template (the tutorial as the
    // tutorial, once more): the save as after an abandon, and analytics hear the level start again.
    void RestartRace();

    // The race (or tutorial) copy now running; null in the garage.
    engine::GameObject* CurrentRace() const { return _currentRace.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LoadTutorial();
    void ShowGarage(bool shown);
    Vorlo::Services::IAnalyticsService* Analytics() const;

    // Tears the running race down and gives the clock back; true when there was one.
    bool LeaveRace();
    // The level analytics hear for the running race.
    int ReportedLevel() const;

    engine::Ptr<engine::GameObject> _currentRace;
    engine::Subscription _restart;       // the new copy of a restarted race, made the frame after
    int _currentIndex = kTutorialIndex;  // the running race's place in _racePrefabs
    static constexpr int kTutorialIndex = -1;
    // The adapter found on this object; reached only while its component lives.
    engine::Ptr<engine::Component> _analyticsComponent;
    Vorlo::Services::IAnalyticsService* _analytics = nullptr;

    static inline std::unique_ptr<::Profile> s_profile;
};

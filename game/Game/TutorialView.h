#pragma once
// TutorialView: the tutorial race's four prompts, each a card that says what to do: the car's vital
// signs at the start, the pit stop when the tyres wear out, the boost on the second lap, the knock-out
// when a rival comes within reach. Showing one holds the game (time scale 0: cars, timers and tweens
// stand still while frames and input go on) and reveals the button it is about; the next release of
// the primary pointer hides every prompt and lets the game go on. Other views decide when a prompt is
// due; this one only shows and dismisses.
//
// One per tutorial race, in its interface; lives with the race copy. Outside the tutorial there is
// none: Find() answers null there, so nothing holds a race that has no prompts to show. The view lets
// go only of the hold it made itself: a time scale that something else set is left alone.
//
// One card at a time: a prompt that falls due while another is on screen (the boost and the
// knock-out can come in the same moment of lap 2) waits, and comes up as the release dismisses the
// first, the game still held, so the player reads each in turn.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

class TutorialView : public Vorlo::Utility::GenericSingleton<TutorialView> {
public:
    // --- Authored: the four prompts (hidden in the scene) and the groups of the buttons they reveal.
    engine::Ptr<engine::GameObject> _vitals;
    engine::Ptr<engine::GameObject> _pit;
    engine::Ptr<engine::GameObject> _boost;
    engine::Ptr<engine::GameObject> _knockout;
    engine::Ptr<engine::ui::CanvasGroup> _pitButton;
    engine::Ptr<engine::ui::CanvasGroup> _boostButton;
    engine::Ptr<engine::ui::CanvasGroup> _koButton;

    // Each holds the game and shows its prompt; the last three also reveal their button for good.
    void ShowVitals();
    void ShowPit();
    void ShowBoost();
    void ShowKO();
    // What a release of the pointer does: hides every prompt and lets go of the game.
    void Dismiss();

    // A prompt holds the game.
    bool Holding() const { return _holding; }
    // The prompt on screen: 1 the vitals, 2 the pit stop, 3 the boost, 4 the knock-out; 0 none.
    int ShownPrompt() const;
    // Every prompt that has come up so far, a bit each: 1 << ShownPrompt() of each.
    unsigned PromptsShown() const { return _shown; }

    // The tutorial view of the running scene, or null when there is none (it is never made here).
    static TutorialView* Find();

protected:
    // A release of the primary pointer in this frame dismisses.
    void Update() override;
    // A race torn down during a prompt does not leave the game held.
    void OnDestroy() override;

private:
    void Show(const engine::Ptr<engine::GameObject>& prompt,
              const engine::Ptr<engine::ui::CanvasGroup>& reveal);

    struct Waiting {
        engine::Ptr<engine::GameObject> prompt;
        engine::Ptr<engine::ui::CanvasGroup> reveal;
    };
    bool _holding = false;
    unsigned _shown = 0;
    std::vector<Waiting> _waiting;
};

/*
 * Runs the tutorial cards as a queue around one hold on the game clock. A Show call either stops
 * time and puts its card up, or joins _waiting when a card is already up. Update turns a pointer
 * release into Dismiss, which hides the card and hands the front of the queue back to Show, so
 * time restarts only once the queue is empty.
 */
#include "game/Game/TutorialView.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

TutorialView* TutorialView::Find() {
    if (TutorialView* cached = CachedInstance()) return cached;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !scene->FindObjectOfType<TutorialView>()) return nullptr;
    return &Instance();
}

void TutorialView::Show(const engine::Ptr<engine::GameObject>& prompt,
                        const engine::Ptr<engine::ui::CanvasGroup>& reveal) {
    // Both tests matter: when Dismiss shows the next card _holding is still true, but every prompt
    // is hidden by then, so the card comes up instead of being queued again.
    if (_holding && ShownPrompt() != 0) {
        _waiting.push_back({prompt, reveal});
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    _holding = true;
    if (engine::GameObject* p = prompt.get()) p->SetActive(true);
    // Read after SetActive, because ShownPrompt() looks at which prompt is active; the boost card,
    // number 3, sets bit 1 << 3 = 8.
    _shown |= 1u << ShownPrompt();
    if (engine::ui::CanvasGroup* group = reveal.get()) {
        group->SetAlpha(1.0f);
        // A button shown is a button that works.
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

int TutorialView::ShownPrompt() const {
    int k = 1;
    for (const auto* prompt : {&_vitals, &_pit, &_boost, &_knockout}) {
        if (const engine::GameObject* p = prompt->get(); p && p->ActiveSelf()) return k;
        ++k;
    }
    return 0;
}

void TutorialView::ShowVitals() {
    Show(_vitals, {});
}
void TutorialView::ShowPit() {
    Show(_pit, _pitButton);
}
void TutorialView::ShowBoost() {
    Show(_boost, _boostButton);
}
void TutorialView::ShowKO() {
    Show(_knockout, _koButton);
}

void TutorialView::Dismiss() {
    for (const auto* prompt : {&_vitals, &_pit, &_boost, &_knockout})
        if (engine::GameObject* p = prompt->get()) p->SetActive(false);
    if (!_waiting.empty()) {
        // Copied out before the erase, which would invalidate a reference to the front element.
        const Waiting next = _waiting.front();
        _waiting.erase(_waiting.begin());
        Show(next.prompt, next.reveal);
        return;
    }
    if (_holding) engine::Time::SetTimeScale(1.0f);
    _holding = false;
}

void TutorialView::Update() {
    if (engine::Input::GetMouseButtonUp(0)) Dismiss();
}

void TutorialView::OnDestroy() {
    if (_holding) engine::Time::SetTimeScale(1.0f);
    _holding = false;
}

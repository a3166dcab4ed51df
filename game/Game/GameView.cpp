/*
 * Keeps the money label in step with the profile, runs the full-screen cover and flies coins into
 * the label. The cover's opacity lives in _overlayAlpha: the fade writes it through
 * SetOverlayAlpha, and LateUpdate reads it to choose a camera cut. Credit and coins run
 * separately, so the label's number changes through the profile subscription, not through a
 * landing.
 */
#include "game/Game/GameView.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reactive/Timers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"
#include "game/Vorlo/Utility/Utils.h"

std::string GameView::MoneyText(int amount) { return std::to_string(amount) + " <sprite=0>"; }

void GameView::Start() {
    if (!GameCore::HasProfile()) return;
    GameCore::Profile()
        .Money.Subscribe([this](const int& money) {
            if (auto* text = _money.get()) text->SetText(MoneyText(money));
        })
        .AddTo(*this);
}

void GameView::Update() {
    if (engine::Input::GetKeyDown("c")) AddMoney(100, engine::Vec2(0.0f, 0.0f));
}

void GameView::LateUpdate() {
    if (_overlayAlpha >= kCoveredAlpha) scene().System<engine::CameraBrain>().Cut();
}

void GameView::SetOverlayAlpha(float a) {
    _overlayAlpha = a;
    if (auto* image = _overlay.get()) image->SetAlpha(a);
}

void GameView::Overlay(float duration) {
    _fade.Kill();
    _fade = engine::Tweens::To([this] { return _overlayAlpha; },
                               [this](const float& a) { SetOverlayAlpha(a); }, 0.0f, duration)
                .From(1.0f)
                .SetEase(engine::Ease::InExpo)
                .SetTarget(*this);
}

void GameView::AddMoney(int amount, engine::Vec2 pos) {
    // The credit does not depend on the coins: it happens even if the view goes away meanwhile.
    engine::Timer(1.0, [amount] {
        if (GameCore::HasProfile())
            GameCore::Profile().Money.SetValue(
                Vorlo::Utility::Utils::SaturatingAdd(GameCore::Profile().Money.Value(), amount));
    }).Detach();
    if (!_moneyPrefab) return;
    for (int i = 0; i < 10; ++i) SendCoin(pos);
}

void GameView::SendCoin(engine::Vec2 pos) {
    engine::GameObject& coin = scene().Instantiate(_moneyPrefab, &gameObject());
    engine::Transform& t = coin.transform();
    t.SetPosition(engine::Vec3(pos.x, pos.y, 0.0f));
    float r1 = engine::Random::Value();
    float r2 = engine::Random::Value();
    engine::Vec3 burst(pos.x + (r1 - 0.5f) * 300.0f, pos.y + (r2 - 0.5f) * 300.0f, 0.0f);
    // Either object may go during the flight, so the callbacks look both up again.
    engine::Ptr<engine::GameObject> coinHandle(&coin);
    engine::Ptr<GameView> self(this);
    engine::Tweens::Move(t, burst, 0.25f).OnComplete([coinHandle, self] {
        engine::GameObject* c = coinHandle.get();
        GameView* view = self.get();
        if (!c || !view) return;
        // Read after the burst, so the coin heads for the label's place at that moment; without a
        // label it stays put.
        engine::Vec3 goal = view->_money ? view->_money->transform().Position() : c->transform().Position();
        // Burst 0.25 s, delay 0.25 to 0.75 s and flight 0.5 s: a coin lands 1.0 to 1.5 s after
        // launch, so the credit at 1 s comes with the earliest.
        engine::Tweens::Move(c->transform(), goal, 0.5f)
            .SetDelay(engine::Random::Range(0.25f, 0.75f))
            .OnComplete([coinHandle, self] {
                GameView* v = self.get();
                if (engine::GameObject* landed = coinHandle.get()) landed->scene().Destroy(landed);
                if (!v || !v->_money) return;
                engine::Transform& label = v->_money->transform();
                // Ends an earlier coin's punch, so that two do not drive the label's scale
                // together.
                engine::Tweens::Kill(label, true);
                engine::Tweens::PunchScale(label, engine::Vec3(0.25f), 0.5f, 10, 1.0f);
            });
    });
}

void GameView::OnDestroy() { _fade.Kill(); }

#include "game/Scenes/GameViewCanvas.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using Kit::kTopLeft;
using Kit::kTopRight;

namespace {

const Vec2 kPillSize{300.0f, 96.0f};
constexpr float kCoinSize = 84.0f;

// Keeps the money counter where it belongs: in the garage's top-right corner, or under the race
// screen's standings while a race runs.
class MoneyCounterDock : public engine::Component {
public:
    engine::Ptr<ui::RectTransform> _pill;

protected:
    void LateUpdate() override {
        ui::RectTransform* pill = _pill.get();
        if (!pill) return;
        if (!_core) {
            auto cores = scene().FindObjectsOfType<GameCore>();
            if (!cores.empty()) _core = engine::Ptr<GameCore>(cores.front());
        }
        const GameCore* core = _core.get();
        const bool racing = core && core->CurrentRace();
        const Vec2 corner = racing ? kTopLeft : kTopRight;
        const Vec2 at = racing ? kMoneyInRace : kMoneyInGarage;
        if (pill->AnchorMin() != corner) {
            pill->SetAnchor(corner);
            pill->SetPivot(corner);
        }
        if (pill->AnchoredPosition() != at) pill->SetAnchoredPosition(at);
    }

private:
    engine::Ptr<GameCore> _core;
};

engine::GameObject& BuildCoin(engine::Scene& scene) {
    ui::RectTransform& coin = ui::CreateUiObject(scene, "Coin");
    coin.SetSize(Vec2(kCoinSize));
    ui::Image& image = coin.gameObject().AddComponent<ui::Image>();
    image.SetSprite("coin");
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return coin.gameObject();
}

}  // namespace

engine::GameObject& BuildGameViewCanvas(engine::Scene& scene, int sortOrder) {
    engine::GameObject& top = scene.CreateGameObject("GameView");
    top.AddComponent<ui::Canvas>().SetSortOrder(sortOrder);
    GameView& view = top.AddComponent<GameView>();

    // The money counter: a dark pill with the amount and the coin, its label centred so that the
    // coins land in its middle and the punch swells it about its middle.
    ui::Image& pill = Kit::Panel(top, "MoneyCounter", kTopRight, kMoneyInGarage, kPillSize,
                                 Color(0.06f, 0.07f, 0.09f, 0.88f), Kit::Taps::Pass);
    ui::Text& money = Kit::Label(pill.gameObject(), "Money", GameView::MoneyText(0), Vec2(0.5f), Vec2(0.0f),
                                 kPillSize - Vec2(24.0f, 8.0f), 52.0f);
    money.SetBold(true);
    money.SetColor(Color(1.0f, 0.9f, 0.55f, 1.0f));
    view._money = engine::Ptr<ui::Text>(&money);
    top.AddComponent<MoneyCounterDock>()._pill = engine::Ptr<ui::RectTransform>(pill.rectTransform());

    view._moneyPrefab =
        engine::Template{"Coin", [](engine::Scene& s) -> engine::GameObject& { return BuildCoin(s); }};

    // The cover, over the counter and everything beneath; coins, made later, fly over it. It never
    // takes taps.
    ui::RectTransform& overlayRect = ui::CreateUiObject(top, "Overlay");
    overlayRect.Stretch();
    overlayRect.SetIgnoresSafeArea(true);  // the cover hides the whole screen
    ui::Image& overlay = overlayRect.gameObject().AddComponent<ui::Image>();
    overlay.SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    overlay.SetRaycastTarget(false);
    view._overlay = engine::Ptr<ui::Image>(&overlay);
    return top;
}

}  // namespace Scenes

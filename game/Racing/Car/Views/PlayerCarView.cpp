/*
 * Wires the panel to one car: Bind stores the car, picks the tutorial prompts or the driver's
 * radio, binds the buttons and subscribes to the car's values. From then on data flows one way,
 * from those values through the lambdas into the widgets; each widget handle is checked on use, so
 * a panel without some of them still works. The warning outlines share one colour, `_pulse`, which
 * an endless tween drives while the value subscriptions only switch them on and off. Subscriptions
 * are tied to the owning object, except the boost watch, which is kept in a member so it can end
 * itself.
 */
#include "game/Racing/Car/Views/PlayerCarView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/BoostButton.h"
#include "game/Racing/Car/Views/DriverMessageView.h"
#include "game/Racing/Car/Views/KOButton.h"
#include "game/Racing/Car/Views/PitButton.h"
#include "game/Racing/Race.h"

namespace Racing::Car::Views {

std::string PlayerCarView::Percent(float v) {
    // nearbyint rounds halves to even under the default rounding mode.
    return std::to_string(long(std::nearbyint(v * 100.0f))) + "%";
}

// Goes through hue, saturation and value so that only the value drops and the hue stays. For (1,
// 0.5, 0) and `by` 0.5: hue 0.5, saturation 1, value 0.5, so chroma is 0.5, x is 0.25, m is 0 and
// the result is (0.5, 0.25, 0).
engine::Color PlayerCarView::Darker(const engine::Color& c, float by) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    float h = 0.0f;
    // Grey has no spread between channels, so hue stays 0 and the division by zero is avoided.
    // Chroma is then 0 as well, and all three channels end at the lowered value.
    if (d > 0.0f) {
        if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
        else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
        else h = (c.r - c.g) / d + 4.0f;
        // With red the largest and blue above green the quotient is negative: (1, 0, 0.5) gives
        // -0.5, which becomes 5.5 and lands in the last sector of the switch.
        if (h < 0.0f) h += 6.0f;
    }
    // Black would divide by zero here, so its saturation is taken as 0.
    const float s = mx > 0.0f ? d / mx : 0.0f;
    const float v = mx - by;
    // Back from hue, saturation and the lowered value, without clamping.
    const float chroma = v * s;
    const float x = chroma * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = v - chroma;
    float r = 0, g = 0, b = 0;
    // Hue counts in sixths of the circle: the whole part picks which channel gets the chroma and
    // which gets x, and the third stays at 0 until m is added.
    switch (int(h) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    return engine::Color(r + m, g + m, b + m, 1.0f);
}

void PlayerCarView::Bind(CarStateManager& car) {
    // Set before the radio is wired, because its `ask` does nothing while `_car` is empty.
    _car = engine::Ptr<CarStateManager>(&car);
    CarPropertyManager& props = *car.PropertyManager;
    engine::GameObject& owner = gameObject();

    // A scene without a race, or a race without info, counts as an ordinary race and gets the
    // radio.
    const Race* race = scene().FindObjectOfType<Race>();
    if (race && race->Info && race->Info->IsTutorial)
        SetUpTutorial(car);
    else
        SetUpRadio(car);

    car.RaceInfo->Finished
        .Subscribe([this](const bool& finished) {
            // Only the change to finished acts; a false value does not bring the panel back.
            if (finished) Hide(true);
        })
        .AddTo(owner);
    if (auto* icon = _driverIcon.get()) icon->SetSprite(props.Driver->Icon);
    if (auto* radio = GetComponentInChildren<DriverMessageView>(true))
        if (auto* portrait = radio->_portrait.get()) portrait->SetSprite(props.Driver->Icon);

    if (auto* pit = GetComponentInChildren<PitButton>(true)) pit->Bind(car);
    if (auto* boost = GetComponentInChildren<BoostButton>(true)) boost->Bind(car);
    if (auto* ko = GetComponentInChildren<KOButton>(true)) ko->Bind(car);

    // The laps figure stays hidden until the first non-zero amount arrives, so no "0.0 Laps" shows
    // before there is an estimate.
    if (auto* info = _fuelInfo.get()) info->SetEnabled(false);

    // One pulsing colour for all three warning outlines; an outline shows only while enabled.
    engine::Tweens::To([this] { return _pulse; },
                       [this](const engine::Vec4& c) {
                           // The getter above reads this member, so it has to follow the tween.
                           // Alpha runs from 1 to 0 in 0.5 seconds and back again, one full pulse
                           // per second.
                           _pulse = c;
                           for (auto* out : {_tyreOut.get(), _fuelOut.get(), _healthOut.get()})
                               if (out) out->SetEffectColor(c);
                       },
                       engine::Color(1.0f, 0.0f, 0.0f, 0.0f), 0.5f)
        .From(engine::Color(1.0f, 0.0f, 0.0f, 1.0f))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(*this);

    props.TyreLifeTime
        .Subscribe([this](const float& v) {
            if (auto* bar = _tyre.get()) bar->SetFillAmount(v);
            if (auto* info = _tyreInfo.get()) info->SetText(Percent(v));
            // Compares the raw fraction, not the rounded text: 0.296 reads "30%" yet lights the
            // outline, while exactly 0.3 does not.
            if (auto* out = _tyreOut.get()) out->SetEnabled(v < kWarning);
        })
        .AddTo(owner);
    props.FuelPercentage
        .Subscribe([this](const float& v) {
            if (auto* bar = _fuel.get()) bar->SetFillAmount(v);
            if (auto* out = _fuelOut.get()) out->SetEnabled(v < kWarning);
        })
        .AddTo(owner);
    props.FuelLapAmount
        .Subscribe([this](const float& v) {
            auto* info = _fuelInfo.get();
            if (!info) return;
            // Nothing here switches it off again, so a later 0 is shown as "0.0 Laps".
            if (v != 0.0f) info->SetEnabled(true);
            char buf[32];
            // One decimal, so 3.46 reads "3.5 Laps"; snprintf cuts off anything beyond the buffer
            // and still terminates it.
            std::snprintf(buf, sizeof buf, "%.1f Laps", double(v));
            info->SetText(buf);
        })
        .AddTo(owner);
    props.HealthPercentage
        .Subscribe([this](const float& v) {
            if (auto* bar = _health.get()) bar->SetFillAmount(v);
            if (auto* info = _healthInfo.get()) info->SetText(Percent(v));
            if (auto* out = _healthOut.get()) out->SetEnabled(v < kWarning);
        })
        .AddTo(owner);
    car.RaceInfo->Lap
        .Subscribe([this](const int& n) {
            if (auto* text = _lapText.get()) text->SetText("LAP " + std::to_string(n));
        })
        .AddTo(owner);
    props.Tyre
        .Subscribe([this](const Properties::TyreRef& t) {
            // Without a tyre the icon and colours of the last one stay.
            if (!t) return;
            if (auto* icon = _tyreIcon.get()) icon->SetSprite(t->Icon);
            if (auto* bar = _tyre.get()) bar->SetColor(t->Color);
            // The backing takes the compound's own hue with 0.5 less brightness, so it stays
            // recognisable behind the bar.
            if (auto* back = _tyreBack.get()) back->SetColor(Darker(t->Color, 0.5f));
        })
        .AddTo(owner);
}

void PlayerCarView::SetUpRadio(CarStateManager& car) {
    auto* radio = GetComponentInChildren<DriverMessageView>(true);
    if (!radio) return;
    engine::Ptr<DriverMessageView> view(radio);
    // Shared by both subscriptions below. It holds the message view by handle and looks up the car
    // on each call, so a late value after either is gone does nothing.
    auto ask = [this, view](const char* msg) {
        DriverMessageView* r = view.get();
        CarStateManager* c = _car.get();
        // A request is dropped, not queued, while a message is showing or the car is already in
        // some stage of pitting. There is no once-only flag: the next value below 0.2 asks again.
        if (!r || !c || r->OnDisplay || c->PittingStatus.Value() != PitStatus::NoPit) return;
        // The action opens the pit button, looked up when it runs and not when the message is
        // shown.
        r->Display(msg, "PIT STOP", [this] {
            if (auto* pit = GetComponentInChildren<PitButton>(true)) pit->ForceOpen();
        });
    };
    CarPropertyManager& props = *car.PropertyManager;
    props.TyreLifeTime
        .Subscribe([ask](const float& v) {
            if (v < kRadio) ask("My tyres are almost gone! We should box now!");
        })
        .AddTo(gameObject());
    props.HealthPercentage
        .Subscribe([ask](const float& v) {
            if (v < kRadio) ask("I got damage! It slows me down. We should box to repair!");
        })
        .AddTo(gameObject());
}

void PlayerCarView::SetUpTutorial(CarStateManager& car) {
    // Each prompt once; the flags only go from false to true.
    auto pitShown = std::make_shared<bool>(false);
    // Held through a shared pointer because the lambda's captures are const and may be copied;
    // every copy then sees the same flag.
    auto koShown = std::make_shared<bool>(false);
    car.PropertyManager->TyreLifeTime
        .Subscribe([pitShown](const float& v) {
            // Written as a negated comparison so that the prompt needs a value strictly below 0.3.
            if (*pitShown || !(v < kWarning)) return;
            *pitShown = true;
            if (TutorialView* tutorial = TutorialView::Find()) tutorial->ShowPit();
        })
        .AddTo(gameObject());
    engine::Ptr<CarStateManager> keep(&car);
    car.KnockOutAvailable
        .Subscribe([koShown, keep](const bool&) {
            // The value itself is ignored: becoming available and ceasing to be so both count.
            // Changes before lap 2 leave the flag alone, so the first one from lap 2 on still
            // prompts.
            const CarStateManager* c = keep.get();
            if (*koShown || !c || c->RaceInfo->Lap.Value() < kBoostLap) return;
            *koShown = true;
            if (TutorialView* tutorial = TutorialView::Find()) tutorial->ShowKO();
        })
        .AddTo(gameObject());
    _boostWatch = engine::EveryUpdate([this, keep] {
        const CarStateManager* c = keep.get();
        // The lap must be exactly 2 and its covered share above 0.25. On lap 1, or at 0.25
        // precisely, the watch just waits for the next frame.
        if (!c || c->RaceInfo->Lap.Value() != kBoostLap || !(c->RaceInfo->LapPercent > kBoostLapShare))
            return;
        if (TutorialView* tutorial = TutorialView::Find()) tutorial->ShowBoost();
        // Kept as the last statement: disposing the watch may destroy this lambda along with its
        // captures, so nothing may use them afterwards.
        _boostWatch.Dispose();
    });
}

// Moves only the vertical anchor position, between 0 and -1000. The InBack easing first pulls
// slightly the opposite way before the slide sets off.
void PlayerCarView::Hide(bool state) {
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        engine::ui::UiTweens::AnchorPosY(*rect, state ? kHiddenY : 0.0f, 1.0f).SetEase(engine::Ease::InBack);
}

}  // namespace Racing::Car::Views

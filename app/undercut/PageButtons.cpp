/*
 * Turns the visible widgets and a few facts of the race into two JSON texts and hands them to the
 * page's JavaScript, which parses them into objects on Module. Buttons and Game each build one
 * value from live state, and PublishButtons serialises both before crossing over. Outside the web
 * build only an empty PublishButtons remains.
 */
#include "app/undercut/PageButtons.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page glue is JavaScript inside C++ (EM_ASM), whose $0 arguments clang would flag.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/GameCore.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Vorlo/Data/JsonValue.h"

namespace undercut {

#ifdef __EMSCRIPTEN__
namespace {

// A missing object, "Icon" child or Image each falls through to an empty name.
std::string IconOf(engine::Scene& scene, const std::string& path) {
    engine::GameObject* button = scene.Find(path);
    engine::GameObject* icon = button ? button->FindChild("Icon") : nullptr;
    auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    return image ? image->GetSprite().name : "";
}

Vorlo::Data::Json Buttons(engine::Scene& scene, const std::vector<engine::ui::WidgetMatch>& buttons) {
    Vorlo::Data::Json out = Vorlo::Data::Json::array();
    const float width = float(engine::Screen::Width()), height = float(engine::Screen::Height());
    for (const engine::ui::WidgetMatch& match : buttons) {
        const engine::ui::WidgetInfo& w = match.widget;
        const engine::Vec2 at = engine::ui::ReferenceToScreen(scene, match.center);
        // The edges count as on the screen, so the published fractions stay within 0 to 1.
        if (at.x < 0.0f || at.y < 0.0f || at.x > width || at.y > height) continue;
        // Screen y grows upwards and the page's downwards: at height 720, y 180 becomes 1 - 0.25 =
        // 0.75. Disabled or covered buttons stay in, told apart by their flags.
        out.push_back({{"path", w.path},
                       {"text", w.text},
                       {"icon", IconOf(scene, w.path)},
                       {"x", at.x / width},
                       {"y", 1.0f - at.y / height},
                       {"on", w.interactable},
                       {"reach", match.reachable}});
    }
    return out;
}

Vorlo::Data::Json Game() {
    Vorlo::Data::Json game{{"race", ""},
                           {"playerSkin", ""},
                           {"volume", engine::AudioListener::Volume()},
                           {"time", engine::Time::UnscaledNow()}};
    // Without a profile the game instance is not touched; volume and time still go out.
    if (!GameCore::HasProfile()) return game;
    engine::GameObject* race = GameCore::Instance().CurrentRace();
    if (!race) return game;
    game["race"] = race->Name();
    // There is no break, so the last matching car wins.
    for (auto* car : race->GetComponentsInChildren<Racing::Car::CarPropertyManager>(true))
        if (car->Car && car->Car->IsPlayer) game["playerSkin"] = car->Car->Skin;
    return game;
}

}  // namespace

void PublishButtons(engine::Scene& scene, const std::vector<engine::ui::WidgetMatch>& all) {
    // Named locals keep the characters alive while the script copies them through the raw
    // pointers.
    const std::string buttons = Buttons(scene, all).dump();
    const std::string game = Game().dump();
    // clang-format off
    EM_ASM({
        Module.undercutButtons = JSON.parse(UTF8ToString($0));
        Module.undercutGame = JSON.parse(UTF8ToString($1));
    }, buttons.c_str(), game.c_str());
    // clang-format on
}
#else
void PublishButtons(engine::Scene&, const std::vector<engine::ui::WidgetMatch>&) {}
#endif

}  // namespace undercut

/*
 * Assembles three round buttons under one root element and hands them, with their icons and the on
 * and off sprites, to a SettingsView on that root. The root is the size of a single button and all
 * three are centred on it, so only their offsets set them apart. They are laid out in their opened
 * places; nothing here folds or hides them.
 */
#include "game/Scenes/SettingsDrawer.h"

#include "engine/ui/Sprite.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace ui = engine::ui;
using engine::Vec2;

namespace {

// A round dark button with an icon in the middle.
ui::Button& RoundButton(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                        float size, const std::string& sprite, ui::Image*& icon) {
    ui::RectTransform& r = Kit::Element(parent, name, anchor, pos, Vec2(size));
    ui::Image& disc = r.gameObject().AddComponent<ui::Image>();
    disc.SetSprite("circle");
    disc.SetColor(engine::Color(0.07f, 0.08f, 0.11f, 0.88f));
    ui::Button& button = r.gameObject().AddComponent<ui::Button>();
    // The icon spans 62 percent of the disc, about 81 for a button of 130, and lets taps through,
    // so it does not cover the disc's button.
    icon = &Kit::Icon(r.gameObject(), "Icon", sprite, Kit::kCentre, Vec2(0.0f), Vec2(size * 0.62f));
    return button;
}

}  // namespace

Vorlo::Views::SettingsView& BuildSettingsDrawer(engine::GameObject& parent,
                                                const SettingsDrawerLayout& layout) {
    ui::RectTransform& root =
        Kit::Element(parent, "Settings", layout.anchor, layout.position, Vec2(layout.size));
    engine::GameObject& g = root.gameObject();
    auto& view = g.AddComponent<Vorlo::Views::SettingsView>();

    // The toggles first, so the settings button draws over them as they fold into it.
    const Vec2 step = layout.opens * (layout.size + layout.gap);
    ui::Image* soundIcon = nullptr;
    ui::Image* hapticIcon = nullptr;
    ui::Image* gear = nullptr;
    // With the default layout a step is (0, -1) * (130 + 20) = (0, -150), so Sound lies 150 below
    // the settings button and Haptic 300.
    ui::Button& sound = RoundButton(g, "Sound", Kit::kCentre, step, layout.size, "sound_on", soundIcon);
    ui::Button& haptic =
        RoundButton(g, "Haptic", Kit::kCentre, step * 2.0f, layout.size, "haptics_on", hapticIcon);
    ui::Button& toggle = RoundButton(g, "Toggle", Kit::kCentre, Vec2(0.0f), layout.size, "gear", gear);

    // Both toggles are built showing their on sprites; the view gets both sprites of each pair.
    view._soundOnSprite = ui::Sprites::Get("sound_on");
    view._soundOffSprite = ui::Sprites::Get("sound_off");
    view._hapticOnSprite = ui::Sprites::Get("haptics_on");
    view._hapticOffSprite = ui::Sprites::Get("haptics_off");
    view._settingToggle = engine::Ptr<ui::Button>(&toggle);
    view._soundToggle = engine::Ptr<ui::Button>(&sound);
    view._hapticToggle = engine::Ptr<ui::Button>(&haptic);
    view._soundIcon = engine::Ptr<ui::Image>(soundIcon);
    view._hapticIcon = engine::Ptr<ui::Image>(hapticIcon);
    view._settingIcon = engine::Ptr<ui::Image>(gear);
    return view;
}

}  // namespace Scenes

#pragma once
// UiParts: the small pieces the screens' builders put interfaces together from, on the 1920 x 1080
// reference canvas: an element placed by one anchor point, a plain or rounded panel, a label, a button
// with its caption. Each returns the component it made, on a new child of `parent`.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::UiParts {

// An element placed by one anchor point of its parent (which is also its own pivot), `pos` from it.
engine::ui::RectTransform& Element(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                                   engine::Vec2 pos, engine::Vec2 size);
// A plain-coloured rectangle that takes no taps.
engine::ui::Image& Box(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                       engine::Vec2 pos, engine::Vec2 size, const engine::Color& color);
// A rectangle with rounded corners (the sliced "panel" sprite, or "panel_small" for small ones).
engine::ui::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size, const engine::Color& color, bool small = false);
// One line of text, vertically centred in its rectangle.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                        engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center);
// A rounded button in `color` with a bold centred caption.
engine::ui::Button& CaptionButton(engine::GameObject& parent, const std::string& name,
                                  const std::string& caption, engine::Vec2 anchor, engine::Vec2 pos,
                                  engine::Vec2 size, const engine::Color& color, float fontSize);

}  // namespace Scenes::UiParts

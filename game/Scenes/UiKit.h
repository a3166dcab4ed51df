#pragma once
// UiKit: the small builders the game's screens are made of: an element placed by one anchor, labels,
// panels and buttons in the game's look, icons. Sizes are reference pixels of the 1920 x 1080 canvas;
// at a phone's landscape screen (844 x 390 points) one point is about 2.8 of them, so anything a
// thumb presses is at least kMinTouch high and text at least kMinFont.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::Kit {

using engine::Color;
using engine::Vec2;

// A thumb's target (44 points on a phone) and the smallest text (12 points).
inline constexpr float kMinTouch = 122.0f;
inline constexpr float kMinFont = 34.0f;

// Anchor points (each also the element's pivot).
inline const Vec2 kCentre{0.5f, 0.5f};
inline const Vec2 kTopLeft{0.0f, 1.0f};
inline const Vec2 kTopRight{1.0f, 1.0f};
inline const Vec2 kTop{0.5f, 1.0f};
inline const Vec2 kBottom{0.5f, 0.0f};
inline const Vec2 kBottomLeft{0.0f, 0.0f};
inline const Vec2 kBottomRight{1.0f, 0.0f};
inline const Vec2 kLeft{0.0f, 0.5f};
inline const Vec2 kRight{1.0f, 0.5f};

// The game's colours.
inline const Color kPanelColor{0.07f, 0.08f, 0.11f, 0.90f};
inline const Color kCardColor{0.15f, 0.17f, 0.22f, 1.0f};
inline const Color kRed{0.85f, 0.16f, 0.16f, 1.0f};
inline const Color kGreen{0.16f, 0.66f, 0.36f, 1.0f};
inline const Color kGold{0.98f, 0.77f, 0.18f, 1.0f};
inline const Color kMuted{0.62f, 0.66f, 0.74f, 1.0f};
inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// An element placed by `anchor` (also its pivot), `pos` from it, of `size`.
engine::ui::RectTransform& Element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                                   Vec2 size);
// An element covering its parent.
engine::ui::RectTransform& Stretched(engine::GameObject& parent, const std::string& name);

// A rounded panel (the sliced "panel" sprite) in `color`.
engine::ui::Image& Panel(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                         Vec2 size, const Color& color = kPanelColor);
// A rounded panel covering its parent.
engine::ui::Image& PanelFill(engine::GameObject& parent, const std::string& name, const Color& color);

// A label; centred unless told otherwise.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                        Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                        engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center);
// A label covering its parent.
engine::ui::Text& LabelFill(engine::GameObject& parent, const std::string& name, const std::string& text,
                            float fontSize);

// A picture by its sprite name, tinted `color`; it takes no taps.
engine::ui::Image& Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                        Vec2 anchor, Vec2 pos, Vec2 size, const Color& color = kWhite);

// A rounded button in `color` with a bold label (its child "Label").
engine::ui::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                               Vec2 anchor, Vec2 pos, Vec2 size, const Color& color = kRed,
                               float fontSize = 48.0f);

// The button's label made by TextButton.
engine::ui::Text* ButtonLabel(engine::ui::Button& button);

}  // namespace Scenes::Kit

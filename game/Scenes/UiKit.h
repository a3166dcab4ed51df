#pragma once
// UiKit: the small builders every screen's interface is made of (the garage, the race screen, the
// pause menu, the results, the money counter and the minimap). Every element is placed by one anchor
// point of its parent (which is also its own pivot), an offset from it and a size, in reference pixels
// of the 1920 x 1080 canvas. On a phone held in landscape (844 x 390 points) the canvas is 1080 high
// and wider; one reference pixel is then about a third of a point, so text is never set below kMinFont
// and nothing a thumb presses is smaller than kMinTouch on its shorter side.
//
// Each builder makes a new child of `parent` and returns the component it made. Colours are each
// screen's own; the kit keeps only white, the colour of pictures shown as drawn.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::Kit {

using engine::Color;
using engine::Vec2;

// A thumb's target (44 points on a phone) and the smallest text (12 points): scale 390 / 1080.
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

inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Whether a picture takes the taps over it (and so keeps them from what lies under it).
enum class Taps { Take, Pass };

// An element placed by `anchor` (also its pivot), `pos` from it, of `size`.
engine::ui::RectTransform& Element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                                   Vec2 size);
// An element covering its parent.
engine::ui::RectTransform& Stretched(engine::GameObject& parent, const std::string& name);

// A plain colour over the element.
engine::ui::Image& Box(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       const Color& color, Taps taps = Taps::Take);
// A rounded panel in `color`: the sliced `sprite` ("panel", or "panel_small" for small corners).
engine::ui::Image& Panel(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                         Vec2 size, const Color& color, Taps taps = Taps::Take,
                         std::string_view sprite = "panel");
// A rounded panel covering its parent; it takes taps.
engine::ui::Image& PanelFill(engine::GameObject& parent, const std::string& name, const Color& color);
// A picture by its sprite name, fitted into the element keeping its proportions, tinted `color`; it
// takes no taps.
engine::ui::Image& Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                        Vec2 anchor, Vec2 pos, Vec2 size, const Color& color = kWhite);
// A bar anchored at its left end that empties towards it; it takes no taps.
engine::ui::Image& Bar(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                       const Color& color);

// One line of text (no wrapping), vertically centred in its rectangle.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                        Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                        engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center);
// Text that wraps onto more lines where it is wider than its rectangle, vertically centred.
engine::ui::Text& Paragraph(engine::GameObject& parent, const std::string& name, const std::string& text,
                            Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                            engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center);
// Centred text covering its parent, wrapping like Paragraph.
engine::ui::Text& ParagraphFill(engine::GameObject& parent, const std::string& name, const std::string& text,
                                float fontSize);

// A button in `color` with a bold one-line caption centred on it (its child "Caption", of the button's
// size). With a `face`, the face is the button's picture, sliced (a rounded "panel", or a shaded
// hud_face_* in white so the face shows its own colours); without one the button is a plain colour.
engine::ui::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                               const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                               const Color& color, float fontSize, std::string_view face = {});
// A button on a shaded face (a sliced hud_face_* picture, shown in its own colours).
engine::ui::Button& FaceButton(engine::GameObject& parent, const std::string& name, const std::string& face,
                               const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize);
// A rounded button in `color` whose bold caption (its child "Label") covers it and may wrap.
engine::ui::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                               Vec2 anchor, Vec2 pos, Vec2 size, const Color& color, float fontSize);
// The caption of a button made by TextButton.
engine::ui::Text* ButtonLabel(engine::ui::Button& button);

}  // namespace Scenes::Kit

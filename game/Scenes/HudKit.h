#pragma once
// HudKit: the small builders the race interface is made of, and its palette. Every element is placed
// by one anchor point (which is also its pivot), an offset from it and a size, in reference pixels of
// the 1920 x 1080 canvas. On a phone held in landscape the canvas is 1080 high and wider; one reference
// pixel is then about a third of a CSS pixel, so text is never set below kMinFont and nothing the
// player taps is smaller than kMinTouch on its shorter side.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::hud {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// 12 CSS px and 44 CSS px on a 390 px high landscape phone (scale 390 / 1080).
inline constexpr float kMinFont = 34.0f;
inline constexpr float kMinTouch = 122.0f;

// --- Palette.
inline const Color kPanel{0.05f, 0.07f, 0.11f, 0.86f};
inline const Color kCard{0.08f, 0.10f, 0.15f, 0.92f};
inline const Color kDark{0.14f, 0.15f, 0.18f, 1.0f};
inline const Color kOrange{0.96f, 0.55f, 0.12f, 1.0f};
inline const Color kRed{0.85f, 0.16f, 0.16f, 1.0f};
inline const Color kAccent{0.09f, 0.55f, 0.95f, 1.0f};
inline const Color kGreen{0.18f, 0.74f, 0.32f, 1.0f};
inline const Color kDim{0.70f, 0.75f, 0.82f, 1.0f};
inline const Color kInk{0.09f, 0.11f, 0.15f, 1.0f};
inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// --- Anchors.
inline const Vec2 kCentre{0.5f, 0.5f};
inline const Vec2 kTopLeft{0.0f, 1.0f};
inline const Vec2 kTopRight{1.0f, 1.0f};
inline const Vec2 kTop{0.5f, 1.0f};
inline const Vec2 kBottom{0.5f, 0.0f};
inline const Vec2 kBottomLeft{0.0f, 0.0f};
inline const Vec2 kBottomRight{1.0f, 0.0f};
inline const Vec2 kLeft{0.0f, 0.5f};
inline const Vec2 kRight{1.0f, 0.5f};

engine::ui::RectTransform& Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                                   Vec2 size);
// A plain colour over the element.
engine::ui::Image& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       const Color& color);
// A rounded panel (the sliced "panel" picture) in `color`; it takes no taps.
engine::ui::Image& Card(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                        const Color& color = kCard);
// A picture, fitted into the element keeping its proportions; it takes no taps.
engine::ui::Image& Icon(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                        Vec2 pos, Vec2 size, const Color& color = kWhite);
// A bar that empties from the right.
engine::ui::Image& Bar(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const Color& color);
engine::ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                        Vec2 pos, Vec2 size, float fontSize,
                        engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Left);
// A button with its own image and a centred caption as its first child.
engine::ui::Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                               Vec2 anchor, Vec2 pos, Vec2 size, const Color& color, float fontSize = 34.0f);
// A button on a shaded face (a sliced hud_face_* picture): the face is the button's image, in white so
// the face shows its own colours; the caption is its first child.
engine::ui::Button& FaceButton(GameObject& parent, const std::string& name, const std::string& face,
                               const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                               float fontSize = 40.0f);
// A tyre ring with the compound's short name inside.
engine::ui::ProgressRing& Ring(GameObject& parent, Vec2 anchor, Vec2 pos, float size,
                               engine::Ptr<engine::ui::Text>& alias);

}  // namespace Scenes::hud

/*
 * Composes screen elements from a few shared steps: Element or Stretched creates and places a
 * child, then Coloured, Rounded or Styled gives it a picture or text. The public builders are
 * mostly combinations of these, so a change to one step reaches every builder on top of it.
 * Buttons carry their picture on their own object and their caption on a child. What comes back is
 * a reference to the component, which the caller can go on adjusting.
 */
#include "game/Scenes/UiKit.h"

namespace Scenes::Kit {

namespace ui = engine::ui;

ui::RectTransform& Element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                           Vec2 size) {
    ui::RectTransform& r = ui::CreateUiObject(parent, name);
    // Anchor and pivot are the same point, so the offset runs from a corner of the parent to the
    // same corner of the element: with kTopLeft and (40, -40) the element's top left corner lies
    // 40 in and 40 down.
    r.SetAnchor(anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(pos);
    r.SetSize(size);
    return r;
}

ui::RectTransform& Stretched(engine::GameObject& parent, const std::string& name) {
    ui::RectTransform& r = ui::CreateUiObject(parent, name);
    r.Stretch();
    return r;
}

namespace {

ui::Image& Coloured(ui::RectTransform& r, const Color& color, Taps taps) {
    ui::Image& image = r.gameObject().AddComponent<ui::Image>();
    image.SetColor(color);
    // Set in both cases, so the result does not depend on the component's default.
    image.SetRaycastTarget(taps == Taps::Take);
    return image;
}

ui::Image& Rounded(ui::RectTransform& r, const Color& color, Taps taps, std::string_view sprite) {
    ui::Image& image = Coloured(r, color, taps);
    image.SetSprite(sprite);
    // Sliced drawing keeps the corners at their own size while the middle stretches, so one sprite
    // suits panels of different sizes.
    image.SetType(ui::ImageType::Sliced);
    return image;
}

// Wrapping is all that separates Label from Paragraph; both come through here.
ui::Text& Styled(ui::RectTransform& r, const std::string& text, float fontSize, ui::HorizontalAlign align,
                 bool wrap) {
    ui::Text& label = r.gameObject().AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, ui::VerticalAlign::Middle);
    label.SetWordWrap(wrap);
    return label;
}

}  // namespace

ui::Image& Box(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               const Color& color, Taps taps) {
    return Coloured(Element(parent, name, anchor, pos, size), color, taps);
}

ui::Image& Panel(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const Color& color, Taps taps, std::string_view sprite) {
    return Rounded(Element(parent, name, anchor, pos, size), color, taps, sprite);
}

ui::Image& PanelFill(engine::GameObject& parent, const std::string& name, const Color& color) {
    return Rounded(Stretched(parent, name), color, Taps::Take, "panel");
}

ui::Image& Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                Vec2 pos, Vec2 size, const Color& color) {
    // Taps pass through, so an icon placed on a button does not keep the press from it.
    ui::Image& icon = Box(parent, name, anchor, pos, size, color, Taps::Pass);
    icon.SetSprite(sprite);
    icon.SetPreserveAspect(true);
    return icon;
}

ui::Image& Bar(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const Color& color) {
    ui::Image& bar = Box(parent, name, kLeft, pos, size, color, Taps::Pass);
    // Only the kind and direction of the fill are set here; the amount is left to the caller,
    // through the returned image.
    bar.SetType(ui::ImageType::Filled);
    bar.SetFillMethod(ui::FillMethod::Horizontal);
    return bar;
}

ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                Vec2 pos, Vec2 size, float fontSize, ui::HorizontalAlign align) {
    return Styled(Element(parent, name, anchor, pos, size), text, fontSize, align, false);
}

ui::Text& Paragraph(engine::GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, ui::HorizontalAlign align) {
    return Styled(Element(parent, name, anchor, pos, size), text, fontSize, align, true);
}

ui::Text& ParagraphFill(engine::GameObject& parent, const std::string& name, const std::string& text,
                        float fontSize) {
    return Styled(Stretched(parent, name), text, fontSize, ui::HorizontalAlign::Center, true);
}

ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                       Vec2 anchor, Vec2 pos, Vec2 size, const Color& color, float fontSize,
                       std::string_view face) {
    ui::RectTransform& r = Element(parent, name, anchor, pos, size);
    // Without a face no sprite is set and the picture stays a plain rectangle; Rounded would ask
    // for a sprite with an empty name.
    if (face.empty()) {
        Coloured(r, color, Taps::Take);
    } else {
        Rounded(r, color, Taps::Take, face);
    }
    ui::Button& button = r.gameObject().AddComponent<ui::Button>();
    // The caption gets the button's size at the time of building. It is not stretched, so resizing
    // the button later does not resize the caption, unlike the one TextButton makes.
    Label(r.gameObject(), "Caption", caption, kCentre, Vec2(0.0f), size, fontSize).SetBold(true);
    return button;
}

ui::Button& FaceButton(engine::GameObject& parent, const std::string& name, const std::string& face,
                       const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
    // White is the tint that leaves the face's colours as drawn.
    return MakeButton(parent, name, caption, anchor, pos, size, kWhite, fontSize, face);
}

ui::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 pos, Vec2 size, const Color& color, float fontSize) {
    ui::RectTransform& r = Element(parent, name, anchor, pos, size);
    Rounded(r, color, Taps::Take, "panel");
    ui::Button& button = r.gameObject().AddComponent<ui::Button>();
    // The child's name is what ButtonLabel searches for, so the two must change together.
    ParagraphFill(r.gameObject(), "Label", text, fontSize).SetBold(true);
    return button;
}

// Returns null when there is no child called "Label". That is the case for buttons from MakeButton
// and FaceButton, whose text is called "Caption", so callers should pass only TextButton's.
ui::Text* ButtonLabel(ui::Button& button) {
    engine::GameObject* label = button.gameObject().FindChild("Label");
    return label ? label->GetComponent<ui::Text>() : nullptr;
}

}  // namespace Scenes::Kit

/*
 * Builds simple screen elements that let taps through by default: Box and Label switch their
 * raycast target off, and CaptionButton switches it on again for its own panel. Each builder adds
 * to a simpler one, from Element through Box and Panel to CaptionButton.
 */
#include "game/Scenes/UiParts.h"

namespace Scenes::UiParts {

using namespace engine::ui;
using engine::Vec2;

RectTransform& Element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                       Vec2 size) {
    RectTransform& r = CreateUiObject(parent, name);
    // Sharing one point for anchor and pivot means that Vec2(0.5f) with a zero offset centres the
    // element in its parent.
    r.SetAnchor(anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(pos);
    r.SetSize(size);
    return r;
}

Image& Box(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
           const engine::Color& color) {
    Image& image = Element(parent, name, anchor, pos, size).gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Image& Panel(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             const engine::Color& color, bool small) {
    Image& image = Box(parent, name, anchor, pos, size, color);
    image.SetSprite(small ? "panel_small" : "panel");
    image.SetType(ImageType::Sliced);
    return image;
}

Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, float fontSize, HorizontalAlign align) {
    Text& label = Element(parent, name, anchor, pos, size).gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, VerticalAlign::Middle);
    label.SetWordWrap(false);
    label.SetRaycastTarget(false);
    return label;
}

Button& CaptionButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                      Vec2 anchor, Vec2 pos, Vec2 size, const engine::Color& color, float fontSize) {
    Image& image = Panel(parent, name, anchor, pos, size, color);
    // Panel returns a picture that ignores taps, so without this line the button would have
    // nothing to be pressed on.
    image.SetRaycastTarget(true);
    Button& button = image.gameObject().AddComponent<Button>();
    // The caption covers the whole button but takes no taps, so presses on the text still reach
    // the panel beneath.
    Text& text = Label(image.gameObject(), "Caption", caption, Vec2(0.5f), Vec2(0.0f), size, fontSize);
    text.SetBold(true);
    return button;
}

}  // namespace Scenes::UiParts

#include "game/Scenes/UiKit.h"

namespace Scenes::Kit {

namespace ui = engine::ui;

ui::RectTransform& Element(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                           Vec2 size) {
    ui::RectTransform& r = ui::CreateUiObject(parent, name);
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
ui::Image& Rounded(ui::RectTransform& r, const Color& color) {
    ui::Image& image = r.gameObject().AddComponent<ui::Image>();
    image.SetSprite("panel");
    image.SetType(ui::ImageType::Sliced);
    image.SetColor(color);
    return image;
}

ui::Text& Styled(ui::RectTransform& r, const std::string& text, float fontSize, ui::HorizontalAlign align) {
    ui::Text& label = r.gameObject().AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, ui::VerticalAlign::Middle);
    return label;
}
}  // namespace

ui::Image& Panel(engine::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const Color& color) {
    return Rounded(Element(parent, name, anchor, pos, size), color);
}

ui::Image& PanelFill(engine::GameObject& parent, const std::string& name, const Color& color) {
    return Rounded(Stretched(parent, name), color);
}

ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                Vec2 pos, Vec2 size, float fontSize, ui::HorizontalAlign align) {
    return Styled(Element(parent, name, anchor, pos, size), text, fontSize, align);
}

ui::Text& LabelFill(engine::GameObject& parent, const std::string& name, const std::string& text,
                    float fontSize) {
    return Styled(Stretched(parent, name), text, fontSize, ui::HorizontalAlign::Center);
}

ui::Image& Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                Vec2 pos, Vec2 size, const Color& color) {
    ui::Image& image = Element(parent, name, anchor, pos, size).gameObject().AddComponent<ui::Image>();
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

ui::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 pos, Vec2 size, const Color& color, float fontSize) {
    ui::RectTransform& r = Element(parent, name, anchor, pos, size);
    Rounded(r, color);
    ui::Button& button = r.gameObject().AddComponent<ui::Button>();
    LabelFill(r.gameObject(), "Label", text, fontSize).SetBold(true);
    return button;
}

ui::Text* ButtonLabel(ui::Button& button) {
    engine::GameObject* label = button.gameObject().FindChild("Label");
    return label ? label->GetComponent<ui::Text>() : nullptr;
}

}  // namespace Scenes::Kit

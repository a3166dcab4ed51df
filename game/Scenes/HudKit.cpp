/*
 * Builds interface elements in layers, from a bare placed rectangle up to finished buttons and
 * rings. Element creates and places the object; Box adds a coloured image, which the card, icon,
 * bar and button builders then adjust, while Label and Ring put their own component straight on an
 * Element. Each builder returns a reference to what it added, so the caller can go on adjusting
 * it.
 */
#include "game/Scenes/HudKit.h"

#include "engine/ui/Sprite.h"

namespace Scenes::hud {

using namespace engine::ui;

RectTransform& Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform& r = CreateUiObject(parent, name);
    r.SetAnchor(anchor);
    // Anchor and pivot are the same point, so pos runs from that point of the parent to the same
    // point of the element. With anchor x 0, pos x 20 and width 100, it spans 20 to 120 from the
    // parent's left edge.
    r.SetPivot(anchor);
    r.SetAnchoredPosition(pos);
    r.SetSize(size);
    return r;
}

Image& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
           const Color& color) {
    RectTransform& r = Element(parent, name, anchor, pos, size);
    Image& image = r.gameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Image& Card(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
            const Color& color) {
    Image& card = Box(parent, name, anchor, pos, size, color);
    card.SetSprite("panel");
    card.SetType(ImageType::Sliced);
    // Decoration takes no part in pointer hits, so a card laid over a button does not block it.
    card.SetRaycastTarget(false);
    return card;
}

Image& Icon(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 pos,
            Vec2 size, const Color& color) {
    Image& icon = Box(parent, name, anchor, pos, size, color);
    icon.SetSprite(sprite);
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    return icon;
}

Image& Bar(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const Color& color) {
    Image& bar = Box(parent, name, kLeft, pos, size, color);
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetRaycastTarget(false);
    return bar;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
            Vec2 size, float fontSize, HorizontalAlign align) {
    RectTransform& r = Element(parent, name, anchor, pos, size);
    Text& label = r.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, VerticalAlign::Middle);
    label.SetWordWrap(false);
    return label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 pos, Vec2 size, const Color& color, float fontSize) {
    Image& image = Box(parent, name, anchor, pos, size, color);
    Button& button = image.gameObject().AddComponent<Button>();
    // The caption is a child as large as the button, so it moves with it and centres on it.
    Text& text = Label(image.gameObject(), "Caption", caption, kCentre, Vec2(0.0f), size, fontSize,
                       HorizontalAlign::Center);
    text.SetBold(true);
    return button;
}

Button& FaceButton(GameObject& parent, const std::string& name, const std::string& face,
                   const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
    Button& button = MakeButton(parent, name, caption, anchor, pos, size, kWhite, fontSize);
    // MakeButton put the Image on the button's own object, so this lookup finds it.
    Image* image = button.GetComponent<Image>();
    image->SetSprite(face);
    image->SetType(ImageType::Sliced);
    return button;
}

ProgressRing& Ring(GameObject& parent, Vec2 anchor, Vec2 pos, float size, engine::Ptr<Text>& alias) {
    RectTransform& r = Element(parent, "TyreRing", anchor, pos, Vec2(size));
    ProgressRing& ring = r.gameObject().AddComponent<ProgressRing>();
    ring.SetColor(kDark);
    ring.SetThickness(size * 0.14f);
    ring.SetRaycastTarget(false);
    // Hands the label back through alias, replacing what it held; its text starts empty. A size of
    // 50 asks for font size 25, raised to kMinFont if that is larger.
    alias = engine::Ptr<Text>(&Label(r.gameObject(), "Alias", "", kCentre, Vec2(0.0f), Vec2(size),
                                     std::max(kMinFont, size * 0.5f), HorizontalAlign::Center));
    alias->SetBold(true);
    return ring;
}

}  // namespace Scenes::hud

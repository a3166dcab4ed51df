/*
 * Builds the save notice's panel in code and shows it while the data manager has a text to tell.
 * The text flows one way: the manager's Notice drives Show, and the OK button only asks the
 * manager to dismiss it. BuildSaveNotice fills the handles that Start and Show use without null
 * checks, so it has to finish before either runs.
 */
#include "game/Game/SaveNoticeView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace ui = engine::ui;
using engine::Vec2;
using Vorlo::Data::VorloDataManager;

void SaveNoticeView::Start() {
    VorloDataManager::Instance()
        .Notice()
        .Subscribe([this](const std::string& text) { Show(text); })
        .AddTo(gameObject());
    _button->AddListener([] { VorloDataManager::Instance().DismissNotice(); });
}

void SaveNoticeView::Show(const std::string& text) {
    _text->SetText(text);
    // An empty text means there is no notice, so it closes the panel.
    _panel->SetActive(!text.empty());
}

namespace {

ui::Text& Label(engine::GameObject& parent, const char* name, float fontSize) {
    ui::RectTransform& rect = ui::CreateUiObject(parent, name);
    ui::Text& text = rect.gameObject().AddComponent<ui::Text>();
    text.SetFontSize(fontSize);
    // Rich text is off so that angle brackets in a message appear as written.
    text.SetRichText(false);
    text.SetAlignment(ui::HorizontalAlign::Center, ui::VerticalAlign::Middle);
    return text;
}

}  // namespace

SaveNoticeView& BuildSaveNotice(engine::GameObject& top) {
    ui::RectTransform& root = ui::CreateUiObject(top, "SaveNotice");
    root.Stretch();
    root.SetIgnoresSafeArea(true);  // the shade covers the whole screen; the panel is centred in it
    // The view sits on the root, not on the panel it hides, so it stays active and can open the
    // panel for a later notice.
    auto& view = root.gameObject().AddComponent<SaveNoticeView>();

    // A dimmed screen under the panel takes the taps meant for what lies beneath it.
    ui::RectTransform& shade = ui::CreateUiObject(root.gameObject(), "Panel");
    shade.Stretch();
    shade.gameObject().AddComponent<ui::Image>().SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));

    ui::RectTransform& box = ui::CreateUiObject(shade.gameObject(), "Box");
    box.SetAnchor(Vec2(0.5f));
    box.SetPivot(Vec2(0.5f));
    box.SetSize(Vec2(1240.0f, 560.0f));
    box.gameObject().AddComponent<ui::Image>().SetColor(engine::Rgba(22, 30, 48));

    ui::Text& message = Label(box.gameObject(), "Message", 50.0f);
    ui::RectTransform& messageRect = *message.rectTransform();
    messageRect.SetAnchor(Vec2(0.5f, 1.0f));
    messageRect.SetPivot(Vec2(0.5f, 1.0f));
    // The message spans 40 to 340 below the box's top. The button, 170 high and 50 above the
    // bottom, starts at 560 - 220 = 340, so the two just meet; making either taller needs a taller
    // box.
    messageRect.SetAnchoredPosition(Vec2(0.0f, -40.0f));
    messageRect.SetSize(Vec2(1140.0f, 300.0f));

    // A thumb-sized button: at a 390 px high landscape phone 170 reference pixels are over 60 px.
    ui::RectTransform& okRect = ui::CreateUiObject(box.gameObject(), "OkButton");
    okRect.SetAnchor(Vec2(0.5f, 0.0f));
    okRect.SetPivot(Vec2(0.5f, 0.0f));
    okRect.SetAnchoredPosition(Vec2(0.0f, 50.0f));
    okRect.SetSize(Vec2(420.0f, 170.0f));
    okRect.gameObject().AddComponent<ui::Image>().SetColor(engine::Rgba(214, 40, 40));
    ui::Button& ok = okRect.gameObject().AddComponent<ui::Button>();
    ui::Text& okLabel = Label(okRect.gameObject(), "Label", 64.0f);
    okLabel.SetText("OK");
    okLabel.SetBold(true);
    okLabel.rectTransform()->Stretch();

    view._panel = &shade.gameObject();
    view._text = &message;
    view._button = &ok;
    // Hidden until a notice arrives; the box is a child of the shade, so one switch covers both.
    shade.gameObject().SetActive(false);
    return view;
}

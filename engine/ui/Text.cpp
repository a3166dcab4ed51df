/*
 * Holds a label's settings and turns its string into runs on demand. Setters return early when
 * nothing changes and otherwise call SetDirty; those that affect the runs also clear runsValid_,
 * and Runs() parses again at the next request.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

namespace {
// Without rich text: the string as typed, broken only at line breaks.
std::vector<TextRun> PlainRuns(std::string_view s) {
    std::vector<TextRun> runs;
    size_t start = 0;
    // The test includes the end so that the pass after a final '\n' still runs; it finds an empty
    // line and stops. "a\n" gives a text run and a break, an empty string no runs.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string text;
        for (char ch : line)
            if (ch != '\r') text += ch;
        if (!text.empty()) runs.push_back(TextRun{TextRunKind::Text, std::move(text), -1, false});
        if (nl == std::string_view::npos) break;
        runs.push_back(TextRun{TextRunKind::LineBreak, {}, -1, false});
        start = nl + 1;
    }
    return runs;
}
}  // namespace

Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runsValid_ = false;
    SetDirty();
}

const std::vector<TextRun>& Text::Runs() const {
    if (!runsValid_) {
        // Replaces the vector's contents, so references into earlier runs do not outlive a change
        // of text.
        runs_ = richText_ ? ParseRichText(text_) : PlainRuns(text_);
        runsValid_ = true;
    }
    return runs_;
}

void Text::SetFontSize(float size) {
    // Clamped before the comparison, so a negative size on a label already at 0 changes nothing.
    size = std::max(size, 0.0f);
    if (size == fontSize_) return;
    fontSize_ = size;
    SetDirty();
}

void Text::SetAlignment(HorizontalAlign h, VerticalAlign v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    SetDirty();
}

void Text::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    SetDirty();
}

void Text::SetLineSpacing(float factor) {
    if (factor == lineSpacing_) return;
    lineSpacing_ = factor;
    SetDirty();
}

void Text::SetBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    SetDirty();
}

void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    // The same string splits differently under the other parser.
    runsValid_ = false;
    SetDirty();
}

void Text::SetSpriteSet(std::string name) {
    if (name == spriteSet_) return;
    spriteSet_ = std::move(name);
    SetDirty();
}

}  // namespace engine::ui

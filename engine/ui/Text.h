#pragma once
// Text: a label. Its string may hold rich-text tags (see RichText.h); Runs() gives it broken into runs
// for the renderer and PlainText() without tags. With richText off the string is shown as typed (line
// breaks still break). The renderer lays the runs out in the element's rectangle with the font size
// (reference pixels), line spacing (a factor of the font's line height), alignment and wrapping.
// `spriteSet` names the sprite set that <sprite=N> draws from ("" is the game's default set).
//
// Defaults: empty, white, font size 36, left and top aligned, word wrap on, line spacing 1, not bold,
// rich text on, not a raycast target (a label over a button leaves the tap to the button in any case,
// see EventSystem, and one beside it should not swallow taps).

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const { return PlainTextOf(Runs()); }

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    HorizontalAlign HAlign() const { return hAlign_; }
    VerticalAlign VAlign() const { return vAlign_; }
    void SetAlignment(HorizontalAlign h, VerticalAlign v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    bool RichText() const { return richText_; }
    void SetRichText(bool on);
    const std::string& SpriteSet() const { return spriteSet_; }
    void SetSpriteSet(std::string name);

    const char* TypeName() const override { return "Text"; }

private:
    std::string text_;
    float fontSize_ = 36.0f;
    HorizontalAlign hAlign_ = HorizontalAlign::Left;
    VerticalAlign vAlign_ = VerticalAlign::Top;
    bool wordWrap_ = true;
    float lineSpacing_ = 1.0f;
    bool bold_ = false;
    bool richText_ = true;
    std::string spriteSet_;
    mutable std::vector<TextRun> runs_;
    mutable bool runsValid_ = true;
};

}  // namespace engine::ui

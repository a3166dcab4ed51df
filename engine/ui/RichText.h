#pragma once
// Rich text of a Text label, broken into runs the renderer lays out one after another:
//   <sprite=N>  (or <sprite index=N>)  draws sprite N of the label's sprite set, inline;
//   <sup> ... </sup>                    raises the text between them (superscript; they nest);
//   a line break character '\n' (or <br>) starts a new line.
// Anything else between '<' and '>' is not a tag and is shown as typed, as is a malformed tag
// ("<sprite=x>"), so that a mistake in a text shows on screen instead of vanishing. A "</sup>" with no
// open superscript does nothing; one left open runs to the end.

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextRunKind { Text, Sprite, LineBreak };

struct TextRun {
    TextRunKind kind = TextRunKind::Text;
    std::string text;          // Text runs
    int sprite = -1;           // Sprite runs: the index in the sprite set
    bool superscript = false;  // Text and Sprite runs

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Adjacent text of the same raise is merged into one run; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view source);
// The runs as plain text: tags removed, line breaks as '\n', sprites as nothing.
std::string StripRichText(std::string_view source);
// The text of `runs`, as StripRichText.
std::string PlainTextOf(const std::vector<TextRun>& runs);

}  // namespace engine::ui

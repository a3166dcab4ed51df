/*
 * Splits a tagged string into text, sprite and line-break runs in a single pass. ParseRichText
 * hands ordinary characters and recognised tags to a Builder, which gathers characters until a tag
 * or break forces them out as a run. Tag names match in either case, and whatever ApplyTag rejects
 * stays in the text.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine::ui {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative char values other than EOF, which
    // bytes above 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// A sprite index: 1 to 6 decimal digits, optionally in double quotes.
bool ParseIndex(std::string_view s, int& out) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    // Six digits at most keep the value within 999999, so the int cannot overflow. Empty quotes
    // are rejected here too.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    out = v;
    return true;
}

// Flush stamps the gathered text with the current depth, so each method flushes before it changes
// the depth or adds another run.
class Builder {
public:
    void Char(char ch) { pending_ += ch; }
    void Flush() {
        if (pending_.empty()) return;
        bool sup = depth_ > 0;
        // Merging is needed because tags flush even when nothing lies between them:
        // "a<sup></sup>b" becomes the single run "ab".
        if (!runs_.empty() && runs_.back().kind == TextRunKind::Text && runs_.back().superscript == sup)
            runs_.back().text += pending_;
        else
            runs_.push_back(TextRun{TextRunKind::Text, pending_, -1, sup});
        pending_.clear();
    }
    void LineBreak() {
        Flush();
        runs_.push_back(TextRun{TextRunKind::LineBreak, {}, -1, false});
    }
    void Sprite(int index) {
        Flush();
        runs_.push_back(TextRun{TextRunKind::Sprite, {}, index, depth_ > 0});
    }
    void OpenSup() {
        Flush();
        ++depth_;
    }
    void CloseSup() {
        Flush();
        // A stray closing tag must not take the depth below 0, or the next opening tag would fail
        // to raise its text.
        if (depth_ > 0) --depth_;
    }
    std::vector<TextRun> Take() {
        Flush();
        return std::move(runs_);
    }

private:
    std::vector<TextRun> runs_;
    std::string pending_;
    int depth_ = 0;
};

// Applies the tag between '<' and '>' if it is one; false if it is not a tag.
bool ApplyTag(std::string_view tag, Builder& b) {
    if (EqualsNoCase(tag, "sup")) {
        b.OpenSup();
        return true;
    }
    if (EqualsNoCase(tag, "/sup")) {
        b.CloseSup();
        return true;
    }
    if (EqualsNoCase(tag, "br") || EqualsNoCase(tag, "br/")) {
        b.LineBreak();
        return true;
    }
    int index = 0;
    // 7 is the length of "sprite=", as 13 is that of "sprite index=" below. A bad index falls
    // through to false.
    if (StartsWithNoCase(tag, "sprite=") && ParseIndex(tag.substr(7), index)) {
        b.Sprite(index);
        return true;
    }
    if (StartsWithNoCase(tag, "sprite index=") && ParseIndex(tag.substr(13), index)) {
        b.Sprite(index);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view source) {
    Builder b;
    for (size_t i = 0; i < source.size(); ++i) {
        char ch = source[i];
        if (ch == '\n') {
            b.LineBreak();
        } else if (ch == '\r') {
            // "\r\n" is one break; a lone carriage return breaks nothing.
        } else if (ch == '<') {
            size_t close = source.find('>', i + 1);
            // A second '<' before the '>' means this one opens no tag. In "a < b<br>" the first
            // '<' is kept as text and the scan goes on to find the break.
            size_t reopen = source.find('<', i + 1);
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close) &&
                ApplyTag(source.substr(i + 1, close - i - 1), b)) {
                // The loop's increment then steps past the '>'.
                i = close;
            } else {
                // Only the '<' is added; the characters after it are scanned in their turn.
                b.Char(ch);
            }
        } else {
            b.Char(ch);
        }
    }
    return b.Take();
}

std::string PlainTextOf(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (r.kind == TextRunKind::Text) out += r.text;
        if (r.kind == TextRunKind::LineBreak) out += '\n';
    }
    return out;
}

std::string StripRichText(std::string_view source) { return PlainTextOf(ParseRichText(source)); }

}  // namespace engine::ui

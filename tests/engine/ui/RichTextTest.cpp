/*
 * Checks that marked-up strings are cut into text, sprite and line-break runs, and that Text keeps
 * its runs, plain string and revision in step with what it is given. The table feeds each source
 * to both the parser and the stripper, so the two have to agree on what counts as a tag.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace engine::ui;

namespace {

// Builders for the expected runs. Whole runs are compared, so the unused parts are filled in too:
// the index is -1 where there is no sprite, and sprites and breaks carry an empty string.
TextRun T(std::string s, bool sup = false) { return TextRun{TextRunKind::Text, std::move(s), -1, sup}; }
TextRun S(int index, bool sup = false) { return TextRun{TextRunKind::Sprite, {}, index, sup}; }
TextRun Br() { return TextRun{TextRunKind::LineBreak, {}, -1, false}; }

struct RichCase {
    const char* name;
    std::string source;
    std::vector<TextRun> runs;
    std::string plain;
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, BreaksTheStringIntoRuns) {
    const RichCase& c = GetParam();
    EXPECT_EQ(ParseRichText(c.source), c.runs);
    EXPECT_EQ(StripRichText(c.source), c.plain);
}

// Stripping drops sprites and turns each break into a newline. Text on both sides of a tag without
// effect joins into one run, as in UnopenedCloseDoesNothing. In NestedSuperscript the first close
// leaves the outer level open, so c is still raised and d is not. An unknown or malformed tag, or
// an index too large for an int, stays as literal text.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextTable,
    ::testing::Values(
        RichCase{"Money", "1200 <sprite=0>", {T("1200 "), S(0)}, "1200 "},
        RichCase{"Place", "2<sup>nd</sup>", {T("2"), T("nd", true)}, "2nd"},
        RichCase{"CostOnTwoLines", "COST\n500$", {T("COST"), Br(), T("500$")}, "COST\n500$"},
        RichCase{"UpgradeCaption", "UPGRADE\n150<sprite=0>", {T("UPGRADE"), Br(), T("150"), S(0)}, "UPGRADE\n150"},
        RichCase{"WindowsLineEnd", "A\r\nB", {T("A"), Br(), T("B")}, "A\nB"},
        RichCase{"BrTag", "A<br>B", {T("A"), Br(), T("B")}, "A\nB"},
        RichCase{"TagsIgnoreCase", "1<SUP>st</Sup>", {T("1"), T("st", true)}, "1st"},
        RichCase{"SpriteIndexForm", "<sprite index=12>x", {S(12), T("x")}, "x"},
        RichCase{"QuotedIndex", "<sprite=\"3\">", {S(3)}, ""},
        RichCase{"SpriteInSuperscript", "<sup><sprite=1></sup>", {S(1, true)}, ""},
        RichCase{"NestedSuperscript", "<sup>a<sup>b</sup>c</sup>d", {T("abc", true), T("d")}, "abcd"},
        RichCase{"UnopenedCloseDoesNothing", "a</sup>b", {T("ab")}, "ab"},
        RichCase{"UnclosedRunsToTheEnd", "a<sup>b", {T("a"), T("b", true)}, "ab"},
        RichCase{"EmptySuperscriptLeavesNothing", "a<sup></sup>b", {T("ab")}, "ab"},
        RichCase{"UnknownTagIsShown", "<b>bold</b>", {T("<b>bold</b>")}, "<b>bold</b>"},
        RichCase{"MalformedSpriteIsShown", "<sprite=x>", {T("<sprite=x>")}, "<sprite=x>"},
        RichCase{"NegativeSpriteIsShown", "<sprite=-1>", {T("<sprite=-1>")}, "<sprite=-1>"},
        RichCase{"HugeSpriteIsShown", "<sprite=99999999999>", {T("<sprite=99999999999>")}, "<sprite=99999999999>"},
        RichCase{"LoneBrackets", "a < b > c", {T("a < b > c")}, "a < b > c"},
        RichCase{"BracketBeforeATag", "x<<sup>2</sup>", {T("x<"), T("2", true)}, "x<2"},
        RichCase{"UnterminatedTag", "ab<sup", {T("ab<sup")}, "ab<sup"},
        RichCase{"Empty", "", {}, ""},
        RichCase{"OnlyBreaks", "\n\n", {Br(), Br()}, "\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, KeepsItsRunsInStepWithItsString) {
    engine::Scene scene;
    auto& g = scene.CreateGameObject("Label");
    g.AddComponent<RectTransform>();
    Text& text = g.AddComponent<Text>();
    EXPECT_FALSE(text.RaycastTarget()) << "labels leave taps alone by default";

    text.SetText("3<sup>rd</sup>");
    EXPECT_EQ(text.PlainText(), "3rd");
    uint64_t revision = text.Revision();
    text.SetText("3<sup>rd</sup>");
    EXPECT_EQ(text.Revision(), revision) << "the same string is no change";
    text.SetText("12<sup>th</sup>");
    EXPECT_GT(text.Revision(), revision);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{T("12"), T("th", true)}));

    // Without rich text the tags are shown; line breaks still break.
    text.SetRichText(false);
    // Switching the flag has to rebuild the runs from the stored string, as no SetText comes in
    // between.
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{T("12<sup>th</sup>")}));
    text.SetText("a<br>\nb");
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{T("a<br>"), Br(), T("b")}));
}

}  // namespace

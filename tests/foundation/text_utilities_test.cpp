/*
 * Checks string helpers that pick fields, classify numbers and paths, map kind names to ids, and
 * scan TeX text for bracketed groups. Most tests loop over a table of inputs and stream the input
 * into the assertion, so a failing row names itself. The group scanners take the read position by
 * reference and return the length of the group's content, so the tests check the return value and
 * mostly where the position ended up. No test shares state with another; the two that need a
 * resource module each build their own.
 */
#include "foundation/group_scan.h"
#include "foundation/resource_module.h"
#include "foundation/tex_path_check.h"
#include "foundation/text_utilities.h"

#include <cstring>
#include <gtest/gtest.h>

// Fields count from 0 and are split at bars only, so commas stay inside a field. An index past the
// last field, a negative index and null text each give an empty string.
TEST(PipeField, PicksTheNthField) {
    const struct {
        const char* text;
        int n;
        const char* field;
    } cases[] = {
        {"a,b|c,d|e", 0, "a,b"}, {"a,b|c,d|e", 1, "c,d"}, {"a,b|c,d|e", 2, "e"}, {"a,b|c,d|e", 3, ""},
        {"||x", 2, "x"},         {"||x", 1, ""},          {"", 0, ""},           {"abc", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipeField(c.text, c.n), c.field) << c.text << " " << c.n;
    EXPECT_EQ(PipeField(nullptr, 0), "");
}

// Blanks around the number are accepted but not inside it, and one side of the decimal point may
// be empty as long as the other has a digit. A minus may lead the number or the exponent, while a
// plus is refused in both places: 3e-0 passes, 1e+5 does not.
TEST(IsNumberText, DecimalNumbers) {
    const char* numbers[] = {"-12.5e-3", "  -12.5e-3  ", ".5", "5.", "0", "12", "1E5", "3e-0", "-.5"};
    const char* others[] = {"1e", "-", ".", "12a", "", " ", "+1", "1.2.3", "1e+5", "e5", "1 2", "--1", "-.", "1e-"};
    for (const char* text : numbers)
        EXPECT_TRUE(IsNumberText(text)) << '"' << text << '"';
    for (const char* text : others)
        EXPECT_FALSE(IsNumberText(text)) << '"' << text << '"';
    EXPECT_FALSE(IsNumberText(nullptr));
}

// The digits run on past F through the whole alphabet, so 35 is Z. Outside 0 to 35 the result is
// the null character, not the digit '0'.
TEST(HexDigitChar, DigitsThenLetters) {
    EXPECT_EQ(HexDigitChar(0), '0');
    EXPECT_EQ(HexDigitChar(9), '9');
    EXPECT_EQ(HexDigitChar(10), 'A');
    EXPECT_EQ(HexDigitChar(15), 'F');
    EXPECT_EQ(HexDigitChar(35), 'Z');
    EXPECT_EQ(HexDigitChar(36), 0);
    EXPECT_EQ(HexDigitChar(-1), 0);
}

TEST(MatchNamedKind, ComparesTheKindNamesIgnoringCase) {
    CResourceModule module;
    module.SetString(4139, "checkbox");
    module.SetString(4145, "text");
    // Stored one past the last accepted id, so a range check that is off by one would return 4146
    // here instead of 0.
    module.SetString(4146, "beyond");
    EXPECT_EQ(MatchNamedKind(&module, "CheckBox"), 4139u);
    EXPECT_EQ(MatchNamedKind(&module, "TEXT"), 4145u);
    EXPECT_EQ(MatchNamedKind(&module, "beyond"), 0u) << "only 4139 to 4145 count";
    EXPECT_EQ(MatchNamedKind(&module, "radio"), 0u);
    EXPECT_EQ(MatchNamedKind(&module, nullptr), 0u);
}

// A return of 0 can mean an empty group or no group; the position helps tell them apart. For {}x
// it stops at x, while for {open it runs to the end of the text.
TEST(FindBracedGroup, FindsTheNextGroupAndMovesPastIt) {
    const struct {
        const char* text;
        const char* group;
        const char* rest; // what follows the group, or null when the position is at the end
    } cases[] = {
        {"\\cmd{abc}tail", "abc", "tail"}, {"x[opt]{arg}", "opt", "{arg}"},
        {"{a{b}c}d", "a{b}c", "d"},        {"{a[b}c", "a[b", "c"},       // brackets are plain text in a brace group
        {"[a{]}b]c", "a{]}b", "c"},                                      // braces nest in a bracket group
        {"[a[b]c]d", "a[b]c", "d"},        {"\\{x\\}{y}", "y", ""},      // escaped braces open nothing
        {"{a\\}b}c", "a\\}b", "c"},        {"% {no}\n{yes}", "yes", ""}, // a comment hides its braces
        {"{a% }\n}b", "a% }\n", "b"},      {"{}x", "", "x"},
        {"no group", "", nullptr},         {"{open", "", nullptr},
        {"trailing\\", "", nullptr},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        const int length = static_cast<int>(std::strlen(c.text));
        // Starts with old content so that the rows without a group prove the output is emptied
        // rather than left as it was.
        CCharString group("old");
        const int found = FindBracedGroup(p, length, &group);
        EXPECT_EQ(group, c.group) << c.text;
        EXPECT_EQ(found, static_cast<int>(std::strlen(c.group))) << c.text;
        // The expected position is counted back from the end: for x[opt]{arg} the rest is 5
        // characters long, so the position must be 11 - 5 = 6, just after the closing bracket.
        EXPECT_EQ(p, c.rest ? c.text + length - std::strlen(c.rest) : c.text + length) << c.text;
    }
}

TEST(FindBracedGroup, StaysWithinTheGivenLength) {
    const char text[] = "ab{cd}ef";
    const char* p = text;
    // Five characters cover only ab{cd, so the scan finds no closer and stops at the limit. With
    // six the closer is included and the position lands right behind it.
    EXPECT_EQ(FindBracedGroup(p, 5, nullptr), 0) << "the closer lies beyond the length";
    EXPECT_EQ(p, text + 5);
    p = text;
    EXPECT_EQ(FindBracedGroup(p, 6, nullptr), 2);
    EXPECT_EQ(p, text + 6);
    const char* none = nullptr;
    EXPECT_EQ(FindBracedGroup(none, 4, nullptr), 0);
    p = text;
    EXPECT_EQ(FindBracedGroup(p, 0, nullptr), 0);
    EXPECT_EQ(p, text);
}

// The outermost pair is not counted, hence 400000 - 2. A scanner that recursed once per level
// could exhaust the stack on this input.
TEST(FindBracedGroup, DeepNestingDoesNotOverflow) {
    std::string text(200000, '{');
    text += std::string(200000, '}');
    const char* p = text.c_str();
    EXPECT_EQ(FindBracedGroup(p, static_cast<int>(text.size()), nullptr), 399998);
}

// Equal counts are not enough: in }{ the closer comes before anything is open. An escaped brace
// counts neither as opener nor as closer.
TEST(BracesBalance, EveryBraceClosesWhatItOpened) {
    struct Case {
        const char* text;
        bool balanced;
    };
    for (const Case& c : {Case{"", true}, Case{"a{b}{c{d}}", true}, Case{"\\{", true}, Case{"}{", false},
                          Case{"{a", false}, Case{"a}", false}, Case{"{\\}", false}}) {
        EXPECT_EQ(BracesBalance(c.text, static_cast<int>(std::strlen(c.text))), c.balanced) << c.text;
    }
}

TEST(FindDelimitedGroup, UsesTheGivenPairs) {
    const char text[] = "x(a(b)c)d";
    const char* p = text;
    CCharString group;
    EXPECT_EQ(FindDelimitedGroup(p, 9, &group, "(", ")"), 5);
    EXPECT_EQ(group, "a(b)c");
    EXPECT_STREQ(p, "d");

    // The percent sign starts a comment that hides the first closing bracket up to the line break,
    // so the group ends at the second one and holds 6 characters, the line break included.
    const char spaces[] = "[1cm%]\n]rest";
    p = spaces;
    EXPECT_EQ(FindDelimitedGroup(p, static_cast<int>(std::strlen(spaces)), &group, "[", "]"), 6);
    EXPECT_EQ(group, "1cm%]\n");
    p = spaces;
    EXPECT_EQ(FindDelimitedGroup(p, 4, &group, "[", "]]"), 0) << "openers and closers must pair up";
}

// Two dots pass only as a whole path component, so a/../b.tex is accepted and dir/a..b.tex is not.
// A colon passes only after a leading drive letter, and the extension may be in any case. True
// means refused, which is also the answer for null.
TEST(IsUnsafeTexPath, OnlyPlainTexPathsAreSafe) {
    const char* safe[] = {"..\\chapters\\intro.tex", "../chapters/intro.tex", "/home/u/doc-1.tex", "C:\\dir\\A.TEX",
                          "a/../b.tex", "x.Tex", ".tex", "../../a.tex",
                          // pdflatex and BibTeX read these marks in a file name.
                          "/home/u/my_papers/draft_2.tex", "a+b,c=d@e.tex"};
    const char* unsafe[] = {"my doc.tex", "a~b.tex",     "dir/a..b.tex", "a/b..tex",  "../a/..b/c.tex",
                            "doc.txt",    "doc.tex.bak", "tex",          "",          "C:dir:x.tex",
                            "déjà.tex",   "a%b.tex",     "...tex",       "d/a:b.tex", "a#b.tex"};
    for (const char* path : safe)
        EXPECT_FALSE(IsUnsafeTexPath(path)) << path;
    for (const char* path : unsafe)
        EXPECT_TRUE(IsUnsafeTexPath(path)) << path;
    EXPECT_TRUE(IsUnsafeTexPath(nullptr));
}

TEST(MatchNamedKind, TheEnglishResourcesNameEveryFieldType) {
    CResourceModule module;
    CCharString error;
    // Must stop the test on failure, because the loop below dereferences what FindString returns.
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    // Each name has to lead back to its own id, so two kinds sharing one text in the resources
    // would fail here.
    for (unsigned id = 4139; id <= 4145; ++id)
        EXPECT_EQ(MatchNamedKind(&module, module.FindString(id)->GetString()), id) << id;
    EXPECT_EQ(MatchNamedKind(&module, "Radio"), 4143u);
}

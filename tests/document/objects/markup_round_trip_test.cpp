#include "markup_fixture.h"
#include "round_trip_bodies.h"

#include "document/objects/markup_placeholder.h"
#include "document/objects/read_codes.h"
#include "document/objects/run.h"
#include "document/objects/word.h"

#include <string>

namespace {

class MarkupRoundTrip : public MarkupFixture, public ::testing::WithParamInterface<const char*> {};

// Bodies as the program writes them: read and written back, byte for byte.
TEST_P(MarkupRoundTrip, WritesTheBodyItRead) {
    const std::string body = GetParam();
    EXPECT_EQ(RoundTrip(body), body);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MarkupRoundTrip, ::testing::ValuesIn(kRoundTripBodies));

// Bodies written otherwise than the program writes them, and what they become.
struct Normalised {
    const char* body;
    const char* written;
};

class MarkupNormalised : public MarkupFixture, public ::testing::WithParamInterface<Normalised> {};

TEST_P(MarkupNormalised, WritesTheProgramsForm) {
    EXPECT_EQ(RoundTrip(GetParam().body), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MarkupNormalised,
                         ::testing::Values(
                             // A group of one object is that object; a group of several joins the list.
                             Normalised{"{a}", "a"}, Normalised{"{a b}c", "a bc"},
                             // Blanks in math are not kept; in text a run of blanks is one space.
                             Normalised{"$x + y$", "$x+y$"}, Normalised{"a  \r\n b", "a b"},
                             // A control word is always ended by one blank.
                             Normalised{"$\\sin(x)$", "$\\sin (x)$"}, Normalised{"\\quad   x", "\\quad x"},
                             // Comments and keywords that the reader passes over are dropped.
                             Normalised{"a % note\nb", "a b"}, Normalised{"a\\hline b", "ab"},
                             Normalised{"a\\label b", "ab"},
                             // A space after a control word is a control space, so that the word's blank
                             // does not swallow it.
                             Normalised{"a\\times \n x", "a\\times\\ x"},
                             // A command the catalogue does not know, read inside a text symbol, stands alone.
                             Normalised{"\\TEXTsymbol{\\nosuch}x", "\\nosuch x"},
                             // A text run without braces holds one item.
                             Normalised{"$a\\text b$", "$a\\text{b}$"}));

using MarkupStructure = MarkupFixture;

TEST_F(MarkupStructure, InlineMathInTextIsAMathRun) {
    std::unique_ptr<CObjectList> paragraph = Read("a $x$ b");
    ASSERT_EQ(paragraph->GetChildCount(), 5);
    CDocObject* run = paragraph->GetChildAt(3);
    EXPECT_EQ(run->GetKind(), MATH);
    EXPECT_EQ(run->GetMode(), MODE_TEXT);
    ASSERT_EQ(run->GetChildCount(), 1);
    EXPECT_EQ(run->GetChildAt(1)->GetKind(), WORD);
    EXPECT_EQ(run->GetChildAt(1)->GetMode(), MakeMode(STYLE_TEXT, MODE_MATH));
    EXPECT_EQ(Write(*run), "$x$");
}

TEST_F(MarkupStructure, StarredTaggedRunKeepsItsTag) {
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{section*}{Intro}");
    ASSERT_EQ(paragraph->GetChildCount(), 1);
    CDocObject* run = paragraph->GetChildAt(1);
    ASSERT_EQ(run->GetKind(), TAGDRUN);
    ASSERT_NE(run->GetTag(), nullptr);
    EXPECT_TRUE(run->GetTag()->IsStarred());
    EXPECT_EQ(run->GetTag()->GetId(), m_styles.FindTagByName("section"));
    EXPECT_EQ(run->GetChildAt(1)->GetMode(), MODE_TEXT | MODE_IN_RUN);
}

TEST_F(MarkupStructure, ObjectsNotBuiltYetKeepTheirKindAndMarkup) {
    std::unique_ptr<CObjectList> paragraph = Read("$a\\frac{1}{2}^{3}\\quad \\left[x\\right) $");
    CDocObject* math = paragraph->GetChildAt(1);
    ASSERT_EQ(math->GetKind(), MATH);
    const struct {
        int32_t kind;
        int subtype;
        const char* markup;
    } expected[] = {
        {WORD, 0, nullptr},  {FRACTION, 63000, "\\frac{1}{2}"},   {SCRIPT, 0, "^{3}"},
        {SPACE, 3, nullptr}, {FENCE, 63185, "\\left[x\\right) "},
    };
    ASSERT_EQ(math->GetChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CDocObject* child = math->GetChildAt(i + 1);
        EXPECT_EQ(child->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(child->GetSubtype(), expected[i].subtype) << i;
        if (!expected[i].markup)
            continue;
        auto* placeholder = dynamic_cast<CMarkupPlaceholder*>(child);
        ASSERT_NE(placeholder, nullptr) << i;
        EXPECT_EQ(placeholder->GetSubtype(), expected[i].subtype) << i;
        EXPECT_EQ(placeholder->GetMarkup(), expected[i].markup) << i;
    }
}

// Bad input: each body gives a clear result and no crash.
struct BadBody {
    const char* body;
    uint16_t code;
    const char* written;
};

class MarkupBadInput : public MarkupFixture, public ::testing::WithParamInterface<BadBody> {};

TEST_P(MarkupBadInput, ReadsWhatItCanAndSaysWhereItStopped) {
    uint16_t code = 0;
    std::unique_ptr<CObjectList> paragraph = Read(GetParam().body, MODE_TEXT, &code);
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(Write(*paragraph), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MarkupBadInput,
                         ::testing::Values(
                             // A closing brace with no group ends the paragraph there.
                             BadBody{"a}b", READ_GROUP_END, "a"},
                             // A group never closed ends with the text.
                             BadBody{"a{b c", READ_OK, "ab c"},
                             // Math never closed is dropped, and the reader says the list ended early.
                             BadBody{"a $x", READ_LIST_END, "a "},
                             // A command that the catalogue does not know is kept with its groups.
                             BadBody{"\\nosuchcommand{a}b", READ_OK, "\\nosuchcommand{a}b"},
                             // A body cut short inside an argument keeps what there is.
                             BadBody{"x\\frac{1", READ_OK, "x\\frac{1"}, BadBody{"ab\\", READ_OK, "ab"},
                             // A keyword that ends a list ends the paragraph.
                             BadBody{"a\\of b", 63119, "a"},
                             // A closing delimiter answers its glyph.
                             BadBody{"a\\right)", 57494, "a"}));

TEST_F(MarkupStructure, DeepNestingIsKeptAsMarkupBeyondTheReadersDepth) {
    constexpr int depth = 100000;
    const std::string body = std::string(depth, '{') + "x" + std::string(depth, '}');
    // The outer groups each hold one object and dissolve; from the 129th on, the groups are kept as they stand.
    const int kept = depth - 128;
    EXPECT_EQ(RoundTrip(body), std::string(kept, '{') + "x" + std::string(kept, '}'));

    std::string runs;
    for (int i = 0; i < 20000; ++i)
        runs += "$\\text{";
    EXPECT_NO_FATAL_FAILURE(RoundTrip(runs));
}

TEST_F(MarkupStructure, ParagraphOfManyIgnoredKeywordsReadsWithoutRecursion) {
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "\\hline ";
    EXPECT_EQ(RoundTrip(body + "x"), "x");
}

} // namespace

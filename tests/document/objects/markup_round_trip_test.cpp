#include "button_fixture.h"
#include "markup_fixture.h"
#include "round_trip_bodies.h"

#include "document/objects/attribute_list.h"
#include "document/objects/button_text.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/index_entry.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/read_codes.h"
#include "document/objects/run.h"
#include "document/objects/special_keywords.h"
#include "document/objects/style_switch.h"
#include "document/objects/word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "support/built_keyword_catalog.h"
#include "support/text_letters.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class MarkupRoundTrip : public MarkupFixture, public ::testing::WithParamInterface<const char*> {};

// Bodies as the program writes them: read and written back, byte for byte.
TEST_P(MarkupRoundTrip, WritesTheBodyItRead) {
    const std::string body = GetParam();
    EXPECT_EQ(RoundTrip(body), body);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MarkupRoundTrip, ::testing::ValuesIn(kRoundTripBodies));

// Bodies written otherwise than the program writes them, and what they become.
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
        {WORD, 0, nullptr},  {FRACTION, KEYWORD_FRAC, "\\frac{1}{2}"},   {SCRIPT, 0, "^{3}"},
        {SPACE, 3, nullptr}, {FENCE, KEYWORD_LEFT, "\\left[x\\right) "},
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
                             // What would end the paragraph early is kept as markup, and reading goes on: a
                             // closing brace with no group, math never closed, a keyword that ends a list, a
                             // closing delimiter, "&" outside a table.
                             BadBody{"a}b", READ_OK, "a}b"}, BadBody{"a $x", READ_OK, "a $x"},
                             BadBody{"a\\of b", READ_OK, "a\\of b"}, BadBody{"a\\right)b", READ_OK, "a\\right)b"},
                             BadBody{"a&b", READ_OK, "a&b"},
                             // A group never closed ends with the text.
                             BadBody{"a{b c", READ_OK, "ab c"},
                             // A command that the catalogue does not know is kept with its groups.
                             BadBody{"\\nosuchcommand{a}b", READ_OK, "\\nosuchcommand{a}b"},
                             // A body cut short inside an argument keeps what there is.
                             BadBody{"x\\frac{1", READ_OK, "x\\frac{1"}, BadBody{"ab\\", READ_OK, "ab"}));

// Bodies that changed on a save and reload: the first write is the program's form, and reading that back writes
// the same bytes.
class MarkupReadsBackAsWritten : public MarkupFixture, public ::testing::WithParamInterface<Normalised> {};

TEST_P(MarkupReadsBackAsWritten, FirstWriteIsStable) {
    const std::string written = RoundTrip(GetParam().body);
    EXPECT_EQ(written, GetParam().written);
    EXPECT_EQ(RoundTrip(written), written);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MarkupReadsBackAsWritten,
    ::testing::Values(
        // Characters that the scanner would join are kept apart by an empty group.
        Normalised{"a-\\U{2013}b", "a-{}--b"}, Normalised{"\\U{2013}\\U{2013}", "--{}--"},
        Normalised{"-\\U{2014}", "-{}---"}, Normalised{"!\\U{2018}x", "!{}`x"}, Normalised{"?\\U{2018}x", "?{}`x"},
        Normalised{"\\U{2019}\\U{2019}", "'{}'"},
        Normalised{"He said \\U{201c}\\U{2018}no\\U{2019}\\U{201d}", "He said ``{}`no'{}''"},
        Normalised{"$\\U{2018}\\U{2018}$", "$`{}`$"},
        // After a line break a bracket or a star is no argument of it.
        Normalised{"a\\\\{[}1] b", "a\\\\{[}1] b"}, Normalised{"a\\\\{*}b", "a\\\\{*}b"},
        Normalised{"a\\\\[2pt]{[}b]", "a\\\\[2pt]{[}b]"},
        // Nor is it after a space that follows a command kept as written.
        Normalised{"\\foo{x}~[a", "\\foo{x}~[a"}, Normalised{"\\foo{x}\\ [a", "\\foo{x}\\ [a"},
        // A break's number that gives no length is kept as written, not dropped.
        Normalised{"a\\\\[@2]b", "a\\\\[@2]b"}, Normalised{"a\\\\[2]b", "a\\\\[2pt]b"},
        // A tagged run that cannot be read is kept as markup; the rest of the paragraph is read on.
        Normalised{"a \\QTR{em}{} b c", "a \\QTR{em}{} b c"}, Normalised{"$a\\QTR{bf}{}b$ c", "$a\\QTR{bf}{}b$ c"},
        // Blanks between a tag's name and its content are passed over, as TeX passes them.
        Normalised{"a\\QTR{em} {x} b", "a\\QTR{em}{x} b"},
        // Display math in text is kept as it stands.
        Normalised{"x $$y$$ z", "x $$y$$ z"}, Normalised{"x $$y", "x $$y"},
        // Tag names of any length, starred or not.
        Normalised{"\\QTR{abcdefghijklmnopqrstuvwxyzabcde*}{x}", "\\QTR{abcdefghijklmnopqrstuvwxyzabcde*}{x}"},
        Normalised{"\\QTR{a-tag-name-longer-than-thirty-two-bytes}{x}",
                   "\\QTR{a-tag-name-longer-than-thirty-two-bytes}{x}"},
        // A group around a command kept as markup keeps its braces: the command may be a declaration.
        Normalised{"{\\bf x} y", "{\\bf x} y"}, Normalised{"{\\foo}x", "{\\foo}x"},
        // A one-letter command that the catalogue does not know is kept like a longer one.
        Normalised{"\\R x", "\\R x"}, Normalised{"a\\R{b}", "a\\R{b}"}, Normalised{"a\\U x", "a?x"},
        // A backslash at a line end is a control space; a blank on both sides of a comment is one space.
        Normalised{"\\TeX\\\nx", "\\TeX\\ x"}, Normalised{"\\TeX\\\r\nx", "\\TeX\\ x"},
        Normalised{"a % note\n b", "a b"},
        // Characters that would be read as a space are written by code.
        Normalised{"a\\symbol{32}b\\U{9}", "a\\symbol{32}b\\U{9}"}));

// Bodies the fuzz program found, as a paragraph of text or as the content of inline math: the first write reads
// back as it stands, and every letter and digit of the body's text is written.
struct FuzzFinding {
    std::string body;
    uint16_t style;
};

class MarkupFuzzFindings : public MarkupFixture, public ::testing::WithParamInterface<FuzzFinding> {};

TEST_P(MarkupFuzzFindings, FirstWriteIsStableAndKeepsTheText) {
    const std::string& body = GetParam().body;
    const std::string written = RoundTrip(body, GetParam().style);
    EXPECT_EQ(RoundTrip(written, GetParam().style), written);
    EXPECT_TRUE(KeepsTextLettersAndDigits(&m_catalog.Get(), body, written, (GetParam().style & MODE_MATH) != 0))
        << written;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MarkupFuzzFindings,
    ::testing::Values(
        // A stray "}" last in the text, after a group that math ended early.
        FuzzFinding{"{$}}", MATH_TEXT_STYLE},
        // A zero byte in a tag's name.
        FuzzFinding{std::string("\\QTR{se\0t}{x}", 13), MODE_TEXT},
        FuzzFinding{std::string("\\QTR{*\0\0}{I.\\foo}em", 19), MODE_TEXT},
        // A tagged-run keyword without its name right after it.
        FuzzFinding{"\\QTR sect \\hspace*{\\QTR{em}{v} good}", MODE_TEXT},
        // A stray "$" in math after a blank and a zero byte.
        FuzzFinding{std::string("d \0$mment\n{{{a}}} {x y}", 23), MATH_TEXT_STYLE},
        // An accent before a brace that closes nothing it opened.
        FuzzFinding{"q\\c}\\VR{,c,of{y$}", MATH_TEXT_STYLE},
        // A control word, a character that writes nothing, and a blank.
        FuzzFinding{"a\\ldots\\U{90} wi", MODE_TEXT},
        // Two spaces around a character that writes nothing.
        FuzzFinding{std::string("x} \\\0\0left", 10), MODE_TEXT},
        // A group never closed, the text ending in a backslash.
        FuzzFinding{"a{b{c \\leq \\", MODE_TEXT},
        // A space after a character written by its code.
        FuzzFinding{"a\\symbol{1}\\ b\\symbol{94}\\ c", MODE_TEXT},
        // Accents without an argument before a closing brace.
        FuzzFinding{"{2\\'}{3", MODE_TEXT}, FuzzFinding{"{2\\'}{3", MATH_TEXT_STYLE},
        FuzzFinding{"{2\\hat}3", MATH_TEXT_STYLE}, FuzzFinding{"\\NEG x", MODE_TEXT},
        // In math an accent reaches over blanks to its letter.
        FuzzFinding{std::string("B\0\\'\0 Ey", 8), MATH_TEXT_STYLE},
        // A control character made by a control symbol, whose code a symbol code would
        // read as a guillemet.
        FuzzFinding{"x\\\x13y", MATH_TEXT_STYLE},
        // A space character made by a control symbol or a symbol code.
        FuzzFinding{"$x\\\xa0y", MATH_TEXT_STYLE}, FuzzFinding{"x\\symbol{8195}y", MODE_TEXT},
        // A group ended early by "&" in math, kept whole up to its closing brace, after a
        // command and a keyword the reader passes over.
        FuzzFinding{"\\a\\HR{lpha &* \\left(b$} \\le\\t#xt{if", MATH_TEXT_STYLE},
        // A group whose reading went past its closing brace (a math run in it ended there).
        FuzzFinding{"\\a\\HR{lp $ h}$ $b$ c", MODE_TEXT},
        // Space characters without a form of their own, by name and by code.
        FuzzFinding{"$T$\\enquad\\U{2002}t H", MATH_TEXT_STYLE}, FuzzFinding{"$T$\\enquad\\U{2002}t H", MODE_TEXT},
        // A text run whose one item is a byte that the code page leaves undefined.
        FuzzFinding{"$q$\\text\x8fQ+}", MATH_TEXT_STYLE},
        // A stray brace after a control symbol that the scanner passes over.
        FuzzFinding{"{x}\\\x9e}}f", MODE_TEXT}, FuzzFinding{"x\\\x9e}}f", MODE_TEXT},
        // A script mark in text followed by a control byte and the end.
        FuzzFinding{"a_\x12\\\x01", MODE_TEXT}, FuzzFinding{"a_ b}", MODE_TEXT},
        FuzzFinding{std::string("\x01\0^\0\0\\\0\0\\", 9), MODE_TEXT},
        // A closing delimiter keyword followed by a group that holds no delimiter.
        FuzzFinding{"{\\right*}}]", MODE_TEXT}, FuzzFinding{"a\\right{*}}b", MODE_TEXT},
        // A keyword the reader passes over between a tag's name and its content.
        FuzzFinding{"\\QTR{em}\x0c\\CELL{x \\bf y}z", MODE_TEXT},
        // A star after a keyword in math, with a byte between that math passes over.
        FuzzFinding{std::string("\\NEG\0*2", 7), MATH_TEXT_STYLE},
        // A star after a command kept as written and a blank, then a bracket.
        FuzzFinding{std::string("\\s*\0*[", 6), MODE_TEXT},
        // An empty group after a command kept as written and a bracket it took, then a bracket.
        FuzzFinding{"\\Q[{}[", MODE_TEXT}, FuzzFinding{"\\Q[{}[", MATH_TEXT_STYLE},
        // A tag whose name ends in a star, named starred, after the plain tag was read.
        FuzzFinding{"\\QTR{section**}{a} \\QTR{em}{b\\QTR{section*}{c}", MODE_TEXT},
        // A control byte between the tagged-run keyword and the tag's name.
        FuzzFinding{"\\QTR\x1a{em}{b}c", MATH_TEXT_STYLE}, FuzzFinding{"\\QTR\x1a{em}{b}c", MODE_TEXT},
        FuzzFinding{"\\QTR\x1b\\HR{em}{b}c", MATH_TEXT_STYLE}, FuzzFinding{"\\QTR \\HR {em}{b}c", MODE_TEXT},
        // A text field with no brace after it, before a character written by its code.
        FuzzFinding{"\\TEXTFIELD\xa5", MODE_TEXT}, FuzzFinding{"\\TEXTFIELD\xa5", MATH_TEXT_STYLE},
        FuzzFinding{"{\\TEXTFIELD x}\\'", MODE_TEXT},
        // Counted content whose length is not written as the button writes it.
        FuzzFinding{"\\RAWTEX{0}{}", MODE_TEXT}, FuzzFinding{"\\RAWTEX{05}{abcde}x", MATH_TEXT_STYLE},
        FuzzFinding{"\\VERBATIM{2y}{ab}", MODE_TEXT},
        // Space arguments holding text the space does not write back.
        FuzzFinding{"\\pagebreak[x]", MODE_TEXT}, FuzzFinding{"\\nolinebreak[T]", MATH_TEXT_STYLE},
        FuzzFinding{"\\NEWLINE{b} c", MODE_TEXT}, FuzzFinding{"a\\\\*[q]b", MODE_TEXT},
        // A numbered field with other text than its number before its groups.
        FuzzFinding{"\\NUMBEREDFIELD3{}{}", MODE_TEXT}, FuzzFinding{"\\NUMBEREDFIELD[v{}{}", MATH_TEXT_STYLE},
        FuzzFinding{"\\NUMBEREDFIELD}{{}{}", MODE_TEXT},
        // A field that cannot be read, alone in a group that a closing brace ends.
        FuzzFinding{std::string("{\\TEXTFIELD\0}{A}\\C", 18), MODE_TEXT},
        FuzzFinding{"{\\NUMBEREDFIELD}{c}\\vv", MATH_TEXT_STYLE},
        // A button that cannot be read, a keyword the reader passes over, and a group.
        FuzzFinding{"\\KEYFIELD{}\\VR{}", MODE_TEXT}, FuzzFinding{"\\CITEFIELD{}{}\\VR{}", MATH_TEXT_STYLE},
        // A medium space in text right after a control word.
        FuzzFinding{"\\C\\;", MODE_TEXT}, FuzzFinding{"\\quad\\;b", MODE_TEXT},
        // A command field with text before its argument list, or two lists.
        FuzzFinding{"\\COMMANDFIELD}V[]{}{}", MODE_TEXT}, FuzzFinding{"\\COMMANDFIELD[a][b]{c}{d}", MODE_TEXT},
        // A field paragraph whose header would end inside a group of its content.
        FuzzFinding{"\\COMMANDFIELD{}{\\PARA{01'' \\U{e9}}}", MODE_TEXT},
        // Zero bytes in the text a field checks before its groups.
        FuzzFinding{std::string("\\NUMBEREDFIELD\0"
                                "4{}{}",
                                20),
                    MODE_TEXT},
        FuzzFinding{std::string("{\\TEXTFIELD\0x}{y}", 17), MATH_TEXT_STYLE},
        // A control byte between a button's keyword and its groups, which math passes over.
        FuzzFinding{std::string("\\TEXBUTTON\0{}{}", 15), MATH_TEXT_STYLE},
        FuzzFinding{std::string("\\TEXBUTTON\0{}{}", 15), MODE_TEXT},
        // A letter after a length's number that is no unit.
        FuzzFinding{"a\\\\[3E]b", MODE_TEXT},
        // A rule whose part is a number without a unit.
        FuzzFinding{"\\RULE{3}", MODE_TEXT}, FuzzFinding{"\\RULE{1pt}{4}{2pt}x", MATH_TEXT_STYLE},
        // A length whose number gives none, after a byte the glue reader passes over.
        FuzzFinding{"\\hspace{\x8b"
                    "3}",
                    MODE_TEXT},
        FuzzFinding{"\\vspace{3}", MODE_TEXT},
        // A control byte and a star after a button that cannot be read.
        FuzzFinding{std::string("\\TEXBUTTON\0*{}", 14), MATH_TEXT_STYLE},
        FuzzFinding{std::string("\\TEXBUTTON\0*{}", 14), MODE_TEXT},
        // A command field's argument list that ends early in math.
        FuzzFinding{"\\COMMANDFIELD[$x]{}{}", MATH_TEXT_STYLE}, FuzzFinding{"\\COMMANDFIELD[x}y]{}{}", MATH_TEXT_STYLE},
        // A field that cannot be read, followed by a comment holding a brace.
        FuzzFinding{"$\\NUMBEREDFIELD%}$\n$$\n", MODE_TEXT}, FuzzFinding{"{\\TEXTFIELD%}\n}x", MATH_TEXT_STYLE},
        FuzzFinding{"{\\TEXTFIELD\\}x}y", MODE_TEXT},
        // A field paragraph whose reading stops before its end.
        FuzzFinding{" \\NUMBEREDFIELD{}{\\PARA{\\MLSUBEND\x7fx}}G", MODE_TEXT},
        FuzzFinding{"\\COMMANDFIELD{}{\\PARA{a}\\PARA{b\\right)c}}", MATH_TEXT_STYLE},
        // An index entry's display text whose reading stops before its end.
        FuzzFinding{"\\index{@\\right)s}", MODE_TEXT}, FuzzFinding{"\\index{a@\\of{y}}", MATH_TEXT_STYLE},
        FuzzFinding{"\\index{a@&b}", MODE_TEXT}, FuzzFinding{"\\index{a|see{b\\right) c}}", MODE_TEXT},
        // A link whose visible part ends early, or is empty while its other parts are not.
        FuzzFinding{"\\LINK{$I}", MATH_TEXT_STYLE}, FuzzFinding{"\\LINK{&p}", MODE_TEXT},
        FuzzFinding{"\\LINK{x}{$a}{}{}", MATH_TEXT_STYLE}, FuzzFinding{"\\LINK{}{a}{b}{c}", MODE_TEXT},
        // Counted content whose content group does not follow its count right away.
        FuzzFinding{"\\VERBATIM{}\x1a{}x", MATH_TEXT_STYLE}, FuzzFinding{"\\VERBATIM{}\x1a{}x", MODE_TEXT},
        // A rule's part holding a control symbol before a letter.
        FuzzFinding{"\\RULE{\\\\Q}", MODE_TEXT},
        // An accent before a comment and the end, as a script's argument.
        FuzzFinding{"_\\=%", MODE_TEXT},
        // An external call whose visible part ends early.
        FuzzFinding{"\\EXTCALL{}{$o}", MATH_TEXT_STYLE},
        // A group after the blank or control byte that ends a line break's keyword.
        FuzzFinding{std::string("\\NEWLINE\0{}", 11), MATH_TEXT_STYLE}, FuzzFinding{"\\NEWLINE {}x", MODE_TEXT},
        // A math accent in text, which has no text accent of its own.
        FuzzFinding{"\\vec\xff", MODE_TEXT}, FuzzFinding{"\\vec[", MODE_TEXT},
        // A field paragraph without a header whose content, written longer than read, starts as a header would.
        FuzzFinding{"\\COMMANDFIELD{}{\\PARA{D2dron\xff\xff\xff}}", MODE_TEXT},
        // A byte the code page leaves undefined between a button's keyword and a group.
        FuzzFinding{"\\index\x90{}", MODE_TEXT}, FuzzFinding{"\\index\x90{}", MATH_TEXT_STYLE},
        // A brace left open in what looks like a line break's bracketed argument.
        FuzzFinding{"\\\\[0{]", MODE_TEXT}, FuzzFinding{"\\\\[0{]", MATH_TEXT_STYLE},
        // A command kept as written, a byte that math passes over, a star and a bracket.
        FuzzFinding{std::string("\\s\0*[\\left]\xff", 12), MATH_TEXT_STYLE}, FuzzFinding{"\\A\\*[$]\xff", MODE_TEXT},
        FuzzFinding{"\\A\\[$]\xff", MODE_TEXT}, FuzzFinding{"\\A{x}\\[$]\xff", MODE_TEXT},
        FuzzFinding{"\\C[[", MODE_TEXT}, FuzzFinding{"\\C[[x", MATH_TEXT_STYLE},
        FuzzFinding{"\\Q\\VR{\\X}*", MODE_TEXT}, FuzzFinding{"\\Q\\VR{\\X}[$]\xff", MODE_TEXT},
        // A character code command without its group.
        FuzzFinding{std::string("{\\U}\0$", 6), MODE_TEXT}, FuzzFinding{"{\\U}$", MATH_TEXT_STYLE},
        // Accents on accents, with a zero byte before the letter.
        FuzzFinding{std::string("\\r\\b\0a", 6), MODE_TEXT}, FuzzFinding{std::string("\\r\\b\0a", 6), MATH_TEXT_STYLE},
        // A zero byte after the tagged-run keyword, then a backslash.
        FuzzFinding{std::string("\\QTR\0\\", 6), MODE_TEXT}, FuzzFinding{std::string("\\QTR\0\\", 6), MATH_TEXT_STYLE},
        // A bracket after a command kept as written that holds the brace closing the group around it.
        FuzzFinding{"{\\lg[\\X}{]l", MODE_TEXT}, FuzzFinding{"{\\lg[\\X}]l", MODE_TEXT},
        // A bracket after a command kept as written, or after a keyword that did not read its arguments.
        FuzzFinding{"\\QTR[[", MODE_TEXT}, FuzzFinding{"\\FORMFIELD[", MODE_TEXT},
        FuzzFinding{"\\pagebreak[t[{]}]Q", MODE_TEXT}, FuzzFinding{"\\nolinebreak[{[}]R]\r", MODE_TEXT},
        // A bracket first in a tagged run written after a command kept as written.
        FuzzFinding{"M\\ATRIX\\QTR{group}[p]", MODE_TEXT},
        // An accent over a group that holds no character, before a closing brace or the end.
        FuzzFinding{"{\\t{\x03}}", MATH_TEXT_STYLE}, FuzzFinding{"{_\\~}", MATH_TEXT_STYLE},
        // A tagged run that holds only what math passes over.
        FuzzFinding{"\\QTR{sec*}{\x1d} and", MATH_TEXT_STYLE},
        // A control byte between the groups of a field, which math passes over.
        FuzzFinding{"\\KEYFIELD{}\x15{}", MATH_TEXT_STYLE}, FuzzFinding{"\\KEYFIELD{a}\x15{b}", MATH_TEXT_STYLE},
        // A byte the scanner passes over after a command kept as written, with no group or star after it.
        FuzzFinding{"\\N\x8f[", MODE_TEXT},
        // A star after a command kept as written that ends in a star or a blank.
        FuzzFinding{"\\q*\\* ", MODE_TEXT}, FuzzFinding{"\\q* \\*[", MODE_TEXT},
        // A comment that ends in what looks like a command, at the end of a link's visible part.
        FuzzFinding{"\\LINK{$%\\e\n}", MODE_TEXT},
        // A link that cannot be read, with a line end before its group.
        FuzzFinding{"\\LINK\r{}", MODE_TEXT}, FuzzFinding{"\\LINK\r{}", MATH_TEXT_STYLE},
        // A lead-in that writes nothing between a command kept as written and a blank.
        FuzzFinding{"\\f\\QIT{}\x19"
                    "2",
                    MODE_TEXT},
        // A text run without its argument before the brace that closes its group.
        FuzzFinding{std::string("{\\text}\\r\0{$", 12), MATH_TEXT_STYLE}, FuzzFinding{"{\\text}x", MODE_TEXT},
        // An index entry's page format with a zero byte in it.
        FuzzFinding{std::string("\\index{|textbf\0p}", 17), MODE_TEXT},
        // A comment ended by a carriage return that a brace follows, in a link's visible part.
        FuzzFinding{"\\LINK{%\r{\n$}", MODE_TEXT},
        // A closing delimiter keyword, a keyword the reader passes over and a delimiter.
        FuzzFinding{"\\right\\QDT)[", MODE_TEXT}, FuzzFinding{"\\right\\QDT)[", MATH_TEXT_STYLE},
        // A character code command without its brace before the brace that closes its group.
        FuzzFinding{"{\\U}\\r\x01{$", MATH_TEXT_STYLE}, FuzzFinding{"{\\CHARCODE}\\r\x01{$", MATH_TEXT_STYLE},
        FuzzFinding{"a{\\CHARCODE}b", MODE_TEXT},
        // A button that cannot be read, a control symbol the scanner passes over and a comment at the end.
        FuzzFinding{std::string("\\index\\\0%", 9), MODE_TEXT},
        // A "$$" in a comment after display math is opened.
        FuzzFinding{"$$%$$\n\xf1", MODE_TEXT},
        // A lead-in without a group, then one that names no level.
        FuzzFinding{"\\QIT\\QIT{}{}", MODE_TEXT},
        // A text run whose argument would be math, in a group.
        FuzzFinding{"{\\text$}\\r\x01{$", MATH_TEXT_STYLE},
        // Counted content whose count runs past the text, then markup that a save writes longer.
        FuzzFinding{"\\RAWTEX{13}{}\\'\\}{\\}\\e\\", MATH_TEXT_STYLE},
        // A math accent of the system's own in text, which text writes with its text accent.
        FuzzFinding{"\\Qdot{e", MODE_TEXT},
        // Math ended by the brace of a text run, in a group.
        FuzzFinding{std::string("{\\text{$}}\\t\0{\\T", 16), MODE_TEXT}, FuzzFinding{"{$}}x", MODE_TEXT},
        // A rule that cannot be read, a group after a blank, and a letter under an accent.
        FuzzFinding{"\\RULE{T} {\xff\\n}", MODE_TEXT},
        // Counted content whose count does not fit, in a group or in a link's visible part with a comment.
        FuzzFinding{std::string("{\\RAWTEX{6}{}\n}\0_", 17), MODE_TEXT},
        FuzzFinding{"\\VERBATIM{7}{p\\LI\\RMF", MODE_TEXT}, FuzzFinding{"\\LINK{\\RAWTEX{6}{} n%ote\n}", MODE_TEXT},
        // A bracket closed in braces inside a command field's argument list.
        FuzzFinding{"\\COMMANDFIELD[{]}]{}{P}", MODE_TEXT},
        // Counted content that ends in a comment, and an index entry with a comment in its argument.
        FuzzFinding{"\\RAWTEX{}{%e", MODE_TEXT}, FuzzFinding{"\\index{@%!}\n}", MODE_TEXT},
        // A star or bracket after a button that cannot be read, a structure kept as written, or a starred line
        // break keyword.
        FuzzFinding{"\\index\\*", MODE_TEXT}, FuzzFinding{std::string("\\sup[]\\[\\left]\0", 15), MATH_TEXT_STYLE},
        FuzzFinding{std::string("\\NEWLINE*\0[]", 12), MATH_TEXT_STYLE},
        FuzzFinding{std::string("\\NEWLINE*\0[]", 12), MODE_TEXT},
        // Display math never closed in a group after a command kept as written.
        FuzzFinding{"\\E\\QLD{$$}\n", MODE_TEXT}, FuzzFinding{"\\M\\QLS{$$}\xff", MODE_TEXT},
        // A group after a blank that math drops, after a command kept as written.
        FuzzFinding{"\\n{} {\\RAWTEX{2}{}}\\", MATH_TEXT_STYLE},
        // A space that writes nothing between a command kept as written and a blank.
        FuzzFinding{std::string("\\z\\enquad\0e", 11), MODE_TEXT},
        // Counted content that does not fit, in a group after a keyword the reader passes over.
        FuzzFinding{"\\V\\VR{\\RAWTEX{3}{}} ", MODE_TEXT}, FuzzFinding{"\\B\\CELL{\\VERBATIM{2}{}} ", MATH_TEXT_STYLE},
        // A star or bracket after a negated character, or after a starred line break keyword.
        FuzzFinding{"\\not**", MODE_TEXT}, FuzzFinding{"\\not*[a]", MODE_TEXT}, FuzzFinding{"\\NEWLINE**", MODE_TEXT},
        FuzzFinding{std::string("\\NEWLINE*\0{a b}", 15), MODE_TEXT},
        // A line break's bracket never closed in math ended early.
        FuzzFinding{"$\\\\[&\\]$", MODE_TEXT}, FuzzFinding{"$\\\\[&\\]$", MATH_TEXT_STYLE},
        // An accent over a group that holds only a line end, before a letter.
        FuzzFinding{"{\\t{\r}}t", MATH_TEXT_STYLE}, FuzzFinding{"{\\t{\r}}t", MODE_TEXT},
        // An index entry's cross-reference in a tagged group, a star after a fence, a bracket holding a comment, and
        // a rule's part with an exponent.
        FuzzFinding{"\\index{|see\\QTR{group}{}}", MODE_TEXT},
        FuzzFinding{std::string("\\left(\\right>\0*", 15), MODE_TEXT}, FuzzFinding{"\\N[%]", MODE_TEXT},
        FuzzFinding{"\\RULE{0e-}", MODE_TEXT},
        // A comment in an external call's command.
        FuzzFinding{"\\EXTCALL{}{}{}{%}\r}", MODE_TEXT}, FuzzFinding{"\\EXTCALL{}{}{}{%{\r}", MODE_TEXT},
        // An accent over nothing before a group, and a bracket of a command kept as written that math ends early.
        FuzzFinding{"{\\'}{\\RAWTEX{}{ }}\\", MODE_TEXT}, FuzzFinding{std::string("$\0\\e[&\\]$", 9), MODE_TEXT},
        // A bracket after an accented character in a word, and scripts after a byte that math passes over.
        FuzzFinding{"\\r#[", MODE_TEXT}, FuzzFinding{std::string("\\lg\0^\xc4*", 7), MATH_TEXT_STYLE},
        // Counted content that does not fit, in a group that a structure kept as written takes.
        FuzzFinding{std::string("{\\sqrt}{\\RAWTEX{}{b}}\0", 22), MODE_TEXT},
        FuzzFinding{"\\sqrt{\\RAWTEX{1}{}}}x", MATH_TEXT_STYLE},
        // Counted content that does not fit, in math never closed; a comment in a line break's bracket.
        FuzzFinding{"$\\VERBATIM{10}{2}$}\x83\x83$", MODE_TEXT},
        FuzzFinding{"$\\VERBATIM{{2}8}{}}\xc5\r$\xc5\xc5$\xc5\r$", MODE_TEXT},
        FuzzFinding{"{\\MATRIX}{\\\\[%I{\r}]\xff", MODE_TEXT},
        // Counted content whose braces do not pair, in an external call's or a link's group.
        FuzzFinding{"{\\EXTCALL{}{\\RAWTEX{3}{a{b}}}", MODE_TEXT},
        FuzzFinding{"\\LINK{\\RAWTEX{1}{}}}{}{}{x}y", MODE_TEXT},
        // A brace that closes nothing in a command field's argument list.
        FuzzFinding{"$\\COMMANDFIELD[}]{}{}{$T$", MODE_TEXT},
        FuzzFinding{"$\\COMMANDFIELD[}]{}{}{$T$", MATH_TEXT_STYLE},
        // Material kept for its depth in an index entry's display text, inside groups never closed.
        FuzzFinding{std::string(",A{") + std::string(130, '{') + "\\index{aa@x\xb8{i$>$}0}", MODE_TEXT},
        // A lead-in's label whose reading stops early.
        FuzzFinding{"\\QIT{\\QLD{$i}}", MODE_TEXT}, FuzzFinding{"\\QIT{\\QLD{\\LISTEND\x93n}}", MODE_TEXT},
        // A percent sign in counted content, and in a tag's name in an external call's visible part.
        FuzzFinding{std::string("\\C{\\RAWTEX{10}{ayb%\x01\0\0anE}}U", 28), MODE_TEXT},
        FuzzFinding{"\\EXTCALL{}{\\QTR{%}{\n}}", MODE_TEXT},
        // A multi-line script keyword after an accent kept as written.
        FuzzFinding{"{\\NEG}\\MLSUB{}{", MODE_TEXT},
        // A form field keyword without the form's markup after it.
        FuzzFinding{"{\\FORMFIELD} x", MATH_TEXT_STYLE}, FuzzFinding{"{\\FORMFIELD} x", MODE_TEXT},
        // A keyword the reader passes over between a fence's closing keyword and what follows.
        FuzzFinding{"\\left(\\right\\PICTURE{)$\xff", MODE_TEXT},
        // An empty text run between a button that cannot be read and groups it would take.
        FuzzFinding{"\\RAWTEX\\text{}{}{}", MODE_TEXT},
        // Scripts after an operator kept as written and a byte the scanner passes over; a mark standing alone.
        FuzzFinding{"\\lg\x9d^[[", MODE_TEXT}, FuzzFinding{"\\lg\x9d^[[", MATH_TEXT_STYLE},
        FuzzFinding{"\\U331", MODE_TEXT}, FuzzFinding{"\\U331", MATH_TEXT_STYLE},
        // A bracket after a character code command that opens no option; a link that cannot be read in a group.
        FuzzFinding{"{\\U[} $", MODE_TEXT}, FuzzFinding{"{\\LINK{}\x15}{}[", MODE_TEXT},
        FuzzFinding{"{\\LINK{}\x15}{}[", MATH_TEXT_STYLE},
        // A comment between a text field's keyword and its group.
        FuzzFinding{"$\\TEXTFIELD%{}}\\M\r#", MODE_TEXT}, FuzzFinding{"\\EXTCALL{}{\\TEXTFIELD%{}\r}", MODE_TEXT},
        // A radical that cannot be read, alone in a group, before the keyword that would close its index.
        FuzzFinding{"{\\root}\\of[", MODE_TEXT},
        // A line break's length too small for the digits it is written with.
        FuzzFinding{"\\\\[.00001]", MODE_TEXT},
        // A mark standing alone after a letter, in its own word.
        FuzzFinding{"i{\\U331", MODE_TEXT}, FuzzFinding{"x{\\U{331}}", MATH_TEXT_STYLE},
        // A brace in a tag's name, inside an index entry.
        FuzzFinding{"\\index{@\\QTR{{}{x}}}}", MODE_TEXT},
        // Kept markup in a command field's argument list holding the list's closing bracket.
        FuzzFinding{"\\COMMANDFIELD[[$]]{e}{}", MODE_TEXT},
        // An unbraced text keyword before math that reads as nothing.
        FuzzFinding{"\\text$ $L", MODE_TEXT},
        // Display math closed inside a group it opened, in an index entry's display form.
        FuzzFinding{"\\index{@$${$$}}}", MODE_TEXT},
        // A "[" after a line break kept as written; a symbol code command without its group before "}".
        FuzzFinding{"\\\\[e[]]\\[$]\xff", MODE_TEXT}, FuzzFinding{"\\\\[c][[$]\x19", MODE_TEXT},
        FuzzFinding{"\\\\[[{S]}]", MODE_TEXT}, FuzzFinding{"{\\symbol} x", MODE_TEXT},
        // Counted content's count with no content group after it, before markup that writes a group.
        FuzzFinding{"\\RAWTEX{}\\left{", MODE_TEXT},
        // An operator kept as written alone in a group, before scripts.
        FuzzFinding{"{\\ln}_y[", MODE_TEXT},
        // A "[" after a link kept as written and a blank: the link takes its parts after blanks.
        FuzzFinding{std::string("\\LINK{}\0\\[][", 12), MODE_TEXT},
        // A control byte between scripts kept as written, which the next reading splits otherwise.
        FuzzFinding{"^k{_^\b^", MATH_TEXT_STYLE},
        // An accent over a mark that math cannot write, after a letter: the accent alone composes with it.
        FuzzFinding{"N\\v\\U323", MATH_TEXT_STYLE},
        // Counted content in what would be the count group of other counted content, inside a link.
        FuzzFinding{"\\LINK{\\VERBATIM{\\RAWTEX{3}{a{b}}}", MODE_TEXT},
        // A group written after a keyword kept as written, which reads it back as its argument.
        FuzzFinding{"\\index\\left{", MODE_TEXT},
        // A negative number of fills, which the stretch keyword cannot hold.
        FuzzFinding{"\\hspace{-1fill}", MODE_TEXT}));

// The letter check of the fuzz programs: a space's lengths, glue and priorities are held in range and written in one
// form, so their numbers and the words of a length are not text; every other letter and digit is.
struct LetterCheck {
    const char* body;
    const char* markup;
    bool keeps;
};

class TextLetterCheck : public MarkupFixture, public ::testing::WithParamInterface<LetterCheck> {};

TEST_P(TextLetterCheck, CountsTheTextOutsideASpacesLengths) {
    EXPECT_EQ(KeepsTextLettersAndDigits(&m_catalog.Get(), GetParam().body, GetParam().markup, false), GetParam().keeps);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TextLetterCheck,
    ::testing::Values(LetterCheck{"a\\\\[0pt]b", "a\\\\b", true},
                      LetterCheck{"a\\\\*[1pt plus 0fil]b", "a\\\\*[1pt]b", true},
                      LetterCheck{"\\pagebreak[4]x", "\\pagebreak x", true},
                      LetterCheck{"\\hspace{\\stretch{250}}", "\\hspace{\\stretch{100}}", true},
                      LetterCheck{"\\RULE{0}{1pt}{2 pt}", "\\RULE{}{1pt}{2pt}", true},
                      // Other letters of an argument are text, and so is what follows a space's groups.
                      LetterCheck{"\\hspace{ab}", "\\hspace{}", false}, LetterCheck{"\\\\[2pt]3", "\\\\[2pt]", false},
                      // A group after a blank is no argument of a break.
                      LetterCheck{"a\\\\ [2pt]", "a\\\\ []", false},
                      // A comment in what looks like a break's argument is none, nor is a brace in it.
                      LetterCheck{"\\\\{%r}", "\\\\", true}, LetterCheck{"\\\\[%]E", "\\\\{[}", true},
                      // Numbers outside a space's arguments are text.
                      LetterCheck{"x0pt", "x", false}, LetterCheck{"\\vspace{1cm}5", "\\vspace{1cm}", false},
                      // A letter kept by its code in markup, or as an accented letter, is kept.
                      LetterCheck{"\x06$\\U66", " $\\U66", true},
                      LetterCheck{"$}$\\\"\x01"
                                  "A$",
                                  "$}$\\U{c4}$", true},
                      LetterCheck{"A", "\\U{c0}", true}, LetterCheck{"A", "\\U{e9}", false},
                      // A group after a line break is no argument of it: its letters are text.
                      LetterCheck{"\\\\\x01{\xfb$}", "\\\\{\xfb$}", true}, LetterCheck{"\\\\{u}", "\\\\", false},
                      // A j under an accent stands on the dotless j.
                      LetterCheck{"\\\\[\\^j[]", "\\\\{[}\\U{135}[]", true},
                      // A number's exponent in a space's argument, and a tag's name, are no text.
                      LetterCheck{"\\RULE{0e-}", "\\RULE{}{0pt}{0pt}", true}, LetterCheck{"\\RULE{0e}", "", false},
                      LetterCheck{"\\QTR{group}{x}", "x", true},
                      LetterCheck{"\\vspace{\\QTR{o}} \\H o", "\\vspace{\\QTR{o}} \\U{151}", true},
                      // Brackets nest in a space's argument; what a space's argument holds in the markup counts.
                      LetterCheck{"\\nolinebreak[[]33]", "\\nolinebreak[0]", true},
                      LetterCheck{"$$\\vspace{$$\\^j}", "$$\\vspace{$$\\U{135}}", true}));

TEST_F(MarkupStructure, DeletingBetweenTwoHyphensKeepsThemApart) {
    std::unique_ptr<CObjectList> paragraph = Read("a-b-c");
    ASSERT_EQ(paragraph->GetChildCount(), 5);
    ASSERT_TRUE(paragraph->DeleteChild(3, true, nullptr));
    const std::string written = Write(*paragraph);
    EXPECT_EQ(written, "a-{}-c");
    EXPECT_EQ(RoundTrip(written), written);
}

TEST_F(MarkupStructure, DeepNestingIsKeptAsMarkupBeyondTheReadersDepth) {
    constexpr int depth = 100000;
    const std::string body = std::string(depth, '{') + "x" + std::string(depth, '}');
    // Beyond the reader's depth the groups are kept as markup, and with them the outermost group around them, so
    // that what is written reads back the same.
    EXPECT_TRUE(RoundTrip(body) == body);
    EXPECT_TRUE(RoundTrip("a " + body + " b") == "a " + body + " b");

    std::string runs;
    for (int i = 0; i < 20000; ++i)
        runs += "$\\text{";
    EXPECT_TRUE(RoundTrip(runs) == runs);
}

TEST_F(MarkupStructure, ParagraphOfManyIgnoredKeywordsReadsWithoutRecursion) {
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "\\hline ";
    EXPECT_EQ(RoundTrip(body + "x"), "x");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs from the head of the list, as Parse leaves them.
Pairs ParsePairs(const char* text) {
    CAttributeList list;
    EXPECT_EQ(list.Parse(CCharString(text)), 0);
    Pairs pairs;
    for (const CAttributePair& pair : list.GetPairs())
        pairs.emplace_back(pair.key.GetString(), pair.value.GetString());
    return pairs;
}

TEST(CAttributeList, GivesThePairsOfTheTextLastFirst) {
    struct Case {
        const char* text;
        Pairs pairs;
    };
    const Case cases[] = {
        {R"(<INPUT TYPE="checkbox" NAME="agree" VALUE="yes" CHECKED>)",
         {{"CHECKED", ""}, {"VALUE", "yes"}, {"NAME", "agree"}, {"TYPE", "checkbox"}}},
        {R"(<INPUT TYPE="text" NAME="n" VALUE="" SIZE=12 GRADE MATH>)",
         {{"MATH", ""}, {"GRADE", ""}, {"SIZE", "12"}, {"VALUE", ""}, {"NAME", "n"}, {"TYPE", "text"}}},
        {"<input name=plain value=a\"b>", {{"value", "a"}, {"name", "plain"}}},
        {"  <INPUT\n\tNAME = \"spaced out\" >", {{"NAME", "spaced out"}}},
        {"<INPUT>", {}},
        {"", {}},
        {"INPUT NAME=\"x\">", {}},
        // A text that breaks off keeps the settings before the fault.
        {R"(<INPUT NAME="kept" VALUE="open)", {{"NAME", "kept"}}},
        {R"(<INPUT NAME="kept" VALUE=>)", {{"NAME", "kept"}}},
        {R"(<INPUT NAME="kept" ! VALUE="lost">)", {{"NAME", "kept"}}},
        {R"(<INPUT CHECKED)", {{"CHECKED", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePairs(c.text), c.pairs) << c.text;
}

TEST(CAttributeList, FindsKeysIgnoringCase) {
    CAttributeList list;
    list.Parse(CCharString(R"(<INPUT NAME="first" name="second" Checked>)"));
    EXPECT_STREQ(list.Get("name").GetString(), "second");
    EXPECT_TRUE(list.Has("CHECKED"));
    EXPECT_FALSE(list.Has("VALUE"));
    EXPECT_TRUE(list.Get("VALUE").IsEmpty());
    list.Parse(CCharString("<INPUT>"));
    EXPECT_FALSE(list.Has("NAME"));
}

TEST(CAttributeList, EscapedValuesReadBackAsTheyWere) {
    const char* values[] = {R"(say "hi")", "a > b < c", "&amp; stays", R"(\frac{1}{2} 50%)", "", "plain"};
    for (const char* value : values) {
        const CCharString escaped = EscapeAttributeValue(CCharString(value));
        EXPECT_EQ(escaped.FindOneOf("\"<>{}\\%"), -1) << value;
        CAttributeList list;
        list.Parse("<INPUT VALUE=\"" + escaped + "\">");
        EXPECT_STREQ(list.Get("VALUE").GetString(), value);
    }
}

TEST(CAttributeList, NamesItsTokens) {
    EXPECT_STREQ(CAttributeList::GetTokenName(1), "Tag");
    EXPECT_STREQ(CAttributeList::GetTokenName(10), "nullstring");
    EXPECT_STREQ(CAttributeList::GetTokenName(-2), "%error");
    EXPECT_STREQ(CAttributeList::GetTokenName(4), "SSLexTokenNotFound");
}

// The English catalogue's keywords 63254-63257: language, "Lumetra", type, MAPLEPLOT.
TEST(SpecialKeywords, RecognisesAnEnginePlot) {
    CBuiltKeywordCatalog catalog;
    struct Case {
        const char* text;
        bool plot;
    };
    const Case cases[] = {
        {"language \"Lumetra\", type \"MAPLEPLOT\"", true},
        {"{language  \"Lumetra\";type\t\"MAPLEPLOT\"}", true},
        {"language \"Lumetra\" type \"MAPLEPLOT\"", true},
        {"  x=1 language\"Lumetra\" ,type \"MAPLEPLOT\" rest", true},
        {"language \"Lumetra\", type \"MAPLEPLOT", true},
        {"language \"Lumetra\", type \"GRAPHIC\"", false},
        {"language \"Other\", type \"MAPLEPLOT\"", false},
        {"language \"Lumetra\", kind \"MAPLEPLOT\"", false},
        {"language \"Lumetra\", type MAPLEPLOT", false},
        {"language \"Lumetra\", type", false},
        {"language", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchSpecialKeywords(&catalog.Get(), c.text, static_cast<int>(std::strlen(c.text))), c.plot)
            << c.text;
}

TEST(SpecialKeywords, FirstKeywordMustStartWithinAHundredCharacters) {
    CBuiltKeywordCatalog catalog;
    const std::string tail = "language \"Lumetra\", type \"MAPLEPLOT\"";
    const std::string near = std::string(99, ' ') + tail;
    const std::string far = std::string(100, ' ') + tail;
    EXPECT_TRUE(MatchSpecialKeywords(&catalog.Get(), near.c_str(), static_cast<int>(near.size())));
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), far.c_str(), static_cast<int>(far.size())));
    // The length bounds the search.
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), tail.c_str(), 30));
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), nullptr, 10));
}

TEST(SpecialKeywords, NothingMatchesWithoutACatalogue) {
    const char* text = "language \"Lumetra\", type \"MAPLEPLOT\"";
    EXPECT_FALSE(MatchSpecialKeywords(nullptr, text, static_cast<int>(std::strlen(text))));
}

using StyleSwitchMarkup = MarkupFixture;

// A switch read from its markup holds the style and the word as written, blanks after it too, and writes them back;
// its clone does the same.
TEST_F(StyleSwitchMarkup, KeepsItsStyleAndItsWordAsWritten) {
    const struct {
        const char* body;
        int style;
        const char* written;
    } cases[] = {
        {"$\\MATHSTYLE{1}{\\ds}x$", 1, "\\ds"},
        {"$\\MATHSTYLE{3}{\\textstyle }x$", 3, "\\textstyle "},
        {"$x\\MATHSTYLE{5}{\\scriptstyle\n }$", 5, "\\scriptstyle\n "},
        {"$\\MATHSTYLE{7}{\\scriptscriptstyle}$", 7, "\\scriptscriptstyle"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        EXPECT_EQ(Write(*paragraph), c.body);
        CDocObject* math = paragraph->GetChildAt(1);
        ASSERT_NE(math, nullptr);
        const CStyleSwitch* found = nullptr;
        for (int i = 1; i <= math->GetChildCount(); ++i)
            if (math->GetChildAt(i)->GetKind() == STYLESWITCH)
                found = dynamic_cast<const CStyleSwitch*>(math->GetChildAt(i));
        ASSERT_NE(found, nullptr) << c.body;
        EXPECT_EQ(found->GetStyle(), c.style);
        EXPECT_EQ(found->GetWritten(), c.written);
        const std::unique_ptr<CDocObject> clone = found->Clone(nullptr);
        EXPECT_EQ(Write(*clone), Write(*const_cast<CStyleSwitch*>(found)));
    }
}

// Markup a switch cannot hold (a style that is none of the four, a cramped one, more than a word, no word) is kept
// as it was written, as no switch.
TEST_F(StyleSwitchMarkup, MarkupItCannotHoldIsKeptAsWritten) {
    for (const char* body : {"$\\MATHSTYLE{2}{\\ds}x$", "$\\MATHSTYLE{1}{\\ds x}$", "$\\MATHSTYLE{1}{ds}$",
                             "$\\MATHSTYLE{1}{}$", "$\\MATHSTYLE{1}$"}) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        EXPECT_EQ(Write(*paragraph), body);
        CDocObject* math = paragraph->GetChildAt(1);
        ASSERT_NE(math, nullptr);
        for (int i = 1; i <= math->GetChildCount(); ++i)
            EXPECT_NE(math->GetChildAt(i)->GetKind(), STYLESWITCH) << body;
    }
}

using IndexEntryTest = ButtonFixture;

class IndexRoundTrip : public ButtonFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(IndexRoundTrip, WritesTheEntryItRead) {
    ExpectRoundTrip<CIndexEntry>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bodies, IndexRoundTrip,
                         ::testing::Values("\\index{alpha@\\textit{alpha}!beta|textbf}", "\\index{x|see{y}}",
                                           "\\index{a!b!c}", "\\index{a{!}b}", "\\index{key|textit}",
                                           "\\index{a@A!b@B!c@C}", "\\index{x@$x$}", "\\index{a@}", "\\index{a\\!b}",
                                           "\\index{}"));

// What the entry cannot hold as it was written is kept as markup.
TEST_F(IndexEntryTest, ArgumentsOutsideTheModelAreKeptAsMarkup) {
    for (const char* body : {"\\index{a|(}", "\\index{a|textsf}", "\\index{a!b!c!d}", "\\index{a|see{b}c}",
                             "\\index{a|see b}", "\\index{a@{b!c}}"})
        ExpectKeptAsMarkup(body);
}

TEST_F(IndexEntryTest, LevelsDisplayFormsAndFormat) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha@\\textit{alpha}!beta|textbf}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKeywordId(), KEYWORD_INDEX);
    EXPECT_EQ(entry->GetCaptionId(), CTexButton::CAPTION_INDEX);
    EXPECT_EQ(entry->GetMainText(), "alpha");
    ASSERT_NE(entry->GetMainList(), nullptr);
    EXPECT_EQ(entry->GetMainList()->GetKind(), LIST);
    EXPECT_EQ(entry->GetMainList()->GetMode(), MODE_TEXT);
    EXPECT_EQ(Write(*entry->GetMainList()), "\\textit{alpha}");
    EXPECT_EQ(entry->GetSubText(), "beta");
    EXPECT_EQ(entry->GetSubList(), nullptr);
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_BOLD);

    paragraph = Read("\\index{x|see{y}}");
    entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetMainText(), "x");
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_SEE);
    ASSERT_NE(entry->GetSeeList(), nullptr);
    EXPECT_EQ(Write(*entry->GetSeeList()), "y");

    paragraph = Read("\\index{a!b{!}c!d}");
    entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetMainText(), "a");
    EXPECT_EQ(entry->GetSubText(), "b{!}c");
    EXPECT_EQ(entry->GetSubSubText(), "d");
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_PLAIN);
}

// The grouped see form is read as a see reference and written in the plain form.
TEST_F(IndexEntryTest, GroupedSeeReference) {
    EXPECT_EQ(RoundTrip("\\index{x|see\\QTR{group}{y}}"), "\\index{x|see{y}}");
}

CCommandMessage EntryMessage(int code, unsigned type) {
    CCommandMessage message(code, nullptr);
    message.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    message.SetUnsigned(1, type);
    return message;
}

TEST_F(IndexEntryTest, FromAMessageAndBackToProperties) {
    std::unique_ptr<CObjectList> display = Read("$x$");
    std::unique_ptr<CObjectList> see = Read("other");
    CCommandMessage message = EntryMessage(CMD_INSERT_OBJECT, 8);
    message.SetString(2, "x");
    message.SetPointer(3, display.get());
    message.SetString(4, "sub");
    message.SetPointer(8, see.get());
    message.SetInt(9, CIndexEntry::FORMAT_SEE);
    CIndexEntry entry(message, MODE_TEXT, nullptr);
    EXPECT_EQ(entry.GetKeywordId(), KEYWORD_INDEX);
    EXPECT_EQ(Write(entry), "\\index{x@$x$!sub|see{other}}");

    std::unique_ptr<CCommandMessage> properties = entry.BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetCode(), CMD_INDEX_ENTRY_PROPERTIES);
    unsigned type = 0;
    EXPECT_TRUE(properties->GetUnsigned(1, type));
    EXPECT_EQ(type, 7u);
    CCharString text;
    EXPECT_TRUE(properties->GetString(2, text));
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(properties->GetString(4, text));
    EXPECT_EQ(text, "sub");
    int format = 0;
    EXPECT_TRUE(properties->GetInt(9, format));
    EXPECT_EQ(format, CIndexEntry::FORMAT_SEE);
    CDocObject* mainCopy = nullptr;
    ASSERT_TRUE(properties->GetPointer(3, mainCopy));
    ASSERT_NE(mainCopy, nullptr);
    EXPECT_NE(mainCopy, entry.GetMainList());
    EXPECT_EQ(Write(*mainCopy), "$x$");
    DeleteMessageLists(*properties);

    // Applying the properties back gives the same entry.
    CIndexEntry other(KEYWORD_INDEX, MODE_TEXT);
    properties = entry.BuildPropertiesMessage(nullptr, nullptr);
    properties->SetCode(CMD_DECORATE);
    properties->SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    CEditContext context;
    EXPECT_EQ(other.HandleCommand(*properties, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(context.changed, 1);
    EXPECT_EQ(Write(other), Write(entry));
    DeleteMessageLists(*properties);
}

TEST_F(IndexEntryTest, MeasuresTheCaptionWithTheMainText) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha!beta}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    CMeasureResult result;
    entry->Measure(0, m_state, MODE_TEXT, &result, nullptr, nullptr);
    // The record is the caption's box with room for an interword space after it.
    CBox expected = CaptionBox("Index alpha");
    expected.width += m_device.GetFontParam(&m_view, m_state.GetCurrentFont(), 28);
    EXPECT_EQ(entry->GetCachedBox(&m_view), expected);
    DevicePoint position{10, 20};
    int32_t skip = 0;
    int32_t remaining = 0;
    entry->Draw(m_state, position, nullptr, skip, remaining);
    EXPECT_EQ(position.x, 10 + expected.width);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::NARROW_TEXT);
    EXPECT_EQ(m_device.m_draws[0].text, u"Index alpha");
    EXPECT_EQ(m_device.m_draws[0].box, expected);
}

// With a display form the caption is shown alone and the form is drawn after it.
TEST_F(IndexEntryTest, MeasuresAndDrawsTheDisplayFormAfterTheCaption) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha@beta}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    entry->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    const CBox caption = CaptionBox("Index");
    const CBox list = entry->GetMainList()->GetCachedBox(&m_view);
    const int32_t space = m_device.GetFontParam(&m_view, m_state.GetCurrentFont(), 28);
    const CBox box = entry->GetCachedBox(&m_view);
    EXPECT_EQ(box.width, caption.width + list.width + space);
    EXPECT_EQ(box.height, std::max(caption.height, list.height));
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 0;
    entry->Draw(m_state, position, nullptr, skip, remaining);
    EXPECT_EQ(position.x, box.width);
    ASSERT_GE(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::NARROW_TEXT);
    EXPECT_EQ(m_device.m_draws[0].text, u"Index");
    // The display form is drawn after the caption less its interword space.
    for (size_t i = 1; i < m_device.m_draws.size(); ++i)
        EXPECT_GE(m_device.m_draws[i].position.x, caption.width - space);
}

TEST_F(IndexEntryTest, SearchComparesTheDisplayForms) {
    std::unique_ptr<CObjectList> pattern = Read("\\index{a}");
    std::unique_ptr<CObjectList> same = Read("\\index{a}");
    std::unique_ptr<CObjectList> other = Read("\\index{b}");
    CDocObject* entry = pattern->GetChildAt(1);
    EXPECT_EQ(entry->FindText(*same->GetChildAt(1), 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(entry->FindText(*other->GetChildAt(1), 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

} // namespace

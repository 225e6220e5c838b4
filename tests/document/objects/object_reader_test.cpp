/*
 * Checks how markup becomes document objects, either one object at a time through ReadObject or a
 * whole list through ReadLatex. Tests look at the object's kind and subtype, at the return code
 * that says why reading stopped, and often at the text written back. The scanner is shared state:
 * what a read does not consume stays there for the next reader, and several tests ask it for the
 * next token to prove this.
 */
#include "markup_fixture.h"

#include "document/objects/markup_placeholder.h"
#include "document/objects/object_reader.h"
#include "document/objects/read_codes.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr uint16_t DISPLAY_STYLE = MakeMode(STYLE_DISPLAY, MODE_MATH);

class ObjectReaderTest : public MarkupFixture {
protected:
    // One object read from the start of the text.
    uint16_t ReadOne(const std::string& text, std::unique_ptr<CDocObject>& object, uint16_t style = MODE_TEXT) {
        // The text is stored in a member first because the scanner is given a pointer into it.
        // Both outlive the call, so a test can go on reading from m_scanner where ReadObject
        // stopped.
        m_text = text;
        m_scanner = std::make_unique<CTextScanner>(m_text.data(), static_cast<uint32_t>(m_text.size()), &m_styles,
                                                   &m_catalog.Get());
        return ReadObject(nullptr, object, style, *m_scanner);
    }

    std::string m_text;
    std::unique_ptr<CTextScanner> m_scanner;
};

TEST_F(ObjectReaderTest, KeywordsGiveTheObjectsOfTheirIds) {
    const struct {
        const char* body;
        int32_t kind;
        int subtype;
    } cases[] = {
        {"$\\DISPLAYATOP{a}{b}$", FRACTION, KEYWORD_DISPLAYATOP},
        {"$\\DISPLAYiint $", OPERATOR, KEYWORD_DISPLAYIINT},
        {"$\\overline{x}$", DECOR, KEYWORD_OVERLINE},
        {"$\\underset{a}{b}$", LABEL, KEYWORD_UNDERSET},
        {"$\\sqrt{x}$", RADICAL, KEYWORD_SQRT},
        {"$\\MATRIX{1,1}{c}$", MATRIX, KEYWORD_MATRIX},
        {"$\\lim_{x}$", FUNCTION, KEYWORD_LIM},
        {"\\index{k}", TEXBUTTON, KEYWORD_INDEX},
        {"\\PAGEFIELDB ", TEXBUTTON, KEYWORD_PAGEFIELDB},
        {"\\LINK{a}{}{}{t}", TEXLINK, 0},
        {"\\qquad ", SPACE, 4},
        {"\\thinspace ", UBSPACE, 5},
        {"\\NEWLINE*{1pt}", SPACE, 39},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        // Math bodies arrive as a MATH run around the object, so the check goes one level down for
        // them. Text keywords such as \index are children of the paragraph itself.
        CDocObject* object = paragraph->GetChildAt(1);
        if (object->GetKind() == MATH)
            object = object->GetChildAt(1);
        ASSERT_NE(object, nullptr) << c.body;
        EXPECT_EQ(object->GetKind(), c.kind) << c.body;
        EXPECT_EQ(object->GetSubtype(), c.subtype) << c.body;
        EXPECT_EQ(Write(*paragraph), c.body);
    }
}

TEST_F(ObjectReaderTest, CommentsBeforeAnObjectArePassedOver) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("% a note\n%another\nword", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    EXPECT_EQ(Write(*object), "word");
}

TEST_F(ObjectReaderTest, FrameKeywordGivesAFrameWithItsGroups) {
    const std::string body = "\\FRAME{i}{1in}{2in}{0pt}{}{}{name.png}{picture}x";
    // The x after the eight groups must become a child of its own, which shows that the frame
    // stops reading at its last group.
    std::unique_ptr<CObjectList> paragraph = Read(body);
    ASSERT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_EQ(paragraph->GetChildAt(1)->GetKind(), FRAME);
    EXPECT_EQ(Write(*paragraph), body);
}

// One object in braces comes back bare, so {ab} is a WORD, while {a b} needs a GROUP for its word,
// space and word. A closing brace gives READ_GROUP_END and also clears the object left from the
// read before.
TEST_F(ObjectReaderTest, GroupsAreDissolvedOrGiveTheirOnlyObject) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("{ab}", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);

    EXPECT_EQ(ReadOne("{a b}", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), GROUP);
    EXPECT_EQ(object->GetChildCount(), 3);

    EXPECT_EQ(ReadOne("}x", object), READ_GROUP_END);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ObjectReaderTest, DisplayMathIsKeptAsMarkupInTextAndLeftForTheCallerInMath) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("$$x$$ y", object), READ_OK);
    auto* kept = dynamic_cast<CMarkupPlaceholder*>(object.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMarkup(), "$$x$$");
    // Without a closing $$ the placeholder takes the markup up to the end of the text.
    EXPECT_EQ(ReadOne("$$x", object), READ_OK);
    kept = dynamic_cast<CMarkupPlaceholder*>(object.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMarkup(), "$$x");

    // In math the result is READ_OK with a null object, and the $$ is still in the scanner. A
    // caller therefore has to test the object as well as the code.
    EXPECT_EQ(ReadOne("$$", object, DISPLAY_STYLE), READ_OK);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(m_scanner->NextToken(), TOKEN_DISPLAY_SHIFT);
}

TEST_F(ObjectReaderTest, AlignmentTabIsASpaceInDisplayMathAndEndsACellElsewhere) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("&", object, DISPLAY_STYLE), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    EXPECT_EQ(object->GetSubtype(), 11);
    EXPECT_EQ(ReadOne("&", object, MATH_TEXT_STYLE), READ_CELL_END);
    EXPECT_EQ(object, nullptr);

    const std::string text = "a&b";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    // The list passes the code of its item reader on, so the caller learns that a cell ended. The
    // tab does not become part of the cell's content.
    CObjectList cell(TABLECELL, MATH_TEXT_STYLE);
    EXPECT_EQ(cell.ReadLatex(nullptr, MATH_TEXT_STYLE, scanner), READ_CELL_END);
    EXPECT_EQ(Write(cell), "a");
}

TEST_F(ObjectReaderTest, EmptyGroupAsTheWholeArgumentLeavesTheSubListEmpty) {
    // The numerator of "\\frac{{}}{x}", read after its opening brace.
    const std::string text = "{}}{x}";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    CObjectList numerator(NUM, MATH_TEXT_STYLE);
    // The first closing brace ends the inner empty group and the second ends the argument, which
    // gives READ_GROUP_END. The denominator is left unread.
    EXPECT_EQ(numerator.ReadLatex(nullptr, MATH_TEXT_STYLE, scanner), READ_GROUP_END);
    EXPECT_EQ(numerator.GetChildCount(), 0);

    // One item only: "{}" read as the item leaves the list empty, and the rest stays for the next reader.
    const std::string item = "{}ab";
    CTextScanner single(item.data(), static_cast<uint32_t>(item.size()), &m_styles, &m_catalog.Get());
    single.SetMultiItem(false);
    CObjectList argument(LIST, MODE_TEXT);
    EXPECT_EQ(argument.ReadLatex(nullptr, MODE_TEXT, single), READ_OK);
    EXPECT_EQ(argument.GetChildCount(), 0);
    EXPECT_EQ(single.NextToken(), TOKEN_CHAR);

    // In a paragraph it stays.
    EXPECT_EQ(RoundTrip("{}"), "{}");
}

TEST_F(ObjectReaderTest, TaggedRunsSpliceIntoTheListWhenTheReaderAsks) {
    const std::string text = "a\\QTR{em}{b c}d";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    // With this flag the content of the tagged run joins the paragraph directly: a, b, a space, c
    // and d make five children. Adjacent words are not merged, though they are written as "ab".
    // The read must also leave the flags as it found them.
    scanner.SetReaderFlags(0x8);
    CObjectList paragraph(PARA, MODE_TEXT);
    paragraph.ReadLatex(nullptr, MODE_TEXT, scanner);
    EXPECT_EQ(paragraph.GetChildCount(), 5);
    EXPECT_EQ(Write(paragraph), "ab cd");
    EXPECT_EQ(scanner.GetReaderFlags(), 0x8u);
}

TEST_F(ObjectReaderTest, LeftWithoutDelimiterIsPassedOverAndRightWithoutOneIsAFence) {
    // The two keywords differ: \left disappears and leaves x alone, while \right stays as a FENCE
    // in front of x, so the run has two children.
    EXPECT_EQ(RoundTrip("$\\left x$"), "$x$");
    std::unique_ptr<CObjectList> paragraph = Read("$\\right x$");
    CDocObject* math = paragraph->GetChildAt(1);
    ASSERT_EQ(math->GetChildCount(), 2);
    EXPECT_EQ(math->GetChildAt(1)->GetKind(), FENCE);
}

} // namespace

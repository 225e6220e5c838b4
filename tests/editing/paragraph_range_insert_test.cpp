#include "paragraph_edit_fixture.h"

#include "document/objects/object_factory.h"
#include "editing/edit_material.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"

#include <string>

namespace {

// Selections of a paragraph that objects take the place of, with the math layer's classes installed as start-up
// installs them.
class ParagraphRangeInsertTest : public MathParagraphEditFixture {
protected:
    void Read(const std::string& body) { ParagraphEditFixture::Read(m_paragraph, body); }
};

} // namespace

TEST_F(ParagraphRangeInsertTest, AnInsertedObjectTakesTheSelectionsPlaceAndUndoBringsItBack) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        CValuePair pair;
        const char* inserted;
        const char* caret;
    };
    // Structures take the selection inside, with the caret behind it; other objects replace it, with the caret
    // behind them.
    const Case cases[] = {
        {"Hello world",
         "PARA:2",
         "PARA:3",
         {SELECT_FRACTION, 1},
         "Hello $\\frac{world}{}$",
         "PARA:3,MATH:1,FRACTION:1,NUM:1"},
        {"$a+x+y=b$ z",
         "PARA:1,MATH:2",
         "PARA:1,MATH:5",
         {SELECT_RADICAL, 1},
         "$a+\\sqrt{x+y}=b$ z",
         "PARA:1,MATH:3,RADICAL:1,RADICAND:3"},
        {"a $x+y+z$ b",
         "PARA:3,MATH:2",
         "PARA:3,MATH:3",
         {SELECT_SUPERSCRIPT, 1},
         "a $x+^{y}+z$ b",
         "PARA:3,MATH:3,SCRIPT:1,SUPER:1"},
        {"Hello world", "PARA:2", "PARA:3", {'Z', 0}, "Hello Z", "PARA:3"},
        {"Hello world", "PARA:3", "PARA:1", {SELECT_SPACE, 1}, "Hello ", "PARA:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b);
        Read(c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, c.pair);
        CEditMaterial material;
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.inserted);
        EXPECT_EQ(MarkText(a), c.caret);
        EXPECT_EQ(MarkText(b), c.caret);
        ASSERT_TRUE(m_paragraph.ReplaceRange(a, b, 3, &material, nullptr, changed));
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(m_paragraph.CompareMarks(a, b), 1);
        // Undo after the paragraph was reloaded from its record.
        Read(c.inserted);
        const int start = m_paragraph.NewMark();
        const int end = m_paragraph.NewMark();
        ASSERT_TRUE(m_paragraph.ReplaceRange(start, end, 3, &material, nullptr, changed));
        EXPECT_EQ(Body(), c.body);
    }
}

TEST_F(ParagraphRangeInsertTest, InsertionsThatCannotBeMadeChangeNothing) {
    // Forty nested fractions: a structure over them would nest deeper than the limit.
    std::string deep = "x";
    for (int i = 0; i < 20; ++i)
        deep = "\\frac{" + deep + "}{}";
    const std::string body = "$" + deep + "$ end";
    struct Case {
        CValuePair pair;
        bool handled;
        bool warned;
    };
    // A lead-in, a geometric space and a frame from a message are not inserted this way, nor a pair of another flag.
    for (const Case& c : {Case{{SELECT_FRACTION, 1}, false, true}, Case{{SELECT_LEADIN, 1}, false, false},
                          Case{{SELECT_GEOSPACE, 1}, false, false}, Case{{SELECT_FRACTION, 2}, false, false}}) {
        SCOPED_TRACE(c.pair.m_first);
        m_presenter.m_shown.clear();
        Read(body);
        const auto [a, b] = Marks("PARA:0", "PARA:1");
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, c.pair);
        CEditMaterial material;
        int changed = 0;
        EXPECT_EQ(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material), c.handled);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(Body(), body);
        EXPECT_TRUE(material.text.IsEmpty());
        EXPECT_EQ(Shown().size(), c.warned ? 1u : 0u);
    }
    // A character may replace it.
    const auto [a, b] = Marks("PARA:0", "PARA:1");
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, {'Z', 0});
    int changed = 0;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "Z end");
}

TEST_F(ParagraphRangeInsertTest, AMatrixReadFromTheTextFillsTheSelectedMatrix) {
    const std::string grid = "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}";
    Read("Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CByteBuffer text(("$" + grid + "\\CELL{x}\\CELL{y^{2}}$").c_str());
    CCommandMessage message(CMD_FILL_MATRIX, nullptr);
    message.SetPointer(3, &text);
    // The whole grid (two rows of one column) from its first cell.
    message.SetUnsigned(6, 1);
    message.SetUnsigned(7, 1);
    message.SetUnsigned(9, 1);
    message.SetUnsigned(1, 2);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "Let $" + grid + "\\CELL{x}\\CELL{y^{2}}$ be");
    EXPECT_EQ(m_paragraph.CompareMarks(a, b), 2);
    // The message no longer points into the list the matrix was read into.
    void* pointer = nullptr;
    EXPECT_FALSE(message.GetPointer(3, pointer) && pointer);

    // Text that holds anything but one matrix in math fills nothing.
    for (const char* other : {"x", "$x$", "$\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{p}\\CELL{q}x$"}) {
        SCOPED_TRACE(other);
        Read("Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
        const auto [c, d] = Marks("PARA:2", "PARA:3");
        CByteBuffer otherText(other);
        message.SetPointer(3, &otherText);
        EXPECT_FALSE(m_paragraph.EditBetweenMarks(c, d, message, changed, nullptr, nullptr));
        EXPECT_EQ(Body(), "Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
    }
}

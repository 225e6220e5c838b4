#include "styled_content_fixture.h"

#include <gtest/gtest.h>
#include <string>

// The equation numbers that the records before a paragraph give out, read from their written form as LaTeX counts
// them: every numbered line of the numbered environments, one for a multline, none for a tag or an unnumbered line.
class EquationNumbers : public StyledContentTest {
protected:
    void TearDown() override {
        if (m_handle)
            m_content->ReleaseHandle(m_handle);
        StyledContentTest::TearDown();
    }
    // The count before the last record's paragraph.
    int CountBeforeLast() {
        if (!m_handle)
            m_handle = m_content->OpenCursor(Editor());
        EXPECT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_LAST));
        CParagraph* paragraph = m_content->GetParagraph(m_handle, m_table.get());
        EXPECT_NE(paragraph, nullptr);
        const int count = paragraph ? m_content->CountEquationNumbersBefore(*paragraph) : -1;
        m_content->ReleaseParagraph(m_handle);
        return count;
    }
    static std::string NumberedLine(const std::string& cell, const std::string& record) {
        return "\\DISPLAYLINE{\\CELL{" + cell + "}}" + record;
    }
    static std::string NumberedDisplay(int type, const std::string& lines) {
        return "\\DISPLAY{" + std::to_string(type) + "}{1}{}{}{" + lines + "}";
    }

    int m_handle = 0;
};

TEST_F(EquationNumbers, TheRecordsBeforeCountTheirNumberedLinesAsLaTeXDoes) {
    Add({}, "Text $x^{2}$ without displays, and a brace \\{ of text.");
    // An equation: one number.
    Add({}, "Then " + NumberedDisplay(0, NumberedLine("\\frac{a}{b}=c", "{1}{}{eq:a}{}")) + " follows.");
    // An align of three lines, the second unnumbered, the third tagged: one more.
    Add({}, NumberedDisplay(1, NumberedLine("a&=b", "{1}{}{}{}") + NumberedLine("c&=\\{d\\}", "{0}{}{}{}") +
                                   NumberedLine("e&=f", "{2}{T}{}{}")));
    // A multline of three lines: one number, on its last line.
    Add({}, NumberedDisplay(5, NumberedLine("a+b", "{1}{}{}{}") + NumberedLine("c", "{1}{}{}{}") +
                                   NumberedLine("d", "{1}{}{}{}")));
    // Unnumbered forms and displays inside running text count nothing; two displays in one record count both.
    Add({}, NumberedDisplay(6, NumberedLine("x", "{1}{}{}{}")) + " and " +
                NumberedDisplay(10, NumberedLine("y", "{1}{}{}{}")));
    Add({}, NumberedDisplay(4, NumberedLine("x", "{1}{}{}{}")) + NumberedDisplay(4, NumberedLine("y", "{}{}{}{}")));
    Add({}, "the paragraph whose displays are numbered next");
    EXPECT_EQ(CountBeforeLast(), 1 + 1 + 1 + 0 + 2);
}

TEST_F(EquationNumbers, TheFirstParagraphCountsNone) {
    Add({}, NumberedDisplay(0, NumberedLine("x", "{1}{}{}{}")));
    EXPECT_EQ(CountBeforeLast(), 0);
}

// The count kept for a record holds until an edit before it forgets it: then a record rewritten before it counts.
TEST_F(EquationNumbers, AKeptCountFollowsARecordBeforeItOnceAnEditThereForgetsIt) {
    Add({}, "First.");
    Add({}, NumberedDisplay(0, NumberedLine("x", "{1}{}{}{}")));
    Add({}, "the paragraph whose displays are numbered next");
    ASSERT_EQ(CountBeforeLast(), 1);

    // The display becomes an align of two numbered lines.
    const std::string record =
        TexRecord(" tag=\"Body Text\"",
                  NumberedDisplay(1, NumberedLine("a&=b", "{1}{}{}{}") + NumberedLine("c&=d", "{1}{}{}{}")));
    CByteBuffer buffer;
    buffer.Append(record.data(), static_cast<int>(record.size()));
    CRecordRef second;
    ASSERT_TRUE(second.Attach(m_content->GetEditorTable(Editor())));
    ASSERT_TRUE(second.MoveFirst() && second.MoveNext());
    ASSERT_TRUE(second.WriteFrom(buffer));

    ASSERT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_FIRST));
    CParagraph* first = m_content->GetParagraph(m_handle, m_table.get());
    ASSERT_NE(first, nullptr);
    m_content->ForgetEquationNumbersAfter(*first);
    m_content->ReleaseParagraph(m_handle);
    EXPECT_EQ(CountBeforeLast(), 2);
}

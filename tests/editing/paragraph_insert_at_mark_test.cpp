/*
 * Sends insert, matrix and split messages to a mark in text or math and checks the body that
 * results. The input state m_state can hold a pending mode and tag, which decide the kind of run a
 * typed character ends up in and are used up by the insertion. Tests read a body, place a mark,
 * call EditAtMark and compare Body with the expected text, partly also the marks.
 */
#include "../document/objects/edit_session.h"
#include "paragraph_edit_fixture.h"

#include "document/objects/edit_context.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"

#include <memory>
#include <string>

namespace {

// Objects inserted at a mark, with the math objects made by their classes.
class ParagraphInsertAtMarkTest : public MathParagraphEditFixture {
protected:
    // Supplies the pending mode and tag; the matrix and split tests leave both unset.
    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(ParagraphInsertAtMarkTest, NewObjectsJoinTheRunsTheirPlaceAndThePendingInputAsk) {
    struct Case {
        const char* name;
        const char* body;
        const char* caret;
        unsigned pending;
        // A function instead of a finished message, so that each case edits with a fresh one; the
        // lambdas below capture nothing and therefore convert to this pointer.
        CCommandMessage (*message)();
        const char* written;
    };
    const auto x = [] { return CEditSession::Typed(u'x'); };
    const auto fraction = [] { return CEditSession::Selector(3); };
    // The caret index counts children: in "$a+b$", MATH:2 lies behind the "+", so pending text
    // ends the math there and reopens it before "b". A superscript cannot be split that way, so
    // the same input becomes \text{x} inside it.
    const Case cases[] = {
        {"typed text", "ab", "PARA:1", 0, x, "abx"},
        {"pending math", "ab", "PARA:1", PENDING_MATH, x, "ab$x$"},
        {"pending text in math splits the math", "$a+b$", "PARA:1,MATH:2", PENDING_TEXT, x, "$a+$x$b$"},
        {"pending math in math", "$a+b$", "PARA:1,MATH:2", PENDING_MATH, x, "$a+xb$"},
        {"a pending tag", "ab", "PARA:1", PENDING_TAG, x, "ab\\QTR{em}{x}"},
        {"a pending tag in its own run", "\\QTR{em}{ab}", "PARA:1,TAGDRUN:1,WORD:1", PENDING_TAG, x, "\\QTR{em}{axb}"},
        {"leaving the tagged run", "\\QTR{em}{ab}", "PARA:1,TAGDRUN:1,WORD:1", PENDING_MARK, x,
         "\\QTR{em}{a}x\\QTR{em}{b}"},
        {"a pending tag and math: the tagged run goes inside the math", "ab", "PARA:1", PENDING_TAG | PENDING_MATH, x,
         "ab$\\QTR{em}{x}$"},
        {"pending text in a sub-list", "$x^{a+b}$", "PARA:1,MATH:2,SCRIPT:1,SUPER:2", PENDING_TEXT, x,
         "$x^{a+\\text{x}b}$"},
        {"a pending tag and text", "ab", "PARA:1", PENDING_TAG | PENDING_TEXT, x, "ab\\QTR{em}{x}"},
        {"a fraction in text", "ab", "PARA:1", 0, fraction, "ab$\\frac{}{}$"},
        {"a fraction in math", "$a+b$", "PARA:1,MATH:2", 0, fraction, "$a+\\frac{}{}b$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.body);
        const int mark = MarkAt(c.caret);
        m_state.SetPendingMode(c.pending);
        // The tag is set just for cases with the tag bit and cleared for the others, so nothing is
        // left over from the case before.
        m_state.PendingTag() = c.pending & PENDING_TAG ? std::make_unique<CTagHandle>("em", &m_styles) : nullptr;
        CCommandMessage message = c.message();
        int changed = 0;
        EXPECT_TRUE(m_paragraph.EditAtMark(mark, message, changed, &m_state, nullptr));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.written);
        // The pending input is used once.
        EXPECT_EQ(m_state.GetPendingMode(), 0u);
        EXPECT_FALSE(m_state.PendingTag());
    }
}

TEST_F(ParagraphInsertAtMarkTest, AMatrixTextIsPastedAtTheMark) {
    Read("ab cd");
    const int mark = MarkAt("PARA:2");
    // A second mark behind the insertion point, inside "cd", to see whether it follows its word.
    const int after = MarkAt("PARA:3,WORD:1");
    const std::string grid = "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}";
    CByteBuffer matrix(("$" + grid + "$").c_str());
    CCommandMessage fill(CMD_FILL_MATRIX, nullptr);
    // The message carries the buffer's address, so the buffer has to outlive the edit.
    fill.SetPointer(5, &matrix);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, fill, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 1);
    // The edit rewrites the message's own code: a fill that went through reads as a paste
    // afterwards.
    EXPECT_EQ(fill.GetCode(), CMD_PASTE);
    EXPECT_EQ(Body(), "ab $" + grid + "$cd");
    // The pasted math run becomes child 3, so "cd" moves from 3 to 4.
    EXPECT_EQ(MarkText(after), "PARA:4,WORD:1");

    // Anything but one matrix in math changes nothing; text the reader cannot take is refused with its message.
    for (const std::string& text : {std::string("$x$"), "$" + grid + "x$", std::string("\\QTR{em}{")}) {
        // A formula without a matrix, a matrix followed by another symbol, and a group left open.
        SCOPED_TRACE(text);
        // Taken anew for each text; it already holds the matrix pasted above.
        const std::string body = Body();
        CByteBuffer other(text.c_str());
        CCommandMessage again(CMD_FILL_MATRIX, nullptr);
        again.SetPointer(5, &other);
        EXPECT_FALSE(m_paragraph.EditAtMark(mark, again, changed, &m_state, nullptr));
        EXPECT_EQ(Body(), body);
    }
}

TEST_F(ParagraphInsertAtMarkTest, OnlyAStructureSplitsItselfAtTheMark) {
    struct Case {
        const char* body;
        const char* caret;
        bool result;
        const char* written;
    };
    // SUPER:2 stands behind "a+", so the split leaves "a+" in the first cell and "b" in the
    // second.
    const Case cases[] = {
        // In the text flow the paragraph is split by the range.
        {"ab cd", "PARA:2", false, "ab cd"},
        {"$x^{a+b}$", "PARA:1,MATH:2,SCRIPT:1,SUPER:2", true, "$x\\MLSUPER{\\CELL{a+}\\CELL{b}}$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        const int mark = MarkAt(c.caret);
        // Set by hand, as no geometry was measured here; without it the final check could not tell
        // a cleared flag from one that was not set.
        m_paragraph.GetMarks().Get(mark)->SetMarkFlags(CPositionMark::MARK_POINT_VALID);
        CCommandMessage split(CMD_SPLIT, nullptr);
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(mark, split, changed, &m_state, nullptr), c.result);
        EXPECT_EQ(Body(), c.written);
        // The caret's cached geometry went with a split.
        EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetFlags(), c.result ? 0 : CPositionMark::MARK_POINT_VALID);
    }
}

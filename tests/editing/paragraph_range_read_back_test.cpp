#include "paragraph_edit_fixture.h"

#include "document/objects/object_factory.h"
#include "document/objects/run_kinds.h"
#include "document/objects/tag_handle.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "support/fake_format_state.h"

#include <gtest/gtest.h>
#include <string>

// Edits that put a selection into a run or a structure: the paragraph they leave writes a body that reads back into
// the same objects, and an edit that cannot do so leaves the body as it was.
class ParagraphRangeReadBackTest : public MathParagraphEditFixture {
protected:
    enum Edit { FRACTION_OVER, RADICAL_OVER, WRAP_MATH, WRAP_TEXT, WRAP_TAGGED };
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        Edit edit;
        const char* edited; // null: the edit is refused
    };

    static CCommandMessage Message(Edit edit) {
        if (edit == FRACTION_OVER || edit == RADICAL_OVER) {
            CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
            message.SetPair(0, CValuePair(edit == FRACTION_OVER ? SELECT_FRACTION : SELECT_RADICAL, 1));
            return message;
        }
        CCommandMessage message(CODE_WRAP_IN_RUN, nullptr);
        message.SetUnsigned(0, edit == WRAP_MATH ? RUN_MATH : edit == WRAP_TEXT ? RUN_TEXT : RUN_TAGGED);
        message.SetString(1, "em");
        return message;
    }

    void Check(const Case& c) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b + " edit " + std::to_string(c.edit));
        Read(c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage message = Message(c.edit);
        CFakeFormatState state(nullptr);
        int changed = 0;
        const bool done = m_paragraph.EditBetweenMarks(a, b, message, changed, &state, nullptr);
        EXPECT_EQ(done, c.edited != nullptr);
        const std::string written = Body();
        EXPECT_EQ(written, c.edited ? c.edited : c.body);
        CTexParagraphImpl again(9);
        again.SetTag(CTagHandle("Body", &m_styles));
        Read(again, written);
        EXPECT_EQ(Write(*again.GetContentRoot()), written);
    }
};

TEST_F(ParagraphRangeReadBackTest, AMathRunMadeOverASelectionHoldsMath) {
    const Case cases[] = {
        // Blanks have no place in math; a formula taken in joins the new one, and so does the one after it.
        {"a $x$ b", "PARA:2", "PARA:5", WRAP_MATH, "a $xb$"},
        {"Let $\\alpha \\leq \\beta $ hold.", "PARA:0", "PARA:4", WRAP_MATH, "$Let\\alpha \\leq \\beta $hold."},
        {"Heq $\\alpha _{i}$ r", "PARA:0", "PARA:2", WRAP_MATH, "$Heq\\alpha _{i}$ r"},
        // A tagged run taken in holds math too.
        {"\\QTR{em}{ab cd}", "PARA:0", "PARA:1", WRAP_MATH, "$\\QTR{em}{abcd}$"},
        {"\\QTR{em}{a b} c", "PARA:0", "PARA:3", WRAP_MATH, "$\\QTR{em}{ab}c$"},
        // Math in math, or text in text, makes no run.
        {"$x+y$", "PARA:1,MATH:1", "PARA:1,MATH:2", WRAP_MATH, nullptr},
        {"Hello world", "PARA:0", "PARA:1", WRAP_TEXT, nullptr},
        // A tagged run holding math stands in a math run.
        {"a\\times\\ x", "PARA:0", "PARA:3", WRAP_TAGGED, "$\\QTR{em}{a\\times \\ }$x"},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ParagraphRangeReadBackTest, AStructureMadeOverATextSelectionTakesItAsMath) {
    const Case cases[] = {
        {"Hello world", "PARA:0", "PARA:3", RADICAL_OVER, "$\\sqrt{Helloworld}$"},
        // The control space keeps the blank that ends the command before it, as math reads it.
        {"a\\times\\ x", "PARA:0", "PARA:4", FRACTION_OVER, "$\\frac{a\\times \\ x}{}$"},
        {"\\QTR{section*}{Intro} text", "PARA:1,TAGDRUN:1,WORD:3", "PARA:2", RADICAL_OVER,
         "\\QTR{section*}{Int$\\sqrt{\\QTR{section*}{ro}}$}text"},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ParagraphRangeReadBackTest, ASelectionEndingInsideAStructureIsNotTakenTwice) {
    // The structure an end lies in would go into the new object whole and stay where it was as well.
    const Case cases[] = {
        {"We have $H_{c}$ by 2.", "PARA:0", "PARA:5,MATH:2,SCRIPT:2,SUB:1", WRAP_MATH, nullptr},
        {"Heq $\\alpha _{i}$ r", "PARA:0", "PARA:3,MATH:2,SCRIPT:2,SUB:0", WRAP_MATH, nullptr},
        {"We have $H_{c}$ by 2.", "PARA:0", "PARA:5,MATH:2,SCRIPT:2,SUB:1", FRACTION_OVER, nullptr},
        {"$x+\\frac{a}{b}$", "PARA:1,MATH:1", "PARA:1,MATH:3,FRACTION:1,NUM:1", FRACTION_OVER, nullptr},
    };
    for (const Case& c : cases)
        Check(c);
}

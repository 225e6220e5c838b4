/*
 * Splits a math list at a caret inside its text and checks both the object tree and the markup
 * written from it. A position path names the caret: its outer level picks a child of the list and
 * its deeper level a place in that child. The command handler rewrites the same path, so one call
 * yields the new structure and the new caret. Script lists must turn into a stack whose markup
 * reads back unchanged, while a numerator becomes a matrix.
 */
#include "document/math/multi_script.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>

namespace {

// Enter in a subscript or superscript list turns it into a stack of lines, which writes its own markup.
class MultiScriptTest : public TabularFixture {
protected:
    static constexpr uint16_t SCRIPT = MakeMode(STYLE_SCRIPT, MODE_MATH);

    // A SUB or SUPER list holding the markup.
    std::unique_ptr<CObjectList> Script(int32_t kind, const std::string& body) {
        auto list = std::make_unique<CObjectList>(kind, SCRIPT);
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        list->ReadLatex(nullptr, SCRIPT, scanner);
        return list;
    }
    // Changes both arguments: the list gets the new structure and the path the new caret, so
    // pointers to the old children must be fetched again afterwards.
    int Split(CObjectList& list, CPositionPath& path) {
        CCommandMessage split(CMD_SPLIT, nullptr);
        return list.HandleCommand(split, 3, &path, SCRIPT, m_context);
    }
    // The stack's markup read into a new stack of the kind and written again.
    std::string ReadBack(int32_t kind, const std::string& markup) {
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), &m_styles, &m_catalog.Get());
        // Steps over the leading keyword, since the stack reads from its first brace and already
        // has its kind from the constructor.
        scanner.NextToken();
        CMultiScript stack(kind, SCRIPT);
        EXPECT_EQ(stack.ReadLatex(nullptr, SCRIPT, scanner), 0);
        // A stack that was read is centred, while one made by a split is aligned to the top. The
        // markup is the same for both, so the alignment does not survive a round trip.
        EXPECT_EQ(stack.GetVerticalAlignment(), CTabularObject::VALIGN_CENTER);
        return Write(stack);
    }

    CEditContext m_context;
};

TEST_F(MultiScriptTest, EnterInAScriptMakesAStackOfTwoLines) {
    const struct {
        int32_t kind;
        int32_t stack;
        const char* markup;
    } cases[] = {
        {SUB, ML_SUB, "\\MLSUB{\\CELL{a}\\CELL{b}}"},
        {SUPER, ML_SUPER, "\\MLSUPER{\\CELL{a}\\CELL{b}}"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> script = Script(c.kind, "ab");
        CPositionPath path(script.get(), 1);
        // Offset 1 in "ab" lies between the letters, so each line gets one of them.
        path.SetDeeper(std::make_unique<CPositionPath>(script->GetChildAt(1), 1));
        EXPECT_EQ(Split(*script, path) & EDIT_HANDLED, EDIT_HANDLED);
        // The stack takes the place of the text instead of standing beside it.
        ASSERT_EQ(script->GetChildCount(), 1);
        auto* stack = dynamic_cast<CMultiScript*>(script->GetChildAt(1));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetKind(), c.stack);
        EXPECT_EQ(stack->GetRows(), 2);
        EXPECT_EQ(stack->GetVerticalAlignment(), CTabularObject::VALIGN_TOP);
        // The caret goes to the second line.
        ASSERT_NE(path.GetDeeper(), nullptr);
        EXPECT_EQ(path.GetDeeper()->GetIndex(), 2);
        const std::string written = Write(*script);
        EXPECT_EQ(written, c.markup);
        EXPECT_EQ(ReadBack(c.stack, written), written);
    }
}

TEST_F(MultiScriptTest, EnterInALineAddsALine) {
    std::unique_ptr<CObjectList> script = Script(SUB, "ab");
    CPositionPath path(script.get(), 1);
    path.SetDeeper(std::make_unique<CPositionPath>(script->GetChildAt(1), 1));
    Split(*script, path);
    auto* stack = dynamic_cast<CMultiScript*>(script->GetChildAt(1));
    ASSERT_NE(stack, nullptr);
    CCommandMessage split(CMD_SPLIT, nullptr);
    auto inLine = std::make_unique<CPositionPath>(stack, 1);
    inLine->SetDeeper(std::make_unique<CPositionPath>(stack->GetCellContent(1, false), 1));
    EXPECT_EQ(stack->HandleCommand(split, 3, inLine.get(), SCRIPT, m_context), EDIT_HANDLED);
    EXPECT_EQ(stack->GetRows(), 3);
    EXPECT_EQ(inLine->GetIndex(), 2);
    const std::string written = Write(*script);
    EXPECT_EQ(written, "\\MLSUB{\\CELL{a}\\CELL{}\\CELL{b}}");
    EXPECT_EQ(ReadBack(ML_SUB, written), written);
}

TEST_F(MultiScriptTest, EnterInAnotherMathSubListMakesATwoRowMatrix) {
    std::unique_ptr<CObjectList> numerator = Script(NUM, "ab");
    CPositionPath path(numerator.get(), 1);
    path.SetDeeper(std::make_unique<CPositionPath>(numerator->GetChildAt(1), 1));
    EXPECT_EQ(Split(*numerator, path) & EDIT_HANDLED, EDIT_HANDLED);
    // One column and two rows: the column groups number one more than the columns, and the two
    // commas in the row group separate three boundaries.
    EXPECT_EQ(Write(*numerator), "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}");
}

TEST_F(MultiScriptTest, MaterialAimedAtTheStackItselfIsDropped) {
    // Null contents give two empty lines, and the paste must leave them as they are although it
    // reports the command as handled.
    CMultiScript stack(ML_SUPER, nullptr, nullptr, SCRIPT);
    CCommandMessage paste(CMD_PASTE, nullptr);
    EXPECT_EQ(stack.HandleCommand(paste, 2, nullptr, SCRIPT, m_context), EDIT_HANDLED);
    EXPECT_EQ(Write(stack), "\\MLSUPER{\\CELL{}\\CELL{}}");
}

} // namespace

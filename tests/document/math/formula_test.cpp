/*
 * Checks how a formula keeps its source, operation and result in step through reading, writing,
 * measuring, drawing, commands and notices. Most tests read a formula from markup or build one
 * empty, drive it through one of these paths, then compare the result's markup. The engine tests
 * put a counting session into the fixture's owner, which the formula reaches through the paragraph
 * handed to it. That session must be installed before the command or notice that computes. Its
 * counters tell a fresh computation from a result that was merely kept.
 */
#include "structure_fixture.h"

#include "document/math/formula.h"
#include "document/objects/edit_context.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/app_paragraph.h"
#include "support/scripted_cas_session.h"
#include "support/session_owner.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>

namespace {

// An engine that answers every computation with fixed markup and counts what it is asked, noting whether a layout
// was under way.
class CCountingSession : public CScriptedCasSession {
public:
    // Keeps a reference to the session that made it, so it must not outlive that session. The
    // counting happens when the command is written, not when the computation is created.
    class CAnswer : public CComputation {
    public:
        explicit CAnswer(CCountingSession& session) : m_session(session) {}
        bool IsBuilt() const override { return true; }
        void ClearFirstOutputOption() override {}
        bool WriteCommand(unsigned&, CByteBuffer& command) override {
            ++m_session.m_computations;
            // A null m_inLayout means the test does not track layout, so nothing is added to
            // m_duringLayout.
            if (m_session.m_inLayout && *m_session.m_inLayout)
                ++m_session.m_duringLayout;
            // The answer is read at this moment, so a test can change m_answer between two
            // requests and tell their results apart.
            command.Assign(m_session.m_answer.c_str());
            return true;
        }

    private:
        CCountingSession& m_session;
    };

    // Records the operation from parameter 4 and the message code. Each request overwrites the
    // last, so the tests see the latest one.
    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override {
        unsigned operation = 0;
        message.GetUnsigned(4, operation);
        m_operation = operation;
        m_code = message.GetCode();
        return std::make_unique<CAnswer>(*this);
    }

    std::string m_answer = "42";
    int m_computations = 0;
    int m_duringLayout = 0;
    // Borrowed pointer to the fixture's flag, read at the time of each computation.
    const bool* m_inLayout = nullptr;
    unsigned m_operation = 0;
    int m_code = 0;
};

class FormulaTest : public StructureFixture {
protected:
    // The characters drawn for the formula.
    std::u16string Shown(CFormula& formula) {
        // Only text-carrying calls are joined, so the fill of a frame adds nothing to the string.
        std::u16string text;
        for (const CDrawCall& call : Draw(formula)) {
            if (call.kind == CDrawCall::RUN || call.kind == CDrawCall::UNITS)
                text += call.text;
        }
        return text;
    }
    std::string ResultMarkup(const CFormula& formula) {
        // The "(none)" text keeps a missing result distinct from one that exists but writes as
        // empty markup.
        return formula.GetResult() ? Write(*formula.GetResult()) : std::string("(none)");
    }
    // A request that gives the formula a new source and operation, as the formula dialog answers.
    static CCommandMessage NewSourceRequest(CDocObject& source, unsigned operation) {
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair(23, 1));
        // The message carries the address of the source, so the caller keeps the source alive
        // while the message is in use.
        message.SetPointer(1, &source);
        message.SetUnsigned(2, operation);
        return message;
    }
    CBox MeasureInLayout(CFormula& formula) {
        // The flag is up only around the measuring, so a computation that sees it set was started
        // by the layout itself.
        m_inLayout = true;
        const CBox box = Measure(formula, TEXT_MATH);
        m_inLayout = false;
        return box;
    }

    bool m_inLayout = false;
    // A paragraph of a document whose computations run in the owner's session.
    CSessionOwner m_owner;
    // Declared after m_owner, whose address it takes, so the owner is constructed first and
    // destroyed last.
    CTestTexParagraph m_inDocument{nullptr, &m_owner};
};

TEST_F(FormulaTest, MarkupRoundTrips) {
    // The operations are named in the catalogue of the application of the document read for.
    CAppParagraph document;
    document.app.m_catalog.push_back({13005, "evaluate", 20001, 0});
    document.app.m_catalog.push_back({13005, "simplify", 20002, 0});
    m_readIn = &document.paragraph;
    // The bodies cover a filled formula, an empty result, an empty source, and a formula with
    // nested braces standing between other characters.
    for (const char* body : {"\\FORMULA{x+1}{2}{evaluate}", "\\FORMULA{a}{}{simplify}", "\\FORMULA{}{}{evaluate}",
                             "a\\FORMULA{\\frac{1}{2}}{0.5}{evaluate}b"}) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x}{y}{simplify}");
    ASSERT_TRUE(formula);
    // The name "simplify" is looked up in the catalogue above, whose entry for it holds 20002.
    EXPECT_EQ(formula->GetOperation(), 20002);
    EXPECT_EQ(Write(*formula->GetSource()), "x");
    EXPECT_EQ(ResultMarkup(*formula), "y");
}

TEST_F(FormulaTest, UnknownOperationNameGivesZeroAndIsKept) {
    CAppParagraph document;
    m_readIn = &document.paragraph;
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x}{y}{nosuchop}");
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->GetOperation(), 0);
    // Operation 0 has no name to write back, so the formula has to keep the name it read or the
    // markup would lose it.
    EXPECT_EQ(Write(*m_paragraph), "\\FORMULA{x}{y}{nosuchop}");
}

TEST_F(FormulaTest, WithoutEngineAnEmptySourceShowsThePlaceholder) {
    CFormula formula(TEXT_MATH);
    Measure(formula, TEXT_MATH);
    EXPECT_EQ(Shown(formula), u"?@!#?");
    // The placeholder is stored as the result, so it is written in the second argument, with #
    // escaped as markup requires.
    EXPECT_EQ(Write(formula), "\\FORMULA{}{?@!\\#?}{}");
    formula.Recompute(nullptr, nullptr);
    Measure(formula, TEXT_MATH);
    EXPECT_EQ(Shown(formula), u"?@!#?");
    EXPECT_FALSE(formula.IsDirty());
}

TEST_F(FormulaTest, WithoutEngineTheSourceIsShown) {
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x^{2}}{}{}");
    ASSERT_TRUE(formula);
    Measure(*formula, TEXT_MATH);
    // The stored result was empty, and measuring filled it with the source.
    EXPECT_EQ(ResultMarkup(*formula), "x^{2}");
}

TEST_F(FormulaTest, GuideMarginsGrowTheBoxByTenOnEverySide) {
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{}{xyz}{}");
    ASSERT_TRUE(formula);
    m_device.m_displayFlags = 2;
    const CBox plain = Measure(*formula, TEXT_MATH);
    EXPECT_EQ(plain, formula->GetResult()->GetCachedBox(KEY));
    m_device.m_displayFlags = 0;
    // The display flags have changed since the first measuring, so the layout is dropped to keep
    // the earlier box from being reused.
    formula->InvalidateLayout(nullptr, 0, false);
    const CBox framed = Measure(*formula, TEXT_MATH);
    // Width grows by 20 because it takes a margin on both sides, while height and depth take one
    // each: a box of 12, 3, 30 would become 22, 13, 50.
    EXPECT_EQ(framed, (CBox{plain.height + 10, plain.depth + 10, plain.width + 20}));
    const auto& draws = Draw(*formula);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, CDrawCall::FILL_BOX);
    EXPECT_EQ(draws[0].box, framed);
    EXPECT_EQ(draws[0].mode, 5);
    EXPECT_EQ(draws[0].colour, 0x80000000u);
    // The fill comes first, so the result is drawn over it, shifted right by the left margin.
    EXPECT_EQ(draws[1].position.x, 10);
    EXPECT_EQ(m_drawnWidth, framed.width);
}

TEST_F(FormulaTest, ChangedSourceRecomputesOnceOutsideLayout) {
    CCountingSession engine;
    engine.m_inLayout = &m_inLayout;
    m_owner.m_session = &engine;
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x}{old}{}");
    ASSERT_TRUE(formula);
    // Laying out a formula read from a document shows its stored result; the engine is not asked.
    MeasureInLayout(*formula);
    EXPECT_EQ(engine.m_computations, 0);
    EXPECT_EQ(ResultMarkup(*formula), "old");

    auto source = Read("y+1", TEXT_MATH);
    CCommandMessage message = NewSourceRequest(*source, 20001);
    CEditContext context;
    context.paragraph = &m_inDocument;
    EXPECT_EQ(formula->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_TRUE(context.changed);
    // No measuring has happened since the command, so this one computation was made while the
    // command was handled.
    EXPECT_EQ(engine.m_computations, 1);
    // The operation given in slot 2 of the request reaches the engine's message in slot 4.
    EXPECT_EQ(engine.m_operation, 20001u);
    EXPECT_EQ(engine.m_code, CMD_ENGINE_TEXT);
    EXPECT_EQ(Write(*formula->GetSource()), "y+1");
    EXPECT_EQ(ResultMarkup(*formula), "42");
    EXPECT_FALSE(formula->IsDirty());

    MeasureInLayout(*formula);
    MeasureInLayout(*formula);
    EXPECT_EQ(engine.m_computations, 1);
    EXPECT_EQ(engine.m_duringLayout, 0);

    // The same source and operation again change nothing.
    CEditContext again;
    // A fresh context is needed, since the first one already has its changed flag set.
    again.paragraph = &m_inDocument;
    EXPECT_EQ(formula->HandleCommand(message, 2, nullptr, TEXT_MATH, again), EDIT_HANDLED);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(engine.m_computations, 1);
    // A new operation computes again.
    CCommandMessage simplify = NewSourceRequest(*source, 20002);
    CEditContext changed;
    changed.paragraph = &m_inDocument;
    formula->HandleCommand(simplify, 2, nullptr, TEXT_MATH, changed);
    // The source is the same as before. The change from 20001 to 20002 alone raises the count from
    // 1 to 2.
    EXPECT_EQ(engine.m_computations, 2);
    EXPECT_EQ(formula->GetOperation(), 20002);
}

// The notices that ask computations to compute again (7 and 8) ask the engine at once and answer that the layout
// must be redone; the other notices leave the result alone.
TEST_F(FormulaTest, RecomputeNoticesAskTheEngineAgain) {
    CCountingSession engine;
    m_owner.m_session = &engine;
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x}{old}{}");
    ASSERT_TRUE(formula);
    struct Case {
        int mode;
        const char* answer; // what the engine answers now
        int flags;
        // A running total over the rows so far, not the count for one row.
        int computations;
        const char* result;
    };
    // Rows depend on their order, because result and count carry over. After mode 7 stores "42",
    // mode 2 is offered "43" but leaves "42" and the total at 1; mode 8 then takes "44" and makes
    // it 2.
    const Case cases[] = {
        {1, "41", 0, 0, "old"}, {3, "41", 0, 0, "old"},    {7, "42", 0x100, 1, "42"},
        {2, "43", 0, 1, "42"},  {8, "44", 0x100, 2, "44"}, {6, "45", 0, 2, "44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Gives the formula a valid box before each notice, so the last check shows whether the
        // notice discarded it.
        Measure(*formula, TEXT_MATH);
        engine.m_answer = c.answer;
        EXPECT_EQ(formula->CollectDependents(c.mode, &m_inDocument), c.flags);
        EXPECT_EQ(engine.m_computations, c.computations);
        EXPECT_EQ(ResultMarkup(*formula), c.result);
        EXPECT_TRUE(c.flags == 0 || !formula->IsDirty());
        EXPECT_EQ(formula->IsBoxValid(KEY, false), c.flags == 0) << "a new result is laid out again";
    }
}

// The session is that of the paragraph's document: a formula outside any document shows its source.
TEST_F(FormulaTest, OutsideADocumentTheEngineIsNotAsked) {
    CCountingSession engine;
    m_owner.m_session = &engine;
    CFormula formula(TEXT_MATH);
    auto source = Read("z+1", TEXT_MATH);
    CCommandMessage message = NewSourceRequest(*source, 20001);
    CEditContext context;
    // The context names no paragraph, so there is no way to the session even though the owner has
    // one, and the source becomes the result.
    formula.HandleCommand(message, 2, nullptr, TEXT_MATH, context);
    EXPECT_EQ(engine.m_computations, 0);
    EXPECT_EQ(ResultMarkup(formula), "z+1");
    // The notice still reports 0x100 without an engine. The next call differs only in its
    // paragraph, and that is enough to reach the session.
    EXPECT_EQ(formula.CollectDependents(7, nullptr), 0x100);
    EXPECT_EQ(engine.m_computations, 0);
    EXPECT_EQ(formula.CollectDependents(7, &m_inDocument), 0x100);
    EXPECT_EQ(engine.m_computations, 1);
    EXPECT_EQ(ResultMarkup(formula), "42");
}

TEST_F(FormulaTest, EmptyEngineAnswerShowsTheSource) {
    CCountingSession engine;
    engine.m_answer = "";
    m_owner.m_session = &engine;
    CFormula formula(TEXT_MATH);
    auto source = Read("z", TEXT_MATH);
    CCommandMessage message = NewSourceRequest(*source, 20001);
    CEditContext context;
    context.paragraph = &m_inDocument;
    formula.HandleCommand(message, 2, nullptr, TEXT_MATH, context);
    // The count shows that the engine was asked, so the source below stands in for its empty
    // answer and not for a missing session.
    EXPECT_EQ(engine.m_computations, 1);
    EXPECT_EQ(ResultMarkup(formula), "z");
}

TEST_F(FormulaTest, PropertiesCarryTheSourceInAMathRun) {
    CFormula* formula = ReadFirst<CFormula>("\\FORMULA{x+1}{}{}");
    ASSERT_TRUE(formula);
    std::unique_ptr<CCommandMessage> request = formula->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetCode(), CMD_FORMULA_PROPERTIES);
    CObjectList* copy = nullptr;
    ASSERT_TRUE(request->GetPointer(1, copy));
    // The test takes ownership of the copied list here, so it is freed even if a later assertion
    // ends the test.
    std::unique_ptr<CObjectList> owned(copy);
    ASSERT_EQ(owned->GetChildCount(), 1);
    // Children are numbered from 1, so this is the list's single child. Its three children match
    // the characters x, + and 1.
    EXPECT_EQ(owned->GetChild(1)->GetKind(), ::MATH);
    EXPECT_EQ(owned->GetChild(1)->GetChildCount(), 3);
}

} // namespace

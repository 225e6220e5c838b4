/*
 * Runs computations on document text against a scripted engine and compares the calls the engine
 * session logs, the messages the document gets and the markup left in the paragraph. A selection
 * or caret becomes a command, the session may evaluate it, and the answer is built and written
 * back into the paragraph; one group of tests stops short of the editor and evaluates single
 * objects instead. The action tests cover the step before that: how an action's text or list
 * parameters are checked and laid out in the numbered slots of the message it sends. The fixtures
 * point document, session and application at one recording host, and loops over cases clear the
 * logs between runs because those objects live for the whole test.
 */
#include "action_fixture.h"
#include "edit_range_edit_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "document/objects/word.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "editing/object_evaluation.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/range_compute.h"
#include "foundation/cas_operations.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "support/fake_document.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A paragraph of the document that notes every message it is given at a mark, then edits as any paragraph does.
class CNotingParagraph : public CTexParagraphImpl {
public:
    // The notes are held by reference, so the vector has to stay alive as long as a paragraph made
    // with it can still be edited.
    CNotingParagraph(int id, CParagraphOwner* owner, std::vector<std::string>& notes)
        : CTexParagraphImpl(id, owner), m_notes(notes) {}
    bool EditAtMark(int mark, CCommandMessage& message, int& changed, CFormatState* state,
                    CEditMaterial* material) override {
        // Noted before the base class acts, so a message appears as it arrived, even if it is then
        // refused, and any message it leads to on the way comes after it in the list. The plot
        // test depends on this order.
        m_notes.push_back(Describe(message));
        return CTexParagraphImpl::EditAtMark(mark, message, changed, state, material);
    }

private:
    std::vector<std::string>& m_notes;
};

// Computations on the ranges of a real document with a scripted engine: the paragraph after the first holds the
// body of each case, and the requests for input reach the active document.
class EditRangeComputeTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        // Paragraphs the content makes from here on are noting ones. The lambda captures the
        // fixture, and with it m_notes, so one list collects the messages of them all in the order
        // they came.
        m_content->SetParagraphConstructor([this](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CNotingParagraph>(id, owner, m_notes);
        });
        m_content->SetDocumentHost(Target());
        m_document.m_host = Target();
        // Requests for input go to the application's active document. With the fake one in that
        // place they end up in m_received, where a test can compare them.
        m_app.m_activeDocument = &m_document;
        m_session.m_document = Target();
        m_host.m_session = &m_session;
        m_host.m_messages = &Messages();
        m_host.m_app = &m_app;
        m_module.SetString(MSG_NOTHING_TO_COMPUTE, "nothing to compute");
    }
    void TearDown() override {
        // The ranges refer to paragraphs of the base fixture's document. Left to the member
        // destructors, they would be released only after the base teardown had run.
        m_start.reset();
        m_end.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Target() { return &m_host; }
    // The body as paragraph 2, selected from `from` to `to` (named positions).
    void Select(const std::string& body, const char* from, const char* to) {
        // Each call inserts another paragraph right after the first, so the body of an earlier
        // call moves down to 3 and the newest is paragraph 2 again. Loops over cases can therefore
        // check Body(2) each time. Positions count objects: in "a $x+y$ b" the word, the space and
        // the formula are the first three, so PARA:2 lies before the formula and PARA:3 behind it.
        InsertBodyAfter(1, body);
        m_start = RangeAt(2, 1, from);
        m_end = RangeAt(2, 1, to);
    }
    CCommandMessage Message(int code, unsigned operation) {
        CCommandMessage message(code, Target());
        // Slot 4 carries the operation, while the message code says which kind of computation it
        // belongs to. The same operation can travel under several codes, as 20066 does under
        // CMD_COMPUTE and CMD_SOLVE_EXACT.
        message.SetUnsigned(4, operation);
        return message;
    }
    bool Compute(CCommandMessage& message) {
        // Reset first, so that a 0 after the call means this call reported no change. The start
        // range also serves as the first argument, which is why tests look at m_start to see where
        // the caret ended up.
        m_report = 0;
        return CEditRange::Compute(*m_start, *m_start, *m_end, message, m_layout, m_report);
    }
    std::vector<std::string> Requests() const {
        // A message is described as its code followed by its slots from 0 on: "-" for an empty
        // slot, "p" for a pointer, text in quotes, with empty slots at the end left out. So "151 -
        // - - - 20090" is code 151 with 20090 in slot 4 and nothing else.
        std::vector<std::string> sent;
        for (const CFakeDocument::Received& received : m_document.m_received)
            sent.push_back(Describe(received.message));
        return sent;
    }

    CFakeDocument m_document;
    // Scripted by two maps: m_commands gives the command for an operation, m_answers the answer to
    // a command. An operation without an entry writes its number, a colon and the markup it was
    // handed, such as 20001:$x+x$; a command without an entry gets no answer. Entries stay until
    // overwritten, also from one case of a loop to the next.
    CScriptedCasSession m_session;
    std::vector<std::string> m_notes;
    std::unique_ptr<CEditRange> m_start;
    std::unique_ptr<CEditRange> m_end;
    int m_report = 0;
    CRecordingDocumentHost m_host;
};

TEST_F(EditRangeComputeTest, WithoutAnEngineOnlySendingTheSelectionAsItStandsRuns) {
    m_session.m_engine = CCasSession::ENGINE_NONE;
    Select("a $x+y$ b", "PARA:2", "PARA:3");
    CCommandMessage evaluate = Message(CMD_COMPUTE, 20001);
    // The refusal comes before the session is asked for anything, so not even a "build" is logged
    // and the paragraph keeps its text.
    EXPECT_FALSE(Compute(evaluate));
    EXPECT_TRUE(m_session.m_log.empty());
    EXPECT_EQ(Body(2), "a $x+y$ b");

    // For this operation the command is itself the text to insert: it is written without an
    // evaluation. Placed behind $x+y$, the text $=x+y$ joins the same formula, which gives
    // $x+y=x+y$.
    m_session.m_commands[OPERATION_SEND_WITHOUT_ENGINE] = "$=x+y$";
    CCommandMessage send = Message(CMD_ENGINE_TEXT, OPERATION_SEND_WITHOUT_ENGINE);
    send.SetUnsigned(0, 1);
    send.SetUnsigned(2, 1);
    send.SetUnsigned(8, 1);
    EXPECT_TRUE(Compute(send));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{});
    // Argument 8 does not count for this operation: the text goes after the selection, not in its place.
    EXPECT_EQ(m_session.Logged("write"), (std::vector<std::string>{"write 1 $=x+y$"}));
    EXPECT_EQ(Body(2), "a $x+y=x+y$ b");
    EXPECT_EQ(m_report, 1);
}

TEST_F(EditRangeComputeTest, MissingInputIsRequestedAndNothingIsEvaluated) {
    struct Case {
        const char* name;
        unsigned operation;
        const char* command;
        const char* answer;
        const char* request;
    };
    // The word that asks for input can come from two places. In the first three cases the command
    // itself is that word, so the engine is never called; in the others the command is evaluated
    // once and the word is the engine's answer. The word and the operation together pick the
    // request: "needvars" leads to 152 for a solve but 155 for 20034. Constrained extrema share
    // code 153 with plain extrema and differ by the 1 in slot 7.
    const Case cases[] = {
        {"an interval", OPERATION_APPROXIMATE, "needint", nullptr, "151 - - - - 20090"},
        {"an area", OPERATION_APPROXIMATE, "needarea", nullptr, "150 - - - - 20090"},
        {"ODE variables", OPERATION_SOLVE_ODE_EXACT, "needvars", nullptr, "156 - - - - 20069"},
        {"constrained extrema", OPERATION_EXTREMA, "20089", "needconstrainedvars", "153 - - - - 20089 - - 1"},
        {"extrema", OPERATION_EXTREMA, "20089", "needvars", "153 - - - - 20089"},
        {"solve", OPERATION_SOLVE_EXACT, "20066", "needvars", "152 - - - - 20066"},
        {"polynomial", 20034, "20034", "needvars", "155 - - - - 20034"},
        {"field", OPERATION_JACOBIAN, "20128", "needvars", "154 - - - - 20128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select("a $x+y$ b", "PARA:2", "PARA:3");
        m_session.m_log.clear();
        m_document.m_received.clear();
        m_session.m_commands[c.operation] = c.command;
        if (c.answer)
            m_session.m_answers[c.command] = c.answer;
        CCommandMessage message = Message(CMD_COMPUTE, c.operation);
        EXPECT_TRUE(Compute(message));
        EXPECT_EQ(Requests(), OneMessage(c.request));
        // One evaluation is expected where the engine's answer carries the request, none where the
        // command does. In both cases the word must not reach the paragraph as if it were a
        // result.
        EXPECT_EQ(m_session.Logged("evaluate").size(), c.answer ? 1u : 0u);
        EXPECT_EQ(Body(2), "a $x+y$ b");
        EXPECT_EQ(m_report, 0);
    }
}

TEST_F(EditRangeComputeTest, ADefinitionIsStoredEvaluatedAndItsMatricesRefreshedWithoutInsertingAnything) {
    Select("a $f(x)=x^{2}$ b", "PARA:2", "PARA:3");
    m_session.m_commands[OPERATION_DEFINE] = "f:=x->x^2";
    m_session.m_answers["f:=x->x^2"] = "f";
    // The pending definition is what the session has read from the selection and not yet stored.
    // Without one, the same command is not evaluated at all, as the second run below shows.
    m_session.m_pending = CCasDefinition{CCharString("f"), CCasSession::DEFINITION_FUNCTION, CCharString("x^2"), {}};
    CCommandMessage define = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(define));
    // The order matters here: the definition is stored before the pending one is cleared,
    // evaluated after that, and the refresh comes only once the engine has taken the definition.
    // The answer "f" is still built, but no write follows it, so the paragraph stays as it was.
    EXPECT_EQ(m_session.m_log,
              (std::vector<std::string>{"build 121 20078", "write 2 f:=x->x^2", "store f 2 doc", "clear pending",
                                        "evaluate f:=x->x^2", "refresh doc", "build 121 20078 answer f"}));
    EXPECT_EQ(Body(2), "a $f(x)=x^{2}$ b");
    EXPECT_EQ(m_report, 0);

    // Without a pending definition nothing is evaluated.
    m_session.m_log.clear();
    // The first run used up the pending definition, so this one finds none. It still counts as
    // handled: Compute answers true without an evaluation.
    CCommandMessage again = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(again));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    // A substitution the definition needs is asked for, the pending definition cleared first.
    m_session.m_commands[OPERATION_DEFINE] = "needsubstatus";
    m_session.m_log.clear();
    CCommandMessage substitution = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(substitution));
    EXPECT_EQ(m_session.Logged("clear"), std::vector<std::string>{"clear pending"});
    // The received messages are not cleared in this test, so a single entry also shows that the
    // two runs before sent no request.
    EXPECT_EQ(Requests(), OneMessage("157 - - - - 20078"));
}

TEST_F(EditRangeComputeTest, AVectorBasisWritesItsCommandOnly) {
    Select("a $x+y$ b", "PARA:2", "PARA:3");
    // A paragraph without an owner, outside the document. It lives on the test's stack, so the
    // message only borrows it through the pointer in slot 3.
    CTexParagraphImpl answer(3, nullptr);
    CByteBuffer body("$[1,0],[0,1]$");
    answer.ReadBody(2, &body, 0, body.GetLength(), nullptr);
    CCommandMessage basis = Message(CMD_VECTOR_BASIS, 20132);
    basis.SetPointer(3, static_cast<CParagraph*>(&answer));
    EXPECT_TRUE(Compute(basis));
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"build 133 20132", "write 2 20132:"}));
    // Slot 3 went in as a pointer to the paragraph and comes back as a string with the paragraph's
    // markup. The caller therefore has to read it by its new type after the call.
    CCharString text;
    EXPECT_TRUE(basis.GetString(3, text));
    EXPECT_STREQ(text.GetString(), "$[1,0],[0,1]$");
    EXPECT_EQ(Body(2), "a $x+y$ b");
}

TEST_F(EditRangeComputeTest, ASelectionAcrossParagraphsIsNotComputed) {
    // These are paragraphs the fixture's document already has, so no body is inserted. With the
    // two ends in different paragraphs the call is turned down before the session is used.
    m_start = RangeAt(3, 1, "PARA:1");
    m_end = RangeAt(4, 1, "PARA:1");
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(message));
    EXPECT_TRUE(m_session.m_log.empty());
}

TEST_F(EditRangeComputeTest, TheAnswerReplacesTheSelectionOrFollowsIt) {
    struct Case {
        const char* name;
        unsigned option;
        const char* answer;
        const char* write;
        const char* body;
    };
    // Slot 8 chooses the placement. With 0 and 2 the selection stays and $=2x$ joins it as
    // $x+x=2x$; with 1 the selection is taken out, so that answer is scripted without the "=".
    // Options 1 and 2 write the answer with 8001 and option 0 with 1, which means 0 and 2 leave
    // the same body and differ only in the logged write.
    const Case cases[] = {
        {"after the selection", 0, "$=2x$", "write 1 $=2x$", "a $x+x=2x$ b"},
        {"in place of the selection", 1, "$2x$", "write 8001 $2x$", "a $2x$ b"},
        {"after it, written as an answer", 2, "$=2x$", "write 8001 $=2x$", "a $x+x=2x$ b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select("a $x+x$ b", "PARA:2", "PARA:3");
        m_session.m_log.clear();
        m_session.m_answers["20001:$x+x$"] = c.answer;
        CCommandMessage message = Message(CMD_COMPUTE, 20001);
        message.SetUnsigned(8, c.option);
        EXPECT_TRUE(Compute(message));
        // The first write puts the selection into the command, the second puts the answer into the
        // paragraph. Checking both catches an answer that was inserted from the wrong text.
        EXPECT_EQ(m_session.Logged("write"), (std::vector<std::string>{"write 2 20001:$x+x$", c.write}));
        EXPECT_EQ(Body(2), c.body);
        EXPECT_EQ(m_report, 1);
        EXPECT_TRUE(m_start->SamePosition(*m_end)) << "the caret stands behind the answer";
    }
}

// With the math objects themselves, whose scripts hold their lists.
class EditRangeComputeMathTest : public EditRangeComputeTest {
protected:
    void SetUp() override {
        EditRangeComputeTest::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        // The constructors are set through free functions, not in the fixture, so they would stay
        // registered for the tests that run afterwards. The loop clears kinds 0 to 59; a math
        // object with a higher kind would need the bound raised. The split constructor is kept
        // apart from these and needs its own reset.
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        EditRangeComputeTest::TearDown();
    }
};

// A selection made with Shift+Right from before a formula: one that ends after the last superscript's content holds
// the whole formula, and the answer joins it as it stands; one that stops before the superscript, or inside it
// before its end, holds part of it, and the answer is written without its lead-in to follow a separator.
TEST_F(EditRangeComputeMathTest, ASelectionEndingAfterTheLastSuperscriptIsTheWholeFormula) {
    // The formula holds y, + and x and then the script as its fourth object. SUPER:1 is behind the
    // 2 inside the superscript, and PARA:3 is behind the whole formula: both take in all of y+x^2.
    // SUPER:0 stops before the 2 and MATH:3 before the script, so these leave something out, and
    // the write is logged as "cleared".
    const struct {
        const char* end;
        const char* write;
    } cases[] = {
        {"PARA:3,MATH:4,SCRIPT:1,SUPER:1", "write 1 $=x^{2}+y$"},
        {"PARA:3", "write 1 $=x^{2}+y$"},
        {"PARA:3,MATH:4,SCRIPT:1,SUPER:0", "write 1 cleared $=x^{2}+y$"},
        {"PARA:3,MATH:3", "write 1 cleared $=x^{2}+y$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Select("a $y+x^{2}$ b", "PARA:2", c.end);
        m_session.m_log.clear();
        // The formula selected as an object, or its content from inside, or a part of it.
        for (const char* question : {"$y+x^{2}$", "y+x^{2}", "y+x"})
            m_session.m_answers[std::string("20001:") + question] = "$=x^{2}+y$";
        CCommandMessage message = Message(CMD_COMPUTE, 20001);
        EXPECT_TRUE(Compute(message));
        const std::vector<std::string> written = m_session.Logged("write");
        // Two writes are expected, the command and then the answer. The check has to stop the test
        // on failure because the next line reads the second entry.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[1], c.write);
    }
}

// An answer, after the selection or in its place, is one step for Undo, which gives the formula back as it was.
TEST_F(EditRangeComputeTest, UndoTakesTheAnswerOut) {
    const struct {
        unsigned option;
        const char* answer;
        const char* body;
    } cases[] = {{0, "$=2x$", "a $x+x=2x$ b"}, {1, "$2x$", "a $2x$ b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Select("a $x+x$ b", "PARA:2", "PARA:3");
        m_session.m_answers["20001:$x+x$"] = c.answer;
        CCommandMessage message = Message(CMD_COMPUTE, 20001);
        message.SetUnsigned(8, c.option);
        EXPECT_TRUE(Compute(message));
        EXPECT_EQ(Body(2), c.body);
        std::unique_ptr<CEditRange> anchor;
        // A single call has to restore the text. With option 1 that means taking $2x$ out and
        // bringing $x+x$ back together; if the two were separate steps, one Undo would leave the
        // paragraph without either or with both.
        EXPECT_TRUE(m_start->Undo(anchor, m_layout));
        EXPECT_EQ(Body(2), "a $x+x$ b");
    }
}

TEST_F(EditRangeComputeTest, AtTheCaretTheMathAroundItIsComputed) {
    Select("a $x+x=$ b", "PARA:3,MATH:3", "PARA:3,MATH:3");
    // The caret stands between the second x and the "=", yet the command is scripted without the
    // sign. The "=" already typed is dropped from the stretch and the answer brings its own, so
    // the result is $x+x=2x$ and not one with two signs in a row.
    m_session.m_answers["20001:$x+x$"] = "$=2x$";
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    // ApplyEdit takes the way an ordinary edit takes, so the range has to find the math around the
    // caret by itself and the layout is told to redraw. Compute, called directly in the other
    // tests, only hands back the report.
    EXPECT_TRUE(m_start->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(2), "a $x+x=2x$ b");
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    EXPECT_EQ(m_layout.m_redraws[0].report, 1 | REPORT_CARET_LINE);

    // Outside math the objects offer nothing to compute.
    m_layout.m_redraws.clear();
    m_session.m_log.clear();
    Select("plain words", "PARA:1", "PARA:1");
    CCommandMessage again = Message(CMD_COMPUTE, 20001);
    // A refused computation must leave no trace in the layout either: no redraw is recorded, and
    // the session is not called.
    EXPECT_FALSE(m_start->ApplyEdit(again, m_layout));
    EXPECT_TRUE(m_session.m_log.empty());
    EXPECT_TRUE(m_layout.m_redraws.empty());
    // The user is told why nothing came of it.
    EXPECT_EQ(Shown(), std::vector<std::string>{"nothing to compute"});
}

// A display is computed whole at a caret in it or right after it, where the keys put the caret: its lines, aligned at
// their relations, are one system of equations, and the answer follows the display.
TEST_F(EditRangeComputeTest, AtTheCaretInADisplayTheWholeDisplayIsComputed) {
    // The answer below is keyed by the markup of the whole display. A computation that was handed
    // only one of the two lines would form another command, find no answer and insert nothing.
    const std::string display = "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{x+y& =3}}{1}{}{}{}"
                                "\\DISPLAYLINE{\\CELL{x-y& =1}}{1}{}{}{}}";
    Select("Solve " + display + " here.", "PARA:2", "PARA:2");
    m_session.m_answers["20066:" + display] = ", solution: $x=2,y=1$";
    CCommandMessage message = Message(CMD_COMPUTE, 20066);
    EXPECT_TRUE(m_start->ApplyEdit(message, m_layout));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{"evaluate 20066:" + display});
    EXPECT_EQ(Body(2), "Solve " + display + ", solution: $x=2,y=1$ here.");
    EXPECT_TRUE(Shown().empty());
}

// A computation that writes no command inserts nothing and answers that it did not run; when the selection handed
// over nothing at all (an empty one), the user is told why.
TEST_F(EditRangeComputeTest, NothingWrittenIsNoSuccess) {
    Select("a $x+x$ b", "PARA:2", "PARA:3");
    m_session.m_commands[20001] = "";
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    // False means that no command came about. That differs from a command that was evaluated
    // without an answer, which counts as handled and returns true, as
    // AFailedEvaluationInsertsNothingButIsHandled checks.
    EXPECT_FALSE(Compute(message));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    EXPECT_EQ(Body(2), "a $x+x$ b");

    Select("a b", "PARA:2", "PARA:2");
    CCommandMessage empty = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(empty));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    EXPECT_EQ(Body(2), "a b");
    EXPECT_EQ(Shown(), std::vector<std::string>{"nothing to compute"});
}

// The "=" that a stretch for a computation without an answer loses is gone from the record too, not only from the
// paragraph in memory.
TEST_F(EditRangeComputeTest, AnEqualsSignTakenOffTheStretchIsGoneFromTheRecord) {
    SetRecords({TexRecord("Body", "$x+1=$ tail")});
    const auto caret = RangeAt(1);
    const auto start = RangeAt(1);
    const auto end = RangeAt(1, 1, "PARA:1");
    CCommandMessage announce(CODE_WIDEN_TO_MATH, Target());
    announce.SetUnsigned(0, 1);
    int changed = 0;
    // The message goes straight to the paragraph, with no Compute and no engine involved, so a
    // change in the record can come only from the widening itself. The stretch runs from the
    // paragraph's start to PARA:1, just behind the formula, and the words after it must survive.
    caret->GetParagraph()->MessageAtMark(caret->GetMark(), start->GetMark(), end->GetMark(), announce, changed,
                                         nullptr);
    EXPECT_EQ(WrittenRecords(), std::vector<std::string>{TexRecord("Body", "$x+1$ tail")});
}

TEST_F(EditRangeComputeTest, AFailedEvaluationInsertsNothingButIsHandled) {
    Select("a $x+x$ b", "PARA:2", "PARA:3");
    // No answer is scripted for this command, so the engine is asked and gives nothing back. The
    // computation still counts as handled, but the report stays 0 because the text did not change.
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_TRUE(Compute(message));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{"evaluate 20001:$x+x$"});
    EXPECT_EQ(Body(2), "a $x+x$ b");
    EXPECT_EQ(m_report, 0);

    // When the session refuses to build, not even the command is written. The return value is left
    // unchecked in this part; what counts is that the paragraph keeps its text.
    m_session.m_refuseBuild = true;
    m_session.m_log.clear();
    CCommandMessage refused = Message(CMD_COMPUTE, 20001);
    Compute(refused);
    EXPECT_TRUE(m_session.Logged("write").empty());
    EXPECT_EQ(Body(2), "a $x+x$ b");
}

TEST_F(EditRangeComputeTest, APlotInsertsItsFrameAfterTheInputModeChange) {
    Select("a $x^{2}$ b", "PARA:2", "PARA:3");
    // Inserting the body and placing the ranges may already have sent messages to noting
    // paragraphs, so the list starts afresh right before the plot.
    m_notes.clear();
    CCommandMessage plot = Message(CMD_PLOT, 20142);
    Compute(plot);
    EXPECT_TRUE(m_session.Logged("build").empty()) << "a plot builds no computation";
    std::vector<std::string> frame;
    for (size_t n = 0; n < m_notes.size(); ++n) {
        // Looks for the message with code 10; the space in the pattern keeps codes such as 107
        // from matching. It is taken together with the note just before it, since the change of
        // input mode, "27 1", has to come directly ahead of the frame. The assertion keeps n - 1
        // from running below zero when the frame is the first note.
        if (m_notes[n].rfind("10 ", 0) == 0) {
            ASSERT_GT(n, 0u);
            frame = {m_notes[n - 1], m_notes[n]};
        }
    }
    EXPECT_EQ(frame, (std::vector<std::string>{"27 1", "10 (16,1) - p p 4 - - - 0"}));
}

TEST_F(EditRangeComputeTest, AMatrixFilledWithoutASelectionLeavesNoParagraphBehind) {
    Select("a b", "PARA:2", "PARA:2");
    // Counted after Select, which adds a paragraph of its own. Any rise from here on would be a
    // helper paragraph left over from the computation.
    const int records = RecordCount();
    CTexParagraphImpl filling(3, nullptr);
    CByteBuffer body("$x+1$");
    filling.ReadBody(2, &body, 0, body.GetLength(), nullptr);
    m_session.m_answers["20168:$x+1$"] = "$7$";
    CCommandMessage fill = Message(CMD_FILL_MATRIX, 20168);
    // With nothing selected, the text to compute comes from the paragraph in slot 3, which belongs
    // to the test and not to the document. The message code is CMD_FILL_MATRIX, but the session
    // logs the build under 121, once for the command and once for the answer.
    fill.SetPointer(3, static_cast<CParagraph*>(&filling));
    fill.SetUnsigned(8, 1);
    EXPECT_TRUE(Compute(fill));
    EXPECT_EQ(m_session.Logged("build"), (std::vector<std::string>{"build 121 20168", "build 121 20168 answer $7$"}));
    EXPECT_EQ(RecordCount(), records);
    EXPECT_EQ(Body(2), "a $7$b");
    // The document's former second paragraph has to follow directly as the third. Together with
    // the record count this shows that nothing was left in between.
    EXPECT_EQ(Body(3), kBodies[1]);
}

TEST_F(EditRangeComputeTest, DefinitionCommandsReachTheSession) {
    Select("a b", "PARA:2", "PARA:2");
    const struct {
        int code;
        const char* logged;
    } cases[] = {
        {CMD_SAVE_DEFINITIONS, "save doc"},
        {CMD_RESTORE_DEFINITIONS, "load doc"},
        {CMD_CLEAR_DEFINITIONS, "clear doc"},
    };
    for (const auto& c : cases) {
        m_session.m_log.clear();
        CCommandMessage message = Message(c.code, 20078);
        EXPECT_TRUE(Compute(message)) << c.code;
        // One log entry per command: these go to the session directly, with no build, write or
        // evaluation around them, and an empty selection does not hold them back.
        EXPECT_EQ(m_session.m_log, OneMessage(c.logged));
    }
}

TEST(ComputeResultPlacement, AnnouncesByCodeAndOperation) {
    struct Case {
        int code;
        unsigned operation;
        int placement;
    };
    // Neither the code nor the operation decides alone. CMD_COMPUTE gives 1 with 20066 but 2 with
    // 20001, and CMD_PLOT gives 1 with 20156 but 2 with 20142. A new operation under an existing
    // code therefore needs its own row here. The function reads nothing but the message, so no
    // host or fixture is needed.
    const Case cases[] = {
        {CMD_RANDOM_NUMBER, 20110, 0}, {CMD_FILL_MATRIX, 20168, 0}, {CMD_CLEAR_DEFINITIONS, 20083, 0},
        {CMD_SOLVE_EXACT, 20066, 1},   {CMD_COMPUTE, 20066, 1},     {CMD_ENGINE_TEXT, 20079, 1},
        {CMD_PLOT, 20156, 1},          {CMD_COMPUTE, 20075, 2},     {CMD_PLOT, 20142, 2},
        {CMD_COMPUTE, 20001, 2},       {CMD_APPROX_AREA, 20091, 2}, {CODE_DEFINE_ANSWER, 20078, 1},
    };
    for (const Case& c : cases) {
        CCommandMessage message(c.code, nullptr);
        message.SetUnsigned(4, c.operation);
        EXPECT_EQ(ComputeResultPlacement(message), c.placement) << c.code << " " << c.operation;
    }
}

// Objects of a real paragraph evaluated by a scripted engine, without an editor.
class ObjectEvaluationTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        // Only the host, its session and its messages are connected; no active document is set.
        // Evaluating an object has to manage with the paragraph it is given.
        m_content->SetDocumentHost(Host());
        m_session.m_document = Host();
        m_host.m_session = &m_session;
        m_host.m_messages = &Messages();
        InsertBodyAfter(1, "a $x+1$ b");
        m_range = RangeAt(2);
    }
    void TearDown() override {
        m_range.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Host() { return &m_host; }
    CTexParagraphImpl* Paragraph() { return m_range->GetParagraph(); }
    // The paragraph's math run.
    CDocObject& Math() {
        CObjectList* root = Paragraph()->GetContentRoot();
        // Children are numbered from 1 up to and including the count. The first math run is
        // returned; without one the test is marked as failed and the root is handed back, so that
        // the caller still holds a valid reference.
        for (int n = 1; n <= root->GetChildCount(); ++n) {
            if (root->GetChild(n)->GetKind() == MATH)
                return *root->GetChild(n);
        }
        ADD_FAILURE() << "no math";
        return *root;
    }
    std::string Write(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        // The string is built from the data and its length, so it does not depend on a terminating
        // zero in the buffer.
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    CScriptedCasSession m_session;
    std::unique_ptr<CEditRange> m_range;
    CRecordingDocumentHost m_host;
};

TEST_F(ObjectEvaluationTest, TheAnswerComesBackAsAFormulaList) {
    m_session.m_answers["20001:$x+1$"] = "$y$";
    // The caller owns the returned list. It is a new object holding the answer as its one child,
    // and the paragraph's own math is not replaced.
    std::unique_ptr<CDocObject> answer = EvaluateObjectToMath(Math(), 20001, Paragraph());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetKind(), FORMULALIST);
    EXPECT_EQ(answer->GetMode(), 770);
    ASSERT_EQ(answer->GetChildCount(), 1);
    EXPECT_EQ(answer->GetChild(1)->GetKind(), MATH);
    EXPECT_EQ(Write(*answer->GetChild(1)), "$y$");
    // The answer takes two passes through the session: the command is built, written and
    // evaluated, then a second build turns the answer text into objects and 8001 writes it. The
    // "library" step falls between writing the command and evaluating it.
    EXPECT_EQ(m_session.m_log,
              (std::vector<std::string>{"build 121 20001", "write 2 20001:$x+1$", "library", "evaluate 20001:$x+1$",
                                        "build 121 20001 answer $y$", "write 8001 $y$"}));

    CCharString text;
    EXPECT_STREQ(EvaluateObjectToText(text, Math(), 20001, Paragraph()).GetString(), "$y$");
}

TEST_F(ObjectEvaluationTest, NoAnswerGivesNothing) {
    // The engine answers nothing to this command.
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20002, Paragraph()), nullptr);
    // Starts with old text to show that a missing answer empties the string. A caller must not
    // find the previous result still in it.
    CCharString text("old");
    EXPECT_TRUE(EvaluateObjectToText(text, Math(), 20002, Paragraph()).IsEmpty());

    m_session.m_answers["20001:$x+1$"] = "$y$";
    m_session.m_engine = CCasSession::ENGINE_NONE;
    m_session.m_log.clear();
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20001, Paragraph()), nullptr);
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    // A host without any session is a separate case from a session without an engine. Both give
    // null and not an error, so callers have to test the result before using it.
    m_host.m_session = nullptr;
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20001, Paragraph()), nullptr);
}

TEST_F(ObjectEvaluationTest, TheOperationTextIsTheCommandWithoutEvaluation) {
    // An answer is scripted on purpose, though it must not be used: the text that comes back is
    // the command 20001:$x+1$ and not $y$, and the log ends with the write of the command.
    m_session.m_answers["20001:$x+1$"] = "$y$";
    CCharString text;
    ObjectToOperationText(&m_session, text, Math(), Paragraph(), 20001);
    EXPECT_STREQ(text.GetString(), "20001:$x+1$");
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"build 121 20001", "write 2 20001:$x+1$"}));
}

// The computation actions against a scripted engine; the LaTeX of a list an action hands over in slot 6 (a
// paragraph for a power series) is read while the message is dispatched, since the action frees it afterwards.
class ComputationActionTest : public ActionTest {
protected:
    class CListDocument : public CScriptedDocument {
    public:
        int HandleCommandMessage(int mode, CCommandMessage& message) override {
            CDocObject* list = nullptr;
            // The order of the tests matters. Power series are left out first because their slot 6
            // points to a paragraph, which must not be read as an object; then the slot has to be
            // a pointer at all, since other messages keep numbers or text there.
            if (message.GetCode() != CMD_POWER_SERIES && message.GetSlotType(6) == CCommandMessage::SLOT_POINTER &&
                message.GetPointer(6, list) && list) {
                CByteBuffer out;
                CTexWriterState state(m_keywords);
                list->WriteLatex(out, state, nullptr, nullptr);
                // Kept as the kind's name, a colon and the markup, such as LIST:x, so a test can
                // check both what sort of object was sent and what it holds.
                m_lists.push_back(list->GetKindName().GetString() + std::string(":") +
                                  std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()));
            }
            return CScriptedDocument::HandleCommandMessage(mode, message);
        }
        std::vector<std::string> m_lists;
        const CResourceCatalog* m_keywords = nullptr;
    };

    void SetUp() override {
        ActionTest::SetUp();
        m_lists.m_host = Target();
        // The writer state for the lists is made from this catalog, so it has to be set before the
        // first action runs.
        m_lists.m_keywords = &m_catalog.Get();
        m_app.m_activeDocument = &m_lists;
        Target()->m_session = &m_session;
    }
    void TearDown() override {
        // m_lists is a member and outlives this function. Its recorded messages are dropped here
        // so that none of them is kept past the base teardown.
        m_lists.m_received.clear();
        ActionTest::TearDown();
    }
    std::vector<std::string> Received() const {
        std::vector<std::string> texts;
        for (const CFakeDocument::Received& received : m_lists.m_received)
            texts.push_back(Describe(received.message));
        return texts;
    }
    // Runs the action with the text (when given) and answers what it sent.
    std::vector<std::string> Run(int code, const char* text) {
        m_lists.m_received.clear();
        CActionRef ref(code, &Settings());
        // Null means the action is run with no text set at all, while "" sets an empty text; tests
        // use both. A new action is made for every run, so no parameter carries over from the one
        // before.
        if (text) {
            EXPECT_TRUE(ref.SetParamText(CCharString(text)));
        }
        ref.Execute(Target());
        return Received();
    }
    // Whether the list is accepted, and what the action then sent.
    bool RunList(int code, std::vector<const char*> entries, std::vector<std::string>& sent) {
        m_lists.m_received.clear();
        std::vector<CCharString> list;
        for (const char* entry : entries)
            list.emplace_back(entry);
        CActionRef ref(code, &Settings());
        // The action gets a pointer to the first entry and no count, so the list must have as many
        // entries as the action reads. That is why unused places are filled with "" and not left
        // off.
        const bool accepted = ref.SetParamList(list.data());
        // Runs even when the list was refused. This way a caller can see that an action with bad
        // parameters sends nothing, and not only that it said no.
        ref.Execute(Target());
        sent = Received();
        return accepted;
    }

    CScriptedCasSession m_session;
    CListDocument m_lists;
};

TEST_F(ComputationActionTest, EveryComputationCodeHasAnAction) {
    for (int code = 85; code <= 190; ++code)
        EXPECT_EQ(CActionRef(code, &Settings()).IsEmpty(), code == 155) << code;
}

TEST_F(ComputationActionTest, TheFlagOfAComputationGoesToSlot8) {
    struct Case {
        int code;
        const char* text;
        const char* sent;
    };
    // Actions treat the flag differently. ACT_EVALUATE reduces it to 0 or 1, so "-1" arrives as 1;
    // ACT_CONDITION_NO passes it on as it stands, and -1 read as an unsigned 32-bit number is
    // 4294967295. With no text, those that take a flag still send 0, while ACT_MEAN leaves slot 8
    // empty.
    const Case cases[] = {
        {ACT_EVALUATE, "1", "123 - - - - 20001 - - - 1"},
        {ACT_EVALUATE, "-1", "123 - - - - 20001 - - - 1"},
        {ACT_EVALUATE, nullptr, "123 - - - - 20001 - - - 0"},
        {ACT_CONDITION_NO, "-1", "123 - - - - 20018 - - - 4294967295"},
        {ACT_CONDITION_NO, "0", "123 - - - - 20018 - - - 0"},
        {ACT_EIGENVALUES, "7", "123 - - - - 20011 - - - 7"},
        {ACT_MEAN, nullptr, "123 - - - - 20105"},
        {ACT_NEW_DEFINITION, nullptr, "123 - - - - 20078"},
        {ACT_SAVE_DEFINITIONS, nullptr, "142 - - - - 20082"},
        {ACT_RESTORE_DEFINITIONS, nullptr, "134 - - - - 20078"},
        {ACT_CLEAR_DEFINITIONS, nullptr, "143 - - - - 20083"},
        {ACT_SEND_MATH_STRING, nullptr, "121 1 - 1 - 20000"},
        {ACT_SEND_MATH_STRING_NO_ENGINE, nullptr, "121 1 - 1 - 20166"},
        {ACT_MATRIX_RESHAPE, "50", "125 - - - - 20045 50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code, c.text), OneMessage(c.sent)) << c.code << " " << (c.text ? c.text : "");
}

TEST_F(ComputationActionTest, AnExtraInputIsSentAsAListOrAskedFor) {
    // An empty text sends the plain computation, and a question for the variables can then follow
    // from the engine. With "x" the code changes to 137 and the list goes into slot 6.
    // ACT_IMPLICIT_DIFF differs: it sends its list even when that is empty.
    EXPECT_EQ(Run(ACT_SOLVE_EXACT, ""), OneMessage("123 - - - - 20066"));
    EXPECT_TRUE(m_lists.m_lists.empty());
    EXPECT_EQ(Run(ACT_SOLVE_EXACT, "x"), OneMessage("137 - - - - 20066 - p"));
    EXPECT_EQ(m_lists.m_lists, std::vector<std::string>{"LIST:x"});
    // Run clears the received messages but not the recorded lists, so these have to be emptied by
    // hand before the next check.
    m_lists.m_lists.clear();
    EXPECT_EQ(Run(ACT_IMPLICIT_DIFF, ""), OneMessage("132 - - - - 20095 - p"));
    EXPECT_EQ(m_lists.m_lists, std::vector<std::string>{"LIST:{}"});
    EXPECT_EQ(Run(ACT_VECTOR_BASIS, "$x$"), OneMessage("133 - - - p 20132"));
}

TEST_F(ComputationActionTest, MapleOnlyActionsSendNothingWithAnotherEngine) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    for (int code : {ACT_CHECK_EQUALITY, ACT_COMBINE_LOGS, ACT_RANK, ACT_SOLVE_ODE_LAPLACE, ACT_MINPOLY, ACT_PLOT})
        EXPECT_TRUE(Run(code, nullptr).empty()) << code;
    std::vector<std::string> sent;
    // The list is accepted whatever the engine is; the engine counts only when the action is
    // executed. An accepted list is therefore no sign that a message will be sent.
    EXPECT_TRUE(RunList(ACT_APPROX_AREA, {"0", "4", "0", "1"}, sent));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Run(ACT_DETERMINANT, nullptr), OneMessage("123 - - - - 20015 - - - 0"));

    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    EXPECT_EQ(Run(ACT_RANK, nullptr), OneMessage("123 - - - - 20014 - - - 0"));
    CActionRef plot(ACT_PLOT, &Settings());
    // The plot kind becomes the operation in slot 4, here 20146.
    plot.SetPlotKind(20146);
    m_lists.m_received.clear();
    plot.Execute(Target());
    EXPECT_EQ(Received(), OneMessage("122 - - - - 20146"));
}

TEST_F(ComputationActionTest, ParameterListsAreCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        int code;
        std::vector<const char*> list;
        bool accepted;
        const char* sent;
    };
    // Several rows stand in pairs on either side of a limit: a power series of 200 passes and 201
    // does not, and with area kind 1 a count of 5 passes and 4 does not. Equal area bounds, 2 and
    // 2, are allowed; an upper bound below the lower is not. In the random rows the first entry
    // goes to slot 3, the second to slot 5 and the parameters from slot 6 on, as text.
    const Case cases[] = {
        {"area, kind 1 takes an odd count", ACT_APPROX_AREA, {"1", "4", "0", "1"}, false, nullptr},
        {"area, odd count", ACT_APPROX_AREA, {"1", "5", "2", "2"}, true, "126 - - - - 20092 5 \"2\" \"2\""},
        {"area, upper below lower", ACT_APPROX_AREA, {"0", "5", "2", "1"}, false, nullptr},
        {"area, count over 1000", ACT_APPROX_AREA, {"0", "1001", "0", "1"}, false, nullptr},
        {"integral", ACT_APPROX_INT, {"2", "10"}, true, "127 2 10"},
        {"random, one parameter", ACT_RANDOM_NUMBER, {"5", "3", "0.5", ""}, true, "107 - - - 5 20110 3 \"0.5\""},
        {"random, a second parameter refused", ACT_RANDOM_NUMBER, {"5", "3", "0.5", "1"}, false, nullptr},
        {"random, binomial", ACT_RANDOM_NUMBER, {"5", "1", "10", "0.5"}, true, "107 - - - 5 20110 1 \"10\" \"0.5\""},
        {"random, binomial needs a whole count", ACT_RANDOM_NUMBER, {"5", "1", "1.5", "0.5"}, false, nullptr},
        {"random, uniform needs p below q", ACT_RANDOM_NUMBER, {"5", "10", "2", "1"}, false, nullptr},
        {"random, no such distribution", ACT_RANDOM_NUMBER, {"5", "12", "1", "1"}, false, nullptr},
        {"moment about the mean", ACT_MOMENT, {"2", "M"}, true, "105 - - - - - 2 \"M\""},
        {"moment about a number", ACT_MOMENT, {"2", "1.5"}, true, "105 - - - - - 2 \"1.5\""},
        {"moment about a name", ACT_MOMENT, {"2", "N"}, false, nullptr},
        {"fit of kind 1", ACT_FITCURVE, {"3", "1", "1"}, true, "104 - - - - 20108 3 \"1\""},
        {"fit of kind 2", ACT_FITCURVE, {"3", "0", "2"}, true, "104 - - - - 20109 3 \"0\""},
        {"fit without an operation", ACT_FITCURVE, {"3", "0", "0"}, false, nullptr},
        {"power series", ACT_POWER_SERIES, {"200", "x"}, true, "130 - - - - 20085 200 p"},
        {"power series too long", ACT_POWER_SERIES, {"201", "x"}, false, nullptr},
        {"iterates", ACT_ITERATES, {"10", "0.5", "x"}, true, "131 - - - p 20094 10 \"0.5\""},
        {"iterates from a name", ACT_ITERATES, {"10", "a", "x"}, false, nullptr},
        {"extrema", ACT_EXTREMA, {"1", "x"}, true, "138 - - - - 20089 - p 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sent;
        EXPECT_EQ(RunList(c.code, c.list, sent), c.accepted);
        EXPECT_EQ(sent, c.sent ? OneMessage(c.sent) : std::vector<std::string>{});
    }
}

TEST_F(ComputationActionTest, TextParametersAreChecked) {
    // The accepted sizes run from 1 to 50: both neighbours, 0 and 51, are refused here, 1 passes
    // below, and 50 is sent by the test of the slot 8 flag.
    for (const char* refused : {"51", "0"})
        EXPECT_FALSE(CActionRef(ACT_MATRIX_RESHAPE, &Settings()).SetParamText(CCharString(refused))) << refused;
    EXPECT_TRUE(CActionRef(ACT_MATRIX_RESHAPE, &Settings()).SetParamText(CCharString("1")));
    EXPECT_FALSE(CActionRef(ACT_QUANTILE, &Settings()).SetParamText(CCharString("x")));
    // The number is checked but sent as the text that was entered, in slot 6, and no operation
    // goes into slot 4.
    EXPECT_EQ(Run(ACT_QUANTILE, "0.25"), OneMessage("106 - - - - - - \"0.25\""));
}

TEST_F(ComputationActionTest, FillMatrixTakesTheShapeOfTheSelectedMatrix) {
    std::vector<std::string> sent;
    EXPECT_FALSE(RunList(ACT_FILL_MATRIX, {"11", "2", "0", ""}, sent));
    EXPECT_FALSE(RunList(ACT_FILL_MATRIX, {"2", "2", "6", ""}, sent));
    EXPECT_TRUE(RunList(ACT_FILL_MATRIX, {"2", "3", "1", ""}, sent));
    // The first entry, 2, goes to slot 1, the second, 3, to slot 9 and the third to slot 5; slot 3
    // holds a pointer. The second accepted list differs from this one only in its last two
    // entries, and of these the message text shows just the 4 in slot 5.
    EXPECT_EQ(sent, OneMessage("124 - 2 - p - 1 1 1 - 3"));
    EXPECT_TRUE(RunList(ACT_FILL_MATRIX, {"2", "3", "4", "x+1"}, sent));
    EXPECT_EQ(sent, OneMessage("124 - 2 - p - 4 1 1 - 3"));
}

} // namespace

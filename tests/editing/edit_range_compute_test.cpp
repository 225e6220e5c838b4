/*
 * Checks what a computation on a stretch of a document does to the text, to the engine session and
 * to the user. Select puts a body in as paragraph 2 and keeps a range at each end; Compute hands
 * both ranges and a message to CEditRange::Compute. The scripted session supplies the command for
 * an operation and the answer for a command, so those scripts must be set before Compute runs. Its
 * log then shows what was built, written and evaluated, and in which order, while the fake
 * document collects requests for input. A table-driven test at the end covers the choice of
 * placement alone, without a document.
 */
#include "action_fixture.h"
#include "edit_range_edit_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/range_compute.h"
#include "foundation/cas_operations.h"
#include "foundation/string_ids.h"
#include "support/fake_app.h"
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
    // The notes go into the caller's vector, held by reference, so that vector must still exist
    // whenever the paragraph is edited.
    CNotingParagraph(int id, CParagraphOwner* owner, std::vector<std::string>& notes)
        : CTexParagraphImpl(id, owner), m_notes(notes) {}
    bool EditAtMark(int mark, CCommandMessage& message, int& changed, CFormatState* state,
                    CEditMaterial* material) override {
        // Noted before the base class runs, so the text shows the message as it arrived, whatever
        // the edit then does to it or answers.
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
    // The base fixture comes first because the content used here must already exist. The content,
    // the fake document, the session and each message made by Message share one host, so a request
    // made during a computation ends up in m_document.
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        // Paragraphs the content constructs from here on are noting ones, which is how a test can
        // see the messages an edit sends to a paragraph.
        m_content->SetParagraphConstructor([this](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CNotingParagraph>(id, owner, m_notes);
        });
        m_content->SetDocumentHost(Target());
        m_document.m_host = Target();
        m_app.m_activeDocument = &m_document;
        m_session.m_document = Target();
        m_host.m_session = &m_session;
        m_host.m_messages = &Messages();
        m_host.m_app = &m_app;
        // The fake resources need a text for this message, since the tests compare what the user
        // was shown word for word.
        m_module.SetString(MSG_NOTHING_TO_COMPUTE, "nothing to compute");
    }
    // The ranges stand in the fixture's document, so they are released before the base class takes
    // it down.
    void TearDown() override {
        m_start.reset();
        m_end.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Target() { return &m_host; }
    // The body as paragraph 2, selected from `from` to `to` (named positions).
    void Select(const std::string& body, const char* from, const char* to) {
        // Each call inserts another paragraph after the first. In a loop the newest case is
        // therefore paragraph 2 and the earlier ones move down, so Body(2) reads the current case.
        // Equal names for `from` and `to` give a caret instead of a selection.
        InsertBodyAfter(1, body);
        m_start = RangeAt(2, 1, from);
        m_end = RangeAt(2, 1, to);
    }
    // The operation travels in argument 4, next to the code; ComputeResultPlacement reads both.
    CCommandMessage Message(int code, unsigned operation) {
        CCommandMessage message(code, Target());
        message.SetUnsigned(4, operation);
        return message;
    }
    // The start serves as the editing range too, as its first two arguments show. The report is
    // zeroed first, so a 0 afterwards means this run reported nothing, not that an older value was
    // left.
    bool Compute(CCommandMessage& message) {
        m_report = 0;
        return CEditRange::Compute(*m_start, *m_start, *m_end, message, m_layout, m_report);
    }
    // Messages that reached the active document, in order of arrival, as text that can be compared
    // in one step.
    std::vector<std::string> Requests() const {
        std::vector<std::string> sent;
        for (const CFakeDocument::Received& received : m_document.m_received)
            sent.push_back(Describe(received.message));
        return sent;
    }

    CFakeDocument m_document;
    // Without a script for an operation, the command is the operation, a colon and the question:
    // 20001 on $x+x$ gives 20001:$x+x$. Answers are looked up by that whole text.
    CScriptedCasSession m_session;
    std::vector<std::string> m_notes;
    std::unique_ptr<CEditRange> m_start;
    std::unique_ptr<CEditRange> m_end;
    // Filled by Compute: 1 in the cases here that insert an answer, 0 in those that leave the body
    // as it was.
    int m_report = 0;
    // Declared last and so destroyed first, before the session and the app it points to.
    CRecordingDocumentHost m_host;
};

TEST_F(EditRangeComputeTest, WithoutAnEngineOnlySendingTheSelectionAsItStandsRuns) {
    m_session.m_engine = CCasSession::ENGINE_NONE;
    Select("a $x+y$ b", "PARA:2", "PARA:3");
    CCommandMessage evaluate = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(evaluate));
    EXPECT_TRUE(m_session.m_log.empty());
    EXPECT_EQ(Body(2), "a $x+y$ b");

    // For this operation the scripted command is itself the text to insert; it is written without
    // an evaluation.
    m_session.m_commands[OPERATION_SEND_WITHOUT_ENGINE] = "$=x+y$";
    CCommandMessage send = Message(CMD_ENGINE_TEXT, OPERATION_SEND_WITHOUT_ENGINE);
    send.SetUnsigned(0, 1);
    send.SetUnsigned(2, 1);
    send.SetUnsigned(8, 1);
    EXPECT_TRUE(Compute(send));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{});
    // Argument 8 does not count for this operation: the text goes after the selection, not in its place.
    EXPECT_EQ(m_session.Logged("write"), (std::vector<std::string>{"write 1 $=x+y$"}));
    // The inserted formula joins the one before it: $x+y$ followed by $=x+y$ becomes the single
    // formula $x+y=x+y$.
    EXPECT_EQ(Body(2), "a $x+y=x+y$ b");
    EXPECT_EQ(m_report, 1);
}

// The need for input can show at two points. The command may already be a need word, and then
// nothing is evaluated; or the engine answers with one, after exactly one evaluation. Either way
// the document gets one request and the text stays as it was.
TEST_F(EditRangeComputeTest, MissingInputIsRequestedAndNothingIsEvaluated) {
    struct Case {
        const char* name;
        unsigned operation;
        const char* command;
        // Null when the command itself is the need word; otherwise the engine's reply to that
        // command.
        const char* answer;
        // The request's code, then its arguments from 0 on, with a dash for one not set. The
        // operation stands at argument 4, as in the message that asked. Constrained extrema differ
        // from plain ones by a 1 at argument 7.
        const char* request;
    };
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
        // The log and the received messages build up over the whole test, so both are emptied for
        // the exact comparisons below.
        m_session.m_log.clear();
        m_document.m_received.clear();
        // Scripts stay in place between cases. Two cases share OPERATION_APPROXIMATE and two share
        // the command 20089, so each case has to overwrite what the one before it set.
        m_session.m_commands[c.operation] = c.command;
        if (c.answer)
            m_session.m_answers[c.command] = c.answer;
        CCommandMessage message = Message(CMD_COMPUTE, c.operation);
        // Asking for input counts as handled, so the result is true although nothing was inserted.
        EXPECT_TRUE(Compute(message));
        EXPECT_EQ(Requests(), OneMessage(c.request));
        EXPECT_EQ(m_session.Logged("evaluate").size(), c.answer ? 1u : 0u);
        EXPECT_EQ(Body(2), "a $x+y$ b");
        EXPECT_EQ(m_report, 0);
    }
}

TEST_F(EditRangeComputeTest, ADefinitionIsStoredEvaluatedAndItsMatricesRefreshedWithoutInsertingAnything) {
    Select("a $f(x)=x^{2}$ b", "PARA:2", "PARA:3");
    m_session.m_commands[OPERATION_DEFINE] = "f:=x->x^2";
    m_session.m_answers["f:=x->x^2"] = "f";
    // What the session holds as the definition still to be stored; its presence is what leads to
    // the store and the evaluation below.
    m_session.m_pending = CCasDefinition{CCharString("f"), CCasSession::DEFINITION_FUNCTION, CCharString("x^2"), {}};
    CCommandMessage define = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(define));
    // The order matters here: the definition is stored and the pending one cleared before the
    // engine sees the command, and the matrices are refreshed only after the evaluation. The
    // answer f is still built, but no second write follows, so the text gains nothing.
    EXPECT_EQ(m_session.m_log,
              (std::vector<std::string>{"build 121 20078", "write 2 f:=x->x^2", "store f 2 doc", "clear pending",
                                        "evaluate f:=x->x^2", "refresh doc", "build 121 20078 answer f"}));
    EXPECT_EQ(Body(2), "a $f(x)=x^{2}$ b");
    EXPECT_EQ(m_report, 0);

    // Without a pending definition nothing is evaluated.
    m_session.m_log.clear();
    // The first run logged "clear pending" and no new definition is set, so this run has none to
    // work on, yet it still counts as handled.
    CCommandMessage again = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(again));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    // A substitution the definition needs is asked for, the pending definition cleared first.
    m_session.m_commands[OPERATION_DEFINE] = "needsubstatus";
    m_session.m_log.clear();
    CCommandMessage substitution = Message(CMD_COMPUTE, OPERATION_DEFINE);
    EXPECT_TRUE(Compute(substitution));
    EXPECT_EQ(m_session.Logged("clear"), std::vector<std::string>{"clear pending"});
    EXPECT_EQ(Requests(), OneMessage("157 - - - - 20078"));
}

TEST_F(EditRangeComputeTest, AVectorBasisWritesItsCommandOnly) {
    Select("a $x+y$ b", "PARA:2", "PARA:3");
    // A paragraph of its own without an owner, outside the document, filled from a buffer. It
    // stands in for input that the user would give elsewhere.
    CTexParagraphImpl answer(3, nullptr);
    CByteBuffer body("$[1,0],[0,1]$");
    answer.ReadBody(2, &body, 0, body.GetLength(), nullptr);
    CCommandMessage basis = Message(CMD_VECTOR_BASIS, 20132);
    // Argument 3 goes in as a pointer to the paragraph, as its base type, and is read back below
    // as the text of that paragraph.
    basis.SetPointer(3, static_cast<CParagraph*>(&answer));
    EXPECT_TRUE(Compute(basis));
    // The question part after the colon is empty although x+y is selected. One build and one write
    // are the whole exchange: nothing is evaluated.
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"build 133 20132", "write 2 20132:"}));
    CCharString text;
    EXPECT_TRUE(basis.GetString(3, text));
    EXPECT_STREQ(text.GetString(), "$[1,0],[0,1]$");
    EXPECT_EQ(Body(2), "a $x+y$ b");
}

// Paragraphs 3 and 4 hold the two ends. The refusal comes before the session is used at all, as
// the empty log shows.
TEST_F(EditRangeComputeTest, ASelectionAcrossParagraphsIsNotComputed) {
    m_start = RangeAt(3, 1, "PARA:1");
    m_end = RangeAt(4, 1, "PARA:1");
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(message));
    EXPECT_TRUE(m_session.m_log.empty());
}

// Argument 8 decides both the place and the way of writing. With 0, $=2x$ follows $x+x$ and joins
// it as $x+x=2x$; with 1, $2x$ takes the place of the formula; with 2 the text ends up as with 0,
// but the write carries 8001, as a replacement does.
TEST_F(EditRangeComputeTest, TheAnswerReplacesTheSelectionOrFollowsIt) {
    struct Case {
        const char* name;
        unsigned option;
        const char* answer;
        const char* write;
        const char* body;
    };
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
        // The command is written first, with 2, and the answer second. Only the second write
        // depends on the option.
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
        // The registration is made through free functions, not in the fixture, so it would carry
        // over into later tests that expect no math objects. A kind registered outside 0 to 59
        // would not be undone by this loop.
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
        // The command is entry 0 and the answer entry 1; the check stops the test before an entry
        // that does not exist is read.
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
        // A single call has to bring back the whole formula, also when the answer had replaced it.
        EXPECT_TRUE(m_start->Undo(anchor, m_layout));
        EXPECT_EQ(Body(2), "a $x+x$ b");
    }
}

TEST_F(EditRangeComputeTest, AtTheCaretTheMathAroundItIsComputed) {
    Select("a $x+x=$ b", "PARA:3,MATH:3", "PARA:3,MATH:3");
    // The formula ends in an equals sign, but the question goes out without it. The answer $=2x$
    // brings its own, so the body reads $x+x=2x$ and not $x+x==2x$.
    m_session.m_answers["20001:$x+x$"] = "$=2x$";
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_TRUE(m_start->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(2), "a $x+x=2x$ b");
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    // ApplyEdit does the redraw that the static Compute leaves to its caller: the computation's 1
    // with REPORT_CARET_LINE added, in one redraw.
    EXPECT_EQ(m_layout.m_redraws[0].report, 1 | REPORT_CARET_LINE);

    // Outside math the objects offer nothing to compute.
    m_layout.m_redraws.clear();
    m_session.m_log.clear();
    Select("plain words", "PARA:1", "PARA:1");
    CCommandMessage again = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(m_start->ApplyEdit(again, m_layout));
    EXPECT_TRUE(m_session.m_log.empty());
    EXPECT_TRUE(m_layout.m_redraws.empty());
    // The user is told why nothing came of it.
    EXPECT_EQ(Shown(), std::vector<std::string>{"nothing to compute"});
}

// A display is computed whole at a caret in it or right after it, where the keys put the caret: its lines, aligned at
// their relations, are one system of equations, and the answer follows the display.
TEST_F(EditRangeComputeTest, AtTheCaretInADisplayTheWholeDisplayIsComputed) {
    // Two lines, x+y=3 and x-y=1, each with its alignment mark before the relation. The text must
    // match the question exactly, because the scripted answer is found by it.
    const std::string display = "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{x+y& =3}}{1}{}{}{}"
                                "\\DISPLAYLINE{\\CELL{x-y& =1}}{1}{}{}{}}";
    Select("Solve " + display + " here.", "PARA:2", "PARA:2");
    m_session.m_answers["20066:" + display] = ", solution: $x=2,y=1$";
    CCommandMessage message = Message(CMD_COMPUTE, 20066);
    EXPECT_TRUE(m_start->ApplyEdit(message, m_layout));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{"evaluate 20066:" + display});
    // The answer begins with plain text and goes between the display and " here.", leaving the
    // display itself unchanged.
    EXPECT_EQ(Body(2), "Solve " + display + ", solution: $x=2,y=1$ here.");
    EXPECT_TRUE(Shown().empty());
}

// A computation that writes no command inserts nothing and answers that it did not run; when the selection handed
// over nothing at all (an empty one), the user is told why.
TEST_F(EditRangeComputeTest, NothingWrittenIsNoSuccess) {
    Select("a $x+x$ b", "PARA:2", "PARA:3");
    // An empty script replaces the default command, so there is nothing to write. Unlike a request
    // for input, this makes Compute answer false.
    m_session.m_commands[20001] = "";
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(message));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    EXPECT_EQ(Body(2), "a $x+x$ b");

    Select("a b", "PARA:2", "PARA:2");
    CCommandMessage empty = Message(CMD_COMPUTE, 20001);
    EXPECT_FALSE(Compute(empty));
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    EXPECT_EQ(Body(2), "a b");
    // The one entry comes from the empty selection; the earlier case, which did have a formula
    // selected, showed the user nothing.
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
    // The message goes straight to the paragraph, between the marks of the two ranges, so only the
    // widening is tested and no engine takes part.
    caret->GetParagraph()->MessageAtMark(caret->GetMark(), start->GetMark(), end->GetMark(), announce, changed,
                                         nullptr);
    // Reads the records as written: $x+1=$ has become $x+1$, while the text after the formula is
    // untouched.
    EXPECT_EQ(WrittenRecords(), std::vector<std::string>{TexRecord("Body", "$x+1$ tail")});
}

// No answer is scripted for 20001:$x+x$, so the evaluation is tried and yields nothing. That still
// counts as handled, unlike a computation with no command.
TEST_F(EditRangeComputeTest, AFailedEvaluationInsertsNothingButIsHandled) {
    Select("a $x+x$ b", "PARA:2", "PARA:3");
    CCommandMessage message = Message(CMD_COMPUTE, 20001);
    EXPECT_TRUE(Compute(message));
    EXPECT_EQ(m_session.Logged("evaluate"), std::vector<std::string>{"evaluate 20001:$x+x$"});
    EXPECT_EQ(Body(2), "a $x+x$ b");
    EXPECT_EQ(m_report, 0);

    m_session.m_refuseBuild = true;
    m_session.m_log.clear();
    CCommandMessage refused = Message(CMD_COMPUTE, 20001);
    // The result is left unchecked; what must hold is that a refused build leads to no write and
    // no change of the text.
    Compute(refused);
    EXPECT_TRUE(m_session.Logged("write").empty());
    EXPECT_EQ(Body(2), "a $x+x$ b");
}

TEST_F(EditRangeComputeTest, APlotInsertsItsFrameAfterTheInputModeChange) {
    Select("a $x^{2}$ b", "PARA:2", "PARA:3");
    // Selecting may leave notes of its own; only those made by the plot are wanted.
    m_notes.clear();
    CCommandMessage plot = Message(CMD_PLOT, 20142);
    Compute(plot);
    EXPECT_TRUE(m_session.Logged("build").empty()) << "a plot builds no computation";
    std::vector<std::string> frame;
    for (size_t n = 0; n < m_notes.size(); ++n) {
        // Matches notes that begin with code 10; the space keeps codes such as 100 out. The note
        // just before is kept with it, which shows that message 27 comes directly ahead of the
        // frame. With several matches the last pair counts, and with none the comparison below
        // fails.
        if (m_notes[n].rfind("10 ", 0) == 0) {
            ASSERT_GT(n, 0u);
            frame = {m_notes[n - 1], m_notes[n]};
        }
    }
    EXPECT_EQ(frame, (std::vector<std::string>{"27 1", "10 (16,1) - p p 4 - - - 0"}));
}

TEST_F(EditRangeComputeTest, AMatrixFilledWithoutASelectionLeavesNoParagraphBehind) {
    Select("a b", "PARA:2", "PARA:2");
    // Counted after Select, so the paragraph it inserted is included and any further one would
    // show.
    const int records = RecordCount();
    CTexParagraphImpl filling(3, nullptr);
    CByteBuffer body("$x+1$");
    filling.ReadBody(2, &body, 0, body.GetLength(), nullptr);
    // The question is the text of the filling paragraph, not of the document, where only a caret
    // stands.
    m_session.m_answers["20168:$x+1$"] = "$7$";
    CCommandMessage fill = Message(CMD_FILL_MATRIX, 20168);
    fill.SetPointer(3, static_cast<CParagraph*>(&filling));
    fill.SetUnsigned(8, 1);
    EXPECT_TRUE(Compute(fill));
    EXPECT_EQ(m_session.Logged("build"), (std::vector<std::string>{"build 121 20168", "build 121 20168 answer $7$"}));
    EXPECT_EQ(RecordCount(), records);
    EXPECT_EQ(Body(2), "a $7$b");
    // The paragraph after the caret's is still the fixture's own second one, moved down by Select,
    // so the filling has not slipped in between.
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
    // The operation is the same in all three cases, so the code alone selects the session call.
    // The log must hold that call and nothing else: no build, write or evaluation.
    for (const auto& c : cases) {
        m_session.m_log.clear();
        CCommandMessage message = Message(c.code, 20078);
        EXPECT_TRUE(Compute(message)) << c.code;
        EXPECT_EQ(m_session.m_log, OneMessage(c.logged));
    }
}

// Neither value is enough alone. CMD_COMPUTE gives 1 with 20066 but 2 with 20001, and CMD_PLOT
// gives 1 with 20156 but 2 with 20142. The message needs no target for this.
TEST(ComputeResultPlacement, AnnouncesByCodeAndOperation) {
    struct Case {
        int code;
        unsigned operation;
        int placement;
    };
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

} // namespace

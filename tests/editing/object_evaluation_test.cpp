/*
 * Runs the math of a real paragraph through a scripted engine session and checks both the result
 * and the session calls that led to it. The fixture ties content, host and session together, so an
 * evaluation that is handed just an object and its paragraph reaches the script. Answers are
 * looked up by command number and written object, and the session's log shows how far each call
 * got: building, writing, evaluating, then building the answer.
 */
#include "edit_range_edit_fixture.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/word.h"
#include "editing/object_evaluation.h"
#include "foundation/tex_writer_state.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Objects of a real paragraph evaluated by a scripted engine, without an editor.
class ObjectEvaluationTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        m_content->SetDocumentHost(Host());
        m_session.m_document = Host();
        m_host.m_session = &m_session;
        m_host.m_messages = &Messages();
        InsertBodyAfter(1, "a $x+1$ b");
        m_range = RangeAt(2);
    }
    void TearDown() override {
        // Left to the member's destructor, the range would outlive the base fixture's teardown.
        m_range.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Host() { return &m_host; }
    CTexParagraphImpl* Paragraph() { return m_range->GetParagraph(); }
    // The paragraph's math run.
    CDocObject& Math() {
        CObjectList* root = Paragraph()->GetContentRoot();
        // Children count from 1, so the loop runs up to and including the count.
        for (int n = 1; n <= root->GetChildCount(); ++n) {
            if (root->GetChild(n)->GetKind() == MATH)
                return *root->GetChild(n);
        }
        ADD_FAILURE() << "no math";
        // ADD_FAILURE doesn't end the function, so the root stands in to keep the returned
        // reference valid.
        return *root;
    }
    std::string Write(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    CScriptedCasSession m_session;
    std::unique_ptr<CEditRange> m_range;
    CRecordingDocumentHost m_host;
};

TEST_F(ObjectEvaluationTest, TheAnswerComesBackAsAFormulaList) {
    m_session.m_answers["20001:$x+1$"] = "$y$";
    std::unique_ptr<CDocObject> answer = EvaluateObjectToMath(Math(), 20001, Paragraph());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetKind(), FORMULALIST);
    EXPECT_EQ(answer->GetMode(), 770);
    ASSERT_EQ(answer->GetChildCount(), 1);
    EXPECT_EQ(answer->GetChild(1)->GetKind(), MATH);
    EXPECT_EQ(Write(*answer->GetChild(1)), "$y$");
    // Compared before the text variant runs on the same session. The answer is itself built and
    // written, which gives the last two entries.
    EXPECT_EQ(m_session.m_log,
              (std::vector<std::string>{"build 121 20001", "write 2 20001:$x+1$", "library", "evaluate 20001:$x+1$",
                                        "build 121 20001 answer $y$", "write 8001 $y$"}));

    CCharString text;
    EXPECT_STREQ(EvaluateObjectToText(text, Math(), 20001, Paragraph()).GetString(), "$y$");
}

TEST_F(ObjectEvaluationTest, NoAnswerGivesNothing) {
    // The engine answers nothing to this command.
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20002, Paragraph()), nullptr);
    // Starting from "old" shows that a missing answer empties the caller's text instead of leaving
    // it alone.
    CCharString text("old");
    EXPECT_TRUE(EvaluateObjectToText(text, Math(), 20002, Paragraph()).IsEmpty());

    // This command now has an answer, so the null results below come from the absent engine and
    // then the absent session.
    m_session.m_answers["20001:$x+1$"] = "$y$";
    m_session.m_engine = CCasSession::ENGINE_NONE;
    m_session.m_log.clear();
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20001, Paragraph()), nullptr);
    EXPECT_TRUE(m_session.Logged("evaluate").empty());
    m_host.m_session = nullptr;
    EXPECT_EQ(EvaluateObjectToMath(Math(), 20001, Paragraph()), nullptr);
}

TEST_F(ObjectEvaluationTest, TheOperationTextIsTheCommandWithoutEvaluation) {
    m_session.m_answers["20001:$x+1$"] = "$y$";
    CCharString text;
    ObjectToOperationText(&m_session, text, Math(), Paragraph(), 20001);
    EXPECT_STREQ(text.GetString(), "20001:$x+1$");
    // The log stops after the write: neither the library nor the evaluation is reached, though an
    // answer is scripted.
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"build 121 20001", "write 2 20001:$x+1$"}));
}

} // namespace

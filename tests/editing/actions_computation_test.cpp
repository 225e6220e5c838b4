/*
 * Runs computation actions through CActionRef and compares the messages that reach the active
 * document, written out as text by Describe. Each test gives an action its text or parameter list,
 * executes it against the recording host and reads the result with Received(). The scripted
 * session on the host decides which engine the action sees, and some actions send nothing unless
 * it is Maple. CListDocument also keeps the written form of lists passed by pointer, in m_lists,
 * which adds up until a test clears it.
 */
#include "action_fixture.h"

#include "document/objects/doc_object.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/tex_writer_state.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The computation actions against a scripted engine; the LaTeX of a list an action hands over in slot 6 (a
// paragraph for a power series) is read while the message is dispatched, since the action frees it afterwards.
class ComputationActionTest : public ActionTest {
protected:
    // Stands in for the plain scripted document, which would keep just the pointer of a list and
    // not its content.
    class CListDocument : public CScriptedDocument {
    public:
        int HandleCommandMessage(int mode, CCommandMessage& message) override {
            CDocObject* list = nullptr;
            // The slot type is tested first because slot 6 can also hold text, such as "0.25" from
            // the quantile action. A power series is left out, so its object is not recorded here.
            if (message.GetCode() != CMD_POWER_SERIES && message.GetSlotType(6) == CCommandMessage::SLOT_POINTER &&
                message.GetPointer(6, list) && list) {
                CByteBuffer out;
                CTexWriterState state(m_keywords);
                list->WriteLatex(out, state, nullptr, nullptr);
                // An entry is the kind name, a colon and the LaTeX, for example "LIST:x". The
                // length is passed explicitly, so the buffer needs no terminating zero.
                m_lists.push_back(list->GetKindName().GetString() + std::string(":") +
                                  std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()));
            }
            return CScriptedDocument::HandleCommandMessage(mode, message);
        }
        std::vector<std::string> m_lists;
        // Must be set before a message with a list arrives, because the writer state is built from
        // it. SetUp does this.
        const CResourceCatalog* m_keywords = nullptr;
    };

    // The base SetUp makes m_document the active document, so the replacement has to come after
    // it. From then on Sent() would look at the wrong document, and the tests use Received()
    // instead.
    void SetUp() override {
        ActionTest::SetUp();
        m_lists.m_host = Target();
        m_lists.m_keywords = &m_catalog.Get();
        m_app.m_activeDocument = &m_lists;
        Target()->m_session = &m_session;
    }
    void TearDown() override {
        m_lists.m_received.clear();
        ActionTest::TearDown();
    }
    // Works after the action has freed its list, since Describe prints a pointer slot as "p"
    // without following it.
    std::vector<std::string> Received() const {
        std::vector<std::string> texts;
        for (const CFakeDocument::Received& received : m_lists.m_received)
            texts.push_back(Describe(received.message));
        return texts;
    }
    // Runs the action with the text (when given) and answers what it sent.
    std::vector<std::string> Run(int code, const char* text) {
        // Earlier messages are dropped so that the answer holds this run's alone. A null text
        // skips SetParamText and leaves the action's initial parameter, whereas an empty text is
        // still passed on.
        m_lists.m_received.clear();
        CActionRef ref(code, &Settings());
        if (text) {
            EXPECT_TRUE(ref.SetParamText(CCharString(text)));
        }
        ref.Execute(Target());
        return Received();
    }
    // Whether the list is accepted, and what the action then sent.
    bool RunList(int code, std::vector<const char*> entries, std::vector<std::string>& sent) {
        // The action is executed even when its list was refused, which lets a test show that a
        // refused list sends nothing. SetParamList gets a bare pointer without a count, so the
        // entries must be as many as the action reads.
        m_lists.m_received.clear();
        std::vector<CCharString> list;
        for (const char* entry : entries)
            list.emplace_back(entry);
        CActionRef ref(code, &Settings());
        const bool accepted = ref.SetParamList(list.data());
        ref.Execute(Target());
        sent = Received();
        return accepted;
    }

    CScriptedCasSession m_session;
    CListDocument m_lists;
};

TEST_F(ComputationActionTest, EveryComputationCodeHasAnAction) {
    // Code 155 is the one gap in this range: its reference must be empty and all the others must
    // not be.
    for (int code = 85; code <= 190; ++code)
        EXPECT_EQ(CActionRef(code, &Settings()).IsEmpty(), code == 155) << code;
}

TEST_F(ComputationActionTest, TheFlagOfAComputationGoesToSlot8) {
    struct Case {
        int code;
        const char* text;
        const char* sent;
    };
    // After the message code the slots follow from 0, so "123 - - - - 20001 - - - 1" has 20001 in
    // slot 4 and the flag in slot 8. Evaluate turns -1 into 1, but the condition number passes it
    // on, and the unsigned slot shows it as 4294967295. Where no flag is sent, as for the mean,
    // the text ends at slot 4.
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
    // Solving without a variable sends 123 and no list, while a given variable changes the code to
    // 137 and adds the list. Implicit differentiation sends its list even for an empty text, and
    // it is written as "{}".
    EXPECT_EQ(Run(ACT_SOLVE_EXACT, ""), OneMessage("123 - - - - 20066"));
    EXPECT_TRUE(m_lists.m_lists.empty());
    EXPECT_EQ(Run(ACT_SOLVE_EXACT, "x"), OneMessage("137 - - - - 20066 - p"));
    EXPECT_EQ(m_lists.m_lists, std::vector<std::string>{"LIST:x"});
    // Run does not empty the recorded lists, so without this the next comparison would still find
    // "LIST:x".
    m_lists.m_lists.clear();
    EXPECT_EQ(Run(ACT_IMPLICIT_DIFF, ""), OneMessage("132 - - - - 20095 - p"));
    EXPECT_EQ(m_lists.m_lists, std::vector<std::string>{"LIST:{}"});
    // The object travels in slot 3 here, so CListDocument records nothing for it.
    EXPECT_EQ(Run(ACT_VECTOR_BASIS, "$x$"), OneMessage("133 - - - p 20132"));
}

TEST_F(ComputationActionTest, MapleOnlyActionsSendNothingWithAnotherEngine) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    for (int code : {ACT_CHECK_EQUALITY, ACT_COMBINE_LOGS, ACT_RANK, ACT_SOLVE_ODE_LAPLACE, ACT_MINPOLY, ACT_PLOT})
        EXPECT_TRUE(Run(code, nullptr).empty()) << code;
    std::vector<std::string> sent;
    // The list itself is accepted under the other engine. The engine matters when the action runs,
    // and then nothing is sent.
    EXPECT_TRUE(RunList(ACT_APPROX_AREA, {"0", "4", "0", "1"}, sent));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Run(ACT_DETERMINANT, nullptr), OneMessage("123 - - - - 20015 - - - 0"));

    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    EXPECT_EQ(Run(ACT_RANK, nullptr), OneMessage("123 - - - - 20014 - - - 0"));
    // Run makes its own reference and could not set the plot kind, so this case clears, executes
    // and reads by hand. The kind arrives in slot 4.
    CActionRef plot(ACT_PLOT, &Settings());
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
    // A null expected text means that nothing may be sent. The rows sit on the limits: a power
    // series takes 200 but not 201, and an area with equal bounds 2 and 2 passes while 2 down to 1
    // does not. For a fit the last entry picks the operation: 1 sends 20108, 2 sends 20109 and 0
    // is refused. For random numbers the first entry lands in slot 3 and the distribution in slot
    // 5.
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
    // 0 and 51 lie just outside the accepted values; 1 is taken here and 50 in the slot test
    // above.
    for (const char* refused : {"51", "0"})
        EXPECT_FALSE(CActionRef(ACT_MATRIX_RESHAPE, &Settings()).SetParamText(CCharString(refused))) << refused;
    EXPECT_TRUE(CActionRef(ACT_MATRIX_RESHAPE, &Settings()).SetParamText(CCharString("1")));
    EXPECT_FALSE(CActionRef(ACT_QUANTILE, &Settings()).SetParamText(CCharString("x")));
    // The number is checked when it is set but sent as the text that was given.
    EXPECT_EQ(Run(ACT_QUANTILE, "0.25"), OneMessage("106 - - - - - - \"0.25\""));
}

TEST_F(ComputationActionTest, FillMatrixTakesTheShapeOfTheSelectedMatrix) {
    std::vector<std::string> sent;
    // Refused for the size 11, and the next list for the fill kind 6.
    EXPECT_FALSE(RunList(ACT_FILL_MATRIX, {"11", "2", "0", ""}, sent));
    EXPECT_FALSE(RunList(ACT_FILL_MATRIX, {"2", "2", "6", ""}, sent));
    EXPECT_TRUE(RunList(ACT_FILL_MATRIX, {"2", "3", "1", ""}, sent));
    // The first two entries, 2 and 3, go to slots 1 and 9, and the fill kind goes to slot 5. Kind
    // 4 below differs from this message in slot 5 alone.
    EXPECT_EQ(sent, OneMessage("124 - 2 - p - 1 1 1 - 3"));
    EXPECT_TRUE(RunList(ACT_FILL_MATRIX, {"2", "3", "4", "x+1"}, sent));
    EXPECT_EQ(sent, OneMessage("124 - 2 - p - 4 1 1 - 3"));
}

} // namespace

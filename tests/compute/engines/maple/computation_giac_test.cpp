#include "compute/engines/computation_road_fixture.h"
#include "compute/engines/maple/maple_engine.h"

#include <gtest/gtest.h>

namespace {

// The compute road answered for real: the program's session with the Maple engine over the kernel library and
// Giac found beside the program, and the real computations.
class GiacRoadTest : public ComputationRoadTest {
protected:
    void SetUp() override {
        ComputationRoadTest::SetUp();
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        m_session = std::make_unique<CComputationSession>(
            CTrafficLog::ForProgram(),
            [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                return std::make_unique<CMapleEngine>(connection);
            },
            &MakeEngineComputation);
        g_CasSession = m_session.get();
    }
};

TEST_F(GiacRoadTest, SelectionsComputedByGiacComeBackAsMarkup) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        int operation;
        const char* selection;
        const char* command;
        const char* answer;
        const char* markup;
    };
    const Row rows[] = {
        {20005, "x^2-1", "factor(q3x^(2)-1)", "(q3x-1)*(q3x+1)",
         "$ =\\allowbreak \\left( x-1\\right) \\left( x+1\\right)  $"},
        {20003, "(x+y+x)", "simplify(q3x+q3y+q3x)", "2*q3x+q3y", "$ =\\allowbreak 2x+y $"},
        {20001, "\\frac{1}{2}+\\frac{1}{3}", "(1/2)+(1/3)", "5/6", "$ =\\allowbreak \\frac{5}{6} $"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        const std::string before = LatexOf(*selection);
        std::unique_ptr<CComputation> computation =
            m_session->NewComputation(Message(CMD_COMPUTE, row.operation, selection.get()));
        ASSERT_TRUE(computation && computation->IsBuilt()) << row.selection;
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), row.command);
        ASSERT_TRUE(m_session->Evaluate(command, 1)) << row.command;
        EXPECT_EQ(Text(command), row.answer);
        EXPECT_EQ(AnswerMarkup(Text(command), row.operation), row.markup);
        EXPECT_EQ(LatexOf(*selection), before);
    }
    EXPECT_TRUE(Boxes().empty());
}

// Operations on some of the unknowns: an input with several asks for its variables (the compute road then opens the
// variables panel), and the variables the panel sends make the engine compute.
TEST_F(GiacRoadTest, SeveralUnknownsAskForTheVariablesAndTheVariablesGivenCompute) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        int code;
        int operation;
        const char* selection;
        const char* variables; // null: the plain command
        const char* command;
        const char* answer;
    };
    const Row rows[] = {
        {CMD_COMPUTE, 20066, "x+y=3", nullptr, "vmrsolve({q3x+q3y=3})", "needvars"},
        {CMD_SOLVE_EXACT, 20066, "x+y=3", "x", "vmrsolve({q3x+q3y=3},{q3x})", "{q3x=(-q3y+3)}"},
        {CMD_COMPUTE, 20066, "t^2=4", nullptr, "vmrsolve({q3t^(2)=4})", "{2, -2}"},
        {CMD_COMPUTE, 20066, "t^2=-4", nullptr, "vmrsolve({q3t^(2)=-4})", "NoSol"},
        {CMD_POLYNOMIAL_OP, 20062, "x^2y+xy+x", "x", "vmrcollect(q3x^(2)*q3y+q3x*q3y+q3x,q3x)",
         "(q3y+1)*q3x+q3y*q3x^2"},
        {CMD_COMPUTE, 20061, "x+x^3+2x^2", nullptr, "vmrsort(q3x+q3x^(3)+2*q3x^(2))", "q3x^3+2*q3x^2+q3x"},
        {CMD_COMPUTE, 20061, "x+y^2", nullptr, "vmrsort(q3x+q3y^(2))", "needvars"},
        {CMD_COMPUTE, 20059, "x^2y-y", nullptr, "vmrroots(q3x^(2)*q3y-q3y)", "needvars"},
        {CMD_COMPUTE, 20088, "\\frac{1}{x^2-y}", nullptr, "vmrparfrac((1/(q3x^(2)-q3y)))", "needvars"},
        {CMD_COMPUTE, 20060, "\\frac{x^3+y}{x-1}", nullptr, "vmrdivide(q3x^(3)+q3y,q3x-1)", "needvars"},
        {CMD_POLYNOMIAL_OP, 20060, "\\frac{x^3+y}{x-1}", "x", "vmrdivide(q3x^(3)+q3y,q3x-1,q3x)",
         "q3x^2+q3x+1+(q3y+1)/(q3x-1)"},
        {CMD_COMPUTE, 20089, "x^2+y^2", nullptr, "vmrextrema(q3x^(2)+q3y^(2))", "needvars"},
        {CMD_EXTREMA, 20089, "x^2+y^2", "x,y", "vmrextrema(q3x^(2)+q3y^(2),{},{q3x,q3y})", "{q3x=0, q3y=0}"},
        {CMD_COMPUTE, 20089, "x^2-2x", nullptr, "vmrextrema(q3x^(2)-2*q3x)", "{q3x=1}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selection);
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        CCommandMessage message = Message(row.code, row.operation, selection.get());
        std::unique_ptr<CObjectList> variables = row.variables ? Math(row.variables) : nullptr;
        if (variables)
            message.SetPointer(6, variables.get());
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        ASSERT_TRUE(computation && computation->IsBuilt());
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), row.command);
        ASSERT_TRUE(m_session->Evaluate(command, 1));
        EXPECT_EQ(Text(command), row.answer);
    }
    // Inputs the editor cannot hand over yet (vectors, matrices, constraints), as the writers will write them.
    const std::pair<const char*, const char*> commands[] = {
        {"vmrjacobian([q3x*q3y,q3x+q3y])", "needvars"},
        {"vmrjacobian([q3x*q3y,q3x+q3y],[q3x,q3y])", "[[q3y, q3x], [1, 1]]"},
        {"vmrscalarpot([2*q3x*q3y,q3x^2])", "needvars"},
        {"vmrscalarpot([2*q3x*q3y,q3x^2],[q3x,q3y])", "q3x^2*q3y"},
        {"vmrcharpoly([[1,2],[3,4]])", "needvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2)", "needconstrainedvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2,{q3x,q3y})", "{q3x=1, q3y=1}"},
    };
    for (const auto& [text, answer] : commands) {
        CByteBuffer command(text);
        ASSERT_TRUE(m_session->Evaluate(command, 1)) << text;
        EXPECT_EQ(Text(command), answer) << text;
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace

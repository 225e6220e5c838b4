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

} // namespace

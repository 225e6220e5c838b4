#include "giac_engines_road_fixture.h"

#include "compute/engines/definition_record.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Compute > Solve ODE > Numeric on the compute road with the Maple engine over a real Giac child, then a plot of the
// solved unknown drawn from what the session keeps of the solution.
class NumericSolutionTest : public GiacEnginesRoadTest {
protected:
    void SetUp() override {
        GiacEnginesRoadTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    }

    // The numeric solve of the equations in the variable x: the command the editor writes.
    std::string Command(const char* equations) {
        m_selection = Math(equations);
        m_variable = Math("x");
        CCommandMessage message = Message(CMD_SOLVE_ODE, 20071, m_selection.get());
        message.SetPointer(6, m_variable.get());
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        if (!computation || !computation->IsBuilt())
            return "refused";
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        return Text(command);
    }

    std::unique_ptr<CObjectList> m_selection;
    std::unique_ptr<CObjectList> m_variable;
};

TEST_F(NumericSolutionTest, TheSolutionIsTheEnginesOwnAndItsPlotFollowsIt) {
    const std::string command = Command("y^{\\prime }=y,y\\left( 0\\right) =1");
    EXPECT_EQ(command,
              "vmrdsolvenum(vmrdiff(q3yODE(q3x),q3x$1)=q3yODE(q3x),q3yODE(0)=1,[q3yODE(q3x)],[vmrassign(q3y)],1)");
    EXPECT_EQ(m_session->GetSolutionCounter(), 1);
    EXPECT_EQ(m_session->GetIndependentVariableCode(), 'x');

    // The engine's own answer to the command, and the markup inserted from it.
    CByteBuffer asked(command.c_str());
    ASSERT_TRUE(m_session->Evaluate(asked, 1)) << Boxes().back();
    const std::string own = Text(asked);
    EXPECT_EQ(own, "q3y");
    EXPECT_EQ(AnswerMarkup(own, 20071), ", numeric solution: $y $");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // The unknown is a procedure of the session holding the solution's number and its variable.
    const CDefinitionRecord* stored = m_session->GetDefinition("q3y");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->kind, DEFINITION_KIND_PROCEDURE);
    EXPECT_EQ(stored->procValue, 1);
    EXPECT_EQ(stored->auxValue, 'x');
    EXPECT_EQ(stored->text, "$y$, numeric solution 1");

    // Plot 2D > ODE of y over 0..1: the curve of e^x, drawn from the kept solution.
    CPlotRecord record(nullptr, m_session.get(), &Settings(), &m_module);
    record.SetPlotType(PT_ODE);
    record.AddItemFromLatex(&m_host, "$y$", 3, nullptr);
    record.SetRangeFromTexts(0, 1, "0", "1", false);
    MakePlot(record);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_EQ(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    CCharString ranges;
    ASSERT_EQ(m_session->PlotViewRanges(record, ranges), 1);
    double bounds[6] = {};
    ASSERT_GE(std::sscanf(ranges.GetString(), "%lf, %lf, %lf, %lf", &bounds[0], &bounds[1], &bounds[2], &bounds[3]), 4)
        << ranges.GetString();
    EXPECT_NEAR(bounds[0], 0, 1e-9);
    EXPECT_NEAR(bounds[1], 1, 1e-9);
    EXPECT_NEAR(bounds[2], 1, 0.01);
    EXPECT_NEAR(bounds[3], std::exp(1.0), 0.01);
}

// A plot of a name that holds no numeric solution is refused with its reason, and nothing is drawn.
TEST_F(NumericSolutionTest, APlotOfANameWithoutASolutionIsRefused) {
    CPlotRecord record(nullptr, m_session.get(), &Settings(), &m_module);
    record.SetPlotType(PT_ODE);
    record.AddItemFromLatex(&m_host, "$w$", 3, nullptr);
    record.SetRangeFromTexts(0, 1, "0", "1", false);
    MakePlot(record);
    EXPECT_NE(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_FALSE(Boxes().empty());
}

} // namespace

#include "computation_road_fixture.h"

#include "compute/engines/maple/maple_plot_writer.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A plot record of document 3 translated by the program's session with the real computations, its variables
// settled by a scripted engine whose answers to "vmrindets(...)" are the cases' own, and handed to the engine's new
// plot, which logs the items' texts (their NULs shown as '|').
class PlotTranslationTest : public ComputationRoadTest {
protected:
    void SetUp() override {
        ComputationRoadTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
        m_request.host = &m_host;
    }

    std::unique_ptr<CPlotRecord> Record(int type, const std::vector<const char*>& items) {
        auto record = std::make_unique<CPlotRecord>(nullptr, m_session.get(), &Settings(), &m_module);
        record->SetPlotType(type);
        for (const char* item : items) {
            const std::string latex = std::string("$") + item + "$";
            record->AddItemFromLatex(&m_host, latex.c_str(), static_cast<uint16_t>(latex.size()), nullptr);
        }
        return record;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent = m_script.Logged("plot ");
        for (const std::string& run : m_script.Logged("run "))
            sent.push_back(run);
        return sent;
    }

    CPlotDrawRecord m_request;
};

TEST_F(PlotTranslationTest, ACurveIsTranslatedSettledAndSent) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"\\sin x"});
    // A trigonometric function of a plot takes its argument in radians.
    m_script.answers["vmrindets(subs(radQU=1,sin(q3x)))"] = "{q3x~}";
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("plot "), std::vector<std::string>{"plot 3 subs(radQU=1,sin(q3x))||"});
    EXPECT_EQ(std::string(record->GetItemVarName(1, 1).GetString()), "x") << "prefix and assumption mark go";
    ASSERT_NE(record->GetVarName(1), nullptr);
    EXPECT_EQ(std::string(record->GetVarName(1)), "x");
    EXPECT_NE(record->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    ASSERT_NE(record->GetVarDisplayName(1), nullptr);
    EXPECT_EQ(PlotListLatex(record->GetKeywordCatalog(), *record->GetVarDisplayName(1)), "$x$")
        << "the name's display form";

    // The items the engine got, written as its plot command.
    record->FindItem(1)->attributes.clear();
    record->SetRangeFromTexts(0, 1, "-5", "5", false);
    CByteBuffer items("subs(radQU=1,sin(q3x))");
    items.AppendByte(0);
    std::string command;
    ASSERT_TRUE(WriteMaplePlotCommand(*record, items, 3, command));
    EXPECT_EQ(command,
              "QPLT1:=plot({subs(radQU=1,sin(q3x))},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):"
              "display([QPLT1],labels=[x,``]");
}

TEST_F(PlotTranslationTest, ARecordThatCannotBePlottedSendsNothing) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x"});
    record->SetState(CPlotRecord::STATE_UNPLOTTABLE);
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    m_session->UpdatePlot(nullptr, m_request, *record, nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlotTranslationTest, ARecordThatNeedNotBeComputedSendsOneNul) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x"});
    record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    record->ClearRecomputeUnlessFailed();
    m_session->UpdatePlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("update "), std::vector<std::string>{"update 3 |"});
    EXPECT_TRUE(m_script.Logged("run ").empty()) << "nothing translated";
}

TEST_F(PlotTranslationTest, TooManyNamesMakeTheRecordUnplottableAndChangeNothing) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_3D, {"x+y+z"});
    record->SetItemVarName(1, 1, "u");
    const PlotObjectStyle style = record->GetItemStyle(1);
    m_script.answers["vmrindets(q3x+q3y+q3z)"] = "{q3x, q3y, q3z}";
    const size_t shown = Boxes().size();
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back(), "The expression has more variables than this kind of plot takes.");
    EXPECT_TRUE(m_script.Logged("plot ").empty());
    EXPECT_EQ(record->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(record->GetEngineHandle(), -1);
    EXPECT_EQ(std::string(record->GetItemVarName(1, 1).GetString()), "u");
    EXPECT_EQ(record->GetItemVarName(1, 2).GetString(), std::string());
    EXPECT_EQ(record->GetItemStyle(1), style);
}

// An item without free variables is not asked for them and counts as settled, whatever the item before it gave.
TEST_F(PlotTranslationTest, AnItemWithoutVariablesCountsAsSettled) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x", "2"});
    m_script.answers["vmrindets(q3x)"] = "{q3x}";
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("run vmrindets"), std::vector<std::string>{std::string("run vmrindets(q3x);") + '\0'});
    EXPECT_EQ(m_script.Logged("plot "), std::vector<std::string>{"plot 3 q3x|2||"});
    ASSERT_NE(record->GetVarName(1), nullptr) << "the constant keeps the plot's variable";
    EXPECT_STREQ(record->GetVarName(1), "x");

    // The first item's variables are not settled: the record cannot be plotted, and the second item does not
    // change that.
    std::unique_ptr<CPlotRecord> failing = Record(PT_RECTANGULAR_2D, {"x y", "2"});
    m_script.answers["vmrindets(q3x*q3y)"] = "{q3x, q3y}";
    m_session->NewPlot(nullptr, m_request, *failing, nullptr);
    EXPECT_EQ(failing->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(m_script.Logged("plot ").size(), 1u);
}

TEST_F(PlotTranslationTest, ATubeSendsItsRadiusAfterItsCurve) {
    std::unique_ptr<CPlotRecord> record = Record(PT_TUBE, {"t"});
    const char radius[] = "$\\frac{1}{2}$";
    record->SetItemRadiusFromLatex(1, radius, sizeof radius - 1, nullptr);
    m_script.answers["vmrindets(q3t)"] = "{q3t}";
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("plot "), std::vector<std::string>{"plot 3 q3t|(1/2)||"});
    EXPECT_EQ(record->GetItemStyle(1).kind, PO_CURVI_LINEAR);
}

TEST_F(PlotTranslationTest, WithoutAnEngineNothingIsSentAndTheQueriesSayNone) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x"});
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    CCharString ranges;
    EXPECT_EQ(m_session->PlotPointQuery(*record, 0, 0, 1, 1, &ranges, 0), -1);
    EXPECT_EQ(m_session->PlotViewItem(0), 0);
    EXPECT_EQ(m_session->PlotViewRanges(*record, ranges), -1);
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    EXPECT_TRUE(m_script.Logged("plot ").empty());
}

// A new plot is made before its frame goes in. The engine's answer refuses it, an error it answers or more names
// than the plot takes, with one message; an answer that names nothing, or no engine, leaves it to be made when
// drawn. Asked to make the plot again, the record is no longer refused.
TEST_F(PlotTranslationTest, ANewPlotIsRefusedOnlyByTheEnginesAnswer) {
    struct Case {
        const char* what;
        const char* answer;
        const char* error;
        bool engine;
        bool refused;
    };
    const Case cases[] = {
        {"one name", "{q3x}", nullptr, true, false},
        {"two names for a curve", "{q3x, q3y}", nullptr, true, true},
        {"an error answered", nullptr, "Error, (in vmrindets) bad argument", true, true},
        {"an answer without a set of names", nullptr, nullptr, true, false},
        {"no engine", "{q3x, q3y}", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_script.answers.clear();
        m_script.errors.clear();
        if (c.answer)
            m_script.answers["vmrindets(q3x*q3y)"] = c.answer;
        if (c.error)
            m_script.errors["vmrindets(q3x*q3y)"] = c.error;
        if (!c.engine)
            m_session->StopEngine(CCasSession::ENGINE_MAPLE);
        std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x y"});
        const size_t shown = Boxes().size();
        EXPECT_EQ(m_session->MakeNewPlot(*record, &m_host), !c.refused);
        EXPECT_EQ(record->IsRefused(), c.refused);
        if (c.refused) {
            EXPECT_EQ(Boxes().size(), shown + 1);
        }
        record->SetMustRecompute(1);
        EXPECT_FALSE(record->IsRefused());
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    }
}

} // namespace

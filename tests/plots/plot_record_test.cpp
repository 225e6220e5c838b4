#include "document/objects/cached_box.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "plots/plot_defaults.h"
#include "plots/plot_record_fixture.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST_F(PlotRecordTest, PlotAreaInsetsFollowTheEngine) {
    const struct {
        int recordEngine;
        int asked;
        std::array<int32_t, 4> insets;
    } cases[] = {
        {0, 1, {5664, 6464, 5280, 6848}}, {0, 4, {9536, 6704, 9088, 6752}}, {1, 2, {0, 0, 0, 0}},
        {4, 0, {9536, 6704, 9088, 6752}}, {1, 0, {5664, 6464, 5280, 6848}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        record.SetEngineId(c.recordEngine);
        EXPECT_EQ(record.GetPlotAreaInsets(c.asked), c.insets) << c.recordEngine << " " << c.asked;
    }
}

TEST_F(PlotRecordTest, ANewRecordBelongsToTheActiveEngineAndMustBeComputed) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    EXPECT_EQ(record.GetEngineId(), 4);
    EXPECT_EQ(record.GetState(), CPlotRecord::STATE_NONE);
    EXPECT_EQ(record.GetEngineHandle(), -1);
    EXPECT_TRUE(record.GetMustRecompute());
    EXPECT_EQ(record.phi, 45);
    EXPECT_EQ(record.theta, 45);
}

TEST_F(PlotRecordTest, ACopyHoldsNoEnginePlotAndReleasesNothing) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    record->SetEngineHandle(7);
    record->ClearRecomputeUnlessFailed();
    record->SetVarName2("k");
    record->optionBits = 9;
    ASSERT_FALSE(record->GetMustRecompute());
    {
        CPlotRecord copy(*record, nullptr);
        EXPECT_EQ(copy.GetState(), CPlotRecord::STATE_NONE);
        EXPECT_EQ(copy.GetEngineHandle(), -1);
        EXPECT_TRUE(copy.GetMustRecompute());
        EXPECT_EQ(copy.GetItemCount(), 1);
        EXPECT_STREQ(copy.GetVarName(1), "x");
        EXPECT_STREQ(copy.GetVarName(2), "k");
        EXPECT_EQ(copy.optionBits, 9);
        EXPECT_EQ(copy.GetItemVarDisplayText(1, 1), "");
        ASSERT_NE(copy.GetVarDisplayName(1), nullptr);
    }
    EXPECT_TRUE(m_session.Logged("release").empty()) << "the copy released the original's plot";
    record.reset();
    EXPECT_EQ(m_session.Logged("release").size(), 1u);
}

TEST_F(PlotRecordTest, SetMustRecomputeLeavesAnEnginePlotAlone) {
    const struct {
        int16_t state;
        uint8_t flag;
        int16_t after;
    } cases[] = {
        {CPlotRecord::STATE_UNPLOTTABLE, 1, CPlotRecord::STATE_NONE},
        {CPlotRecord::STATE_ENGINE_PLOT, 1, CPlotRecord::STATE_ENGINE_PLOT},
        {CPlotRecord::STATE_UNPLOTTABLE, 0, CPlotRecord::STATE_UNPLOTTABLE},
        {CPlotRecord::STATE_ENGINE_PLOT, 0, CPlotRecord::STATE_ENGINE_PLOT},
        {CPlotRecord::STATE_NONE, 0, CPlotRecord::STATE_NONE},
    };
    for (const auto& c : cases) {
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        record.SetState(c.state);
        record.SetMustRecompute(c.flag);
        EXPECT_EQ(record.GetState(), c.after) << c.state << " " << int(c.flag);
        EXPECT_EQ(record.GetMustRecompute(), c.flag != 0);
    }
}

TEST_F(PlotRecordTest, MatchNeedsTheSameTypeAndPartnersForTheItems) {
    CPlotRecord polar(nullptr, &m_session, &Settings(), &m_module);
    polar.SetPlotType(PT_POLAR);
    CPlotRecord plane(nullptr, &m_session, &Settings(), &m_module);
    plane.SetPlotType(PT_RECTANGULAR_2D);
    CPlotRecord otherPlane(nullptr, &m_session, &Settings(), &m_module);
    otherPlane.SetPlotType(PT_RECTANGULAR_2D);
    EXPECT_EQ(polar.Match(plane, 0, nullptr), 0);
    EXPECT_EQ(plane.Match(otherPlane, 0, nullptr), 2);

    auto one = MakeRecord(PT_RECTANGULAR_2D, "$x^2$");
    auto two = MakeRecord(PT_RECTANGULAR_2D, "$x^2$");
    two->AddItemFromLatex(&m_document, "$y$", 3, nullptr);
    EXPECT_EQ(one->Match(*two, 1, nullptr), 2) << "partial: the other's extra item may stay unmatched";
    EXPECT_EQ(one->Match(*two, 0, nullptr), 0);
    auto three = MakeRecord(PT_RECTANGULAR_2D, "$x^3$");
    EXPECT_EQ(one->Match(*three, 0, nullptr), 0);
}

TEST_F(PlotRecordTest, AnEngineChangeMarksThePlotForRecomputation) {
    const struct {
        int active;
        int recordEngine;
        uint8_t result;
    } cases[] = {
        {CCasSession::ENGINE_NONE, 1, 1},
        {CCasSession::ENGINE_MAPLE, 1, 0},
        {CCasSession::ENGINE_MUPAD, 1, 1},
    };
    for (const auto& c : cases) {
        m_session.m_engine = c.active;
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->SetEngineId(c.recordEngine);
        record->SetEngineHandle(3);
        record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
        record->ClearRecomputeUnlessFailed();
        int flags = 0;
        EXPECT_EQ(record->OnDocumentNotify(&m_document, CPlotRecord::NOTIFY_ENGINE_CHANGED, flags, nullptr), c.result);
        EXPECT_EQ(record->GetEngineHandle(), -1);
        EXPECT_EQ(record->GetMustRecompute(), c.result == 1);
        record->SetState(CPlotRecord::STATE_NONE);
    }
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    int flags = 0;
    record->ClearRecomputeUnlessFailed();
    EXPECT_EQ(record->OnDocumentNotify(&m_document, 5, flags, nullptr), 0) << "other codes change nothing";
}

TEST_F(PlotRecordTest, AChangeNoItemClaimsRecomputesThePlotWhenTheGeneralDefaultsSaySo) {
    const struct {
        const char* settings;
        const char* property; // the document's general defaults, or null
        int code;
        uint8_t result;
    } cases[] = {
        {"0,0,0", nullptr, CPlotRecord::NOTIFY_DEPENDENTS, 0},
        {"0,1,0", nullptr, CPlotRecord::NOTIFY_DEPENDENTS, 1},
        {"0,1,0", "0,0,0,0", CPlotRecord::NOTIFY_DEPENDENTS, 0},
        {"0,0,0", "0,0,1,0", CPlotRecord::NOTIFY_DEPENDENTS, 1},
        {"0,0,0", "1,0,1,0", CPlotRecord::NOTIFY_DEPENDENTS, 0},
        {"0,1,0", nullptr, CPlotRecord::NOTIFY_ENGINE_CHANGED, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_GENERAL, CCharString(c.settings),
                                         SETTINGS_LEVEL_USER_MACHINE));
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_GENERAL, c.property);
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
        record->ClearRecomputeUnlessFailed();
        int flags = 0;
        EXPECT_EQ(record->OnDocumentNotify(&document, c.code, flags, nullptr), c.result)
            << c.settings << " " << (c.property ? c.property : "-") << " code " << c.code;
        EXPECT_EQ(record->GetMustRecompute(), c.result == 1) << c.settings;
        record->SetState(CPlotRecord::STATE_NONE);
    }
}

TEST_F(PlotRecordTest, LastEngineNamesCompareWithoutCase) {
    const struct {
        const char* name;
        int engine;
    } cases[] = {{"maple", 1}, {"MATHEMATICA", 2}, {"MuPAD", 4}, {"(none)", 0}, {"Giac", 0}};
    for (const auto& c : cases) {
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        record.SetEngineId(1);
        record.SetLastEngineByName(c.name);
        EXPECT_EQ(record.GetEngineId(), c.engine) << c.name;
    }
}

TEST_F(PlotRecordTest, VariableNamesStoreNothingForAnEmptyText) {
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    record.SetVarName1("x");
    EXPECT_STREQ(record.GetVarName(1), "x");
    record.SetVarName1("");
    EXPECT_EQ(record.GetVarName(1), nullptr);
    record.SetVarName1("t");
    record.SetVarName1(nullptr);
    EXPECT_EQ(record.GetVarName(1), nullptr);
    record.InitDefaults(&m_document, PT_POLAR);
    EXPECT_STREQ(record.GetVarName(1), "v952") << "the default comes back";
}

TEST_F(PlotRecordTest, AnotherActiveEngineMarksThePlotChanged) {
    const struct {
        int active;
        int recordEngine;
        bool changed;
    } cases[] = {{CCasSession::ENGINE_MUPAD, 1, true}, {CCasSession::ENGINE_MAPLE, 1, false}, {0, 4, false}};
    for (const auto& c : cases) {
        m_session.m_engine = c.active;
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        record.SetEngineId(c.recordEngine);
        record.SetState(CPlotRecord::STATE_UNPLOTTABLE);
        record.ClearRecomputeUnlessFailed();
        EXPECT_EQ(record.CheckEngineChanged(), c.changed) << c.active;
        EXPECT_EQ(record.GetEngineChanged(), c.changed) << c.active;
        EXPECT_EQ(record.GetState(), c.changed ? CPlotRecord::STATE_NONE : CPlotRecord::STATE_UNPLOTTABLE);
    }
}

TEST_F(PlotRecordTest, WithoutASessionTheQueriesAnswerNothing) {
    CPlotRecord record(nullptr, nullptr, &Settings(), &m_module);
    EXPECT_EQ(record.QueryEnginePoint(1, 2, 3, 4, nullptr, 0), -1);
    EXPECT_EQ(record.QueryEnginePlot(), 0);
    EXPECT_EQ(record.GetEngineId(), 0);
    CPlotRecord inSession(nullptr, &m_session, &Settings(), &m_module);
    EXPECT_EQ(inSession.GetEngineId(), CCasSession::ENGINE_MAPLE);
    EXPECT_EQ(inSession.QueryEnginePoint(1, 2, 3, 4, nullptr, 0), -1)
        << "the session's own answer without a plot engine";
}

// A record that holds an engine plot gives it back to its own session when it goes; its copy holds none.
TEST_F(PlotRecordTest, TheEnginePlotGoesBackToTheRecordsSession) {
    CScriptedCasSession other;
    {
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        record.SetState(CPlotRecord::STATE_ENGINE_PLOT);
        record.SetEngineHandle(3);
        CPlotRecord copy(record, nullptr);
        EXPECT_EQ(copy.GetEngineHandle(), -1);
        CPlotRecord elsewhere(nullptr, &other, &Settings(), &m_module);
        elsewhere.SetState(CPlotRecord::STATE_ENGINE_PLOT);
        elsewhere.SetEngineHandle(4);
    }
    EXPECT_EQ(m_session.m_log, std::vector<std::string>{"release plot"});
    EXPECT_EQ(other.m_log, std::vector<std::string>{"release plot"});
}

TEST_F(PlotRecordTest, TheFrameKeepsThePlotsSizeInTheBoxCache) {
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    int key = 0;
    record.SetCachedWidth(&key, 5 << 16);
    record.SetCachedHeight(&key, 3 << 16);
    ASSERT_NE(record.FindBox(&key), nullptr);
    EXPECT_EQ(record.FindBox(&key)->GetBox()->width, 5 << 16);
    EXPECT_EQ(record.FindBox(&key)->GetBox()->height, 3 << 16);
    CPlotRecord copy(record, nullptr);
    EXPECT_EQ(copy.FindBox(&key), nullptr) << "cached layout never travels with a copy";
}

} // namespace

/*
 * Drives plot records through gtest and checks the state they keep against tables of expected
 * values. Most cases build a record with MakeRecord, which sets the type, adds one item and then
 * fills the defaults, so target 0 is the whole plot and target 1 its first item. Axes 0 to 2
 * address the ranges of the variables and axes 3 to 5 the ranges of the view. The scripted session
 * stands between the record and an engine: tests set its active engine or its view ranges
 * beforehand and read its log afterwards. Defaults are read when a record is built, so settings
 * and document properties have to be set before that.
 */
#include "document/objects/cached_box.h"
#include "document/objects/object_list.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_record_fixture.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An engine passed in the call takes precedence over the record's own, and 0 means "use the
// record's". So {4, 0} gives the same insets as {0, 4}, while {1, 2} gives zeros because engine 2
// was asked for, although the record belongs to engine 1. With 0 on both sides there is no engine
// and the insets are zero.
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

// The constructor takes the engine id from the session, so the active engine has to be set before
// the record is made. A handle of -1 means that the record holds no engine plot, and a record in
// that condition starts out marked for computation.
TEST_F(PlotRecordTest, ANewRecordBelongsToTheActiveEngineAndMustBeComputed) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    EXPECT_EQ(record.GetEngineId(), 4);
    EXPECT_EQ(record.GetState(), CPlotRecord::STATE_NONE);
    EXPECT_EQ(record.GetEngineHandle(), -1);
    EXPECT_TRUE(record.GetMustRecompute());
    EXPECT_EQ(record.GetPhi(), 45);
    EXPECT_EQ(record.GetTheta(), 45);
}

// A copy takes over the content (items, variable names, option bits) but none of the engine state.
// The handle has one owner: if both records kept 7, destroying the copy would release a plot that
// the original still uses.
TEST_F(PlotRecordTest, ACopyHoldsNoEnginePlotAndReleasesNothing) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    record->SetEngineHandle(7);
    record->ClearRecomputeUnlessFailed();
    record->SetVarName2("k");
    record->SetOptionBits(9);
    // Makes sure that the original's flag is down, so that the raised flag found in the copy below
    // was set by copying and not carried over.
    ASSERT_FALSE(record->GetMustRecompute());
    {
        // The inner scope destroys the copy before the log is read, so a release made by its
        // destructor would show up there.
        CPlotRecord copy(*record, nullptr);
        EXPECT_EQ(copy.GetState(), CPlotRecord::STATE_NONE);
        EXPECT_EQ(copy.GetEngineHandle(), -1);
        EXPECT_TRUE(copy.GetMustRecompute());
        EXPECT_EQ(copy.GetItemCount(), 1);
        EXPECT_STREQ(copy.GetVarName(1), "x");
        EXPECT_STREQ(copy.GetVarName(2), "k");
        EXPECT_EQ(copy.GetOptionBits(), 9);
        // The item has no display text of its own for the variable; the display name checked next
        // is the one held by the record.
        EXPECT_EQ(copy.GetItemVarDisplayText(1, 1), "");
        ASSERT_NE(copy.GetVarDisplayName(1), nullptr);
    }
    EXPECT_TRUE(m_session.Logged("release").empty()) << "the copy released the original's plot";
    // Destroying the original, which is still in the engine plot state, must log the one release.
    record.reset();
    EXPECT_EQ(m_session.Logged("release").size(), 1u);
}

// Raising the flag also takes an unplottable record back to STATE_NONE, so an earlier failure does
// not stick. An engine plot keeps its state, since that state is what makes the record release the
// plot later. A zero flag lowers the mark and leaves the state as it was.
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

// Match answers 0 for no match and 2 for a match. Types are compared even when there are no items,
// so two empty plane plots match while a polar and a plane plot do not. With items, each needs a
// partner with an equal expression, and the second argument decides whether items left over in the
// other record are tolerated.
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

// The notification answers 1 when the active engine is not the record's, which includes having no
// engine at all. The handle is dropped to -1 in all three cases, also when the engine is the same
// and the plot need not be recomputed.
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
        // Lowers the flag that a new record starts with; otherwise the check after the
        // notification could not tell a new mark from the old one.
        record->ClearRecomputeUnlessFailed();
        int flags = 0;
        EXPECT_EQ(record->OnDocumentNotify(&m_document, CPlotRecord::NOTIFY_ENGINE_CHANGED, flags, nullptr), c.result);
        EXPECT_EQ(record->GetEngineHandle(), -1);
        EXPECT_EQ(record->GetMustRecompute(), c.result == 1);
        // Leaves the engine plot state before the record is destroyed at the end of the pass,
        // because a record in that state releases a plot through the session.
        record->SetState(CPlotRecord::STATE_NONE);
    }
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    int flags = 0;
    record->ClearRecomputeUnlessFailed();
    EXPECT_EQ(record->OnDocumentNotify(&m_document, 5, flags, nullptr), 0) << "other codes change nothing";
}

// The settings hold three fields, and the document's property holds the same three behind a
// leading flag. Flag 0 puts the document's fields in force and flag 1 leaves the user's settings
// in force. The middle field decides here: "0,0,1,0" recomputes although the settings say "0,0,0",
// and "1,0,1,0" does not. The last row shows that the field has no say in an engine change, where
// the engines agree and the answer stays 0.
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
        // The settings outlive a pass of the loop, so each row writes its own value before the
        // record is built.
        ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_GENERAL, CCharString(c.settings),
                                         SETTINGS_LEVEL_USER_MACHINE));
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_GENERAL, c.property);
        // The record takes its defaults from the fixture's document. The local document matters
        // only in the notification below, which reads the general defaults from the document it is
        // given.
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

// A name that is not recognised sets the engine to 0 instead of leaving the old one, as "Giac" and
// "(none)" show.
TEST_F(PlotRecordTest, LastEngineNamesCompareWithoutCase) {
    const struct {
        const char* name;
        int engine;
    } cases[] = {{"maple", 1}, {"MATHEMATICA", 2}, {"MuPAD", 4}, {"(none)", 0}, {"Giac", 0}};
    for (const auto& c : cases) {
        CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
        // Starts from engine 1, so a result of 0 proves that the call wrote the id.
        record.SetEngineId(1);
        record.SetLastEngineByName(c.name);
        EXPECT_EQ(record.GetEngineId(), c.engine) << c.name;
    }
}

// An empty text and a null pointer both remove the name, and the getter then answers null, not "".
// InitDefaults depends on this: it fills in names that are missing and keeps those that are
// present.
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

// The record counts as changed when an engine is active and differs from its own; with 0 active, a
// record of engine 4 is left alone. A change also takes an unplottable record back to STATE_NONE,
// because another engine may be able to plot it.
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

// A record may be built with a null session. Its engine is then 0, and the queries return their
// "nothing" answers, -1 for a point and 0 for a plot, without needing a session.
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
    // Declared outside the block so that this session outlives the record that releases its plot
    // through it.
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
    // Comparing the whole log also proves that the copy released nothing: a second entry here
    // would be its doing. Each session sees just the release of the record that was built with it.
    EXPECT_EQ(m_session.m_log, std::vector<std::string>{"release plot"});
    EXPECT_EQ(other.m_log, std::vector<std::string>{"release plot"});
}

// Width and height are cached under the address passed as key, and both setters fill the same box.
// Setting one must not discard the other.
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

// Lists the ranges of a value as "low..high" texts. A null value gives an empty list, so a missing
// attribute shows up as a failed comparison and not as a crash.
std::vector<std::string> Ranges(const CPlotValue* value) {
    std::vector<std::string> texts;
    for (const CDecimalRange& range : value ? value->GetRanges() : std::span<const CDecimalRange>())
        texts.push_back(RangeText(range));
    return texts;
}

// Copies the integers of a value into a vector that can be compared with a literal. Like Ranges,
// it turns a null value into an empty list.
std::vector<int32_t> Integers(const CPlotValue* value) {
    if (!value)
        return {};
    return std::vector<int32_t>(value->GetIntegers().begin(), value->GetIntegers().end());
}

// The property starts with a flag, followed by the fields in the order of the words in the rows.
// Flag 0 applies the document's fields and flag 1 ignores them, so the same text gives Point (2)
// or Line (1) for the curve style. Words come back as numbers from a list of choices, a colour as
// the number that its hexadecimal text spells, and the discontinuity as the integer itself.
TEST_F(PlotRecordTest, ADocumentsDefaultsApplyOnlyWhenItsFlagIsZero) {
    const struct {
        const char* property;
        int code;
        int value;
        const char* text;
    } cases[] = {
        {nullptr, PLOT_2D_CURVE_STYLE, 1, "Line"},
        {"1,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_STYLE, 1, "Line"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_STYLE, 2, "Point"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_LINE_STYLE, 2, "Dashed"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_LINE_WIDTH, 3, "Thick"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_POINT_STYLE, 2, "Circle"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_AXES_STYLE, 2, "Boxed"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_COLOR, 0xFF00, "0x0000FF00"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_DISCONTINUITY, 4, "4"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", 9, 1, ""},
        {nullptr, PLOT_2D_AXES_STYLE, 1, "Origin"},
    };
    for (const auto& c : cases) {
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_2D, c.property);
        // Starts at -1, which no row expects, so a call that leaves the value untouched fails.
        int value = -1;
        CCharString text;
        GetPlot2DDefault(&document, &Settings(), &m_module, c.code, value, text);
        EXPECT_EQ(value, c.value) << c.code << " " << (c.property ? c.property : "none");
        // For the code 9 just the number 1 is part of the contract; the text that comes with it is
        // not checked.
        if (c.code != 9) {
            EXPECT_EQ(text, c.text) << c.code;
        }
    }
}

// The defaults an item receives depend on its plot type, and -1 stands for an attribute that it
// does not have. A gradient or implicit plot stays at curve style 1 although the document says
// Point, while a space curve has no surface mesh but does take the 2D curve style. The document's
// discontinuity 4 arrives as 5 in a rectangular 2D plot, and the other types listed report 0.
TEST_F(PlotRecordTest, NewItemsTakeTheDefaultsTheirTypeUses) {
    m_document.SetProperty(PROPERTY_PLOT_2D, "0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4");
    m_document.SetProperty(PROPERTY_PLOT_3D, "0,Dotted,Medium,Cross,Corner,ColorPatch,None,0x00FF00FF");
    const struct {
        int type;
        int curveStyle;
        int coordinateSystem;
        int surfaceMesh;
        int discontinuity;
    } cases[] = {
        {PT_POLAR, 2, 1, -1, 0},          {PT_GRADIENT_2D, 1, 0, -1, 0},
        {PT_RECTANGULAR_2D, 2, 0, -1, 5}, {PT_IMPLICIT_2D, 1, 0, -1, 0},
        {PT_TUBE, -1, 0, 2, 0},           {PT_RECTANGULAR_3D, -1, 0, 1, 0},
        {PT_CYLINDRICAL, -1, 5, 1, 0},    {PT_SPHERICAL, -1, 7, 1, 0},
        {PT_SPACE_CURVE, 2, 0, -1, 0},    {PT_POLAR_PARAMETRIC, 2, 1, -1, 0},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        EXPECT_EQ(record->GetChoiceValue(1, PA_CURVE_STYLE), c.curveStyle) << c.type;
        EXPECT_EQ(record->GetCoordinateSystemIndex(1), c.coordinateSystem) << c.type;
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_MESH), c.surfaceMesh) << c.type;
        EXPECT_EQ(record->GetDiscontBehavior(1), c.discontinuity) << c.type;
    }
    // The remaining fields are read from one 3D and one 2D plot. The axes style is looked up in
    // the view and not in the item, and colours are stored in the bracketed form with lower case
    // digits.
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(space->GetChoiceValue(1, PA_POINT_STYLE), 3);
    EXPECT_EQ(space->FindValue(1, PA_SURFACE_COLOR)->GetColorText(), "[flat::RGB:0x00ff00ff]");
    EXPECT_EQ(space->GetViewChoice(PA_AXES_STYLE_3D), 3);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(plane->GetLineWidth(1), 3);
    EXPECT_EQ(plane->FindValue(1, PA_CURVE_COLOR)->GetColorText(), "[flat::RGB:0x0000ff00]");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 2);
}

// Filling the defaults adds what is missing and overwrites nothing. The map starts with a colour
// and a range, which both survive, and gains a line style.
TEST_F(PlotRecordTest, AnItemKeepsTheValuesItAlreadyHas) {
    CPlotAttributeMap map;
    map[PA_CURVE_COLOR].SetColorText(PA_CURVE_COLOR, CCharString("0x00123456"), nullptr);
    map[PA_RANGE_2D].SetArray(PA_RANGE_2D, PV_RANGE,
                              PlotElements(std::vector<CDecimalRange>{CDecimalRange(CDecimal("0.1"), CDecimal("2"))}));
    FillItemDefaults(&m_document, &Settings(), &m_module, PT_RECTANGULAR_2D, GetPlotTypeStyle(PT_RECTANGULAR_2D), map,
                     1);
    EXPECT_EQ(map[PA_CURVE_COLOR].GetColorText(), "[flat::RGB:0x00123456]");
    EXPECT_EQ(Ranges(&map[PA_RANGE_2D]), (std::vector<std::string>{"0.1..2"}));
    EXPECT_TRUE(map.contains(PA_LINE_STYLE));
}

// The setting is a triple of low, high and grid size. A log-log plot cannot use -2..3, so the
// range is moved up by 3 to start at 1 and keeps its width, giving 1..6; PT_LOG takes the variable
// range unchanged. A tube's second range exists but is empty, which prints as "..".
TEST_F(PlotRecordTest, RangeAndGridDefaultsByPlotType) {
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("-2,3,40"), SETTINGS_LEVEL_USER_MACHINE));
    const struct {
        int type;
        int rangeId;
        std::vector<std::string> ranges;
        std::vector<int32_t> grids;
    } cases[] = {
        {PT_RECTANGULAR_2D, PA_RANGE_2D, {"-2..3"}, {40}},
        {PT_LOG_LOG, PA_RANGE_2D, {"1..6"}, {40}},
        {PT_LOG, PA_RANGE_2D, {"-2..3"}, {40}},
        {PT_ODE, PA_RANGE_2D, {"0..5"}, {25}},
        {PT_RECTANGULAR_3D, PA_RANGE_3D, {"-2..2", "-2..2"}, {25, 25}},
        {PT_TUBE, PA_RANGE_3D, {"0..6.2832", ".."}, {50, 10}},
        {PT_CONFORMAL, PA_RANGE_2D, {"-1..1", "-1..1"}, {11, 11}},
        {PT_IMPLICIT_3D, PA_RANGE_3D, {"-2..2", "-2..2", "-2..2"}, {5, 5, 5}},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        // The grid size is stored under an id of its own, 2D or 3D to match the range.
        const int gridId = c.rangeId == PA_RANGE_2D ? PA_GRID_SIZE_2D : PA_GRID_SIZE_3D;
        EXPECT_EQ(Ranges(record->FindValue(0, c.rangeId)), c.ranges) << c.type;
        EXPECT_EQ(Integers(record->FindValue(0, gridId)), c.grids) << c.type;
        // The item gets the same ranges as the whole plot, as a value of its own.
        EXPECT_EQ(Ranges(record->FindValue(1, c.rangeId)), c.ranges) << c.type;
    }
}

// After the flag, the property gives low, high and grid size for one variable after another, so
// "-1,1,10" belongs to the first and "0.5,4.5,12" to the second. The lows and highs go into the
// range array and the grid sizes into a separate one, in the same order.
TEST_F(PlotRecordTest, ADocumentsRangeGroupGivesEachVariableItsTriple) {
    m_document.SetProperty(53, "0,-1,1,10,0.5,4.5,12");
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(Ranges(record->FindValue(0, PA_RANGE_3D)), (std::vector<std::string>{"-1..1", "0.5..4.5"}));
    EXPECT_EQ(Integers(record->FindValue(0, PA_GRID_SIZE_3D)), (std::vector<int32_t>{10, 12}));
    // The same numbers behind flag 1 are ignored, and the ranges are the -2..2 that a rectangular
    // 3D plot has without a document default.
    m_document.SetProperty(53, "1,-1,1,10,0.5,4.5,12");
    auto user = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(Ranges(user->FindValue(0, PA_RANGE_3D)), (std::vector<std::string>{"-2..2", "-2..2"}));
}

// These counts belong to the plot as a whole (target 0) and are created just for the types that
// draw boxes or image curves. A plain 2D plot has no such attributes, so callers must expect null.
TEST_F(PlotRecordTest, BoxAndImageCurveCountsByPlotType) {
    for (int type : {PT_BOXES_LEFT, PT_BOXES_MIDDLE, PT_BOXES_RIGHT}) {
        auto record = MakeRecord(type);
        EXPECT_EQ(Integers(record->FindValue(0, PA_NUM_APPROX_INT_BOXES)), (std::vector<int32_t>{10})) << type;
        EXPECT_EQ(record->GetChoiceValue(0, PA_APPROX_INT_BOX_TYPE), 4) << type;
    }
    auto conformal = MakeRecord(PT_CONFORMAL);
    EXPECT_EQ(Integers(conformal->FindValue(0, PA_PTS_PER_IMAGE_CURVE)), (std::vector<int32_t>{15, 15}));
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(plane->FindValue(0, PA_NUM_APPROX_INT_BOXES), nullptr);
    EXPECT_EQ(plane->FindValue(0, PA_PTS_PER_IMAGE_CURVE), nullptr);
}

// The view on x starts from the variable's range. For the log-log plot that range is 1..6, and the
// view stores the base 10 logarithms cut to four decimals, 0..0.7781. GetRange with false as its
// last argument turns them back into plain numbers, which explains the tolerance around 6.
TEST_F(PlotRecordTest, InitialViewsFollowTheVariableRangesOnce) {
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("-2,3,40"), SETTINGS_LEVEL_USER_MACHINE));
    auto logLog = MakeRecord(PT_LOG_LOG);
    const CDecimalRange* view = logLog->FindRange(3, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RangeText(*view), "0..0.7781");
    CDecimalRange plain;
    ASSERT_TRUE(logLog->GetRange(3, 0, plain, false));
    EXPECT_NEAR(plain.GetHighDouble(), 6.0, 0.001);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(RangeText(*plane->FindRange(3, 0)), "-2..3");
    EXPECT_EQ(RangeText(*plane->FindRange(4, 0)), "..") << "y is no variable of the plot";
}

// Values supplied before InitDefaults win over the defaults, whichever way they came in. The type
// is set first because the axes that accept a range depend on it.
TEST_F(PlotRecordTest, InitDefaultsKeepsWhatABlockSupplied) {
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    record.SetPlotType(PT_POLAR);
    record.SetVarName1("w");
    record.SetVarDisplayName1("$w$", 3);
    record.SetRangeFromTexts(3, 0, "-0.5", "0.5", false);
    record.ViewMap()[PA_AXES_STYLE_2D].SetChoice(PA_AXES_STYLE_2D, 5);
    record.AddItemFromLatex(&m_document, "$\\cos t$", 8, nullptr);
    record.InitDefaults(&m_document, PT_POLAR);
    EXPECT_STREQ(record.GetVarName(1), "w");
    EXPECT_EQ(PlotListLatex(record.GetKeywordCatalog(), *record.GetVarDisplayName(1)), "$w$");
    EXPECT_EQ(RangeText(*record.FindRange(3, 0)), "-0.5..0.5");
    EXPECT_EQ(record.GetViewChoice(PA_AXES_STYLE_2D), 5);
    EXPECT_EQ(record.GetVarName(2), nullptr) << "one variable";
}

// The default name depends on the type, the kind of object, the variable and sometimes the engine.
// For a cylindrical graph the second variable is z in engine 1 but r in engine 2, and for an
// inequality the third is r in engine 4 but z in engine 2. A variable that the combination does
// not have gives empty texts. Name and display text can differ, as with v952 and theta, so the two
// functions have to stay in step.
TEST(PlotTypes, DefaultVariableNames) {
    const struct {
        int type;
        int kind;
        int variable;
        int engine;
        const char* name;
        const char* display;
    } cases[] = {
        {PT_POLAR, PO_FUNCTION_GRAPH, 1, 1, "v952", "$\\theta$"},
        {PT_POLAR, PO_EQUALITY, 2, 1, "r", "$r$"},
        {PT_POLAR, PO_FUNCTION_IMAGE, 1, 1, "t", "$t$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 2, 1, "z", "$z$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 2, 2, "r", "$r$"},
        {PT_CYLINDRICAL, PO_INEQUALITY, 3, 4, "r", "$r$"},
        {PT_CYLINDRICAL, PO_INEQUALITY, 3, 2, "z", "$z$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 3, 1, "", ""},
        {PT_SPHERICAL, PO_EQUALITY, 3, 1, "v961", "$\\rho$"},
        {PT_SPHERICAL, PO_FUNCTION_GRAPH, 2, 1, "v966", "$\\phi$"},
        {PT_RECTANGULAR_3D, PO_FUNCTION_IMAGE, 2, 1, "v", "$v$"},
        {PT_RECTANGULAR_3D, PO_EQUALITY, 3, 1, "z", "$z$"},
        {PT_RECTANGULAR_2D, PO_FUNCTION_IMAGE, 1, 1, "t", "$t$"},
        {PT_LOG, PO_EQUALITY, 2, 1, "y", "$y$"},
        {PT_CONFORMAL, PO_COMPLEX_IMAGE, 1, 1, "z", "$z$"},
        {PT_SPACE_CURVE, PO_FUNCTION_IMAGE, 1, 1, "", ""},
        {PT_TUBE, PO_CURVI_LINEAR, 1, 1, "t", "$t$"},
        {PT_GRADIENT_3D, PO_VECTOR_FIELD, 4, 1, "", ""},
    };
    for (const auto& c : cases) {
        // The variable comes before the kind in the call, the reverse of the order in the table.
        EXPECT_EQ(DefaultPlotVarName(c.type, c.variable, c.kind, c.engine), c.name)
            << c.type << " " << c.kind << " " << c.variable << " " << c.engine;
        EXPECT_EQ(DefaultPlotVarDisplayName(c.type, c.variable, c.kind, c.engine), c.display)
            << c.type << " " << c.kind << " " << c.variable << " " << c.engine;
    }
}

// Axes count from 1, and the order argument selects a different arrangement of the names.
// Cylindrical coordinates give r, v952, z for order 0 and v952, z, r for order 1. A polar plot has
// names in order 1 alone, and axes beyond the plot's dimensions give an empty text.
TEST(PlotTypes, CoordinateNames) {
    const struct {
        int type;
        int order;
        const char* names[3];
    } cases[] = {
        {PT_CYLINDRICAL, 1, {"v952", "z", "r"}},
        {PT_CYLINDRICAL, 0, {"r", "v952", "z"}},
        {PT_SPHERICAL, 0, {"v961", "v952", "v966"}},
        {PT_POLAR, 0, {"", "", ""}},
        {PT_POLAR, 1, {"v952", "r", ""}},
        {PT_CONFORMAL, 0, {"z", "w", ""}},
        {PT_TUBE, 0, {"x", "y", "z"}},
        {PT_RECTANGULAR_2D, 0, {"x", "y", ""}},
        {PT_SPACE_CURVE, 0, {"", "", ""}},
    };
    for (const auto& c : cases) {
        for (int axis = 1; axis <= 3; ++axis)
            EXPECT_EQ(PlotCoordinateName(c.type, axis, c.order), c.names[axis - 1]) << c.type << " " << axis;
    }
}

// Reads the frame list that a new user starts with. An item is either a plain number or a name to
// be looked up in the given resource table, so renaming an entry in a table would break the stored
// list.
TEST_F(PlotRecordTest, ANewUsersFrameAndGeneralDefaultsReadThroughTheirTables) {
    CCharString frame;
    ASSERT_TRUE(
        Settings().GetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_FRAME, frame, SETTINGS_LEVEL_USER_MACHINE));
    const auto item = [&frame](int n) {
        CCharString text;
        CSettingsStore::GetListItem(frame, n, text);
        return text;
    };
    const struct {
        int item;
        unsigned table; // 0: a number
        int expected;
    } cases[] = {
        {1, 0, 0},     {2, 0, 4320}, {3, 0, 2880}, {4, 10040, 1}, {5, 10042, 1}, {6, 10042, 2},
        {7, 10044, 2}, {8, 0, 0},    {9, 0, 1},    {10, 0, 1},    {11, 0, 1},    {12, 0, 1},
    };
    for (const auto& c : cases) {
        const CCharString text = item(c.item);
        // Without this, a missing item would pass for the rows that expect 0, since atoi answers 0
        // for an empty text.
        ASSERT_FALSE(text.IsEmpty()) << "item " << c.item;
        const int value = c.table ? ResIdFromName(&m_module, c.table, text.GetString()) : std::atoi(text.GetString());
        EXPECT_EQ(value, c.expected) << "item " << c.item << " " << text.GetString();
    }
    EXPECT_TRUE(item(13).IsEmpty()) << "twelve items";
    // New plots keep a snapshot; they are neither recomputed on opening nor given their sheet.
    EXPECT_TRUE(GetPlotGeneralDefault(nullptr, &Settings(), PLOT_GENERAL_SNAPSHOT));
    // Steps through the fields by number, which relies on the snapshot and the sheet enumerators
    // being consecutive.
    for (int field = PLOT_GENERAL_SNAPSHOT + 1; field <= PLOT_GENERAL_OPEN_SHEET; ++field)
        EXPECT_FALSE(GetPlotGeneralDefault(nullptr, &Settings(), field)) << field;
}

// Answers "none" when no range is stored, which keeps that case apart from a stored but empty
// range, "..".
std::string Stored(const CPlotRecord& record, int axis, int n) {
    const CDecimalRange* range = record.FindRange(axis, n);
    return range ? RangeText(*range) : "none";
}

// Bounds given as plain numbers are first made usable for a logarithm. A low bound that is not
// positive, or lies above the high one, is put six decades below the high one: 0..100 becomes
// -4..2, and 50..5 becomes 0.6989 - 6 = -5.3011 up to 0.6989. If the high bound is not positive
// either, it becomes 1 as a logarithm, so -5..-1 gives -5..1.
TEST_F(PlotRecordTest, ALogarithmicViewAxisHoldsTheLogarithmsOfANormalisedRange) {
    const struct {
        const char* low;
        const char* high;
        double storedLow;
        double storedHigh;
    } cases[] = {
        {"0", "100", -4, 2},
        {"-5", "-1", -5, 1},
        {"0.01", "1000", -2, 3},
        {"50", "5", -5.3011, 0.6989},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_LOG_LOG);
        ASSERT_TRUE(record->SetRangeFromTexts(3, 0, c.low, c.high, false));
        const CDecimalRange* stored = record->FindRange(3, 0);
        ASSERT_NE(stored, nullptr);
        EXPECT_DOUBLE_EQ(stored->GetLowDouble(), c.storedLow) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(stored->GetHighDouble(), c.storedHigh) << c.low << ".." << c.high;
    }
}

// Bounds are kept as decimals and not as doubles, so the zero in "0.10" survives and 1e-7 is
// merely written out. Linear axes do not reorder the bounds either, as 0.1..0.0000001 shows. In a
// PT_LOG plot the x view (axis 3) is linear and the y view (axis 4) logarithmic, which is why the
// last row stores -3..3.
TEST_F(PlotRecordTest, ABoundAUserTypedStaysDigitForDigit) {
    const struct {
        int type;
        int axis;
        const char* low;
        const char* high;
        const char* stored;
        const char* plain;
    } cases[] = {
        {PT_RECTANGULAR_2D, 0, "0.1", "1e-7", "0.1..0.0000001", "0.1..0.0000001"},
        {PT_RECTANGULAR_2D, 3, "-12345678.9", "0.10", "-12345678.9..0.10", "-12345678.9..0.10"},
        {PT_LOG, 3, "0.1", "3", "0.1..3", "0.1..3"},
        {PT_LOG, 4, "0.001", "1000", "-3..3", "0.001..1000"},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        record->SetRangeFromTexts(c.axis, 0, c.low, c.high, false);
        EXPECT_EQ(Stored(*record, c.axis, 0), c.stored) << c.type << " " << c.axis;
        CDecimalRange plain;
        ASSERT_TRUE(record->GetRange(c.axis, 0, plain, false));
        EXPECT_EQ(RangeText(plain), c.plain) << c.type << " " << c.axis;
    }
}

// A 2D plot has neither a third variable (axis 2) nor a z view (axis 5). The refused calls must
// leave no trace: the range array does not grow and no 3D view value appears.
TEST_F(PlotRecordTest, AnAxisBeyondThePlotsDimensionsStoresNothing) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_FALSE(record->SetRange(2, 0, CDecimalRange(CDecimal("1"), CDecimal("2")), false));
    EXPECT_FALSE(record->SetRange(5, 0, CDecimalRange(CDecimal("1"), CDecimal("2")), false));
    EXPECT_EQ(record->FindValue(0, PA_RANGE_2D)->GetRanges().size(), 1u);
    EXPECT_EQ(record->FindViewValue(PA_VIEW_3D), nullptr);
    EXPECT_FALSE(record->SetRange(0, 2, CDecimalRange(CDecimal("1"), CDecimal("2")), false)) << "no item 2";
}

// A range is looked for in the item, then in the whole plot, then in the x view. The view serves
// just when its VIEW_SET_X bit says that it was set deliberately, and not for a polar plot, whose
// variable is not x.
TEST_F(PlotRecordTest, GetRangeFallsBackToTheSceneThenToTheView) {
    const struct {
        int type;
        int optionBits;
        bool sceneRange;
        const char* expected;
    } cases[] = {
        {PT_RECTANGULAR_2D, 0, true, "-5..5"},
        {PT_RECTANGULAR_2D, CPlotRecord::VIEW_SET_X, false, "-1..7"},
        {PT_RECTANGULAR_2D, 0, false, "none"},
        {PT_POLAR, CPlotRecord::VIEW_SET_X, false, "none"},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        // InitDefaults gave the item a range of its own, which would answer the query before the
        // fallbacks are reached.
        record->FindItem(1)->attributes.erase(PA_RANGE_2D);
        if (!c.sceneRange)
            record->TargetMap(0).erase(PA_RANGE_2D);
        record->SetRangeFromTexts(3, 0, "-1", "7", false);
        record->SetOptionBits(c.optionBits);
        CDecimalRange range;
        const bool found = record->GetRange(0, 1, range, false);
        EXPECT_EQ(found ? RangeText(range) : "none", c.expected) << c.type << " " << c.optionBits;
    }
}

// The value 1 is a separate bit, and the remaining bits form one choice. Setting 1 adds the bit,
// so 6 becomes 7; setting another value replaces the choice and keeps the bit, so 5 with 2 becomes
// 3. The call answers the old value, or 0 when there was none.
TEST_F(PlotRecordTest, TheDiscontinuityKeepsItsOtherBits) {
    const struct {
        int old;
        int value;
        int updated;
        int answer;
    } cases[] = {{1, 4, 5, 1}, {6, 1, 7, 6}, {5, 2, 3, 5}, {-1, 4, 4, 0}, {-1, 1, 1, 0}};
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        CPlotAttributeMap& map = record->FindItem(1)->attributes;
        if (c.old < 0)
            map.erase(PA_DISCONT_BEHAVIOR);
        else
            map[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, c.old);
        EXPECT_EQ(record->SetDiscontBehavior(1, c.value), c.answer) << c.old << " " << c.value;
        EXPECT_EQ(record->GetDiscontBehavior(1), c.updated) << c.old << " " << c.value;
    }
}

// The same word acts on different attributes by plot type: POINT sets surface style 4 and mesh 1
// in a 3D plot, but curve style 2 in a 2D plot. Attributes that the word does not concern stay
// absent and read as -1. GetPlotStyleCode combines what was set into one code.
TEST_F(PlotRecordTest, PlotStyleWordsSetWhatTheItemDraws) {
    const struct {
        int type;
        const char* name;
        int surfaceStyle;
        int mesh;
        int curveStyle;
        int code;
    } cases[] = {
        {PT_RECTANGULAR_3D, "POINT", 4, 1, -1, 7},       {PT_RECTANGULAR_2D, "POINT", -1, -1, 2, 2},
        {PT_RECTANGULAR_3D, "CONTOUR", 2, 5, -1, 5},     {PT_RECTANGULAR_2D, "LINE", -1, -1, 1, 1},
        {PT_RECTANGULAR_3D, "PATCHNOGRID", 1, 1, -1, 2},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        CPlotAttributeMap& map = record->FindItem(1)->attributes;
        // Removes the defaults, so that the values read afterwards can come from the word alone.
        map.erase(PA_SURFACE_STYLE);
        map.erase(PA_SURFACE_MESH);
        map.erase(PA_CURVE_STYLE);
        record->SetPlotStyleByName(1, c.name);
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_STYLE), c.surfaceStyle) << c.type << c.name;
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_MESH), c.mesh) << c.type << c.name;
        EXPECT_EQ(record->GetChoiceValue(1, PA_CURVE_STYLE), c.curveStyle) << c.type << c.name;
        EXPECT_EQ(record->GetPlotStyleCode(1), c.code) << c.type << c.name;
    }
}

// Changes one bound and keeps the other. The last argument says how a log axis reads the text:
// with false it is a plain number, so "100" is stored as 2, and with true it is the logarithm
// itself, so "-1" is stored as it is. The getters use the same switch on the way out.
TEST_F(PlotRecordTest, OneBoundAsText) {
    auto record = MakeRecord(PT_LOG);
    record->SetRangeLowText(0, 1, "0.25", false);
    EXPECT_EQ(Stored(*record, 0, 1), "0.25..5");
    record->SetRangeHighText(4, 0, "100", false);
    EXPECT_EQ(Stored(*record, 4, 0), "..2") << "the log axis's bound, as a logarithm, without normalising";
    record->SetRangeLowText(4, 0, "-1", true);
    EXPECT_EQ(Stored(*record, 4, 0), "-1..2");
    EXPECT_EQ(record->GetRangeLowText(4, 0, 8, false), "0.1");
    // The third argument selects the separator, ".." for 1 and a comma for 0.
    EXPECT_EQ(record->GetRangeText(4, 0, 1, false), "0.1..100");
    EXPECT_EQ(record->GetRangeText(4, 0, 0, true), "-1, 2");
    // A null text empties the bound. A range with one bound missing gives an empty text as a
    // whole, not half a range.
    record->SetRangeHighText(0, 1, nullptr, false);
    EXPECT_EQ(record->GetRangeText(0, 1, 1, false), "") << "an emptied bound";

    // This record never went through InitDefaults, so there is no other bound to keep, and the one
    // given is used for both ends.
    CPlotRecord fresh(nullptr, &m_session, &Settings(), &m_module);
    fresh.SetPlotType(PT_RECTANGULAR_3D);
    fresh.SetRangeLowText(5, 0, "3", false);
    EXPECT_EQ(Stored(fresh, 5, 0), "3..3");
    fresh.SetRangeLowText(4, 0, nullptr, false);
    EXPECT_EQ(Stored(fresh, 4, 0), "..") << "the view array was made by the z bound";
}

// The session answers with one list: low and high for x, then low and high for y. An axis whose
// VIEW_SET bit is up belongs to the user and is skipped; the others are overwritten. Values for a
// log axis are stored as they come, without taking logarithms again.
TEST_F(PlotRecordTest, ViewsTheUserDidNotSetComeFromTheEngine) {
    m_session.m_plotViewRanges = "-1.5,2.5,0.01,1000";
    auto record = MakeRecord(PT_LOG);
    EXPECT_FALSE(record->SyncViewFromEngine()) << "no engine plot";
    record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    // Clears the view bits, so both axes are open to the engine's values.
    record->SetOptionBits(0);
    ASSERT_TRUE(record->SyncViewFromEngine());
    EXPECT_EQ(Stored(*record, 3, 0), "-1.5..2.5");
    EXPECT_EQ(Stored(*record, 4, 0), "0.01..1000") << "the engine gives the log axis's logarithms";

    // One empty field voids both bounds of its axis: ",3" leaves y empty even though a high bound
    // was given.
    m_session.m_plotViewRanges = "-9,9,,3";
    record->SetOptionBits(CPlotRecord::VIEW_SET_X);
    ASSERT_TRUE(record->SyncViewFromEngine());
    EXPECT_EQ(Stored(*record, 3, 0), "-1.5..2.5") << "the user's view stays";
    EXPECT_EQ(Stored(*record, 4, 0), "..") << "an empty field";

    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("0.1,100,50"), SETTINGS_LEVEL_USER_MACHINE));
    auto logLog = MakeRecord(PT_LOG_LOG);
    // Empties the x view that InitDefaults derived, so that the -1..2 found below must have been
    // worked out again from the variable's range 0.1..100.
    logLog->SetRangeFromTexts(3, 0, nullptr, nullptr, true);
    logLog->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    logLog->SetOptionBits(CPlotRecord::VIEW_SET_Y);
    m_session.m_plotViewRanges = ",5,1,2";
    ASSERT_TRUE(logLog->SyncViewFromEngine());
    EXPECT_EQ(Stored(*logLog, 3, 0), "-1..2") << "an empty field: the log view from the variable range";
    EXPECT_EQ(Stored(*logLog, 4, 0), "..") << "the view the user set";
    // With no answer from the session the call fails, although this record still is in the engine
    // plot state.
    m_session.m_plotViewRanges.reset();
    EXPECT_FALSE(record->SyncViewFromEngine());
}

// SyncRanges settles which side gives way when a view and the range of a variable differ. The view
// on x starts as -1..7 and the item's range as the default -5..5. When an explicit range meets a
// view that was set, the view becomes the union of both, -5..7. Afterwards the bit of a single set
// view is cleared, whereas with both views set the bits remain.
TEST_F(PlotRecordTest, RangesAndViewsAgree) {
    const struct {
        int optionBits;
        int itemBits;
        bool viewsWin;
        const char* view;
        const char* itemRange;
        int optionBitsAfter;
    } cases[] = {
        // A view the user set wins over a range not set explicitly.
        {CPlotRecord::VIEW_SET_X, 0, false, "-1..7", "-1..7", 0},
        // A range set explicitly wins unless views win; the view grows to hold it.
        {CPlotRecord::VIEW_SET_X, 1, false, "-5..7", "-5..5", 0},
        {CPlotRecord::VIEW_SET_X, 1, true, "-1..7", "-1..7", 0},
        // All views set: they stay set and win.
        {CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y, 1, false, "-1..7", "-5..5",
         CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y},
        // Nothing set: nothing moves.
        {0, 0, false, "-1..7", "-5..5", 0},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->SetRangeFromTexts(3, 0, "-1", "7", false);
        record->SetOptionBits(c.optionBits);
        // The last argument is the mask of the bits to write, so 7 replaces the bits of all three
        // variables; bit 1 marks the first variable's range as set explicitly.
        record->SetRangeSetBits(1, c.itemBits, 7);
        record->SyncRanges(c.viewsWin);
        EXPECT_EQ(Stored(*record, 3, 0), c.view) << c.optionBits << " " << c.itemBits << " " << c.viewsWin;
        EXPECT_EQ(Stored(*record, 0, 1), c.itemRange) << c.optionBits << " " << c.itemBits << " " << c.viewsWin;
        // Masks out the option bits that do not concern views, as the table speaks for the view
        // bits alone.
        EXPECT_EQ(record->GetOptionBits() & CPlotRecord::VIEW_SET_BITS, c.optionBitsAfter);
    }
}

} // namespace

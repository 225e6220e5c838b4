/*
 * Checks how ProcessPlotData turns an engine's answer about free names into the axis variables of
 * a plot item. Each table row gives the plot type, the names already present, the answer text and
 * the expected outcome. The one test builds a fresh record for every row, seeds it, makes a single
 * ProcessPlotData call and then reads back the item, the record and the number of message boxes.
 * The engine and its session are shared by all rows, so the box count is compared with its value
 * just before the call.
 */
#include "compute/engines/engine_session_fixture.h"
#include "document/math/math_objects.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The engine's set of free names of a plot item settled into the record: which name goes on which axis, which the
// plot type fills in from its defaults, and what the item draws. The record starts with the item's own names and
// the record's default names given; the answer is the engine's; the expression the item's engine text.
struct ChoiceRow {
    // Streamed into the checks on the row, since one test runs them all and a failure would
    // otherwise not tell which row it came from.
    const char* name;
    int type;
    // Empty braces in a row leave all three pointers null, and the nulls are handed to the setters
    // as they are: no name is given for that place.
    std::array<const char*, 3> itemNames;
    std::array<const char*, 3> defaults;
    const char* answer;
    const char* expression;
    // The expected return value. When it is false, the answer's first character decides whether a
    // message box is expected too.
    bool settled;
    // The item's variables 1-3 and the record's default names 1-3 afterwards ("-" for none), and the item's
    // object kind and parameter count.
    const char* variables;
    const char* recordNames;
    int kind;
    int parameters;
};

// Names that match a given name take its place first, and the others fill the free places in
// order. With the defaults x, y, a and the answer {q3a, q3b}, a goes third, b takes the first
// place and the second keeps y, giving b,y,a. A type's own default reaches the item only: {q3y} in
// a rectangular 3D plot without given names makes the item's variables y and x but leaves the
// record's second name unset.
const ChoiceRow kChoiceRows[] = {
    {"one name plots along x",
     PT_RECTANGULAR_2D,
     {},
     {},
     "{q3x}",
     "sin(q3x)",
     true,
     "x,,",
     "x,-,-",
     PO_FUNCTION_GRAPH,
     1},
    {"the prefix and an assumption's mark go",
     PT_RECTANGULAR_2D,
     {},
     {},
     "{q3x~}",
     "q3x",
     true,
     "x,,",
     "x,-,-",
     PO_FUNCTION_GRAPH,
     1},
    {"no name: the type's default", PT_RECTANGULAR_2D, {}, {}, "{}", "2", true, "x,,", "-,-,-", PO_FUNCTION_GRAPH, 1},
    {"a point list fills nothing and draws its points",
     PT_RECTANGULAR_2D,
     {},
     {},
     "{}",
     "[[1,2],[3,4]]",
     true,
     ",,",
     "-,-,-",
     PO_EXPLICIT_LIST,
     0},
    {"a list with a name is an image",
     PT_RECTANGULAR_2D,
     {},
     {},
     "{q3t}",
     "[cos(q3t),sin(q3t)]",
     true,
     "t,,",
     "t,-,-",
     PO_FUNCTION_IMAGE,
     1},
    {"too many names for the type",
     PT_RECTANGULAR_2D,
     {},
     {},
     "{q3x, q3y}",
     "q3x*q3y",
     false,
     ",,",
     "-,-,-",
     PO_FUNCTION_GRAPH,
     1},
    {"no set at all", PT_RECTANGULAR_2D, {}, {}, "q3x", "q3x", false, ",,", "-,-,-", PO_FUNCTION_GRAPH, 1},
    {"two names in their order",
     PT_RECTANGULAR_3D,
     {},
     {},
     "{q3u, q3v}",
     "q3u*q3v",
     true,
     "u,v,",
     "u,v,-",
     PO_FUNCTION_GRAPH,
     2},
    {"the item's first name goes first",
     PT_RECTANGULAR_3D,
     {"v", nullptr, nullptr},
     {},
     "{q3u, q3v}",
     "q3u*q3v",
     true,
     "v,u,",
     "v,u,-",
     PO_FUNCTION_GRAPH,
     2},
    {"the record's second name goes second",
     PT_RECTANGULAR_3D,
     {},
     {"x", "u", nullptr},
     "{q3u, q3v}",
     "q3u*q3v",
     true,
     "v,u,",
     "v,u,-",
     PO_FUNCTION_GRAPH,
     2},
    {"one name that is the second default",
     PT_RECTANGULAR_3D,
     {},
     {"x", "y", nullptr},
     "{q3y}",
     "q3y",
     true,
     "x,y,",
     "x,y,-",
     PO_FUNCTION_GRAPH,
     2},
    {"one name and the type's first default",
     PT_RECTANGULAR_3D,
     {},
     {},
     "{q3y}",
     "q3y",
     true,
     "y,x,",
     "y,-,-",
     PO_FUNCTION_GRAPH,
     2},
    {"three names, the third is the item's first",
     PT_IMPLICIT_3D,
     {"c", nullptr, nullptr},
     {},
     "{q3a, q3b, q3c}",
     "q3a+q3b+q3c",
     true,
     "c,a,b",
     "c,a,b",
     PO_EQUALITY,
     3},
    {"three names, the second default comes second",
     PT_IMPLICIT_3D,
     {"c", nullptr, nullptr},
     {"c", "b", nullptr},
     "{q3a, q3b, q3c}",
     "q3a+q3b+q3c",
     true,
     "c,b,a",
     "c,b,a",
     PO_EQUALITY,
     3},
    {"three names, the third default matched",
     PT_IMPLICIT_3D,
     {},
     {"x", "y", "a"},
     "{q3a, q3b, q3c}",
     "q3a+q3b+q3c",
     true,
     "b,c,a",
     "b,c,a",
     PO_EQUALITY,
     3},
    {"two of three names, the first a third default",
     PT_IMPLICIT_3D,
     {},
     {"x", "y", "a"},
     "{q3a, q3b}",
     "q3a+q3b",
     true,
     "b,y,a",
     "b,y,a",
     PO_EQUALITY,
     3},
    {"a tube curves along its one name",
     PT_TUBE,
     {},
     {},
     "{q3t}",
     "[q3t,0,0]",
     true,
     "t,,",
     "t,-,-",
     PO_CURVI_LINEAR,
     1},
};

// Both commas are written even when parts are empty, so a missing name stays visible in its place:
// x alone gives "x,,".
std::string Joined(const std::array<std::string, 3>& parts) {
    return parts[0] + "," + parts[1] + "," + parts[2];
}

class PlotVariableChoiceTest : public EngineSessionTest {};

TEST_F(PlotVariableChoiceTest, TheEnginesFreeNamesGoOnTheAxesByTheRules) {
    RegisterMathObjects();
    // Asserted, because the next line uses the connection's pointer without a null check.
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CCasEngine* engine = m_session->FindConnection(CCasSession::ENGINE_MAPLE)->GetEngine();
    for (const ChoiceRow& row : kChoiceRows) {
        CPlotRecord record(nullptr, nullptr, &Settings(), &m_module);
        record.SetPlotType(row.type);
        // The item's LaTeX is the same three characters in every row, so the differing object
        // kinds expected below can only come from the row's own data, such as its plot type and
        // expression.
        record.AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        // The number of variables the plot type takes: three for the implicit 3D plot, two for the
        // rectangular 3D one, one for the 2D plot and the tube. A new row with another type of
        // more than one variable needs its count added here.
        const int count = row.type == PT_IMPLICIT_3D ? 3 : row.type == PT_RECTANGULAR_3D ? 2 : 1;
        // Items and variables are numbered from 1, the row's arrays from 0.
        for (int v = 1; v <= 3; ++v)
            record.SetItemVarName(1, v, row.itemNames[v - 1]);
        record.SetVarName1(row.defaults[0]);
        record.SetVarName2(row.defaults[1]);
        record.SetVarName3(row.defaults[2]);
        CByteBuffer answer(row.answer);
        CByteBuffer expression(row.expression);
        const size_t shown = Boxes().size();
        // The engine's names carry the prefix q3 and the expected names stand without it, so q3x
        // in the answer is compared as x.
        EXPECT_EQ(engine->ProcessPlotData(record, 1, answer, count, CCharString("q3"), &expression), row.settled)
            << row.name;
        // A set that does not fit the type adds exactly one box, as {q3x, q3y} does for a 2D plot.
        // The bare q3x is no set and is turned down without one.
        EXPECT_EQ(Boxes().size(), shown + (row.answer[0] == '{' && !row.settled ? 1 : 0)) << row.name;
        std::array<std::string, 3> variables;
        std::array<std::string, 3> names;
        for (int v = 1; v <= 3; ++v) {
            variables[v - 1] = record.GetItemVarName(1, v).GetString();
            // A record name can be a null pointer, from which no std::string may be made; the dash
            // also keeps it apart from an empty name.
            names[v - 1] = record.GetVarName(v) ? record.GetVarName(v) : "-";
        }
        EXPECT_EQ(Joined(variables), row.variables) << row.name;
        EXPECT_EQ(Joined(names), row.recordNames) << row.name;
        EXPECT_EQ(record.GetItemStyle(1).kind, row.kind) << row.name;
        EXPECT_EQ(record.GetItemStyle(1).parameterCount, row.parameters) << row.name;
    }
}

} // namespace

/*
 * Checks, character by character, the Maple command text that WriteMaplePlotCommand makes from a
 * plot record and the engine texts of its items. For each table row the test builds a fresh
 * record, lets the row's function change it, joins the texts into one buffer and compares the
 * result with the expected string. The record supplies names, ranges and styles, while the texts
 * supply the expressions. The texts already carry the prefixed names such as q3x, so the writer
 * has to put the same prefix, for document 3, on the record's names.
 */
#include "compute/engines/maple/maple_plot_writer.h"
#include "document/math/math_objects.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/settings_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A plot record as the session hands it to the Maple engine: its items (one LaTeX item each, their engine texts
// given), the first item's variable x over -5..5 unless a case says otherwise, and no attribute values.
class MaplePlotCommandTest : public OwnSettingsTest {
protected:
    // The base fixture goes first because Record takes its settings from it; the math objects are
    // registered before the first item is read from LaTeX.
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterMathObjects();
    }

    // The two setters count differently. SetRangeFromTexts takes the variable from 0 and then the
    // item, SetItemVarName the item and then the variable from 1, so SetRangeFromTexts(1, 1, ...)
    // and SetItemVarName(1, 2, ...) both concern the second variable of item 1.
    std::unique_ptr<CPlotRecord> Record(int type, int items = 1) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        record->SetPlotType(type);
        for (int n = 1; n <= items; ++n) {
            record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
            // The item's defaults from the settings go: the cases set what they write.
            record->FindItem(n)->attributes.clear();
            record->SetRangeFromTexts(0, n, "-5", "5", false);
        }
        // Only item 1 gets a name; further items stay without one, which the row about default
        // names depends on.
        record->SetItemVarName(1, 1, "x");
        return record;
    }
    // The command for the texts (joined by NULs) of document 3; "nothing" when there is nothing to plot.
    static std::string Command(const CPlotRecord& record, const std::vector<std::string>& texts) {
        CByteBuffer items;
        for (const std::string& text : texts) {
            items.Append(text.c_str());
            items.AppendByte(0);
        }
        // A second NUL in a row ends the list: the single text q3x becomes q3x, NUL, NUL.
        items.AppendByte(0);
        std::string command;
        return WriteMaplePlotCommand(record, items, 3, command) ? command : "nothing";
    }
};

// One case of the table. The number of texts is also the number of items in the record, set may be
// null when the record is used as built, and name only labels a failure.
struct CommandRow {
    const char* name;
    int type;
    std::vector<std::string> texts;
    std::function<void(CPlotRecord&)> set;
    const char* command;
};

const std::vector<CommandRow>& CommandRows() {
    static const std::vector<CommandRow> rows = {
        {"a curve of one variable",
         PT_RECTANGULAR_2D,
         {"sin(q3x)"},
         nullptr,
         "QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):display([QPLT1],"
         "labels=[``,``]"},
        {"a list of points",
         PT_RECTANGULAR_2D,
         {"[[1,2],[3,4]]"},
         [](CPlotRecord& r) { r.SetItemVarName(1, 1, ""); },
         "QPLT1:=pointplot(subs(radQU=1,[[1,2],[3,4]]),color=COLOR(RGB, 0, 0, 0),connect=true,linestyle=1,"
         "thickness=1):display([QPLT1],labels=[``,``]"},
        {"line width 2",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.SetLineWidth(1, 2); },
         "QPLT1:=plot({q3x},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=6):display([QPLT1],"
         "labels=[``,``]"},
        {"line width 3",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.SetLineWidth(1, 3); },
         "QPLT1:=plot({q3x},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=12):display([QPLT1],"
         "labels=[``,``]"},
        {"a default name labels its axis and names the range of an item without a name, a point style its points",
         PT_RECTANGULAR_2D,
         {"q3x", "q3x^2"},
         [](CPlotRecord& r) {
             // Item 2 has no name, so its range takes q3x from this default. The default also
             // becomes the first label; an item's own name does not, as the empty labels of the
             // first row show.
             r.SetVarName1("x");
             r.SetCurveStyle(2, 2);
             // Curve style 2 turns the item into points, so this line style must not show up in
             // the expected text.
             r.SetLineStyle(2, 3);
         },
         "QPLT1:=plot({q3x},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):QPLT2:=plot({q3x^2},q3x=-5..5,"
         "color=COLOR(RGB, 0, 0, 0),style=POINT,symbol=POINT):display([QPLT1,QPLT2],labels=[x,``]"},
        {"a polar curve without a comma has no braces",
         PT_POLAR,
         {"q3t"},
         [](CPlotRecord& r) { r.SetItemVarName(1, 1, "t"); },
         "QPLT1:=polarplot(q3t,q3t=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):display([QPLT1],"
         "labels=[``,``]"},
        {"2D axes style 1 writes nothing",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.ViewMap()[PA_AXES_STYLE_2D].SetChoice(PA_AXES_STYLE_2D, 1); },
         "QPLT1:=plot({q3x},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):display([QPLT1],"
         "labels=[``,``]"},
        {"3D axes style 1, lighting 5: no light",
         PT_RECTANGULAR_3D,
         {"q3x*q3y"},
         [](CPlotRecord& r) {
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             // In space choice 1 writes axes=NORMAL, while the same number in the plane row above
             // adds no option.
             r.ViewMap()[PA_AXES_STYLE_3D].SetChoice(PA_AXES_STYLE_3D, 1);
             r.lighting = 5;
         },
         "QPLT1:=plot3d({q3x*q3y},q3x=-5..5,q3y=0..1):display([QPLT1],axes=NORMAL,orientation=[45,45],"
         "labels=[``,``,``]"},
        {"lighting 2 and a grid",
         PT_RECTANGULAR_3D,
         {"q3x*q3y"},
         [](CPlotRecord& r) {
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             // Value 2 expands to one ambient light and three directed ones; value 5 in the row
             // above writes no light option.
             r.lighting = 2;
             const int32_t grid[] = {20, 30};
             r.SetGridSizes(1, grid);
         },
         "QPLT1:=plot3d({q3x*q3y},q3x=-5..5,q3y=0..1,grid=[20,30]):display([QPLT1],orientation=[45,45],"
         "ambientlight=[.5,.5,.5],light=[90,45,.9,0,0],light=[45,45,0,.9,0],light=[-45,90,0,0,.9],"
         "labels=[``,``,``]"},
        {"a sphere without a grid writes neither numpoints nor grid",
         PT_SPHERICAL,
         {"1"},
         [](CPlotRecord& r) {
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
         },
         "QPLT1:=sphereplot({1},q3x=-5..5,q3y=0..1):display([QPLT1],orientation=[45,45],labels=[``,``,``]"},
        {"gradient field in space: y and z for missing names",
         PT_GRADIENT_3D,
         {"q3x*q3y"},
         [](CPlotRecord& r) {
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             // The third variable gets a range but no name, so the z in q3z=0..2 has to come from
             // the writer.
             r.SetRangeFromTexts(2, 1, "0", "2", false);
         },
         "QPLT1:=gradplot3d({q3x*q3y},q3x=-5..5,q3y=0..1,q3z=0..2):display([QPLT1],orientation=[45,45],"
         "labels=[``,``,``]"},
        {"boxes on both sides",
         PT_BOXES_LEFT,
         {"q3x^2"},
         [](CPlotRecord& r) {
             r.SetNumApproxIntBoxes(1, 4);
             // Type 3 asks for both sides. The right boxes are defined first, yet display lists
             // QBL before QBR; a count of 4 goes into both calls.
             r.SetApproxIntBoxType(1, 3);
         },
         "QBR:=rightbox(q3x^2,q3x=-5..5,4,color=black,shading=white,linestyle=1,thickness=1):QBL:=leftbox(q3x^2,"
         "q3x=-5..5,4,color=black,shading=white,linestyle=1,thickness=1):display([QBL,QBR],labels=[``,``]"},
        {"no box: nothing to plot", PT_BOXES_LEFT, {"q3x^2"}, nullptr, "nothing"},
        {"no range of the first variable: nothing to plot",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.SetRangeFromTexts(0, 1, nullptr, nullptr, false); },
         "nothing"},
        {"an axis label with a quote and a backslash stays a string",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) {
             r.labelOverrides = 1;
             // Unescaped, the quote after a would end the Maple string and the rest would be read
             // as commands. Each quote must come out as backslash quote and the last backslash
             // doubled.
             r.SetAxisLabelTextX("a\"):system(\"rm\"):\\");
         },
         "QPLT1:=plot({q3x},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):display([QPLT1],"
         "labels=[\"a\\\"):system(\\\"rm\\\"):\\\\\",``]"},
        {"a name that is not a plain name is not written",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.SetItemVarName(1, 1, "x=1..2),system(\"rm\")"); },
         "nothing"},
        {"a default name that is not a plain name is not written",
         PT_RECTANGULAR_2D,
         {"q3x"},
         [](CPlotRecord& r) { r.SetVarName1("x],system(1"); },
         "nothing"},
    };
    // The table is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid.
    return rows;
}

TEST_F(MaplePlotCommandTest, GoldenCommandsOfThePlotTypes) {
    for (const CommandRow& row : CommandRows()) {
        std::unique_ptr<CPlotRecord> record = Record(row.type, static_cast<int>(row.texts.size()));
        if (row.set)
            row.set(*record);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // name tells which one failed.
        EXPECT_EQ(Command(*record, row.texts), row.command) << row.name;
    }
}

} // namespace

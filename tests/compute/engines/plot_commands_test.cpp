/*
 * Follows a plot from its record to the text an engine receives. The Maple and MuPAD command cases
 * start late, with engine texts given, and compare the finished commands. The translation cases
 * start early: the session turns LaTeX items into engine texts, asks a scripted engine for their
 * free names, settles those into the record and sends the plot, which the script logs. The last
 * table feeds such answers straight to the engine object to check which name lands on which axis.
 * Names carry the prefix q and a number in engine text and lose it in the record.
 */
#include "computation_road_fixture.h"

#include "compute/engines/engine_session_fixture.h"
#include "compute/engines/maple/maple_plot_writer.h"
#include "compute/engines/mupad/mupad_plot_object_text.h"
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "document/math/math_objects.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/settings_fixture.h"

#include <array>
#include <cstdint>
#include <cstring>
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
    void SetUp() override {
        OwnSettingsTest::SetUp();
        // The items are read from LaTeX, which needs the math object classes registered first.
        RegisterMathObjects();
    }

    // Only the first item gets a variable name, so a case with two items can show what the writer
    // does for an item that has none. Each item gets a range for its first variable.
    std::unique_ptr<CPlotRecord> Record(int type, int items = 1) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        record->SetPlotType(type);
        for (int n = 1; n <= items; ++n) {
            record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
            // The item's defaults from the settings go: the cases set what they write.
            record->FindItem(n)->attributes.clear();
            // The first argument counts variables from 0 and the second counts items from 1,
            // whereas SetItemVarName takes the item and then the variable, both from 1. The range
            // of y of item 1 is therefore set with (1, 1, ...).
            record->SetRangeFromTexts(0, n, "-5", "5", false);
        }
        record->SetItemVarName(1, 1, "x");
        return record;
    }
    // The command for the texts (joined by NULs) of document 3; "nothing" when there is nothing to plot.
    static std::string Command(const CPlotRecord& record, const std::vector<std::string>& texts) {
        // Each text is closed by a NUL and one more NUL closes the list: q3x and q3x^2 become q3x,
        // NUL, q3x^2, NUL, NUL.
        CByteBuffer items;
        for (const std::string& text : texts) {
            items.Append(text.c_str());
            items.AppendByte(0);
        }
        items.AppendByte(0);
        std::string command;
        // A false result stands for a record that gives no command, and is turned into a word so
        // that the tables can expect it like any other text.
        return WriteMaplePlotCommand(record, items, 3, command) ? command : "nothing";
    }
};

struct CommandRow {
    const char* name;
    int type;
    std::vector<std::string> texts;
    // Changes the record after Record has built it; null leaves it as built. The number of texts
    // also decides how many items the record has.
    std::function<void(CPlotRecord&)> set;
    const char* command;
};

// The table is built on the first call and shared afterwards. Widths 1, 2 and 3 come out as
// thickness 1, 6 and 12. A list of points is drawn with pointplot and needs no variable, while a
// curve without a range or with a name that is not plain yields no command at all.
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
             // The second item has no name of its own, so its range takes the default x, written
             // q3x, and the first axis gets the label x. Its point style replaces both linestyle
             // and thickness, which is why the line style 3 set here does not appear in the
             // expected text.
             r.SetVarName1("x");
             r.SetCurveStyle(2, 2);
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
             // A surface needs a second variable with its own range, here y over 0..1. Axes style
             // 1 writes axes=NORMAL in 3D, unlike the same number in 2D, and lighting 5 adds no
             // light options.
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             r.ViewMap()[PA_AXES_STYLE_3D].SetChoice(PA_AXES_STYLE_3D, 1);
             r.SetLighting(5);
         },
         "QPLT1:=plot3d({q3x*q3y},q3x=-5..5,q3y=0..1):display([QPLT1],axes=NORMAL,orientation=[45,45],"
         "labels=[``,``,``]"},
        {"lighting 2 and a grid",
         PT_RECTANGULAR_3D,
         {"q3x*q3y"},
         [](CPlotRecord& r) {
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             r.SetLighting(2);
             // One size for each variable, x first: 20 steps along x and 30 along y give
             // grid=[20,30]. The grid belongs to the item's own plot call, while the lights go
             // into the display call.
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
             // The item is given x and y but no third name, and the range 0..2 of the third
             // variable is then written for q3z.
             r.SetItemVarName(1, 2, "y");
             r.SetRangeFromTexts(1, 1, "0", "1", false);
             r.SetRangeFromTexts(2, 1, "0", "2", false);
         },
         "QPLT1:=gradplot3d({q3x*q3y},q3x=-5..5,q3y=0..1,q3z=0..2):display([QPLT1],orientation=[45,45],"
         "labels=[``,``,``]"},
        {"boxes on both sides",
         PT_BOXES_LEFT,
         {"q3x^2"},
         [](CPlotRecord& r) {
             // Type 3 asks for left and right boxes, so one item gives two assignments, QBR and
             // QBL. The right boxes are assigned first, but the display list names the left ones
             // first. Without a box count the same record yields no command.
             r.SetNumApproxIntBoxes(1, 4);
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
             // The override puts the given text in place of the variable's name as the x label. It
             // is written between double quotes with each inner quote and backslash escaped, so it
             // ends where the writer closes it; the y label keeps its empty form.
             r.SetLabelOverrides(1);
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
    return rows;
}

// Each row gets a fresh record, so nothing a row sets reaches the next one. The row's name is
// printed when its command differs.
TEST_F(MaplePlotCommandTest, GoldenCommandsOfThePlotTypes) {
    for (const CommandRow& row : CommandRows()) {
        std::unique_ptr<CPlotRecord> record = Record(row.type, static_cast<int>(row.texts.size()));
        if (row.set)
            row.set(*record);
        EXPECT_EQ(Command(*record, row.texts), row.command) << row.name;
    }
}

// The MuPAD plot command of plot records of plot number 7, whose items' engine texts are given; the attribute maps
// of the plot spec are set by the cases where they say so.
class MupadPlotCommandTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterMathObjects();
    }

    // Fills the record and m_items side by side: item n of the record goes with the n-th
    // NUL-closed text. Refilling the buffer drops the texts of the record built before, so a spec
    // over that record must have been written by then.
    std::unique_ptr<CPlotRecord> Record(int type, const std::vector<std::string>& texts) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        record->SetPlotType(type);
        m_items = CByteBuffer();
        for (size_t n = 1; n <= texts.size(); ++n) {
            record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
            record->SetItemVarName(static_cast<int>(n), 1, "x");
            record->SetRangeFromTexts(0, static_cast<int>(n), "-5", "5", false);
            m_items.Append(texts[n - 1].c_str());
            m_items.AppendByte(0);
        }
        return record;
    }

    // Specs hold on to its address rather than being handed the texts, so it lives in the fixture,
    // beside the writer.
    CByteBuffer m_items;
    CMupadPlotWriter m_writer;
};

// Wraps whole numbers as an array value, the form that widths, font sizes and tick counts take
// here even when there is just one number.
CPlotValue Integers(int id, std::vector<int32_t> values) {
    CPlotValue value;
    value.SetArray(id, PV_INTEGER, PlotElements(std::move(values)));
    return value;
}

// Wraps one selection out of a numbered set, such as a point style, a surface style or a mesh.
CPlotValue Choice(int id, int choice) {
    CPlotValue value;
    value.SetChoice(id, choice);
    return value;
}

// The line width is put in first and expected last, which pins the output to the order of the
// attribute ids. Reordering the ids would change the command.
TEST_F(MupadPlotCommandTest, SceneOptionsInTheOrderOfTheirIds) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {});
    CPlotSpec spec(record.get(), &m_items, 7);
    // Leaves only the attributes set below, whatever the scene held before.
    spec.SceneAttributes().clear();
    CPlotValue labeling;
    labeling.SetFlag(PA_AXES_LABELING, 1);
    spec.SceneAttributes()[PA_LINE_WIDTH] = Integers(PA_LINE_WIDTH, {2});
    spec.SceneAttributes()[PA_FONT_SIZE] = Integers(PA_FONT_SIZE, {12});
    spec.SceneAttributes()[PA_AXES_LABELING] = labeling;
    spec.SceneAttributes()[PA_AXIS_FONT_SIZE] = Integers(PA_AXIS_FONT_SIZE, {10});
    std::string out;
    EXPECT_EQ(m_writer.WriteRemainingSceneAttributes(out, spec), PWS_OK);
    EXPECT_EQ(out, "Labeling = TRUE, FontSize = 12, LineWidth = 12") << "the axis font size has no option";

    struct Row {
        const char* name;
        CPlotValue value;
        const char* option;
    };
    CPlotValue view;
    view.SetArray(PA_VIEW_2D, PV_RANGE,
                  PlotElements(std::vector<CDecimalRange>{CDecimalRange(CDecimal("-1"), CDecimal("1")),
                                                          CDecimalRange(CDecimal("0"), CDecimal("2"))}));
    CPlotValue family;
    family.SetChoiceText(PA_FONT_FAMILY, "");
    CPlotValue named;
    CPlotValue title;
    const std::vector<CCharString> quoted{CCharString("Times \"New\" \\ Roman")};
    named.SetArray(PA_FONT_FAMILY, PV_STRING, PlotElements(quoted));
    const std::vector<CCharString> injected{CCharString("x\"); system(\"rm")};
    title.SetArray(PA_SCENE_TITLE, PV_STRING, PlotElements(injected));
    // The expected option is empty where nothing may be written: a point style without a word, or
    // an attribute that belongs to an object. The two string rows contain quotes and a backslash,
    // each of which must come out with a backslash before it.
    const Row rows[] = {
        {"view ranges", view, "ViewingBox = [-1,1,0,2]"},
        {"ticks raised to one", Integers(PA_NUM_AXES_TICKS_2D, {0, 5}), "Ticks = [1,5]"},
        {"point style 0 has no word", Choice(PA_POINT_STYLE, 0), ""},
        {"point style 1", Choice(PA_POINT_STYLE, 1), "PointStyle = FilledCircles"},
        {"a font family is an escaped string", named, "FontFamily = \"Times \\\"New\\\" \\\\ Roman\""},
        {"a title cannot end its string", title, "Title = \"x\\\"); system(\\\"rm\""},
        {"an object's attribute is not the scene's", Choice(PA_CURVE_STYLE, 1), ""},
    };
    for (const Row& row : rows) {
        std::string text;
        m_writer.FormatSceneAttribute(text, row.value, spec);
        EXPECT_EQ(text, row.option) << row.name;
    }
}

// The surface style and the mesh are two attributes but one option. Style 3 with mesh 1 gives
// [WireFrame, Mesh]; style 1 without a mesh gives [ColorPatches, Only]; style 4 stands alone, even
// with mesh 2 set.
TEST_F(MupadPlotCommandTest, SurfaceStylesWithTheirMesh) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_3D, {"q7x*q7y"});
    CPlotSpec spec(record.get(), &m_items, 7);
    struct Row {
        int style;
        int mesh; // 0: none given
        const char* option;
    };
    const Row rows[] = {
        {3, 1, "Style = [WireFrame, Mesh]"},    {1, 2, "Style = [ColorPatches, AndMesh]"},
        {1, 0, "Style = [ColorPatches, Only]"}, {4, 2, "Style = [Points]"},
        {2, 3, "Style = [HiddenLine, ULine]"},
    };
    for (const Row& row : rows) {
        // Clears the previous row's mesh, since a row with mesh 0 must find none in the map. Item
        // attributes are indexed from 0, one less than the item's number in the record.
        spec.ItemAttributes(0).erase(PA_SURFACE_MESH);
        if (row.mesh)
            spec.ItemAttributes(0)[PA_SURFACE_MESH] = Choice(PA_SURFACE_MESH, row.mesh);
        std::string text;
        m_writer.FormatObjectAttribute(text, Choice(PA_SURFACE_STYLE, row.style), spec, 0);
        EXPECT_EQ(text, row.option) << row.style << " " << row.mesh;
    }
    std::string title;
    CPlotValue value;
    const std::vector<CCharString> injected{CCharString("a\"]; system(\"rm")};
    value.SetArray(PA_OBJECT_TITLE, PV_STRING, PlotElements(injected));
    m_writer.FormatObjectAttribute(title, value, spec, 0);
    EXPECT_EQ(title, "Title = \"a\\\"]; system(\\\"rm\"") << "an object title is an escaped string";
}

TEST_F(MupadPlotCommandTest, ColoursPutRedGreenBlueInOrder) {
    std::string rgb;
    // The channels are written as fractions of 255 with six significant digits, so the green byte
    // 80, which is 128, becomes 0.501961.
    CMupadPlotWriter::FormatRGB(rgb, 0xFF8000);
    EXPECT_EQ(rgb, "1,0.501961,0") << "bits 16-23 are red";

    for (const int type : {PT_RECTANGULAR_3D, PT_RECTANGULAR_2D}) {
        std::unique_ptr<CPlotRecord> record = Record(type, {"q7x"});
        CPlotSpec spec(record.get(), &m_items, 7);
        CPlotValue linear;
        const uint32_t rgbs[] = {0xFF0000, 0x0000FF};
        // Two colours with a linear scheme make a run along the height. The z axis is passed for
        // both plot types, but only the 3D text names it in ColorAxes.
        linear.SetColorEntries(PA_SURFACE_COLOR, rgbs, PCS_LINEAR, PLOT_AXIS_Z);
        std::string text;
        EXPECT_EQ(m_writer.FormatColor(text, linear, spec), PWS_OK);
        EXPECT_EQ(text,
                  type == PT_RECTANGULAR_3D ? "[Height,[1,0,0],[0,0,1],ColorAxes=[Z]]" : "[Height,[1,0,0],[0,0,1]]");
    }
}

// Turns a relation into one expression to be compared with zero, taking the greater side first:
// x>=y gives (x)-(y) and x<=y gives (y)-(x). The parentheses keep a side with several terms whole
// when it is subtracted.
TEST_F(MupadPlotCommandTest, RootFormsPutTheGreaterSideFirst) {
    const struct {
        const char* text;
        const char* relations;
        const char* form;
    } rows[] = {
        {"x<=y", "<=>", "(y)-(x)"},
        {"x>=y", "<=>", "(x)-(y)"},
        {"x=y", "=", "(x)-(y)"},
        {"x+y", "=", "x+y"},
    };
    for (const auto& row : rows) {
        std::string text = row.text;
        EXPECT_EQ(CMupadPlotWriter::MakeRootForm(text, row.relations), PWS_OK);
        EXPECT_EQ(text, row.form) << row.text;
    }
}

TEST_F(MupadPlotCommandTest, GoldenScenes) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"sin(q7x)", "cos(q7x)"});
    CPlotSpec spec(record.get(), &m_items, 7);
    std::string out;
    EXPECT_EQ(m_writer.WriteScene(out, spec), PWS_OK);
    // The settings' defaults of a new plot: the axes labelled, discontinuities shown, the items' widths, styles,
    // grid and colour.
    EXPECT_EQ(out, "KZRplot(Dimension = 2,Labeling = TRUE, Discont = TRUE, Scaling = UnConstrained,"
                   "[Mode = Curve, [q7x,sin(q7x)], q7x = [-5,5], PointStyle = FilledCircles, LineWidth = 6, "
                   "LineStyle = SolidLines, Grid = [50], Color = [Flat,[1,0,0]], Style = [Lines]], "
                   "[Mode = Curve, [q7x,cos(q7x)], q7x = [-5,5], PointStyle = FilledCircles, LineWidth = 6, "
                   "LineStyle = SolidLines, Grid = [50], Color = [Flat,[1,0,0]], Style = [Lines]]);");

    // An item whose object is not written leaves no separator behind.
    std::unique_ptr<CPlotRecord> mixed = Record(PT_RECTANGULAR_2D, {"sin(q7x)", "q7x=1"});
    // An item's style is read out, changed and written back before the spec is built over the
    // record. The second item is left out of the list as a 3D equality, and the last two
    // characters then show that no comma was left after the first.
    PlotObjectStyle equality = mixed->GetItemStyle(2);
    equality.kind = PO_EQUALITY;
    equality.dimension = 3;
    mixed->SetItemStyle(2, equality);
    CPlotSpec mixedSpec(mixed.get(), &m_items, 7);
    std::string objects;
    EXPECT_EQ(m_writer.WriteSceneField(PTF_OBJECT_LIST, objects, mixedSpec), PWS_OK);
    EXPECT_EQ(objects.substr(objects.size() - 2), "]]");

    // Boxes of a plot of two items: the one-item fields stay empty, the range is the first item's.
    std::unique_ptr<CPlotRecord> boxes = Record(PT_BOXES_LEFT, {"q7x^2", "q7x"});
    CPlotSpec boxesSpec(boxes.get(), &m_items, 7);
    std::string riemann;
    EXPECT_EQ(m_writer.WriteScene(riemann, boxesSpec), PWS_OK);
    EXPECT_EQ(riemann, "riemannPlot := Plot::riemann(,q7x=-5..5,,): (riemannPlot[1])::Title := \"\": "
                       "(riemannPlot[1])::Color := []: (riemannPlot[2])::Color := [0.0,0.0,0.0]: "
                       "(riemannPlot[3])::Color := [0.99,0.99,0.99]: Plot::show(riemannPlot);");
    std::unique_ptr<CPlotRecord> oneBox = Record(PT_BOXES_LEFT, {"q7x^2"});
    CPlotSpec oneBoxSpec(oneBox.get(), &m_items, 7);
    // Writes into the string that still holds the two-item scene; the result must be the new scene
    // alone. Here the single item fills its expression, its box count 10, its position Middle and
    // its colour.
    EXPECT_EQ(m_writer.WriteScene(riemann, oneBoxSpec), PWS_OK);
    EXPECT_EQ(riemann, "riemannPlot := Plot::riemann(q7x^2,q7x=-5..5,10,Middle): (riemannPlot[1])::Title := \"\": "
                       "(riemannPlot[1])::Color := [1,0,0]: (riemannPlot[2])::Color := [0.0,0.0,0.0]: "
                       "(riemannPlot[3])::Color := [0.99,0.99,0.99]: Plot::show(riemannPlot);");

    std::unique_ptr<CPlotRecord> implicit = Record(PT_IMPLICIT_3D, {"q7x+q7y+q7z"});
    CPlotSpec implicitSpec(implicit.get(), &m_items, 7);
    std::string none;
    // The refusal comes as a result code with an empty text, so a caller cannot mistake it for a
    // scene.
    EXPECT_EQ(m_writer.WriteScene(none, implicitSpec), PWS_NOT_AVAILABLE);
    EXPECT_EQ(none, "");
}

TEST_F(MupadPlotCommandTest, ObjectDescriptionsOfTheEngine) {
    CMupadPlotObjectText text;
    const PlotObjectStyle style{PO_NULL_OBJECT, 2, 1, 1, 0, 0};
    // In the answer, q4x in the first list becomes the item's name x, and q4x and q4y in the
    // second become the default names x and y. One name in the first list makes the parameter
    // count 1.
    ASSERT_TRUE(text.Parse(style, "[\"functionGraph\",[q4x],[q4x, q4y]]", "q4"));
    EXPECT_EQ(text.GetStyle().kind, PO_FUNCTION_GRAPH);
    EXPECT_EQ(text.GetStyle().parameterCount, 1);
    ASSERT_EQ(text.GetItemVarNameCount(), 1);
    EXPECT_EQ(text.GetItemVarName(0), "x");
    ASSERT_EQ(text.GetDefaultVarNameCount(), 2);
    EXPECT_EQ(text.GetDefaultVarName(0), "x");
    EXPECT_EQ(text.GetDefaultVarName(1), "y");
    EXPECT_EQ(text.GetExtraText(), "");

    // Parsing again replaces the earlier names. The two empty lists differ: the first counts as no
    // names, the second as one name without text.
    ASSERT_TRUE(text.Parse(style, "[\"functionImage\",[],[]]", "q4"));
    EXPECT_EQ(text.GetItemVarNameCount(), 0);
    EXPECT_EQ(text.GetStyle().parameterCount, 0);
    ASSERT_EQ(text.GetDefaultVarNameCount(), 1);
    EXPECT_EQ(text.GetDefaultVarName(0), "");

    // Separators count only at the outer level of a list. The comma in f(a,b), the one in the
    // quoted "p,q" and the escaped one in c\,d stay within their entries, and the last list is
    // returned whole.
    ASSERT_TRUE(text.Parse(style, "[\"curviLinear\",[f(a,b), \"p,q\", c\\,d],[x], [r, s]]", "q4"));
    ASSERT_EQ(text.GetItemVarNameCount(), 3);
    EXPECT_EQ(text.GetItemVarName(0), "f(a,b)");
    EXPECT_EQ(text.GetItemVarName(1), "\"p,q\"");
    EXPECT_EQ(text.GetItemVarName(2), "c\\,d");
    EXPECT_EQ(text.GetExtraText(), "[r, s]");

    // A description must start with a quoted kind or it is refused. A quoted kind that is not
    // known is accepted and reported as PO_UNKNOWN_OBJECT.
    EXPECT_FALSE(text.Parse(style, "[functionGraph,[q4x],[q4x]]", "q4")) << "no opening quote";
    EXPECT_TRUE(text.Parse(style, "[\"noSuchKind\",[q4x],[q4x]]", "q4"));
    EXPECT_EQ(text.GetStyle().kind, PO_UNKNOWN_OBJECT);
}

// A plot record of document 3 translated by the program's session with the real computations, its variables
// settled by a scripted engine whose answers to "vmrindets(...)" are the cases' own, and handed to the engine's new
// plot, which logs the items' texts (their NULs shown as '|').
class PlotTranslationTest : public ComputationRoadTest {
protected:
    // The base class comes first because the session used here is set up there. The request needs
    // the host for the plots that the cases send.
    void SetUp() override {
        ComputationRoadTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
        m_request.host = &m_host;
    }

    // Unlike the records of the command cases, this one has the session and real LaTeX, since the
    // translation is under test. The length is passed in 16 bits, so an item with its two dollar
    // signs must stay below 65536 bytes.
    std::unique_ptr<CPlotRecord> Record(int type, const std::vector<const char*>& items) {
        auto record = std::make_unique<CPlotRecord>(nullptr, m_session.get(), &Settings(), &m_module);
        record->SetPlotType(type);
        for (const char* item : items) {
            const std::string latex = std::string("$") + item + "$";
            record->AddItemFromLatex(&m_host, latex.c_str(), static_cast<uint16_t>(latex.size()), nullptr);
        }
        return record;
    }
    // Puts the plots first and the evaluated commands after them, so the order is by kind and not
    // by time. It serves to show that neither took place.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent = m_script.Logged("plot ");
        for (const std::string& run : m_script.Logged("run "))
            sent.push_back(run);
        return sent;
    }

    CPlotDrawRecord m_request;
};

// The whole path for one item: \sin x is translated with the radian substitution, the script
// answers the question for its free names with {q3x~}, and x is stored both for the item and for
// the plot. In the log the first bar closes the text and the second closes the list.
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
    // Sets the range that the expected command shows, after the item's attributes have been
    // cleared so that none of the settings' options appear in it.
    record->SetRangeFromTexts(0, 1, "-5", "5", false);
    CByteBuffer items("subs(radQU=1,sin(q3x))");
    items.AppendByte(0);
    std::string command;
    ASSERT_TRUE(WriteMaplePlotCommand(*record, items, 3, command));
    EXPECT_EQ(command,
              "QPLT1:=plot({subs(radQU=1,sin(q3x))},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):"
              "display([QPLT1],labels=[x,``]");
}

// A record already marked unplottable stops both a new plot and an update before anything is
// translated, so the script sees neither a plot nor a question.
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
    // The record counts as drawn and up to date, so the update carries an empty list, a single
    // NUL, and asks the engine for no names.
    record->ClearRecomputeUnlessFailed();
    m_session->UpdatePlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("update "), std::vector<std::string>{"update 3 |"});
    EXPECT_TRUE(m_script.Logged("run ").empty()) << "nothing translated";
}

// A surface takes two variables and the answer names three. The record is marked before the plot
// is sent and its engine handle is -1, but the name u, the empty second name and the item's style
// are as they were, so settling must not write anything until the names are known to fit.
TEST_F(PlotTranslationTest, TooManyNamesMakeTheRecordUnplottableAndChangeNothing) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_3D, {"x+y+z"});
    record->SetItemVarName(1, 1, "u");
    const PlotObjectStyle style = record->GetItemStyle(1);
    m_script.answers["vmrindets(q3x+q3y+q3z)"] = "{q3x, q3y, q3z}";
    // Taken before the call, so that only the message of this plot is counted.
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
    // A command is logged with its closing semicolon and NUL. The NUL is added to the string by
    // hand because a literal would be cut off there. A single entry shows that the constant 2
    // caused no question.
    EXPECT_EQ(m_script.Logged("run vmrindets"), std::vector<std::string>{std::string("run vmrindets(q3x);") + '\0'});
    EXPECT_EQ(m_script.Logged("plot "), std::vector<std::string>{"plot 3 q3x|2||"});
    ASSERT_NE(record->GetVarName(1), nullptr) << "the constant keeps the plot's variable";
    EXPECT_STREQ(record->GetVarName(1), "x");

    // The first item's variables are not settled: the record cannot be plotted, and the second item does not
    // change that.
    std::unique_ptr<CPlotRecord> failing = Record(PT_RECTANGULAR_2D, {"x y", "2"});
    // A curve takes one variable, so x y fails on its first item. The constant after it counts as
    // settled but must not overwrite that failure. The log still holds one plot, the one of the
    // first record.
    m_script.answers["vmrindets(q3x*q3y)"] = "{q3x, q3y}";
    m_session->NewPlot(nullptr, m_request, *failing, nullptr);
    EXPECT_EQ(failing->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(m_script.Logged("plot ").size(), 1u);
}

TEST_F(PlotTranslationTest, ATubeSendsItsRadiusAfterItsCurve) {
    std::unique_ptr<CPlotRecord> record = Record(PT_TUBE, {"t"});
    const char radius[] = "$\\frac{1}{2}$";
    // The length leaves out the array's closing NUL. The radius becomes a text of its own after
    // the curve, so one item sends two texts, q3t and (1/2), and the item is settled as a curve
    // rather than a function graph.
    record->SetItemRadiusFromLatex(1, radius, sizeof radius - 1, nullptr);
    m_script.answers["vmrindets(q3t)"] = "{q3t}";
    m_session->NewPlot(nullptr, m_request, *record, nullptr);
    EXPECT_EQ(m_script.Logged("plot "), std::vector<std::string>{"plot 3 q3t|(1/2)||"});
    EXPECT_EQ(record->GetItemStyle(1).kind, PO_CURVI_LINEAR);
}

TEST_F(PlotTranslationTest, WithoutAnEngineNothingIsSentAndTheQueriesSayNone) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {"x"});
    // With the engine stopped the queries answer with their values for none: -1 for the point and
    // the ranges, but 0 for the view item. A new plot returns without logging anything.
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
    // The answer and the error are what the script gives to the one question of the row; null
    // leaves it unset. When both are null, the engine replies without a set of names, which is not
    // a refusal.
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
        // Answers and errors are kept by question, and all rows ask the same one, so a leftover
        // would decide the next row.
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
        // The call returns false exactly when the record is refused. Two names for a curve and an
        // error are refusals; no engine is not, even though the row holds two names, because they
        // are never asked for.
        EXPECT_EQ(m_session->MakeNewPlot(*record, &m_host), !c.refused);
        EXPECT_EQ(record->IsRefused(), c.refused);
        if (c.refused) {
            EXPECT_EQ(Boxes().size(), shown + 1);
        }
        // Marking the record for recomputation lifts the refusal, so it can be tried again.
        record->SetMustRecompute(1);
        EXPECT_FALSE(record->IsRefused());
        // Brings back the engine that a row may have stopped, as the next row needs it running.
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    }
}

// The engine's set of free names of a plot item settled into the record: which name goes on which axis, which the
// plot type fills in from its defaults, and what the item draws. The record starts with the item's own names and
// the record's default names given; the answer is the engine's; the expression the item's engine text.
struct ChoiceRow {
    const char* name;
    int type;
    // Entries left out are null and mean that no name is given, for the item's names as well as
    // for the defaults.
    std::array<const char*, 3> itemNames;
    std::array<const char*, 3> defaults;
    const char* answer;
    const char* expression;
    // The expected result of ProcessPlotData. When it is false, the names must be as they were
    // before.
    bool settled;
    // The item's variables 1-3 and the record's default names 1-3 afterwards ("-" for none), and the item's
    // object kind and parameter count.
    const char* variables;
    // Differs from the item's variables where a name was filled in from the type's defaults: for
    // {q3y} on a surface the item gets y and x, but the record keeps only y.
    const char* recordNames;
    int kind;
    int parameters;
};

// A name that matches a given one keeps its place, and the others fill the free places in the
// order of the answer. With the defaults x, y, a and the names a, b, c, the a stays third and b
// and c take the first two places, giving b,c,a. With only a and b, the a is third, b is first and
// the default y fills the gap, giving b,y,a.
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

// Puts the three places on one line, keeping the empty ones, so x alone reads "x,,".
std::string Joined(const std::array<std::string, 3>& parts) {
    return parts[0] + "," + parts[1] + "," + parts[2];
}

class PlotVariableChoiceTest : public EngineSessionTest {};

TEST_F(PlotVariableChoiceTest, TheEnginesFreeNamesGoOnTheAxesByTheRules) {
    // The fixture adds no set-up of its own, so the math object classes are registered here,
    // before the first item is read from LaTeX.
    RegisterMathObjects();
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CCasEngine* engine = m_session->FindConnection(CCasSession::ENGINE_MAPLE)->GetEngine();
    for (const ChoiceRow& row : kChoiceRows) {
        CPlotRecord record(nullptr, nullptr, &Settings(), &m_module);
        record.SetPlotType(row.type);
        record.AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        // The number of variables the plot type takes: three for an implicit surface, two for a
        // surface over a plane, one for a curve or a tube. More names than this leave the item
        // unsettled.
        const int count = row.type == PT_IMPLICIT_3D ? 3 : row.type == PT_RECTANGULAR_3D ? 2 : 1;
        for (int v = 1; v <= 3; ++v)
            record.SetItemVarName(1, v, row.itemNames[v - 1]);
        record.SetVarName1(row.defaults[0]);
        record.SetVarName2(row.defaults[1]);
        record.SetVarName3(row.defaults[2]);
        CByteBuffer answer(row.answer);
        CByteBuffer expression(row.expression);
        const size_t shown = Boxes().size();
        // Called directly, without translation or a question to the engine. The prefix q3 is what
        // gets cut from the names, and the expression tells a list of points from a function or an
        // image when the item's object kind is chosen.
        EXPECT_EQ(engine->ProcessPlotData(record, 1, answer, count, CCharString("q3"), &expression), row.settled)
            << row.name;
        // A set with too many names is reported with one message. An answer that does not begin
        // with a brace, such as q3x, also fails but without a message.
        EXPECT_EQ(Boxes().size(), shown + (row.answer[0] == '{' && !row.settled ? 1 : 0)) << row.name;
        std::array<std::string, 3> variables;
        std::array<std::string, 3> names;
        for (int v = 1; v <= 3; ++v) {
            variables[v - 1] = record.GetItemVarName(1, v).GetString();
            // A missing default name is a null pointer and is shown as "-", while a missing item
            // name is an empty text; the expected strings of the table use both forms.
            names[v - 1] = record.GetVarName(v) ? record.GetVarName(v) : "-";
        }
        EXPECT_EQ(Joined(variables), row.variables) << row.name;
        EXPECT_EQ(Joined(names), row.recordNames) << row.name;
        EXPECT_EQ(record.GetItemStyle(1).kind, row.kind) << row.name;
        EXPECT_EQ(record.GetItemStyle(1).parameterCount, row.parameters) << row.name;
    }
}

} // namespace

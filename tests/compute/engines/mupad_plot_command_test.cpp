/*
 * Checks the text that the MuPAD plot writer produces for plot records built in memory with no
 * session, and how an engine's object description is read back. A case calls Record, which also
 * refills m_items with the items' engine texts, wraps both in a CPlotSpec and asks m_writer for a
 * whole scene, one field or one attribute. The spec is given the address of m_items, so it has to
 * be written before the next call of Record changes that buffer. Texts are compared to the
 * character, so a change of spacing, order or number format fails here.
 */
#include "compute/engines/mupad/mupad_plot_object_text.h"
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "document/math/math_objects.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/settings_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The MuPAD plot command of plot records of plot number 7, whose items' engine texts are given; the attribute maps
// of the plot spec are set by the cases where they say so.
class MupadPlotCommandTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        // Record reads its items from LaTeX, so the math object classes are registered before a
        // case can build one.
        RegisterMathObjects();
    }

    // Items count from 1 in the record but from 0 in texts, hence texts[n - 1]. The LaTeX is the
    // same placeholder for each item; what gets plotted is the engine text put in m_items under
    // the same position, closed by a NUL.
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

    // Belongs to the latest Record call only: an earlier record's texts are gone once another is
    // built.
    CByteBuffer m_items;
    CMupadPlotWriter m_writer;
};

CPlotValue Integers(int id, std::vector<int32_t> values) {
    CPlotValue value;
    value.SetArray(id, PV_INTEGER, PlotElements(std::move(values)));
    return value;
}

CPlotValue Choice(int id, int choice) {
    CPlotValue value;
    value.SetChoice(id, choice);
    return value;
}

// The attributes go in as width, font size, labelling, and come out as labelling, font size,
// width, so the order is that of the map's ids and not of insertion. The stored line width 2 is
// written as 12.
TEST_F(MupadPlotCommandTest, SceneOptionsInTheOrderOfTheirIds) {
    std::unique_ptr<CPlotRecord> record = Record(PT_RECTANGULAR_2D, {});
    CPlotSpec spec(record.get(), &m_items, 7);
    // Empties the scene's map so that the expected text holds just the options set below.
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
    // Range pairs are flattened into one list, so -1..1 and 0..2 give [-1,1,0,2]. A tick count of
    // 0 becomes 1 while 5 stays. Quotes and backslashes in strings gain a backslash, and an
    // attribute without a scene option leaves the text empty.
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

// The style is passed as the value, but its second word is looked up in the item's own attributes:
// style 1 gives AndMesh with mesh 2 and Only with no mesh. Style 4 draws points and ignores the
// mesh.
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
        // Without this the mesh 2 of the second row would still be there for the third, which
        // expects none. The item index is 0 here, although the record counts the same item as 1.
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
    // Each byte is divided by 255: FF gives 1, 80 is 128/255 = 0.501961, and 00 gives 0.
    CMupadPlotWriter::FormatRGB(rgb, 0xFF8000);
    EXPECT_EQ(rgb, "1,0.501961,0") << "bits 16-23 are red";

    // The same two-colour run from red to blue is written for both plot types; the axis it follows
    // is named only in the 3D form.
    for (const int type : {PT_RECTANGULAR_3D, PT_RECTANGULAR_2D}) {
        std::unique_ptr<CPlotRecord> record = Record(type, {"q7x"});
        CPlotSpec spec(record.get(), &m_items, 7);
        CPlotValue linear;
        const uint32_t rgbs[] = {0xFF0000, 0x0000FF};
        linear.SetColorEntries(PA_SURFACE_COLOR, rgbs, PCS_LINEAR, PLOT_AXIS_Z);
        std::string text;
        EXPECT_EQ(m_writer.FormatColor(text, linear, spec), PWS_OK);
        EXPECT_EQ(text,
                  type == PT_RECTANGULAR_3D ? "[Height,[1,0,0],[0,0,1],ColorAxes=[Z]]" : "[Height,[1,0,0],[0,0,1]]");
    }
}

// The text is rewritten in place as a difference that is zero on the boundary and positive inside:
// x<=y becomes (y)-(x). The second argument holds the relation characters to look for; a text with
// none of them, such as x+y, stays as it is.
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
    // The style is fetched, changed and stored back before the spec is made. A 3D equality in a 2D
    // plot is an object this writer leaves out, so the list must end with the first curve's own
    // closing "]]" and not with a comma.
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
    // The string still holds the scene of two items, and the exact comparison below shows that
    // WriteScene replaces it. With one item the expression, the box count 10, the position and the
    // first colour are filled in.
    EXPECT_EQ(m_writer.WriteScene(riemann, oneBoxSpec), PWS_OK);
    EXPECT_EQ(riemann, "riemannPlot := Plot::riemann(q7x^2,q7x=-5..5,10,Middle): (riemannPlot[1])::Title := \"\": "
                       "(riemannPlot[1])::Color := [1,0,0]: (riemannPlot[2])::Color := [0.0,0.0,0.0]: "
                       "(riemannPlot[3])::Color := [0.99,0.99,0.99]: Plot::show(riemannPlot);");

    // An implicit 3D plot has no MuPAD scene: the writer says so by its result and leaves the
    // output empty.
    std::unique_ptr<CPlotRecord> implicit = Record(PT_IMPLICIT_3D, {"q7x+q7y+q7z"});
    CPlotSpec implicitSpec(implicit.get(), &m_items, 7);
    std::string none;
    EXPECT_EQ(m_writer.WriteScene(none, implicitSpec), PWS_NOT_AVAILABLE);
    EXPECT_EQ(none, "");
}

TEST_F(MupadPlotCommandTest, ObjectDescriptionsOfTheEngine) {
    CMupadPlotObjectText text;
    const PlotObjectStyle style{PO_NULL_OBJECT, 2, 1, 1, 0, 0};
    // The quoted word selects the object kind, the first list gives the item's names and the
    // second the default names. The prefix "q4" is cut from each name, and the parameter count
    // follows the first list.
    ASSERT_TRUE(text.Parse(style, "[\"functionGraph\",[q4x],[q4x, q4y]]", "q4"));
    EXPECT_EQ(text.GetStyle().kind, PO_FUNCTION_GRAPH);
    EXPECT_EQ(text.GetStyle().parameterCount, 1);
    ASSERT_EQ(text.GetItemVarNameCount(), 1);
    EXPECT_EQ(text.GetItemVarName(0), "x");
    ASSERT_EQ(text.GetDefaultVarNameCount(), 2);
    EXPECT_EQ(text.GetDefaultVarName(0), "x");
    EXPECT_EQ(text.GetDefaultVarName(1), "y");
    EXPECT_EQ(text.GetExtraText(), "");

    // The same object is parsed into again, and nothing of the previous answer remains. An empty
    // first list gives no item names, but an empty second list still counts as one empty default
    // name.
    ASSERT_TRUE(text.Parse(style, "[\"functionImage\",[],[]]", "q4"));
    EXPECT_EQ(text.GetItemVarNameCount(), 0);
    EXPECT_EQ(text.GetStyle().parameterCount, 0);
    ASSERT_EQ(text.GetDefaultVarNameCount(), 1);
    EXPECT_EQ(text.GetDefaultVarName(0), "");

    // Commas inside parentheses, inside quotes or after a backslash do not separate entries, so
    // the first list has three. Whatever follows the second list is kept unparsed as the extra
    // text.
    ASSERT_TRUE(text.Parse(style, "[\"curviLinear\",[f(a,b), \"p,q\", c\\,d],[x], [r, s]]", "q4"));
    ASSERT_EQ(text.GetItemVarNameCount(), 3);
    EXPECT_EQ(text.GetItemVarName(0), "f(a,b)");
    EXPECT_EQ(text.GetItemVarName(1), "\"p,q\"");
    EXPECT_EQ(text.GetItemVarName(2), "c\\,d");
    EXPECT_EQ(text.GetExtraText(), "[r, s]");

    EXPECT_FALSE(text.Parse(style, "[functionGraph,[q4x],[q4x]]", "q4")) << "no opening quote";
    // An unknown kind is not a parse failure: the call succeeds and the kind tells the caller.
    EXPECT_TRUE(text.Parse(style, "[\"noSuchKind\",[q4x],[q4x]]", "q4"));
    EXPECT_EQ(text.GetStyle().kind, PO_UNKNOWN_OBJECT);
}

} // namespace

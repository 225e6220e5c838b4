/*
 * Turns a plot record and its items' engine texts into one Maple command, has the kernel evaluate
 * it and draws the result. CMaplePlotCommand splits the texts by item, then Write assigns the
 * items' plots to QPLT1, QPLT2 and so on and joins them in a display call, with options chosen by
 * plot type; box and conformal plots are written separately. The command's last call stays open
 * until NewPlot closes it. NewPlot switches plot mode on before evaluating, because the engine's
 * table keeps a new plot only in that mode, and skips the evaluation when just the orientation
 * changed.
 */
#include "compute/engines/maple/maple_plot_writer.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/plot_texts.h"
#include "foundation/modal_phase.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <array>
#include <cctype>
#include <span>
#include <string_view>
#include <vector>

namespace {

// The engine's package of box plots and the one every plot command needs.
constexpr int kBoxPackage = 1;
constexpr int kPlotPackage = 3;

// The cast to unsigned char matters: toupper is undefined for the negative values that a plain
// char above 127 may have.
std::string MapleUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An id of 0, a negative one or one above 65535 gives an empty name, which callers such as
// WriteStyleAndShading read as "write no option". Without the upper bound the narrowing cast would
// wrap, so that 65537 would fetch the name of id 1.
std::string PlotTableName(const CResourceModule* resources, unsigned table, int id) {
    CCharString name;
    if (id > 0 && id <= UINT16_MAX)
        ResNameFromId(resources, table, static_cast<unsigned short>(id), name);
    return name.GetString();
}

// Names the engine makes up for variables it was not given: longer than 8 characters, or 'v' and two digits.
bool IsGeneratedVarName(std::string_view name) {
    // The second test needs at least four characters: "v123" counts as generated, while "v12" does
    // not.
    return name.size() > 8 ||
           (name.size() >= 4 && name[0] == 'v' && std::isdigit(static_cast<unsigned char>(name[1])) &&
            std::isdigit(static_cast<unsigned char>(name[2])));
}

// The form decides which Write method WriteItem calls, and so how the item's text, ranges and
// options are nested inside the head of its shape.
enum class MapleItemForm { CURVE, SURFACE, ODE, FIELD, TUBE, FIELD_3D, LIST };

// The options of the display call, in the order a plot type writes them.
enum class MapleWideOption {
    VIEW_2D,
    VIEW_3D_Z,   // needs the z view set
    VIEW_3D_ANY, // needs any view set
    SCALING,
    AXES_2D,
    AXES_3D,
    ORIENTATION,
    LIGHT,
    LABELS_2D_NAMED,     // default names while item 1 has its first variable
    LABELS_2D_DEFAULTS,  // default names
    LABELS_2D_OVERRIDES, // the users' labels alone
    LABELS_2D_WHEN_SET,  // the users' labels, only when the x or y label is set
    LABELS_3D_DEFAULTS,
    LABELS_3D_OVERRIDES,
    AXESFONT,
    TICKS_2D,
    TICKS_3D,
};

using enum MapleWideOption;
// The order of a list is the order of the options in the display call. The shapes below keep
// pointers to these lists, so they must stay at namespace scope and not become temporaries.
const std::vector<MapleWideOption> kMapleCurveOptions{LABELS_2D_NAMED, AXESFONT, TICKS_2D, VIEW_2D, SCALING, AXES_2D};
const std::vector<MapleWideOption> kMaplePolarOptions{
    LABELS_2D_OVERRIDES, AXESFONT, TICKS_2D, VIEW_2D, SCALING, AXES_2D};
const std::vector<MapleWideOption> kMapleSurfaceOptions{VIEW_3D_Z,          SCALING,  AXES_3D, ORIENTATION, LIGHT,
                                                        LABELS_3D_DEFAULTS, AXESFONT, TICKS_3D};
const std::vector<MapleWideOption> kMapleOdeOptions{VIEW_2D, LABELS_2D_WHEN_SET, AXESFONT, TICKS_2D, SCALING, AXES_2D};
const std::vector<MapleWideOption> kMapleFieldOptions{VIEW_2D, LABELS_2D_DEFAULTS, AXESFONT, TICKS_2D, SCALING,
                                                      AXES_2D};
const std::vector<MapleWideOption> kMapleTubeOptions{VIEW_3D_ANY,         SCALING,  AXES_3D, ORIENTATION, LIGHT,
                                                     LABELS_3D_OVERRIDES, AXESFONT, TICKS_3D};
const std::vector<MapleWideOption> kMapleListOptions{VIEW_2D, LABELS_2D_OVERRIDES, AXESFONT, TICKS_2D, SCALING,
                                                     AXES_2D};

// Indexed by the record's lighting value. Entry 0 only fills the place before scheme 1;
// WriteWideOption admits 1 to 4 and writes nothing for other values.
const std::array<const char*, 5> kMapleLightSchemes = {
    "",
    "light=[90,-45,0,.9,0],light=[-45,45,0,0,.9],light=[45,90,.9,0,0]",
    "light=[90,45,.9,0,0],light=[45,45,0,.9,0],light=[-45,90,0,0,.9]",
    "light=[45,45,0,0,.9],light=[45,45,0,.9,0],light=[135,0,.9,0,0]",
    "light=[60,85,.8,.8,.8]",
};

// The axes option of an axes style (index), 2D and 3D.
const std::array<const char*, 6> kMapleAxes2D = {"", "", ",axes=BOXED", ",axes=BOXED", ",axes=FRAME", ",axes=NONE"};
// Style 1 is spelled out here but is empty in the 2D table, so a 2D plot of that style carries no
// axes option.
const std::array<const char*, 6> kMapleAxes3D = {
    "", ",axes=NORMAL", ",axes=BOXED", ",axes=BOXED", ",axes=FRAME", ",axes=NONE"};

// How a plot type's items are written and which options its display call takes.
struct MaplePlotShape {
    int type;
    MapleItemForm form;
    // The head may end in an open "{" or "[", which the form's writer has to close; WriteItem then
    // adds the last ")". Changing a head's brackets means changing its writer too.
    const char* head;
    const std::vector<MapleWideOption>* options;
    // Curves: a bracketed list without a variable is a point list; ",discont=true" for a curve with
    // discontinuities; braces only around a text with a comma; a grid option rather than numpoints.
    bool pointLists = false;
    bool discontinuities = false;
    // Set for polarplot alone, whose head has no "{": WriteCurve then opens the brace itself when
    // the text holds a comma.
    bool bracesOnComma = false;
    bool gridOption = false;
};

// One row for each plot type written through WriteItem and display. Box and conformal plots have
// no row because Write branches off to them first; another type without a row makes Write fail.
// The trailing flags are positional, in the order of the struct's fields.
const std::vector<MaplePlotShape>& MaplePlotShapes() {
    static const std::vector<MaplePlotShape> shapes = {
        {PT_RECTANGULAR_2D, MapleItemForm::CURVE, "plot({", &kMapleCurveOptions, true, true},
        {PT_POLAR, MapleItemForm::CURVE, "polarplot(", &kMaplePolarOptions, false, false, true},
        {PT_IMPLICIT_2D, MapleItemForm::CURVE, "implicitplot({", &kMapleCurveOptions, false, false, false, true},
        {PT_LOG, MapleItemForm::CURVE, "logplot({", &kMapleCurveOptions, false, true},
        {PT_LOG_LOG, MapleItemForm::CURVE, "loglogplot({", &kMapleCurveOptions, false, true},
        {PT_RECTANGULAR_3D, MapleItemForm::SURFACE, "plot3d({", &kMapleSurfaceOptions},
        {PT_CYLINDRICAL, MapleItemForm::SURFACE, "cylinderplot({", &kMapleSurfaceOptions},
        {PT_SPHERICAL, MapleItemForm::SURFACE, "sphereplot({", &kMapleSurfaceOptions},
        {PT_ODE, MapleItemForm::ODE, "odeplot(", &kMapleOdeOptions},
        {PT_ODE_NUMERIC, MapleItemForm::ODE, "odeplot(", &kMapleOdeOptions},
        {PT_GRADIENT_2D, MapleItemForm::FIELD, "gradplot({", &kMapleFieldOptions},
        {PT_VECTOR_FIELD_2D, MapleItemForm::FIELD, "fieldplot({", &kMapleFieldOptions},
        {PT_TUBE, MapleItemForm::TUBE, "tubeplot(", &kMapleTubeOptions},
        {PT_GRADIENT_3D, MapleItemForm::FIELD_3D, "gradplot3d({", &kMapleSurfaceOptions},
        {PT_VECTOR_FIELD_3D, MapleItemForm::FIELD_3D, "fieldplot3d({", &kMapleSurfaceOptions},
        {PT_IMPLICIT_3D, MapleItemForm::FIELD_3D, "implicitplot3d({", &kMapleSurfaceOptions},
        {PT_PARAMETRIC_2D, MapleItemForm::LIST, "plot([", &kMapleListOptions},
        {PT_POLAR_PARAMETRIC, MapleItemForm::LIST, "plot([", &kMapleListOptions},
    };
    return shapes;
}

// Null tells Write that the type cannot be written.
const MaplePlotShape* MaplePlotShapeOf(int type) {
    for (const MaplePlotShape& shape : MaplePlotShapes())
        if (shape.type == type)
            return &shape;
    return nullptr;
}

// An item's engine texts, and the expression trimmed with up to two outer bracket pairs taken off (counted).
struct MapleItemTexts {
    // The text as it came, brackets included; the ODE, field, tube, list, box and conformal
    // writers use it, while curves and surfaces use the shaped one.
    std::string expression;
    // Filled for tubes only, from the second text of the item.
    std::string radius;
    std::string shaped;
    // From 0 to 2. Above 0 the item was written as a list, which together with its variable name
    // decides between a point list, a parametric plot and a plain expression.
    int brackets = 0;
};

// Builds the command for one record. It keeps a reference to the record, so it must not outlive
// it; WriteMaplePlotCommand uses it as a temporary. Items are numbered from 1, as in the record.
class CMaplePlotCommand {
public:
    // The prefix is "q" and the document's id, "q3" for id 3, and goes before the variable names
    // in ranges. The buffer holds the items' texts one after another, separated by zero bytes.
    CMaplePlotCommand(const CPlotRecord& record, const CByteBuffer& expressions, uint16_t docId)
        : m_record(record), m_type(record.GetPlotType()), m_prefix("q" + std::to_string(docId)) {
        const std::string_view bytes(reinterpret_cast<const char*>(expressions.GetData()), expressions.GetLength());
        // A tube brings two texts per item, the curve and then the radius; reading one too few
        // would shift the texts of the items after it.
        const int perItem = m_type == PT_TUBE ? 2 : 1;
        size_t start = 0;
        // Takes the next text and steps over its zero byte. For "a\0b" the first call gives "a"
        // and moves start to 2, the second gives "b" and moves it to 4. From then on start lies
        // past the end, where substr would throw, so the test answers an empty text instead.
        const auto next = [&bytes, &start]() {
            const size_t end = std::min(bytes.find('\0', start), bytes.size());
            const std::string text(start < bytes.size() ? bytes.substr(start, end - start) : std::string_view());
            start = end + 1;
            return text;
        };
        // The record's count rules, not the number of texts in the buffer: a missing text yields
        // an empty item, so the numbers still match those of the record.
        for (int n = 1; n <= record.GetItemCount(); ++n) {
            MapleItemTexts texts;
            texts.expression = next();
            if (perItem == 2)
                texts.radius = next();
            texts.shaped = TrimmedPlotText(texts.expression);
            // Only the first and last characters are looked at, not whether they match each other.
            // "[[1,2],[3,4]]" becomes "[1,2],[3,4]" and then "1,2],[3,4" with a count of 2; the
            // point list writers put "[[" and "]]" back around it, which restores the list. A
            // single point "[1,2]" becomes "1,2" and is written as "[[1,2]]".
            while (texts.brackets < 2 && texts.shaped.size() >= 2 && texts.shaped.front() == '[' &&
                   texts.shaped.back() == ']') {
                texts.shaped = TrimmedPlotText(std::string_view(texts.shaped).substr(1, texts.shaped.size() - 2));
                ++texts.brackets;
            }
            m_items.push_back(std::move(texts));
        }
    }

    // Appends the command to out without the ")" of its last call. False means that the record
    // cannot be written as a command, and the caller must not use the text.
    bool Write(std::string& out) const {
        // Refused before anything is written: a plot without items, one whose first item has no
        // first range, and one with a name that is not a plain name.
        if (m_items.empty() || Range(0, 1).empty() || !NamesArePlain())
            return false;
        // These types draw the first item alone and need no QPLT names, so they are handled before
        // the shape is looked up.
        if (m_type == PT_BOXES_LEFT || m_type == PT_BOXES_MIDDLE || m_type == PT_BOXES_RIGHT)
            return WriteBoxes(out);
        if (m_type == PT_CONFORMAL)
            return WriteConformal(out);
        const MaplePlotShape* shape = MaplePlotShapeOf(m_type);
        if (!shape)
            return false;
        std::string names;
        // Two items give "QPLT1:=...:QPLT2:=...:" and then "display([QPLT1,QPLT2]", with the
        // options following inside the same open call.
        for (int n = 1; n <= static_cast<int>(m_items.size()); ++n) {
            WriteItem(*shape, n, out);
            names += (n > 1 ? ",QPLT" : "QPLT") + std::to_string(n);
        }
        out += "display([" + names + "]";
        for (MapleWideOption option : *shape->options)
            WriteWideOption(option, out);
        return true;
    }

private:
    const MapleItemTexts& Texts(int n) const { return m_items[static_cast<size_t>(n - 1)]; }
    // Variable v of item n. An item that is no list and has no name of its own, a constant, is drawn over the
    // plot's variable: the engine takes no range without a name.
    std::string Name(int n, int v) const {
        const CCharString own = m_record.GetItemVarName(n, v);
        return own.IsEmpty() && Texts(n).brackets == 0 ? m_record.GetVarNameOrDefault(n, v).GetString()
                                                       : own.GetString();
    }
    std::string Range(int axis, int n) const { return m_record.GetRangeText(axis, n, 1, false).GetString(); }
    std::string View(int k) const {
        // The view is asked for in its logarithmic form on the axes the plot type scales so: y for
        // a log plot, x and y for a log-log plot, and never z.
        const bool log = (k == 0 && m_type == PT_LOG_LOG) || (k == 1 && (m_type == PT_LOG || m_type == PT_LOG_LOG));
        return m_record.GetRangeText(CPlotRecord::AXIS_VIEW_X + k, 0, 1, log).GetString();
    }
    // "q3x=-5..5", or the range alone for an item without the name.
    std::string NamedRange(const std::string& name, const std::string& range) const {
        // The prefix is added here, so callers pass the bare name.
        return name.empty() ? range : m_prefix + name + "=" + range;
    }
    std::span<const int32_t> Grid(int n) const { return m_record.GetGridSizes(n); }

    // Every name the command writes must be one name.
    bool NamesArePlain() const {
        // Checks the plot's three variable names and then what Name answers for each item, so that
        // the default it may fall back on is covered as well. The names go into the command
        // unquoted, where anything but a plain name would be read as Maple syntax. Missing and
        // empty names pass.
        for (int v = 1; v <= 3; ++v) {
            const char* name = m_record.GetVarName(v);
            if (name && !IsPlainEngineName(TrimmedPlotText(name)) && !TrimmedPlotText(name).empty())
                return false;
            for (int n = 1; n <= m_record.GetItemCount(); ++n) {
                const std::string own = TrimmedPlotText(Name(n, v));
                if (!own.empty() && !IsPlainEngineName(own))
                    return false;
            }
        }
        return true;
    }

    // The components start at 0, so an item without a colour value comes out black:
    // "color=COLOR(RGB, 0, 0, 0)". Where no colour must differ from black, ask HasColour first.
    std::string Colour(int n) const {
        std::array<double, 1> red{}, green{}, blue{};
        if (const CPlotValue* value = m_record.FindEffectiveValue(n, m_record.GetItemColorAttribute(n)))
            value->GetColorComponents(red, green, blue, m_record.GetNamedColors());
        return PlotFormatted("color=COLOR(RGB, %g, %g, %g)", red[0], green[0], blue[0]);
    }
    // True when at least one colour was really read. Box plots use it to fall back on a named
    // black, conformal plots to leave the colour out.
    bool HasColour(int n) const {
        std::array<double, 1> red{}, green{}, blue{};
        const CPlotValue* value = m_record.FindEffectiveValue(n, m_record.GetItemColorAttribute(n));
        return value && value->GetColorComponents(red, green, blue, m_record.GetNamedColors()) > 0;
    }
    // Widths up to 1 give thickness 1, and each further step adds 6 after that: width 2 gives 6
    // and width 3 gives 12.
    std::string LineOption(int n) const {
        const int width = m_record.GetLineWidth(n);
        return PlotFormatted(",linestyle=%d,thickness=%d", m_record.GetLineStyle(n), width <= 1 ? 1 : 6 * (width - 1));
    }
    std::string Symbol(int n) const {
        return MapleUpper(PlotTableName(m_record.GetResources(), RCDATA_ALT_POINT_STYLE_NAMES,
                                        PlotValueMap3(m_record.GetPointStyle(n))));
    }
    std::string SurfaceStyleName(int n) const {
        return PlotTableName(m_record.GetResources(), RCDATA_PLOT_STYLE_NAMES, m_record.GetPlotStyleCode(n));
    }
    // GetColorChoice also sets the table the choice belongs to, so it must run before table is
    // tested. A surface colour is mapped to the table of alternative names; any other choice is
    // looked up among the curve colours. Without a value the choice is 0 and the name empty.
    std::string ShadingName(int n) const {
        const CPlotValue* value = m_record.FindEffectiveValue(n, m_record.GetItemColorAttribute(n));
        unsigned table = 0;
        const int choice = value ? value->GetColorChoice(table, m_record.GetNamedColors()) : 0;
        if (table == RCDATA_SURFACE_COLOR_NAMES)
            return PlotTableName(m_record.GetResources(), RCDATA_ALT_SURFACE_COLOR_NAMES, PlotValueMap1(choice));
        return PlotTableName(m_record.GetResources(), RCDATA_CURVE_COLOR_NAMES, choice);
    }
    // The style option (with the symbol of points) and the shading option of a surface.
    void WriteStyleAndShading(int n, const std::string& style, std::string& out) const {
        // The symbol is added only after the POINT style; an empty style writes neither option.
        if (!style.empty()) {
            out += ",style=" + MapleUpper(style);
            if (MapleUpper(style) == "POINT")
                out += ",symbol=" + Symbol(n);
        }
        // An empty shading or XYZ writes nothing, and NONE is replaced by the item's single
        // colour, so a surface gets a shading or a colour but not both.
        const std::string shading = ShadingName(n);
        if (!shading.empty() && shading != "XYZ")
            out += MapleUpper(shading) == "NONE" ? "," + Colour(n) : ",shading=" + shading;
    }
    // The number of points is the first grid size; without a grid no option is written.
    void WriteNumpoints(int n, std::string& out) const {
        if (!Grid(n).empty())
            out += PlotFormatted(",numpoints=%d", Grid(n)[0]);
    }
    // The count must be 2 or 3. A grid with fewer sizes writes nothing, which keeps the indexing
    // below within the span; sizes beyond the count are ignored.
    void WriteGrid(int n, size_t count, std::string& out) const {
        const std::span<const int32_t> grid = Grid(n);
        if (grid.size() < count)
            return;
        out += count == 2 ? PlotFormatted(",grid=[%d,%d]", grid[0], grid[1])
                          : PlotFormatted(",grid=[%d,%d,%d]", grid[0], grid[1], grid[2]);
    }

    // Writes "QPLTn:=", the body from the form's writer and the closing bracket. The writers
    // therefore leave the outermost call open.
    void WriteItem(const MaplePlotShape& shape, int n, std::string& out) const {
        const MapleItemTexts& texts = Texts(n);
        // An item that came out empty writes nothing; its name is still listed.
        if (texts.shaped.empty())
            return;
        out += "QPLT" + std::to_string(n) + ":=";
        switch (shape.form) {
        case MapleItemForm::CURVE:
            WriteCurve(shape, n, out);
            break;
        case MapleItemForm::SURFACE:
            WriteSurface(shape, n, out);
            break;
        case MapleItemForm::ODE:
            WriteOde(shape, n, out);
            break;
        case MapleItemForm::FIELD:
            WriteField(shape, n, out);
            break;
        case MapleItemForm::TUBE:
            WriteTube(shape, n, out);
            break;
        case MapleItemForm::FIELD_3D:
            WriteField3D(shape, n, out);
            break;
        case MapleItemForm::LIST:
            WriteList(shape, n, out);
            break;
        }
        // Closes the call the head opened. In Maple a colon ends a statement without printing its
        // result, so the assignments stay silent before the display call.
        out += "):";
    }

    // Writes a curve in one of three ways: a point list, a parametric list with its range inside
    // the brackets, or an expression with the range after it.
    void WriteCurve(const MaplePlotShape& shape, int n, std::string& out) const {
        const MapleItemTexts& texts = Texts(n);
        const std::string first = TrimmedPlotText(Name(n, 1));
        // Brackets alone are not enough: "[x^2]" has no comma and is written as the plain
        // expression x^2.
        const bool listed = texts.brackets > 0 && texts.shaped.find(',') != std::string::npos;
        // A list without a variable is taken as points, and only where the shape allows it; with a
        // variable it is parametric. The two cannot both hold.
        const bool pointList = listed && first.empty() && shape.pointLists;
        const bool parametric = listed && !first.empty();
        // An implicit plot needs ranges for two variables, so the second is joined on here, before
        // the range is placed.
        std::string range = NamedRange(first, Range(0, n));
        if (shape.gridOption)
            range += "," + m_prefix + Name(n, 2) + "=" + Range(1, n);
        // The subs call opened here is closed right after the points, giving
        // "pointplot(subs(radQU=1,[[1,2],[3,4]])".
        out += pointList ? "pointplot(subs(radQU=1," : shape.head;
        // Without bracesOnComma the head has already opened the brace, so it is only closed below.
        // For polarplot a text with a comma gets both braces and one without a comma gets neither.
        const bool braces = !shape.bracesOnComma || texts.shaped.find(',') != std::string::npos;
        if (shape.bracesOnComma && braces)
            out += "{";
        // With prefix q3 the text "[cos(t),sin(t)]" becomes "plot({[cos(t),sin(t),q3t=0..5]}",
        // whereas "x^2" becomes "plot({x^2},q3x=-5..5".
        out += pointList    ? "[[" + texts.shaped + "]]"
               : parametric ? "[" + texts.shaped + "," + range + "]"
                            : texts.shaped;
        if (pointList) {
            out += ")";
        } else {
            if (braces)
                out += "}";
            // A parametric list already holds its range; written again here it would stand twice.
            if (!parametric)
                out += "," + range;
            if (!first.empty() && shape.discontinuities && m_record.HasDiscontinuities(n))
                out += ",discont=true";
        }
        out += "," + Colour(n);
        if (m_record.IsPointPlot(n))
            out += ",style=POINT,symbol=" + Symbol(n);
        else
            out += (pointList ? ",connect=true" : "") + LineOption(n);
        if (shape.gridOption)
            WriteGrid(n, 2, out);
        else
            WriteNumpoints(n, out);
    }

    // Chooses between a point list, a space curve and a surface of the type's own head. Unlike a
    // curve, a bracketed item needs no comma to count as a list.
    void WriteSurface(const MaplePlotShape& shape, int n, std::string& out) const {
        const MapleItemTexts& texts = Texts(n);
        const std::string first = TrimmedPlotText(Name(n, 1));
        const std::string second = TrimmedPlotText(Name(n, 2));
        const bool pointList = texts.brackets > 0 && first.empty();
        const bool parametric = texts.brackets > 0 && !first.empty();
        const PlotObjectStyle style = m_record.GetItemStyle(n);
        // True for what is neither an explicit list nor a vector field and either has at most two
        // dimensions or is a function image of at most one parameter. A function image in three
        // dimensions is thus a space curve with one parameter and a surface with two.
        const bool spaceCurve =
            !(style.kind == PO_EXPLICIT_LIST || style.kind == PO_VECTOR_FIELD ||
              (style.dimension > 2 && !(style.kind == PO_FUNCTION_IMAGE && style.parameterCount <= 1)));
        // A point list wins even if spaceCurve also holds, and then still gets the line options
        // below. Its head opens no brace, so the "}" is written for the other two alone.
        out += pointList ? "pointplot3d(" : spaceCurve ? "spacecurve({" : shape.head;
        out += pointList ? "[[" + texts.shaped + "]]" : parametric ? "[" + texts.shaped + "]" : texts.shaped;
        if (!pointList) {
            out += "},";
            // Without a first name both ranges stand bare; with only the first name a single range
            // is written; with two names both are written, as in "q3x=-5..5,q3y=-5..5".
            if (first.empty())
                out += Range(0, n) + "," + Range(1, n);
            else if (second.empty())
                out += NamedRange(first, Range(0, n));
            else
                out += NamedRange(first, Range(0, n)) + "," + NamedRange(second, Range(1, n));
        }
        // A grid of one size is the number of points; an item without a grid writes neither.
        if (Grid(n).size() < 2)
            WriteNumpoints(n, out);
        else
            WriteGrid(n, 2, out);
        // A space curve is drawn as points or a line, never in a surface style.
        WriteStyleAndShading(n, spaceCurve ? (m_record.IsPointPlot(n) ? "POINT" : "LINE") : SurfaceStyleName(n), out);
        if (pointList)
            out += ",connect=true";
        // These two heads replace cylinderplot or sphereplot, whose names carried the coordinate
        // system, so it has to be given as an option instead.
        if (pointList || spaceCurve) {
            if (spaceCurve)
                out += LineOption(n);
            if (m_type == PT_CYLINDRICAL)
                out += ",coords=cylindrical";
            else if (m_type == PT_SPHERICAL)
                out += ",coords=spherical";
        }
    }

    // The range stands without a variable name, and the expression keeps any brackets it came
    // with.
    void WriteOde(const MaplePlotShape& shape, int n, std::string& out) const {
        out += shape.head + Texts(n).expression + "," + Range(0, n);
        WriteNumpoints(n, out);
        out += "," + Colour(n) + LineOption(n);
        if (m_record.IsPointPlot(n))
            out += ",style=POINT,symbol=" + Symbol(n);
    }

    // The head opens the brace that is closed after the expression. Both ranges are named by the
    // item's own variables, with no bare form as in WriteSurface.
    void WriteField(const MaplePlotShape& shape, int n, std::string& out) const {
        out += shape.head + Texts(n).expression + "}," + m_prefix + Name(n, 1) + "=" + Range(0, n) + "," + m_prefix +
               Name(n, 2) + "=" + Range(1, n);
        out += "," + Colour(n) + LineOption(n);
        WriteGrid(n, 2, out);
    }

    // The range, the number of points, the radius and the grid belong to the curve and go inside
    // its square brackets: "tubeplot([...,q3t=0..6,radius=1]". Style and shading apply to the
    // whole plot and follow the bracket.
    void WriteTube(const MaplePlotShape& shape, int n, std::string& out) const {
        out += shape.head + std::string("[") + Texts(n).expression + "," + m_prefix + Name(n, 1) + "=" + Range(0, n);
        WriteNumpoints(n, out);
        out += ",radius=" + Texts(n).radius;
        WriteGrid(n, 2, out);
        out += "]";
        WriteStyleAndShading(n, SurfaceStyleName(n), out);
    }

    void WriteField3D(const MaplePlotShape& shape, int n, std::string& out) const {
        // Name gives no default for a bracketed item, so y and z stand in for a missing second and
        // third name; otherwise the range would be written as the prefix and "=" alone.
        const std::string second = Name(n, 2).empty() ? "y" : Name(n, 2);
        const std::string third = Name(n, 3).empty() ? "z" : Name(n, 3);
        out += shape.head + Texts(n).expression + "}," + m_prefix + Name(n, 1) + "=" + Range(0, n) + "," + m_prefix +
               second + "=" + Range(1, n) + "," + m_prefix + third + "=" + Range(2, n);
        // Three sizes are needed here; a grid of two is left out entirely.
        WriteGrid(n, 3, out);
        WriteStyleAndShading(n, SurfaceStyleName(n), out);
    }

    // The expression and its range share the square bracket that the head opened, which is closed
    // before the options.
    void WriteList(const MaplePlotShape& shape, int n, std::string& out) const {
        out += shape.head + Texts(n).expression + ",";
        if (!Range(0, n).empty())
            out += NamedRange(Name(n, 1), Range(0, n));
        out += "]";
        // Both list types use the same plot head, so the polar one has to name its coordinates.
        if (m_type == PT_POLAR_PARAMETRIC)
            out += ",coords=polar";
        out += "," + Colour(n);
        out += m_record.IsPointPlot(n) ? ",style=POINT,symbol=" + Symbol(n) : LineOption(n);
        WriteNumpoints(n, out);
    }

    // The labels: an axis the user labelled shows the label as a string; another shows, where `defaults`, the
    // plot's default name of the axis unless it is missing or one the engine made up, else nothing.
    void WriteLabels(int axes, bool defaults, std::string& out) const {
        // One entry is written per axis, so the positions hold even where an axis has no label: a
        // plot with only its first name gives "labels=[x,``]". Default names appear without the
        // "q" prefix.
        out += ",labels=[";
        for (int axis = 0; axis < axes; ++axis) {
            if (axis > 0)
                out += ",";
            const char* name = m_record.GetVarName(axis + 1);
            // Bit 0 stands for the first axis, bit 1 for the second and bit 2 for the third. A
            // user's label may be any text, so it goes in as a string literal, while a default
            // name is written bare and must be a plain name.
            if (m_record.GetLabelOverrides() & (1 << axis))
                out += EngineStringLiteral(m_record.GetAxisLabelText(axis).GetString());
            else if (defaults && name && IsPlainEngineName(name) && !IsGeneratedVarName(name))
                out += name;
            else
                out += "``";
        }
        out += "]";
    }
    // Defaults of a 3D plot need a first default name that is there and does not begin with a blank.
    bool HasFirstDefaultName() const {
        const char* first = m_record.GetVarName(1);
        return first && *first != ' ';
    }

    // One of the two view bits is enough, but both range texts must exist because the option lists
    // both axes.
    void WriteView2D(std::string& out) const {
        if (!View(0).empty() && !View(1).empty() &&
            (m_record.GetOptionBits() & (CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y)))
            out += ",view=[" + View(0) + "," + View(1) + "]";
    }
    // Any one of the given bits is enough: surfaces pass the z bit alone, tubes the whole set.
    void WriteView3D(int bits, std::string& out) const {
        if (!View(0).empty() && !View(1).empty() && !View(2).empty() && (m_record.GetOptionBits() & bits))
            out += ",view=[" + View(0) + "," + View(1) + "," + View(2) + "]";
    }
    // Tick counts are written only in tick mode 1; in other modes the option is left out.
    void WriteTicks(int axes, std::string& out) const {
        if (m_record.GetTickMode() != 1)
            return;
        const auto& counts = m_record.GetTickCounts();
        out += axes == 2 ? PlotFormatted(", tickmarks=[%hd,%hd]", counts[0], counts[1])
                         : PlotFormatted(", tickmarks=[%hd,%hd,%hd]", counts[0], counts[1], counts[2]);
    }
    // A style outside the table gives an empty text, so no axes option is written.
    static const char* ChoiceText(const std::array<const char*, 6>& texts, int choice) {
        return choice >= 0 && choice < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(choice)] : "";
    }

    // Appends one option to the open call. An option that does not apply adds nothing, and one
    // that does begins with its own comma, so any order in a shape's list gives valid text.
    void WriteWideOption(MapleWideOption option, std::string& out) const {
        const int overrides = m_record.GetLabelOverrides();
        switch (option) {
        case VIEW_2D:
            WriteView2D(out);
            break;
        case VIEW_3D_Z:
            WriteView3D(CPlotRecord::VIEW_SET_Z, out);
            break;
        case VIEW_3D_ANY:
            WriteView3D(CPlotRecord::VIEW_SET_BITS, out);
            break;
        case SCALING:
            if (m_record.GetConstrained())
                out += ",scaling=CONSTRAINED";
            break;
        case AXES_2D:
            out += ChoiceText(kMapleAxes2D, m_record.GetAxesStyleChoice(true));
            break;
        case AXES_3D:
            out += ChoiceText(kMapleAxes3D, m_record.GetAxesStyleChoice(false));
            break;
        case ORIENTATION:
            // The opening ",orientation=[" must stay exactly as MaplePlotCommandWithoutOrientation
            // searches for it, or a mere turn of the plot would no longer be recognised and would
            // cost a new evaluation.
            out += PlotFormatted(",orientation=[%d,%d]", m_record.GetTheta(), m_record.GetPhi());
            break;
        case LIGHT:
            if (m_record.GetLighting() >= 1 && m_record.GetLighting() <= 4)
                out += std::string(",ambientlight=[.5,.5,.5],") + kMapleLightSchemes[m_record.GetLighting()];
            break;
        case LABELS_2D_NAMED:
            // Default names are used only if the first item has a first variable; otherwise, as
            // for a point list, unlabelled axes get empty labels.
            WriteLabels(2, !TrimmedPlotText(Name(1, 1)).empty(), out);
            break;
        case LABELS_2D_DEFAULTS:
            WriteLabels(2, true, out);
            break;
        case LABELS_2D_OVERRIDES:
            WriteLabels(2, false, out);
            break;
        case LABELS_2D_WHEN_SET:
            // The mask 3 covers the x and y labels. With neither set the whole option is left out,
            // rather than written with empty labels.
            if (overrides & 3)
                WriteLabels(2, false, out);
            break;
        case LABELS_3D_DEFAULTS:
            WriteLabels(3, HasFirstDefaultName(), out);
            break;
        case LABELS_3D_OVERRIDES:
            WriteLabels(3, false, out);
            break;
        case AXESFONT:
            if (m_record.GetTicksDisabled())
                out += ",axesfont=[TIMES,ROMAN,0]";
            break;
        case TICKS_2D:
            WriteTicks(2, out);
            break;
        case TICKS_3D:
            WriteTicks(3, out);
            break;
        }
    }

    // Box plots of the first item: left, right, both or middle boxes.
    bool WriteBoxes(std::string& out) const {
        // Without at least one box nothing is written and the command fails; so does a box type
        // outside 1 to 4.
        const int count = m_record.GetNumApproxIntBoxes(1);
        if (count < 1)
            return false;
        // The arguments are shared by the four kinds and end without a bracket, so that the
        // options below still fall inside the call.
        const std::string arguments = Texts(1).expression + "," + NamedRange(Name(1, 1), Range(0, 1)) +
                                      PlotFormatted(",%d,", count) + (HasColour(1) ? Colour(1) : "color=black") +
                                      ",shading=white" + LineOption(1);
        switch (m_record.GetApproxIntBoxType(1)) {
        case 1:
            out += "leftbox(" + arguments;
            break;
        case 2:
            out += "rightbox(" + arguments;
            break;
        case 3:
            // For both kinds together the two box plots are finished statements, and only the
            // display call stays open; the labels, view and ticks below then apply to display.
            out += "QBR:=rightbox(" + arguments + "):QBL:=leftbox(" + arguments + "):display([QBL,QBR]";
            break;
        case 4:
            out += "middlebox(" + arguments;
            break;
        default:
            return false;
        }
        // If the user set neither label, the first axis shows the plot's variable in back quotes
        // and the second stays empty; a name that is not plain leaves both empty.
        if (m_record.GetLabelOverrides() & 3) {
            WriteLabels(2, false, out);
        } else {
            const char* first = m_record.GetVarName(1);
            out += std::string(",labels=[`") + (first && IsPlainEngineName(first) ? first : "") + "`,``]";
        }
        WriteView2D(out);
        WriteWideOption(AXESFONT, out);
        WriteTicks(2, out);
        return true;
    }

    // The conformal plot of the first item over the complex rectangle of its two ranges.
    bool WriteConformal(std::string& out) const {
        const auto bound = [this](int axis, int n, bool high) {
            return std::string(
                (high ? m_record.GetRangeHighText(axis, n, 16, false) : m_record.GetRangeLowText(axis, n, 16, false))
                    .GetString());
        };
        // The first axis gives the real part and the second the imaginary part. A minus sign
        // already joins the two: 1 and -2 give "1-2*I", while 1 and 2 need the plus, "1+2*I".
        const auto corner = [&bound](bool high) {
            const std::string real = bound(0, 1, high);
            const std::string imaginary = bound(1, 1, high);
            return real + (imaginary.rfind('-', 0) == 0 ? "" : "+") + imaginary + "*I";
        };
        // The range runs from the low corner to the high one, for example "q3z=-1-1*I..1+1*I".
        out += "conformal(" + Texts(1).expression + "," + m_prefix + m_record.GetVarNameOrDefault(1, 1).GetString() +
               "=" + corner(false) + ".." + corner(true);
        const std::array<std::string, 4> view{bound(3, 0, false), bound(3, 0, true), bound(4, 0, false),
                                              bound(4, 0, true)};
        const int viewBits = CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y;
        // Here both view bits must be set, whereas WriteView2D is content with one.
        if (!view[0].empty() && !view[1].empty() && !view[2].empty() && !view[3].empty() &&
            (m_record.GetOptionBits() & viewBits) == viewBits)
            out += ",view=[" + view[0] + ".." + view[1] + "," + view[2] + ".." + view[3] + "]";
        WriteWideOption(SCALING, out);
        WriteWideOption(AXES_2D, out);
        if (m_record.IsPointPlot(1))
            out += ",style=POINT";
        WriteLabels(2, false, out);
        WriteWideOption(AXESFONT, out);
        WriteTicks(2, out);
        if (HasColour(1))
            out += "," + Colour(1);
        out += LineOption(1);
        WriteGrid(1, 2, out);
        const std::span<const int32_t> perCurve = m_record.GetPtsPerImageCurve(1);
        // The option takes two counts, so a shorter list is left out.
        if (perCurve.size() > 1)
            out += PlotFormatted(",numxy=[%d,%d]", perCurve[0], perCurve[1]);
        return true;
    }

    const CPlotRecord& m_record;
    int m_type;
    std::string m_prefix;
    // Item n lies at index n - 1; Texts does the conversion.
    std::vector<MapleItemTexts> m_items;
};

} // namespace

// Clears command first, so nothing of an earlier text remains. On success the text still lacks its
// final ")", which the caller adds.
bool WriteMaplePlotCommand(const CPlotRecord& record, const CByteBuffer& expressions, uint16_t docId,
                           std::string& command) {
    command.clear();
    return CMaplePlotCommand(record, expressions, docId).Write(command);
}

// Lets RedrawsOwnPlot compare two commands while ignoring the view angle:
// "display([QPLT1],orientation=[45,60],labels=[x])" becomes "display([QPLT1],labels=[x])". Only
// the first orientation outside a string is cut.
std::string MaplePlotCommandWithoutOrientation(std::string_view command) {
    static constexpr std::string_view kOrientation = ",orientation=[";
    bool quoted = false;
    for (size_t at = 0; at < command.size(); ++at) {
        // Inside a string a backslash hides the next character, so an escaped quote does not end
        // the string. Without this, a label containing a quote could make the rest of the command
        // look quoted, or label text look like an option.
        if (quoted && command[at] == '\\') {
            ++at;
        } else if (command[at] == '"') {
            quoted = !quoted;
        } else if (!quoted && command.substr(at, kOrientation.size()) == kOrientation) {
            // The option holds two numbers, so the next "]" is its own. If there is none, the
            // command is returned whole.
            const size_t close = command.find(']', at);
            if (close == std::string_view::npos)
                break;
            return std::string(command.substr(0, at)) + std::string(command.substr(close + 1));
        }
    }
    return std::string(command);
}

// Makes or refreshes the record's kernel plot when it must be recomputed, then draws it if the
// request asks for that at once. A record left without a plot gets the handle -1 and the
// unplottable state.
void CMapleEngine::NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                           const CByteBuffer& items, uint16_t docId) {
    if (record.GetState() == CPlotRecord::STATE_UNPLOTTABLE || m_kernelFailed)
        return;
    // The package must be loaded before the command runs, since display and most plot heads come
    // from it.
    EnsurePackage(kPlotPackage, nullptr);
    // Held until the function returns, so it covers both the evaluation and the drawing.
    const CModalPhase modal(GetConnection().GetAppServices());
    if (record.GetMustRecompute()) {
        record.SetState(CPlotRecord::STATE_ENGINE_PLOT);
        std::string text;
        if (!WriteMaplePlotCommand(record, items, docId, text)) {
            record.SetState(CPlotRecord::STATE_UNPLOTTABLE);
            return;
        }
        // The evaluation ends the command with its ';'.
        const std::string command = text + ")";
        // Kept because the handle is replaced below, and the old plot can be released only once
        // the new one is known.
        const int previous = record.GetEngineHandle();
        int index = previous;
        // When the record owns its plot and the command differs at most in orientation, this call
        // hands the kernel the new command text, and the index stays as it was. Otherwise the plot
        // is evaluated anew.
        if (!RedrawsOwnPlot(record, command)) {
            const int type = record.GetPlotType();
            if (type == PT_BOXES_LEFT || type == PT_BOXES_MIDDLE || type == PT_BOXES_RIGHT)
                EnsurePackage(kBoxPackage, nullptr);
            CollectGarbage();
            CByteBuffer buffer(command.c_str());
            // Must come before the evaluation: outside plot mode KeepNewPlot disposes of the
            // kernel's new plot at once and no index is left to take.
            SetPlotMode(true);
            const bool ran = EvaluateRaw(buffer, true);
            // Taken even when the evaluation failed, because a plot may have been made before the
            // failure; its entry would otherwise stay occupied.
            index = TakeNewPlotIndex();
            if (ran) {
                record.SetEngineChanged(false);
            } else if (index != -1) {
                // A plot from a failed evaluation is not shown: its entry is freed and the record
                // ends up without a plot.
                DisposePlot(index);
                index = -1;
            }
            // Marks the record as owner, without which neither RedrawsOwnPlot nor ReleaseOwnPlot
            // would accept the entry later. For -1 there is no entry and the call does nothing.
            TakePlot(index, record);
            // The plot the record had is let go: the new one takes its place, or the record has none now.
            if (previous != index)
                ReleaseOwnPlot(previous, record);
        }
        // The narrowing loses nothing: an index is -1 or below the table's size of 300.
        record.SetEngineHandle(static_cast<int16_t>(index));
        if (index == -1)
            RefusePlot(record, MSG_PLOT_NOT_MADE);
        record.SetState(index == -1 ? CPlotRecord::STATE_UNPLOTTABLE : CPlotRecord::STATE_ENGINE_PLOT);
        record.ClearRecomputeUnlessFailed();
    }
    // Read again from the record, since this part also runs when nothing was recomputed and the
    // earlier plot is simply drawn again.
    const int index = record.GetEngineHandle();
    if ((request.flags & CPlotDrawRecord::FLAG_DRAW_AT_ONCE) && index != -1) {
        // The request gives a size, but the rectangle is passed by its edges: left 10 and width
        // 200 give a right edge of 210.
        SetPlotRect(index, request.left, request.top, request.left + request.width, request.top + request.height);
        SetPlotWindow(index, view);
        PreparePlotDC(index, frame, view);
    }
}

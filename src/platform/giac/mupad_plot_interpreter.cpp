/*
 * Translates a parsed MuPAD plot command into the statements of a Maple style plot and has
 * ComputeMaplePlot compute them. Two results are built side by side: Giac expressions that assign
 * plot calls to QPLT1, QPLT2 and so on and end in a display call, and a drawing text with the same
 * names that carries the looks. MupadPlotCommandText works on the text before parsing,
 * IsMupadPlotCommand then tests the parsed shape, and ComputeMupadPlot relies on that shape. For a
 * scene, SortedObject sorts an object's entries, ReadScene reads the common options, and
 * PlotCallOf picks the plot function.
 */
#include "mupad_plot_interpreter.h"

#include "maple_plot_interpreter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <giac/config.h>
#include <giac/giac.h>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace {

using giac::gen;
using giac::vecteur;

constexpr std::string_view kSceneFunction = "KZRplot";
// The name as it stands after the command's rewriting, which turns "::" into "_".
constexpr std::string_view kBoxFunction = "Plot_riemann";

// The name and arguments of a call of a function Giac does not know, f(a, b) parsed as f applied to (a, b).
bool UnknownCallOf(const gen& g, std::string& name, vecteur& arguments) {
    if (!g.is_symb_of_sommet(giac::at_of))
        return false;
    const gen& inside = g._SYMBptr->feuille;
    if (inside.type != giac::_VECT || inside._VECTptr->size() != 2 || inside[0].type != giac::_IDNT)
        return false;
    name = inside[0]._IDNTptr->id_name;
    const gen& list = inside[1];
    // Several arguments arrive as a sequence and are unpacked; a single one stands bare and is
    // wrapped. The subtype matters: in f([a, b]) the list is one argument, not two.
    arguments = list.type == giac::_VECT && list.subtype == giac::_SEQ__VECT ? *list._VECTptr : vecteur(1, list);
    return true;
}

// Gives one statement and several the same form: a sequence is unpacked, anything else becomes a
// list of one.
vecteur Statements(const gen& parsed) {
    if (parsed.type == giac::_VECT && parsed.subtype == giac::_SEQ__VECT)
        return *parsed._VECTptr;
    return vecteur(1, parsed);
}

// Giac wraps a statement whose result is not to be displayed in nodisp; the wrapper is taken off
// so that the call inside can be recognised.
gen WithoutNodisp(const gen& statement) {
    return statement.is_symb_of_sommet(giac::at_nodisp) ? statement._SYMBptr->feuille : statement;
}

// The box plot's call: the value assigned by its first statement.
bool BoxCallOf(const gen& parsed, vecteur& arguments) {
    const vecteur statements = Statements(parsed);
    if (statements.empty())
        return false;
    const gen statement = WithoutNodisp(statements[0]);
    if (!statement.is_symb_of_sommet(giac::at_sto))
        return false;
    std::string name;
    // An assignment keeps its value first and its target second, so [0] is the call. The arguments
    // may be filled even when the name does not match; they count only when the result is true.
    return UnknownCallOf(statement._SYMBptr->feuille[0], name, arguments) && name == kBoxFunction;
}

bool IsEquation(const gen& g) {
    return g.is_symb_of_sommet(giac::at_equal) && g._SYMBptr->feuille.type == giac::_VECT &&
           g._SYMBptr->feuille._VECTptr->size() == 2;
}

// A name as written; a word Giac knows as a function (polar) prints quoted, and loses its quotes.
std::string NameOf(const gen& g, giac::context* context) {
    if (g.type == giac::_IDNT)
        return g._IDNTptr->id_name;
    std::string name = g.print(context);
    if (g.type == giac::_FUNC)
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
    return name;
}

std::string Number(double value) {
    char text[32];
    // Ten significant digits, trailing zeros dropped: 0.5 gives "0.5" and 1.0 gives "1". The
    // longest such text, sign and exponent included, fits the buffer.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// One plot object of KZRplot sorted: its mode, its positional elements, its ranges ("x = [a, b]" with a name) and
// its options by name.
struct MupadObject {
    std::string mode;
    vecteur elements;
    // Kept in the order written, since PlotCallOf matches the ranges to parameters by position.
    std::vector<std::pair<gen, gen>> ranges; // variable, [low, high]
    std::map<std::string, gen> options;
};

// The test for a range needs a pair on the right and a name on the left that does not begin with a
// capital: x = [0, 1] is a range, while Grid = [20, 30] is an option although it has the same
// shape. An option given twice keeps its last value; ranges add up.
MupadObject SortedObject(const vecteur& entries, giac::context* context) {
    MupadObject object;
    for (const gen& entry : entries) {
        if (!IsEquation(entry)) {
            object.elements.push_back(entry);
            continue;
        }
        const gen& left = entry._SYMBptr->feuille[0];
        const gen& right = entry._SYMBptr->feuille[1];
        const std::string name = NameOf(left, context);
        if (name == "Mode")
            object.mode = NameOf(right, context);
        else if (right.type == giac::_VECT && right._VECTptr->size() == 2 && left.type == giac::_IDNT &&
                 !std::isupper(static_cast<unsigned char>(name[0])))
            object.ranges.emplace_back(left, right);
        else
            object.options[name] = right;
    }
    return object;
}

// Giac keeps a bare character pointer as the name's text: the string form has it copy the text, which may be a
// temporary's.
gen Name(const std::string& text) {
    return gen(giac::identificateur(text));
}

// Builds the same shape that UnknownCallOf takes apart: a name applied to a sequence of arguments.
gen Call(const char* function, const vecteur& arguments) {
    return giac::symbolic(giac::at_of, giac::makesequence(Name(function), gen(arguments, giac::_SEQ__VECT)));
}

gen Equation(const char* name, const gen& value) {
    return giac::symb_equal(Name(name), value);
}

gen Range(const std::pair<gen, gen>& range) {
    // MuPAD's pair becomes an interval: x with [0, 5] gives x = 0..5.
    return giac::symb_equal(range.first, giac::symb_interval(range.second[0], range.second[1]));
}

// What a plot writes for the whole scene: the plot function of its axes' scaling, the display's view, and the
// display's options in the Maple engine's words.
struct MupadScene {
    // Used for curves alone; ReadScene changes it when the axes are logarithmic.
    const char* curveFunction = "plot";
    // Stays empty when the scene names no viewing box, and display then gets no view argument.
    vecteur view;
    std::string drawing;
};

// The Maple engine's words for the object's options that the drawing reads.
std::string ItemDrawing(const MupadObject& object, giac::context* context) {
    std::string out;
    // Puts a comma before each option but the first, as in "thickness=3,linestyle=2".
    const auto add = [&out](const std::string& option) { out += (out.empty() ? "" : ",") + option; };
    const auto color = object.options.find("Color");
    // Takes the form [Flat, [r, g, b]], so [Flat, [1, 0, 0]] gives "color=COLOR(RGB,1,0,0)". A
    // colour of another form adds nothing, which leaves the choice to the drawing.
    if (color != object.options.end() && color->second.type == giac::_VECT && color->second._VECTptr->size() >= 2 &&
        NameOf(color->second[0], context) == "Flat" && color->second[1].type == giac::_VECT &&
        color->second[1]._VECTptr->size() == 3) {
        const gen& rgb = color->second[1];
        add("color=COLOR(RGB," + Number(PlotRealValue(rgb[0], context)) + "," + Number(PlotRealValue(rgb[1], context)) +
            "," + Number(PlotRealValue(rgb[2], context)) + ")");
    }
    const auto width = object.options.find("LineWidth");
    if (width != object.options.end()) {
        // A width of 18 gives thickness=3, a width of 3 rounds from 0.5 up to 1, and a negative
        // one is raised to 0. A value that is not a finite number is skipped, as it cannot be
        // rounded.
        const double sixths = PlotRealValue(width->second, context);
        if (std::isfinite(sixths))
            add("thickness=" + std::to_string(std::max(0L, std::lround(sixths / 6))));
    }
    const auto dashes = object.options.find("LineStyle");
    if (dashes != object.options.end() && NameOf(dashes->second, context) == "DashedLines")
        add("linestyle=2");
    const auto style = object.options.find("Style");
    if (style != object.options.end() && style->second.type == giac::_VECT && !style->second._VECTptr->empty()) {
        const std::string first = NameOf(style->second[0], context);
        // The second word counts for the patch styles alone: [ColorPatches, Only] gives
        // patchnogrid, and any other second word, or none, gives patch.
        const std::string second = style->second._VECTptr->size() > 1 ? NameOf(style->second[1], context) : "";
        if (first == "Points")
            add("style=point");
        else if (first == "Lines")
            add("style=line");
        else if (first == "WireFrame")
            add("style=wireframe");
        else if (first == "HiddenLine")
            add("style=hidden");
        else if (first == "ColorPatches" || first == "Transparent")
            add(second == "Only" ? "style=patchnogrid" : "style=patch");
    }
    const auto points = object.options.find("PointStyle");
    if (points != object.options.end()) {
        const std::string name = NameOf(points->second, context);
        // A search within the name, so every point style whose name contains "Circles" becomes a
        // circle; the others become a box.
        add(name.find("Circles") != std::string::npos ? "symbol=circle" : "symbol=box");
    }
    return out;
}

// The scene's options: the axes, scaling, labels and viewing box, in the Maple engine's words and as the display's
// view.
void ReadScene(const std::map<std::string, gen>& options, MupadScene& scene, giac::context* context) {
    const auto add = [&scene](const std::string& option) {
        scene.drawing += (scene.drawing.empty() ? "" : ",") + option;
    };
    // The map yields its names in alphabetical order, so the drawing text has Axes before Labels
    // before Scaling whatever order the command used.
    for (const auto& [name, value] : options) {
        if (name == "Axes") {
            static const std::map<std::string, const char*> kAxes = {
                {"Origin", "normal"}, {"Box", "boxed"}, {"Corner", "frame"}, {"None", "none"}};
            const auto axes = kAxes.find(NameOf(value, context));
            if (axes != kAxes.end())
                add(std::string("axes=") + axes->second);
        } else if (name == "Scaling") {
            if (NameOf(value, context) == "Constrained")
                add("scaling=constrained");
        } else if (name == "Labels" && value.type == giac::_VECT) {
            std::string labels;
            // A string gives its own text and anything else its name, both put in quotes: a string
            // "t" and a name y give labels=["t","y"]. An empty string still leaves its quotes
            // behind, so the comma before the next label is not lost.
            for (const gen& label : *value._VECTptr)
                labels += (labels.empty() ? "" : ",") + std::string("\"") +
                          (label.type == giac::_STRNG ? *label._STRNGptr : NameOf(label, context)) + "\"";
            add("labels=[" + labels + "]");
        } else if (name == "AxesScaling" && value.type == giac::_VECT && value._VECTptr->size() >= 2) {
            const bool logX = NameOf(value[0], context) == "Log";
            const bool logY = NameOf(value[1], context) == "Log";
            // Log on both axes gives loglogplot and Log on the second alone gives logplot. The
            // choice acts through PlotCallOf, not through the drawing text.
            scene.curveFunction = logX && logY ? "loglogplot" : logY ? "logplot" : "plot";
        } else if (name == "ViewingBox" && value.type == giac::_VECT && value._VECTptr->size() >= 4) {
            std::string view;
            // Reads the flat list in pairs: [0, 1, -2, 2] gives 0..1 for the first axis and -2..2
            // for the second. With an odd count the last value has no partner and is left out.
            for (size_t axis = 0; 2 * axis + 1 < value._VECTptr->size(); ++axis) {
                const gen low = value[static_cast<int>(2 * axis)];
                const gen high = value[static_cast<int>(2 * axis + 1)];
                // The display call gets the bounds as the expressions written; the text beside it
                // gets them as rounded decimals.
                scene.view.push_back(giac::symb_interval(low, high));
                view += (axis ? "," : "") + Number(PlotRealValue(low, context)) + ".." +
                        Number(PlotRealValue(high, context));
            }
            add("view=[" + view + "]");
        }
    }
}

// The number of points or grid lines an object asks for, as the Maple engine's option.
void AddGrid(const MupadObject& object, bool surface, vecteur& arguments, giac::context* context) {
    const auto grid = object.options.find("Grid");
    if (grid == object.options.end() || grid->second.type != giac::_VECT || grid->second._VECTptr->empty())
        return;
    // A surface needs both counts, so Grid = [20, 30] gives grid = [20, 30]. A curve uses the
    // first alone, so Grid = [200] gives numpoints = 200, provided it has a finite value.
    if (surface && grid->second._VECTptr->size() >= 2)
        arguments.push_back(Equation("grid", giac::makevecteur(grid->second[0], grid->second[1])));
    else if (!surface && std::isfinite(PlotRealValue(grid->second[0], context)))
        arguments.push_back(Equation("numpoints", grid->second[0]));
}

// The Maple engine's plot call of one object; false with the reason for an object the engine does not compute.
bool PlotCallOf(const MupadObject& object, const MupadScene& scene, int dimension, gen& call, std::string& function,
                std::string& error, giac::context* context) {
    const auto coordinates = object.options.find("Coordinates");
    const std::string coords = coordinates == object.options.end() ? "" : NameOf(coordinates->second, context);
    vecteur arguments;
    // Curves, surfaces and implicit plots read the first positional element; a missing one becomes
    // an empty list, so the tests below need no separate case for it.
    const gen list = object.elements.empty() ? gen(vecteur()) : object.elements[0];
    const bool isList = list.type == giac::_VECT;
    const vecteur components = isList ? *list._VECTptr : vecteur();
    // A graph lists its parameters before its expression: [x, f] or [x, y, f].
    const auto isGraph = [&object, &components](size_t parameters) {
        if (components.size() != parameters + 1 || object.ranges.size() < parameters)
            return false;
        // The leading components must be the range variables in the same order. With x = [0, 5],
        // the list [x, sin(x)] is a graph, while [cos(x), sin(x)] is a parametric curve.
        for (size_t k = 0; k < parameters; ++k)
            if (components[k] != object.ranges[k].first)
                return false;
        return true;
    };
    if (object.mode == "Curve" && isList && !object.ranges.empty()) {
        // The graph test comes first because a graph and a plane parametric curve both have two
        // components, and just the graph's expression may be passed on.
        if (isGraph(1)) {
            function = coords == "polar" ? "polarplot" : scene.curveFunction;
            arguments = giac::makevecteur(components[1], Range(object.ranges[0]));
        } else if (components.size() == 3 || dimension == 3) {
            function = "spacecurve";
            arguments = giac::makevecteur(list, Range(object.ranges[0]));
        } else {
            function = coords == "polar" ? "polarplot" : scene.curveFunction;
            // The range goes inside the list, as in plot([cos(t), sin(t), t = 0..6]); outside it,
            // the list would be read as two separate curves.
            vecteur parametric = components;
            parametric.push_back(Range(object.ranges[0]));
            arguments = vecteur(1, gen(parametric));
        }
        AddGrid(object, false, arguments, context);
    } else if (object.mode == "Surface" && isList && object.ranges.size() >= 2) {
        function = coords == "cylindrical" ? "cylinderplot" : coords == "spherical" ? "sphereplot" : "plot3d";
        // A graph [x, y, f] passes f alone; otherwise the whole list goes on as a parametric
        // surface. The two ranges follow in the order written.
        arguments =
            giac::makevecteur(isGraph(2) ? components[2] : list, Range(object.ranges[0]), Range(object.ranges[1]));
        AddGrid(object, true, arguments, context);
    } else if (object.mode == "equalityPlot" && !object.elements.empty() && object.ranges.size() >= 2) {
        // The space version needs a third range as well as a scene of dimension 3; otherwise the
        // plane version is used.
        function = dimension == 3 && object.ranges.size() >= 3 ? "implicitplot3d" : "implicitplot";
        // The equation comes inside a list, [x^2 + y^2 = 1], because SortedObject files a bare
        // equation among the options and not the elements.
        const gen equation = isList && !components.empty() ? components[0] : list;
        // An expression without an equals sign is set equal to 0: x^2 + y^2 - 1 becomes x^2 + y^2
        // - 1 = 0.
        arguments = vecteur(1, IsEquation(equation) ? equation : giac::symb_equal(equation, gen(0)));
        for (size_t k = 0; k < object.ranges.size() && k < static_cast<size_t>(dimension); ++k)
            arguments.push_back(Range(object.ranges[k]));
    } else if (object.mode == "vectorField" && object.elements.size() >= 2 &&
               object.ranges.size() >= static_cast<size_t>(dimension)) {
        function = dimension == 3 ? "fieldplot3d" : "fieldplot";
        // The field is the second positional element; the first is not read. The condition above
        // makes sure that there is a range for each dimension.
        arguments = vecteur(1, object.elements[1]);
        for (int k = 0; k < dimension; ++k)
            arguments.push_back(Range(object.ranges[static_cast<size_t>(k)]));
    } else {
        // Reached for an unknown mode and also for a known one that lacks the elements or ranges
        // it needs.
        error = "the engine does not compute " + (object.mode.empty() ? std::string("these") : object.mode) +
                " plot objects";
        return false;
    }
    call = Call(function.c_str(), arguments);
    return true;
}

} // namespace

std::string MupadPlotCommandText(const std::string& rewritten) {
    // Compared character for character, spaces included, so a command written in another way is
    // returned whole.
    const std::string head = "riemannPlot := " + std::string(kBoxFunction) + "(";
    if (rewritten.compare(0, head.size(), head) != 0)
        return rewritten;
    // The box plot's later statements only title and colour its parts.
    int depth = 0;
    for (size_t k = 0; k < rewritten.size(); ++k) {
        const char c = rewritten[k];
        depth += c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
        // Cuts before the first ':' that stands outside brackets and does not begin ":=". In
        // "riemannPlot := Plot_riemann(f, x = 0..1, 4, 1): rest" the first colon is passed over
        // because '=' follows it, and the text ends at the closing parenthesis.
        if (depth == 0 && c == ':' && (k + 1 >= rewritten.size() || rewritten[k + 1] != '='))
            return rewritten.substr(0, k);
    }
    return rewritten;
}

bool IsMupadPlotCommand(const gen& parsed) {
    vecteur arguments;
    if (BoxCallOf(parsed, arguments))
        return true;
    std::string name;
    // A scene must be the one statement of the command, whereas the box plot above is known by its
    // first statement whatever follows.
    return Statements(parsed).size() == 1 && UnknownCallOf(WithoutNodisp(parsed), name, arguments) &&
           name == kSceneFunction;
}

bool ComputeMupadPlot(const gen& parsed, giac::context* context, PlotGeometry& geometry, std::string& drawing,
                      std::string& error) {
    vecteur statements;
    vecteur names;
    MupadScene scene;
    vecteur boxArguments;
    if (BoxCallOf(parsed, boxArguments)) {
        // Plot::riemann(f, x = a..b, n, kind): Left and Right arrive as -1 and 1.
        if (boxArguments.size() < 4) {
            error = "the boxes need a function, a range, a count and a kind";
            return false;
        }
        const gen& kind = boxArguments[3];
        // Any kind other than -1 and 1 gives the middle boxes.
        const char* function = kind == gen(-1) ? "leftbox" : kind == gen(1) ? "rightbox" : "middlebox";
        statements.push_back(giac::symbolic(
            giac::at_sto,
            giac::makesequence(Call(function, giac::makevecteur(boxArguments[0], boxArguments[1], boxArguments[2])),
                               Name("QPLT1"))));
        names.push_back(Name("QPLT1"));
        // Carries the function's name and no options; the name before ":=" must be the one
        // assigned in the statements, as it ties the looks to the geometry.
        drawing = "QPLT1:=" + std::string(function) + "():";
    } else {
        std::string name;
        vecteur arguments;
        // The result is not tested, as IsMupadPlotCommand has settled the shape. Without a call
        // the arguments stay empty and the plot ends below as one without objects.
        UnknownCallOf(WithoutNodisp(parsed), name, arguments);
        int dimension = 2;
        std::map<std::string, gen> sceneOptions;
        std::vector<MupadObject> objects;
        for (const gen& argument : arguments) {
            // Lists are objects and equations are scene options, in any order; an argument of
            // another kind is passed over.
            if (argument.type == giac::_VECT)
                objects.push_back(SortedObject(*argument._VECTptr, context));
            else if (IsEquation(argument))
                sceneOptions[NameOf(argument._SYMBptr->feuille[0], context)] = argument._SYMBptr->feuille[1];
        }
        const auto declared = sceneOptions.find("Dimension");
        // A scene is flat unless it declares 3; any other value leaves 2.
        if (declared != sceneOptions.end() && PlotRealValue(declared->second, context) == 3)
            dimension = 3;
        // Must run before the loop, because PlotCallOf takes scene.curveFunction from it.
        ReadScene(sceneOptions, scene, context);
        drawing.clear();
        for (size_t k = 0; k < objects.size(); ++k) {
            gen call;
            std::string function;
            // One object that cannot be computed fails the whole plot. The drawing then holds just
            // the items before it and has no use.
            if (!PlotCallOf(objects[k], scene, dimension, call, function, error, context))
                return false;
            const std::string item = "QPLT" + std::to_string(k + 1);
            statements.push_back(giac::symbolic(giac::at_sto, giac::makesequence(call, Name(item))));
            names.push_back(Name(item));
            // Two curves, the first with a width of 18, give
            // "QPLT1:=plot(thickness=3):QPLT2:=plot():", to which the display part is added at the
            // end.
            drawing += item + ":=" + function + "(" + ItemDrawing(objects[k], context) + "):";
        }
        if (objects.empty()) {
            error = "the plot has no objects";
            return false;
        }
    }
    // The first argument is the list of names, as in display([QPLT1, QPLT2], view = [0..1,
    // -2..2]).
    vecteur display(1, gen(names));
    if (!scene.view.empty())
        display.push_back(Equation("view", gen(scene.view)));
    // Added last, since display refers to names that the statements before it assign.
    statements.push_back(Call("display", display));
    drawing += "display(" + scene.drawing + ")";
    return ComputeMaplePlot(gen(statements, giac::_SEQ__VECT), context, geometry, error);
}

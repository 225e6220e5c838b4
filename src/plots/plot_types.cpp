/*
 * Answers what a plot type number implies. Fixed properties come from one constant table, reached
 * through FindPlotType, whose null for an unknown type each caller turns into its own fallback.
 * Variable and coordinate names are first chosen as one-character codes and only then turned into
 * text, either for an engine or as display markup, so the choice of letter is separate from its
 * spelling. Nothing here keeps state between calls.
 */
#include "plots/plot_types.h"

#include <array>
#include <cstdio>

namespace {

// One row of the type table. The rows carry no type number of their own, so their order must
// follow the PLOT_TYPE values; a row put in the middle would shift the types after it.
struct PlotTypeEntry {
    bool plane;
    bool cartesian;
    PlotObjectStyle style;
    int axesMask;
};

// Indexed by type.
constexpr PlotTypeEntry kPlotTypes[] = {
    {false, false, {PO_STEPPED, 2, 1, 1, 0, 0}, 1},        // 0 none
    {true, true, {PO_STEPPED, 2, 1, 1, 0, 0}, 1},          // 1-3 approximate-integral boxes
    {true, true, {PO_STEPPED, 2, 1, 1, 0, 0}, 1},          //
    {true, true, {PO_STEPPED, 2, 1, 1, 0, 0}, 1},          //
    {true, true, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},   // 4 rectangular 2D
    {false, true, {PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0}, 3},  // 5 rectangular 3D
    {true, true, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},   // 6, 7 differential equations
    {true, true, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},   //
    {true, false, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},  // 8 polar
    {true, false, {PO_COMPLEX_IMAGE, 2, 1, 1, 0, 1}, 3},   // 9 conformal
    {true, true, {PO_VECTOR_FIELD, 2, 1, 1, 1, 0}, 3},     // 10 gradient 2D
    {true, true, {PO_VECTOR_FIELD, 2, 1, 1, 0, 0}, 3},     // 11 vector field 2D
    {true, true, {PO_EQUALITY, 2, 2, 1, 0, 0}, 3},         // 12 implicit 2D
    {false, false, {PO_CURVI_LINEAR, 3, 1, 2, 0, 0}, 1},   // 13 tube
    {false, false, {PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0}, 3}, // 14 cylindrical
    {false, false, {PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0}, 3}, // 15 spherical
    {false, true, {PO_VECTOR_FIELD, 3, 3, 1, 1, 0}, 7},    // 16 gradient 3D
    {false, true, {PO_VECTOR_FIELD, 3, 3, 1, 0, 0}, 7},    // 17 vector field 3D
    {false, true, {PO_EQUALITY, 3, 3, 1, 0, 0}, 7},        // 18 implicit 3D
    {true, false, {PO_FUNCTION_IMAGE, 2, 1, 1, 0, 0}, 1},  // 19 parametric 2D
    {true, true, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},   // 20 logarithmic
    {true, true, {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0}, 1},   // 21 log-log
    {true, false, {PO_FUNCTION_IMAGE, 2, 1, 1, 0, 0}, 1},  // 22 polar parametric
    {false, false, {PO_FUNCTION_IMAGE, 3, 1, 1, 0, 0}, 1}, // 23 parametric space curve
    {false, false, {PO_FUNCTION_IMAGE, 3, 2, 1, 0, 0}, 1}, // 24 parametric surface
};
// Taken from the table itself, so the bounds check in FindPlotType follows when a row is added: 25
// rows accept types 0-24.
constexpr int kPlotTypeCount = static_cast<int>(std::size(kPlotTypes));

const PlotTypeEntry* FindPlotType(int type) {
    return type >= 0 && type < kPlotTypeCount ? &kPlotTypes[type] : nullptr;
}

// A variable's letter: a Latin letter stands for itself; the Greek ones are named by their code points.
constexpr char NO_LETTER = 0;
// The capitals are internal codes. They cannot clash with real variable letters, because those are
// all lower case here.
constexpr char THETA = 'T';
constexpr char PHI = 'P';
constexpr char RHO = 'R';
using Letters = std::array<char, 3>;

// In a relation the dependent variable counts as a variable too, so most types that look at the
// kind give it one letter more than a graph: x and y instead of x alone.
bool IsRelation(int kind) {
    return kind == PO_EQUALITY || kind == PO_INEQUALITY;
}

// Letters for variables 1-3 in order. A shorter list is filled up with zeros by std::array, and
// zero is NO_LETTER, so a missing variable needs no separate count.
Letters DefaultLetters(int type, int kind, int engine) {
    const bool image = kind == PO_FUNCTION_IMAGE;
    switch (type) {
    case PT_BOXES_LEFT:
    case PT_BOXES_MIDDLE:
    case PT_BOXES_RIGHT:
    case PT_ODE:
    case PT_ODE_NUMERIC:
        return {'x'};
    case PT_RECTANGULAR_2D:
    case PT_LOG:
    case PT_LOG_LOG:
        return image ? Letters{'t'} : IsRelation(kind) ? Letters{'x', 'y'} : Letters{'x'};
    case PT_TUBE:
    case PT_PARAMETRIC_2D:
    case PT_POLAR_PARAMETRIC:
        return {'t'};
    case PT_RECTANGULAR_3D:
        return IsRelation(kind) ? Letters{'x', 'y', 'z'} : image ? Letters{'u', 'v'} : Letters{'x', 'y'};
    case PT_GRADIENT_2D:
    case PT_VECTOR_FIELD_2D:
    case PT_IMPLICIT_2D:
        return {'x', 'y'};
    case PT_POLAR:
        return image ? Letters{'t'} : IsRelation(kind) ? Letters{THETA, 'r'} : Letters{THETA};
    case PT_CONFORMAL:
        return {'z'};
    case PT_CYLINDRICAL: {
        // The bracket syntax names the radius second.
        const char second = engine == PLOT_ENGINE_MATHEMATICA ? 'r' : 'z';
        const char third = engine == PLOT_ENGINE_MATHEMATICA ? 'z' : 'r';
        // For a graph, the Mathematica engine gets theta and r, the others theta and z. A relation
        // adds the remaining coordinate as the third letter.
        return image ? Letters{'u', 'v'} : IsRelation(kind) ? Letters{THETA, second, third} : Letters{THETA, second};
    }
    case PT_SPHERICAL:
        return image ? Letters{'u', 'v'} : IsRelation(kind) ? Letters{THETA, PHI, RHO} : Letters{THETA, PHI};
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
    case PT_IMPLICIT_3D:
        return {'x', 'y', 'z'};
    // Types 0, 23 and 24 and unknown numbers end here and have no default variables.
    default:
        return {};
    }
}

// Variables count from 1; the range test must come before the array is indexed.
char DefaultLetter(int type, int variable, int kind, int engine) {
    return variable >= 1 && variable <= 3 ? DefaultLetters(type, kind, engine)[variable - 1] : NO_LETTER;
}

// The 0 for other letters also serves callers as the test for a letter that is not Greek.
int GreekCodePoint(char letter) {
    switch (letter) {
    case THETA:
        return 952;
    case PHI:
        return 966;
    case RHO:
        return 961;
    default:
        return 0;
    }
}

// Call it only for a letter with a GreekCodePoint: anything that is neither theta nor phi comes
// out as rho.
const char* GreekMarkup(char letter) {
    switch (letter) {
    case THETA:
        return "$\\theta$";
    case PHI:
        return "$\\phi$";
    default:
        return "$\\rho$";
    }
}

CCharString EngineName(char letter) {
    if (letter == NO_LETTER)
        return {};
    // A Greek letter is spelled as v and its decimal code point, so theta becomes "v952"; a Latin
    // letter is its own name.
    if (const int code = GreekCodePoint(letter)) {
        char name[16];
        std::snprintf(name, sizeof name, "v%d", code);
        return CCharString(name);
    }
    const char name[2] = {letter, 0};
    return CCharString(name);
}

} // namespace

// An unknown type is neither plane nor cartesian.
bool IsPlotType2D(int type) {
    const PlotTypeEntry* entry = FindPlotType(type);
    return entry && entry->plane;
}

bool IsPlotTypeCartesian(int type) {
    const PlotTypeEntry* entry = FindPlotType(type);
    return entry && entry->cartesian;
}

PlotObjectStyle GetPlotTypeStyle(int type) {
    const PlotTypeEntry* entry = FindPlotType(type);
    // Type 4 stands in for an unknown type, so callers get a usable style without checking the
    // number first.
    return (entry ? entry : &kPlotTypes[PT_RECTANGULAR_2D])->style;
}

int PlotTypeAxesMask(int type) {
    const PlotTypeEntry* entry = FindPlotType(type);
    return (entry ? entry : &kPlotTypes[PT_RECTANGULAR_2D])->axesMask;
}

int PlotTypeDimensions(int type) {
    // Type 0 and unknown types are not plane and therefore count as 3.
    return IsPlotType2D(type) ? 2 : 3;
}

bool IsPlotAxisLogarithmic(int type, int axis) {
    // The axis counts from 0 here, but from 1 in PlotCoordinateName. PT_LOG scales y alone,
    // PT_LOG_LOG both x and y.
    return (axis == 0 && type == PT_LOG_LOG) || (axis == 1 && (type == PT_LOG || type == PT_LOG_LOG));
}

CCharString DefaultPlotVarName(int type, int variable, int kind, int engine) {
    return EngineName(DefaultLetter(type, variable, kind, engine));
}

// Uses the same letter as DefaultPlotVarName, so the shown name and the engine name of a variable
// stay in step.
CCharString DefaultPlotVarDisplayName(int type, int variable, int kind, int engine) {
    const char letter = DefaultLetter(type, variable, kind, engine);
    if (letter == NO_LETTER)
        return {};
    if (GreekCodePoint(letter))
        return CCharString(GreekMarkup(letter));
    // Room for the letter, its two dollar signs and the terminating zero.
    const char markup[4] = {'$', letter, '$', 0};
    return CCharString(markup);
}

CCharString PlotCoordinateName(int type, int axis, int order) {
    // All zero at first: an axis that no case below fills yields an empty name, such as the third
    // axis of a conformal plot.
    Letters letters{};
    switch (type) {
    case PT_RECTANGULAR_3D:
    case PT_TUBE:
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
    case PT_IMPLICIT_3D:
        letters = {'x', 'y', 'z'};
        break;
    case PT_POLAR:
    case PT_POLAR_PARAMETRIC:
        if (order == 1)
            letters = {THETA, 'r'};
        break;
    case PT_CONFORMAL:
        letters = {'z', 'w'};
        break;
    case PT_CYLINDRICAL:
        // Order 1 puts the angle first and the radius last; any other order starts with the
        // radius.
        letters = order == 1 ? Letters{THETA, 'z', 'r'} : Letters{'r', THETA, 'z'};
        break;
    case PT_SPHERICAL:
        letters = order == 1 ? Letters{THETA, PHI, RHO} : Letters{RHO, THETA, PHI};
        break;
    default:
        // Of the types without a case of their own, 1-22 are plane ones with x and y. Types 0, 23
        // and 24 stay without names.
        if (type >= 1 && type <= 22)
            letters = {'x', 'y'};
        break;
    }
    return axis >= 1 && axis <= 3 ? EngineName(letters[axis - 1]) : CCharString();
}

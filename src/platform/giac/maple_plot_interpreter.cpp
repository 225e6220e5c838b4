/*
 * Turns parsed Maple plot statements into drawable geometry with bounds for its axes.
 * IsMaplePlotCommand decides from the statements' form alone whether they are plots.
 * ComputeMaplePlot sorts each call's arguments into a MaplePlotCall and hands the calls in turn to
 * one PlotComputer, which appends items to a shared list. Some kinds go to Giac's own plot
 * functions and are converted; the others are sampled here through PlotRealValue, where NaN means
 * that there is no number. The first failure ends the whole computation. Bounds are read from the
 * finished items, so they come last, and a display's view may then replace them.
 */
#include "maple_plot_interpreter.h"

#include "giac_plot_objects.h"
#include "ode_numeric_solution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <giac/config.h>
#include <giac/giac.h>
#include <initializer_list>
#include <limits>
#include <map>

namespace {

using giac::gen;
using giac::vecteur;

// The samples where the command names no count: points of a curve, lines of a surface's grid, arrows of a field
// along each axis.
constexpr int kCurvePoints = 200;
constexpr int kSurfaceLines = 25;
constexpr int kFieldArrows = 20;
// Counts per axis of a grid in space, so the work grows with their cube: 6 gives up to 216 arrows,
// and the 10 of kImplicitSpaceLines gives 1000 samples, the corners of 9 * 9 * 9 = 729 cells.
constexpr int kSpaceFieldArrows = 6;
constexpr int kImplicitSpaceLines = 10;
// A tube's points around its curve; a conformal plot's lines along each axis and points along each line.
constexpr int kTubePoints = 12;
// By default a conformal plot has 11 lines in each of two directions with 15 points on each, which
// makes 330 evaluations of the function.
constexpr int kConformalLines = 11;
constexpr int kConformalPoints = 15;

// A new kind needs an entry in PlotKinds, a case in PlotComputer::Compute and, when it is drawn in
// space, a place in IsSpaceKind. Without the case, Compute would return with neither items nor a
// failure.
enum class PlotKind {
    Function,    // plot: functions, parametric lists
    Polar,       // polarplot
    Implicit,    // implicitplot
    Log,         // logplot: on a logarithmic y axis
    LogLog,      // loglogplot: on logarithmic axes
    Points,      // pointplot
    Surface,     // plot3d
    Cylinder,    // cylinderplot
    Sphere,      // sphereplot
    SpaceCurve,  // spacecurve
    Points3D,    // pointplot3d
    Gradient,    // gradplot
    Field,       // fieldplot
    LeftBoxes,   // leftbox
    MiddleBoxes, // middlebox
    RightBoxes,  // rightbox
    Tube,        // tubeplot
    Conformal,   // conformal
    Gradient3D,  // gradplot3d
    Field3D,     // fieldplot3d
    Implicit3D,  // implicitplot3d
    Ode,         // odeplot: a numeric solution of differential equations
};

// The map is built at the first call and shared afterwards. Names match exactly, case included.
// IsPlotCall and ComputeMaplePlot look in the same map, so a function that is recognised is also
// one that can be dispatched.
const std::map<std::string, PlotKind>& PlotKinds() {
    static const std::map<std::string, PlotKind> kinds = {{"plot", PlotKind::Function},
                                                          {"polarplot", PlotKind::Polar},
                                                          {"implicitplot", PlotKind::Implicit},
                                                          {"logplot", PlotKind::Log},
                                                          {"loglogplot", PlotKind::LogLog},
                                                          {"pointplot", PlotKind::Points},
                                                          {"plot3d", PlotKind::Surface},
                                                          {"cylinderplot", PlotKind::Cylinder},
                                                          {"sphereplot", PlotKind::Sphere},
                                                          {"spacecurve", PlotKind::SpaceCurve},
                                                          {"pointplot3d", PlotKind::Points3D},
                                                          {"gradplot", PlotKind::Gradient},
                                                          {"fieldplot", PlotKind::Field},
                                                          {"leftbox", PlotKind::LeftBoxes},
                                                          {"middlebox", PlotKind::MiddleBoxes},
                                                          {"rightbox", PlotKind::RightBoxes},
                                                          {"tubeplot", PlotKind::Tube},
                                                          {"conformal", PlotKind::Conformal},
                                                          {"gradplot3d", PlotKind::Gradient3D},
                                                          {"fieldplot3d", PlotKind::Field3D},
                                                          {"implicitplot3d", PlotKind::Implicit3D},
                                                          {"odeplot", PlotKind::Ode}};
    return kinds;
}

// One call of these kinds is enough for ComputeMaplePlot to give the whole geometry three
// dimensions, even when its other calls are flat.
bool IsSpaceKind(PlotKind kind) {
    return kind == PlotKind::Surface || kind == PlotKind::Cylinder || kind == PlotKind::Sphere ||
           kind == PlotKind::SpaceCurve || kind == PlotKind::Points3D || kind == PlotKind::Tube ||
           kind == PlotKind::Gradient3D || kind == PlotKind::Field3D || kind == PlotKind::Implicit3D;
}

// Giac stores several arguments as a vector marked as a sequence, but a single argument bare.
// Testing the subtype keeps a list that is itself the only argument whole: f([1,2]) has one
// argument, f(1,2) has two.
vecteur CallArguments(const gen& arguments) {
    if (arguments.type == giac::_VECT && arguments.subtype == giac::_SEQ__VECT)
        return *arguments._VECTptr;
    return vecteur(1, arguments);
}

// A call's function name and arguments, whether Giac knows the function or not.
bool CallOf(const gen& g, std::string& name, vecteur& arguments) {
    // The outputs are written only once a call has been recognised, so a caller's values survive a
    // false answer.
    if (g.type != giac::_SYMB)
        return false;
    const gen& inside = g._SYMBptr->feuille;
    // A function unknown to Giac is stored as at_of over the pair of its name and its arguments,
    // while a known one is an operator of its own whose name is read further down. Both forms must
    // give the same result here, because a plot command may be of either sort. A head that is not
    // a plain identifier, as in (f+g)(x), names no function and is refused.
    if (g.is_symb_of_sommet(giac::at_of)) {
        if (inside.type != giac::_VECT || inside._VECTptr->size() != 2 || inside[0].type != giac::_IDNT)
            return false;
        name = inside[0]._IDNTptr->id_name;
        arguments = CallArguments(inside[1]);
        return true;
    }
    name = g._SYMBptr->sommet.ptr()->s;
    arguments = CallArguments(inside);
    return true;
}

bool IsPlotCall(const gen& g) {
    std::string name;
    vecteur arguments;
    return CallOf(g, name, arguments) && PlotKinds().count(name) > 0;
}

// Giac wraps a statement whose output is suppressed in nodisp. The wrapper has to come off before
// the statement is tested, otherwise an assignment or a plot call inside it would not be seen.
gen WithoutNodisp(const gen& statement) {
    return statement.is_symb_of_sommet(giac::at_nodisp) ? statement._SYMBptr->feuille : statement;
}

// Only a vector marked as a sequence counts as several statements. A list in brackets is one
// statement, and a lone statement arrives without a vector around it.
vecteur StatementsOf(const gen& parsed) {
    if (parsed.type == giac::_VECT && parsed.subtype == giac::_SEQ__VECT)
        return *parsed._VECTptr;
    return vecteur(1, parsed);
}

// The value and the name of an assignment.
bool AssignmentOf(const gen& statement, gen& value, gen& name) {
    if (!statement.is_symb_of_sommet(giac::at_sto))
        return false;
    // Giac keeps the value first and the target second, the reverse of how an assignment is
    // written. Targets other than a plain identifier, such as an indexed element, are refused, so
    // callers may read the name through _IDNTptr without a test.
    const gen& sides = statement._SYMBptr->feuille;
    if (sides.type != giac::_VECT || sides._VECTptr->size() != 2 || sides[1].type != giac::_IDNT)
        return false;
    value = sides[0];
    name = sides[1];
    return true;
}

// The test goes by name through CallOf, so display is found whether or not Giac has a function of
// that name.
bool IsDisplay(const gen& statement) {
    std::string name;
    vecteur arguments;
    return CallOf(statement, name, arguments) && name == "display";
}

// The plot item of a name the writer assigns: n of QPLTn, 1 for the boxes' names.
int ItemOfName(const gen& name) {
    // The name must be an identifier, which AssignmentOf guarantees. QPLT3 gives 3; QPLT without
    // digits makes atoi return 0, which is raised to 1, so items count from 1.
    const char* text = name._IDNTptr->id_name;
    if (std::strncmp(text, "QPLT", 4) == 0)
        return std::max(1, std::atoi(text + 4));
    return 1;
}

// An identifier gives its own name and anything else its printed form. Apostrophes are dropped
// because Maple may quote a word to keep it from being evaluated: 'coords' and coords must find
// the same option.
std::string OptionName(const gen& side, giac::context* context) {
    std::string name = side.type == giac::_IDNT ? std::string(side._IDNTptr->id_name) : side.print(context);
    name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
    return name;
}

// The bounds stay expressions such as 2*Pi. RangeArgument passes them to Giac as they are, while
// the kinds sampled in this program turn them into numbers with PlotRealValue and check that these
// are finite.
struct ParameterRange {
    gen variable; // undef when the range names none
    gen low, high;
};

// One plot call, its arguments sorted: the expressions, the ranges and the options by name.
struct MaplePlotCall {
    PlotKind kind = PlotKind::Function;
    int item = 1;
    vecteur expressions;
    std::vector<ParameterRange> ranges;
    std::map<std::string, gen> options;

    // A value that is not a finite number of at least 2 gives the default, since callers divide by
    // the count less one. Larger values are cut to 10000 before the cast, which bounds the work
    // and keeps the conversion to int in range. A fraction is dropped: 50.7 gives 50.
    int Count(const char* option, int otherwise, giac::context* context) const {
        const auto found = options.find(option);
        if (found == options.end())
            return otherwise;
        const double value = PlotRealValue(found->second, context);
        return std::isfinite(value) && value >= 2 ? static_cast<int>(std::min(value, 1e4)) : otherwise;
    }
    // The grid's counts along the two ranges: grid=[m,n], else the square root of numpoints, else the default.
    std::array<int, 2> Grid(int otherwise, giac::context* context) const {
        const auto grid = options.find("grid");
        if (grid != options.end() && grid->second.type == giac::_VECT && grid->second._VECTptr->size() >= 2) {
            // Each count is judged alone: with a default of 25, grid=[40,1] gives 40 and 25. The
            // cap of 1000 is per axis.
            std::array<int, 2> counts{};
            for (size_t k = 0; k < 2; ++k) {
                const double value = PlotRealValue(grid->second[static_cast<int>(k)], context);
                counts[k] = std::isfinite(value) && value >= 2 ? static_cast<int>(std::min(value, 1e3)) : otherwise;
            }
            return counts;
        }
        // Squaring the default lets the square root below give it back when numpoints is absent.
        // With numpoints=1000 the root 31.6 rounds to 32 lines on each axis; numpoints=2 would
        // round to 1 and is raised to 2, so that a step can be formed.
        const int points = Count("numpoints", otherwise * otherwise, context);
        const int side = std::max(2, static_cast<int>(std::lround(std::sqrt(points))));
        return {side, side};
    }
    // The option is read as a word without being evaluated. An absent option gives an empty
    // string, which equals none of the words that callers compare it with.
    std::string Word(const char* option, giac::context* context) const {
        const auto found = options.find(option);
        return found == options.end() ? std::string() : OptionName(found->second, context);
    }
};

bool IsRange(const gen& argument) {
    return argument.is_symb_of_sommet(giac::at_interval);
}

// Sorts by form alone, so the order of the arguments matters only within each group: the first
// range belongs to the first variable, the second to the second. Tube uses this function a second
// time, on the list inside its argument.
MaplePlotCall SortedCall(PlotKind kind, int item, const vecteur& arguments, giac::context* context) {
    MaplePlotCall call;
    call.kind = kind;
    call.item = item;
    for (const gen& argument : arguments) {
        if (IsRange(argument)) {
            call.ranges.push_back({giac::undef, argument._SYMBptr->feuille[0], argument._SYMBptr->feuille[1]});
        } else if (argument.is_symb_of_sommet(giac::at_equal) && argument._SYMBptr->feuille.type == giac::_VECT &&
                   argument._SYMBptr->feuille._VECTptr->size() == 2) {
            // An identifier equal to an interval is a range, as in x=0..1; any other equation is
            // an option, and a repeated option keeps its last value. A bare equation such as
            // x^2+y^2=1 would also be filed as an option. It counts as an expression when it
            // stands inside a set, which is not an equation itself.
            const gen& left = argument._SYMBptr->feuille[0];
            const gen& right = argument._SYMBptr->feuille[1];
            if (left.type == giac::_IDNT && IsRange(right))
                call.ranges.push_back({left, right._SYMBptr->feuille[0], right._SYMBptr->feuille[1]});
            else
                call.options[OptionName(left, context)] = right;
        } else {
            call.expressions.push_back(argument);
        }
    }
    return call;
}

// Giac's plot functions take attributes as equations whose left side is an integer with the
// subtype _INT_PLOT. Without that mark the left side would be an ordinary number and the equation
// no attribute.
gen PlotOption(int option, const gen& value) {
    gen name(option);
    name.subtype = giac::_INT_PLOT;
    return giac::symb_equal(name, value);
}

// The inverse of what SortedCall took apart: x=a..b when a variable was named, else a..b alone,
// the form used when the function is given without its variable.
gen RangeArgument(const ParameterRange& range) {
    const gen interval = giac::symb_interval(range.low, range.high);
    return giac::is_undef(range.variable) ? interval : giac::symb_equal(range.variable, interval);
}

// The step that cuts the range into count - 1 parts.
gen RangeStep(const ParameterRange& range, int count) {
    // The arithmetic is symbolic, so exact bounds give an exact step: 0..10 with 11 points gives
    // 1. The lower limit of 1 keeps a count of 1 from dividing by zero.
    return (range.high - range.low) / gen(std::max(1, count - 1));
}

// The members of a set of expressions (the writer puts an item's functions in braces), else the expression.
vecteur SetMembers(const gen& expression) {
    // Only braces are opened. A list in square brackets stays one member, because it is a single
    // curve, surface or field: {sin(x), cos(x)} gives two members, [t, t^2, t=0..1] gives one.
    if (expression.type == giac::_VECT && expression.subtype == giac::_SET__VECT)
        return *expression._VECTptr;
    return vecteur(1, expression);
}

// A parametric list: its components and the range written at its end.
bool ParametricOf(const gen& expression, vecteur& components, ParameterRange& range) {
    if (expression.type != giac::_VECT || expression._VECTptr->size() < 2)
        return false;
    // The equation with an interval at the end is what tells a curve from other lists: [cos(t),
    // sin(t), t=0..2*Pi] gives two components and the range of t. When the form does not match,
    // both outputs are left as they were.
    const gen& last = expression._VECTptr->back();
    if (!last.is_symb_of_sommet(giac::at_equal) || !IsRange(last._SYMBptr->feuille[1]))
        return false;
    components.clear();
    for (size_t k = 0; k + 1 < expression._VECTptr->size(); ++k)
        components.push_back((*expression._VECTptr)[k]);
    const gen& interval = last._SYMBptr->feuille[1];
    range = {last._SYMBptr->feuille[0], interval._SYMBptr->feuille[0], interval._SYMBptr->feuille[1]};
    return true;
}

// The node is built without being evaluated, so the angle may still hold the plot's variables;
// numbers come in later, when Giac or PlotRealValue evaluates the result.
gen SymbolicCos(const gen& angle) {
    return giac::symbolic(giac::at_cos, angle);
}

gen SymbolicSin(const gen& angle) {
    return giac::symbolic(giac::at_sin, angle);
}

// A point of cylindrical (r, theta, z) or spherical (r, theta, phi) coordinates in Cartesian ones.
vecteur Cartesian(const vecteur& components, const std::string& coords) {
    // Other coordinate names, and points that do not have exactly three components, pass through
    // unchanged, so callers can apply this without testing first.
    if (components.size() != 3 || (coords != "cylindrical" && coords != "spherical"))
        return components;
    const gen& r = components[0];
    const gen& theta = components[1];
    if (coords == "cylindrical")
        return giac::makevecteur(r * SymbolicCos(theta), r * SymbolicSin(theta), components[2]);
    // Phi is measured from the positive z axis and theta around it: (2, 0, Pi/2) gives (2, 0, 0),
    // and phi = 0 gives (0, 0, 2) for every theta.
    const gen& phi = components[2];
    return giac::makevecteur(r * SymbolicCos(theta) * SymbolicSin(phi), r * SymbolicSin(theta) * SymbolicSin(phi),
                             r * SymbolicCos(phi));
}

// One object serves all calls of a command. It keeps a reference to the caller's list of items,
// which must outlive it, and the computing methods append to that list without reordering or
// removing what is there.
class PlotComputer {
public:
    PlotComputer(giac::context* context, std::vector<GeometryItem>& out) : m_context(context), m_out(out) {}

    // Why the last call computed nothing; empty when all went well.
    const std::string& Failure() const { return m_failure; }

    // Nothing is returned, so the caller has to read Failure() after each call. Items appended
    // before a failure stay in the list, and the failure is not cleared by a later call.
    void Compute(const MaplePlotCall& call) {
        switch (call.kind) {
        case PlotKind::Function:
        case PlotKind::Log:
        case PlotKind::LogLog:
        case PlotKind::Polar:
            return Curves(call);
        case PlotKind::Implicit:
            return Implicit(call);
        case PlotKind::Points:
        case PlotKind::Points3D:
            return PointList(call);
        case PlotKind::Surface:
        case PlotKind::Cylinder:
        case PlotKind::Sphere:
            return Surfaces(call);
        case PlotKind::SpaceCurve:
            return SpaceCurves(call);
        case PlotKind::Gradient:
        case PlotKind::Field:
            return Field(call);
        case PlotKind::LeftBoxes:
        case PlotKind::MiddleBoxes:
        case PlotKind::RightBoxes:
            return Boxes(call);
        case PlotKind::Tube:
            return Tube(call);
        case PlotKind::Conformal:
            return Conformal(call);
        case PlotKind::Gradient3D:
        case PlotKind::Field3D:
            return SpaceField(call);
        case PlotKind::Implicit3D:
            return ImplicitSurface(call);
        case PlotKind::Ode:
            return OdeCurve(call);
        }
    }

private:
    void Append(const gen& objects, int item) { AppendGiacObjects(objects, item, m_context, m_out); }
    void Fail(const std::string& reason) {
        // The first reason wins: later ones may only follow from it.
        if (m_failure.empty())
            m_failure = reason;
    }
    // Giac's plot function called with the arguments, as a command would call it; nothing, the failure noted, when
    // Giac answers an error.
    gen Giac(const giac::unary_function_ptr* function, std::initializer_list<gen> arguments) {
        vecteur sequence;
        for (const gen& argument : arguments)
            sequence.push_back(argument);
        // The sequence mark makes Giac see separate arguments instead of one list.
        const gen answer = giac::eval(gen(giac::symbolic(*function, gen(sequence, giac::_SEQ__VECT))), 1, m_context);
        // Giac reports an error as a string with subtype -1, which sets it apart from a string
        // that is a proper answer. Callers append the undef returned below without testing it; the
        // recorded failure is what makes ComputeMaplePlot stop.
        if (answer.type != giac::_STRNG || answer.subtype != -1)
            return answer;
        Fail(*answer._STRNGptr);
        return giac::undef;
    }

    // Each function of the item over its range, each parametric list over its own; Giac splits a curve where the
    // function jumps. A logarithmic x axis is sampled evenly in the logarithm; the coordinates stay as they are (the
    // drawing takes their logarithms), but those that a logarithmic axis cannot show are none.
    void Curves(const MaplePlotCall& call) {
        const int points = call.Count("numpoints", kCurvePoints, m_context);
        // A call without expressions still runs the loop once, with undef as its member, instead
        // of passing over the call in silence. The other kinds that loop over a set's members do
        // the same.
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            // Marks where this member's items begin. The logarithmic pass at the end of the loop
            // starts there, so the points of earlier members are not converted a second time.
            const size_t first = m_out.size();
            vecteur components;
            ParameterRange range;
            if (ParametricOf(member, components, range)) {
                // In a polar plot the two components are radius and angle, so [1, t, t=0..2*Pi]
                // becomes [cos(t), sin(t)] before Giac sees it.
                if (call.kind == PlotKind::Polar && components.size() == 2)
                    components = giac::makevecteur(components[0] * SymbolicCos(components[1]),
                                                   components[0] * SymbolicSin(components[1]));
                Append(Giac(giac::at_plotparam, {gen(components), RangeArgument(range),
                                                 PlotOption(giac::_TSTEP, RangeStep(range, points))}),
                       call.item);
            } else if (!call.ranges.empty()) {
                // The members of the set share the call's first range. It is copied because the
                // log-log case below replaces it, and the next member needs the original one.
                range = call.ranges[0];
                if (call.kind == PlotKind::Polar) {
                    Append(Giac(giac::at_plotpolar,
                                {member, RangeArgument(range), PlotOption(giac::_TSTEP, RangeStep(range, points))}),
                           call.item);
                } else {
                    gen function = member;
                    if (call.kind == PlotKind::LogLog) {
                        // x = 10^s over the logarithms of the bounds.
                        const gen s = giac::identificateur(" vmrlogx");
                        // Even steps in s are even steps along the logarithmic axis. For
                        // x=1..1000, s runs from 0 to 3, so each decade gets about a third of the
                        // points; even steps in x would leave only a few below 10. The name of s
                        // starts with a space, which keeps it apart from variables that a user can
                        // type.
                        function =
                            giac::subst(member, range.variable, giac::pow(gen(10), s, m_context), false, m_context);
                        range = {s, giac::symbolic(giac::at_log10, range.low),
                                 giac::symbolic(giac::at_log10, range.high)};
                    }
                    // Giac's steps are one fewer than the points.
                    Append(Giac(giac::at_plotfunc,
                                {function, RangeArgument(range), PlotOption(giac::_NSTEP, gen(points - 1))}),
                           call.item);
                }
            } else {
                return Fail("the plot has no range");
            }
            if (call.kind == PlotKind::Log || call.kind == PlotKind::LogLog)
                for (size_t k = first; k < m_out.size(); ++k)
                    for (PlotPoint3& point : m_out[k].points) {
                        if (call.kind == PlotKind::LogLog)
                            point.x = std::pow(10.0, point.x);
                        // Written as a negation so that NaN is caught together with zero and
                        // negative values. The point stays in the curve as a gap instead of being
                        // removed, which would join its neighbours across the hole.
                        if (!(point.y > 0))
                            point.y = std::numeric_limits<double>::quiet_NaN();
                    }
        }
    }

    void Implicit(const MaplePlotCall& call) {
        if (call.ranges.size() < 2)
            return Fail("the implicit plot needs two ranges");
        // The default is 200 / 4 = 50 lines along each axis, so a step is 1/49 of the range.
        const std::array<int, 2> grid = call.Grid(kCurvePoints / 4, m_context);
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0]))
            Append(Giac(giac::at_plotimplicit, {member, RangeArgument(call.ranges[0]), RangeArgument(call.ranges[1]),
                                                PlotOption(giac::_XSTEP, RangeStep(call.ranges[0], grid[0])),
                                                PlotOption(giac::_YSTEP, RangeStep(call.ranges[1], grid[1]))}),
                   call.item);
    }

    // A list of points: its points, joined when the command connects them.
    void PointList(const MaplePlotCall& call) {
        if (call.expressions.empty())
            return Fail("the plot has no points");
        // Evaluated first, so that the list may also be given by a variable or by an expression
        // that builds it.
        const gen list = giac::eval(call.expressions[0], 1, m_context);
        if (list.type != giac::_VECT)
            return Fail("the points are no list");
        const std::string coords = call.Word("coords", m_context);
        GeometryItem made;
        made.kind = call.Word("connect", m_context) == "true" ? GeometryKind::Curve : GeometryKind::Points;
        made.item = call.item;
        for (const gen& point : *list._VECTptr) {
            // A bare number counts as a point with one component, and components that are not
            // given are 0: both 3 and [3] become (3, 0, 0). A component without a numeric value
            // becomes NaN and its point is kept, which preserves the break in a joined curve.
            vecteur components = point.type == giac::_VECT ? *point._VECTptr : vecteur(1, point);
            components = Cartesian(components, coords);
            PlotPoint3 p;
            p.x = components.size() > 0 ? PlotRealValue(components[0], m_context) : 0;
            p.y = components.size() > 1 ? PlotRealValue(components[1], m_context) : 0;
            p.z = components.size() > 2 ? PlotRealValue(components[2], m_context) : 0;
            made.points.push_back(p);
        }
        m_out.push_back(std::move(made));
    }

    // Surfaces as meshes over the grid: a function of the two ranges, or a parametric list of three components;
    // cylindrical and spherical plots in their coordinates.
    void Surfaces(const MaplePlotCall& call) {
        if (call.ranges.size() < 2)
            return Fail("the surface needs two ranges");
        const std::array<int, 2> grid = call.Grid(kSurfaceLines, m_context);
        const ParameterRange& u = call.ranges[0];
        const ParameterRange& v = call.ranges[1];
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            gen surface = member;
            // An expression that is no list is the radius over the two ranges. For cylinderplot(1,
            // theta=0..2*Pi, z=0..1) the coordinates are [1, theta, z], which turn into
            // [cos(theta), sin(theta), z]. A list already gives all the coordinates and is
            // converted as it stands.
            if (call.kind != PlotKind::Surface) {
                const vecteur coordinates =
                    member.type == giac::_VECT ? *member._VECTptr : giac::makevecteur(member, u.variable, v.variable);
                surface = gen(Cartesian(coordinates, call.kind == PlotKind::Cylinder ? "cylindrical" : "spherical"));
            }
            // Giac's plot3d keeps a grid of its own; these two take the steps.
            const bool parametric = surface.type == giac::_VECT;
            const gen ranges = gen(giac::makevecteur(RangeArgument(u), RangeArgument(v)));
            Append(parametric
                       ? Giac(giac::at_plotparam, {surface, ranges, PlotOption(giac::_USTEP, RangeStep(u, grid[0])),
                                                   PlotOption(giac::_VSTEP, RangeStep(v, grid[1]))})
                       : Giac(giac::at_plotfunc, {surface, ranges, PlotOption(giac::_XSTEP, RangeStep(u, grid[0])),
                                                  PlotOption(giac::_YSTEP, RangeStep(v, grid[1]))}),
                   call.item);
        }
    }

    // Giac keeps a space curve as its formula: the points are its values at evenly spaced parameters, NaN where
    // there is no number.
    void SpaceCurves(const MaplePlotCall& call) {
        // The range is taken from the call and not from the member's list, so it serves all curves
        // of a set. Its variable is needed because the points come from substituting numbers for
        // it.
        if (call.ranges.empty() || giac::is_undef(call.ranges[0].variable))
            return Fail("the space curve needs its parameter's range");
        const int points = call.Count("numpoints", kCurvePoints, m_context);
        const std::string coords = call.Word("coords", m_context);
        const ParameterRange& range = call.ranges[0];
        const double low = PlotRealValue(range.low, m_context);
        const double high = PlotRealValue(range.high, m_context);
        if (!std::isfinite(low) || !std::isfinite(high))
            return Fail("the space curve needs finite bounds");
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            if (member.type != giac::_VECT || member._VECTptr->size() != 3)
                return Fail("a space curve has three components");
            const vecteur components = Cartesian(*member._VECTptr, coords);
            GeometryItem curve;
            curve.kind = GeometryKind::Curve;
            curve.item = call.item;
            for (int k = 0; k < points; ++k) {
                // Both ends are included: 0..1 with 5 points gives 0, 0.25, 0.5, 0.75 and 1. Count
                // gives at least 2, so the divisor is not zero.
                const gen t(low + (high - low) * k / (points - 1));
                double xyz[3];
                for (int axis = 0; axis < 3; ++axis)
                    xyz[axis] =
                        PlotRealValue(giac::subst(components[axis], range.variable, t, false, m_context), m_context);
                curve.points.push_back({xyz[0], xyz[1], xyz[2]});
            }
            m_out.push_back(std::move(curve));
        }
    }

    // Arrows of the field, or of the gradient of the function, over the grid.
    void Field(const MaplePlotCall& call) {
        if (call.ranges.size() < 2 || giac::is_undef(call.ranges[0].variable) ||
            giac::is_undef(call.ranges[1].variable))
            return Fail("the field needs its two variables");
        const std::array<int, 2> grid = call.Grid(kFieldArrows, m_context);
        const gen& x = call.ranges[0].variable;
        const gen& y = call.ranges[1].variable;
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            // The gradient is taken symbolically once, and Giac then draws it like a given field:
            // x^2+y^2 becomes [2*x, 2*y].
            const gen field =
                call.kind == PlotKind::Gradient
                    ? gen(giac::makevecteur(giac::derive(member, x, m_context), giac::derive(member, y, m_context)))
                    : member;
            Append(Giac(giac::at_plotfield,
                        {field, gen(giac::makevecteur(RangeArgument(call.ranges[0]), RangeArgument(call.ranges[1]))),
                         PlotOption(giac::_XSTEP, RangeStep(call.ranges[0], grid[0])),
                         PlotOption(giac::_YSTEP, RangeStep(call.ranges[1], grid[1]))}),
                   call.item);
        }
    }

    // The function's curve and its boxes over the range, each as high as the function at the box's left, middle
    // or right.
    void Boxes(const MaplePlotCall& call) {
        if (call.expressions.size() < 2 || call.ranges.empty())
            return Fail("the boxes need a function, a range and a count");
        const gen& function = call.expressions[0];
        const ParameterRange& range = call.ranges[0];
        const double low = PlotRealValue(range.low, m_context);
        const double high = PlotRealValue(range.high, m_context);
        const double count = PlotRealValue(call.expressions[1], m_context);
        // The count is an expression of the command, not an option, so a bad one fails here and is
        // not replaced by a default. The negated comparison also refuses NaN, which must not reach
        // the cast below.
        if (!std::isfinite(low) || !std::isfinite(high) || !(count >= 1 && count <= 1e4))
            return Fail("the boxes need finite bounds and a count");
        const int boxes = static_cast<int>(count);
        // The fraction of a box's width at which the function is read. For 0..2 in 4 boxes the
        // width is 0.5, and the second box starts at 0.5: its height is the value at 0.5, 0.75 or
        // 1 for left, middle or right.
        const double at = call.kind == PlotKind::LeftBoxes ? 0 : call.kind == PlotKind::MiddleBoxes ? 0.5 : 1;
        const double width = (high - low) / boxes;
        for (int k = 0; k < boxes; ++k) {
            const double left = low + k * width;
            const gen x = gen(left + at * width);
            // Without a named variable the first expression is a function's name and has to be
            // applied to x; with one it is a formula in which the variable is replaced.
            const gen value =
                giac::is_undef(range.variable)
                    ? gen(giac::symbolic(giac::at_of, gen(giac::makevecteur(function, x), giac::_SEQ__VECT)))
                    : giac::subst(function, range.variable, x, false, m_context);
            const double height = PlotRealValue(value, m_context);
            GeometryItem box;
            box.kind = GeometryKind::Polygon;
            box.item = call.item;
            // The corners go around the box from the lower left. A negative height puts the box
            // below the axis with no special case.
            box.points = {{left, 0, 0}, {left + width, 0, 0}, {left + width, height, 0}, {left, height, 0}};
            m_out.push_back(std::move(box));
        }
        Append(Giac(giac::at_plotfunc, {function, RangeArgument(range), PlotOption(giac::_NSTEP, gen(kCurvePoints))}),
               call.item);
    }

    // The values of the expressions at the parameter, NaN where there is no number.
    std::vector<double> ValuesAt(const vecteur& expressions, const gen& variable, double t) {
        // The values keep the order of the expressions, one for each, so the caller may index them
        // even where some are NaN.
        std::vector<double> values;
        for (const gen& expression : expressions)
            values.push_back(PlotRealValue(giac::subst(expression, variable, gen(t), false, m_context), m_context));
        return values;
    }

    // A tube around a space curve as a mesh: a ring of points around each point of the curve, in the plane across
    // the curve's direction, at the radius there. The curve, its range and the tube's options are one list.
    void Tube(const MaplePlotCall& call) {
        if (call.expressions.empty() || call.expressions[0].type != giac::_VECT)
            return Fail("the tube needs its curve in a list");
        // The outer call holds one list, for instance [cos(t), sin(t), t, t=0..2*Pi, radius=1/4].
        // Sorting that list as if it were a call of its own separates the components from the
        // range and the options.
        const MaplePlotCall tube = SortedCall(PlotKind::Tube, call.item, *call.expressions[0]._VECTptr, m_context);
        vecteur components = tube.expressions;
        // The curve may also be a list inside the list, as in [[x, y, z], t=a..b]; then the
        // sorting finds one expression, and its members are the components.
        if (components.size() == 1 && components[0].type == giac::_VECT)
            components = *components[0]._VECTptr;
        if (components.size() != 3 || tube.ranges.empty() || giac::is_undef(tube.ranges[0].variable))
            return Fail("the tube needs a curve of three components and its parameter's range");
        const ParameterRange& range = tube.ranges[0];
        const double low = PlotRealValue(range.low, m_context);
        const double high = PlotRealValue(range.high, m_context);
        if (!std::isfinite(low) || !std::isfinite(high))
            return Fail("the tube needs finite bounds");
        const int points = tube.Count("numpoints", kCurvePoints / 4, m_context);
        const int around = tube.Grid(kTubePoints, m_context)[1];
        const auto radius = tube.options.find("radius");
        // The radius is kept as an expression because it may depend on the parameter: it is
        // evaluated anew for each ring. Without the option it is 1.
        const vecteur radiusExpression(1, radius == tube.options.end() ? gen(1) : radius->second);
        const double step = (high - low) / (points - 1);
        GeometryItem mesh;
        mesh.kind = GeometryKind::Mesh;
        mesh.item = call.item;
        mesh.rows = points;
        // The ring's first point is repeated as its last, at the angle 2*Pi, so that the mesh
        // closes without a seam. With 12 points around, each row has 13, and the points are
        // appended row by row to match rows and cols.
        mesh.cols = around + 1;
        for (int k = 0; k < points; ++k) {
            const double t = low + step * k;
            const std::vector<double> c = ValuesAt(components, range.variable, t);
            // The direction from the neighbouring points, and two unit vectors across it.
            const std::vector<double> before = ValuesAt(components, range.variable, k > 0 ? t - step : t);
            const std::vector<double> after = ValuesAt(components, range.variable, k + 1 < points ? t + step : t);
            const std::array<double, 3> d = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
            // The helper axis must not be parallel to d, or the cross product would vanish. The z
            // axis is parallel only when d[0] and d[1] are both 0, and that case takes the x axis:
            // d = (0, 0, 1) gives a = (1, 0, 0), n = (0, 1, 0) and b = (-1, 0, 0).
            const std::array<double, 3> a = std::abs(d[0]) <= std::abs(d[1]) && std::abs(d[0]) <= std::abs(d[2])
                                                ? std::array<double, 3>{1, 0, 0}
                                                : std::array<double, 3>{0, 0, 1};
            std::array<double, 3> n = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2], d[0] * a[1] - d[1] * a[0]};
            const double nLength = std::hypot(n[0], n[1], n[2]);
            std::array<double, 3> b = {d[1] * n[2] - d[2] * n[1], d[2] * n[0] - d[0] * n[2], d[0] * n[1] - d[1] * n[0]};
            const double bLength = std::hypot(b[0], b[1], b[2]);
            const double r = ValuesAt(radiusExpression, range.variable, t)[0];
            // This comes after b was formed from the unscaled n; both end as unit vectors. Where
            // the neighbouring points coincide the lengths are 0 and the ring becomes NaN.
            for (int axis = 0; axis < 3; ++axis) {
                n[axis] /= nLength;
                b[axis] /= bLength;
            }
            for (int j = 0; j <= around; ++j) {
                const double angle = 2 * M_PI * j / around;
                const double u = r * std::cos(angle);
                const double v = r * std::sin(angle);
                mesh.points.push_back(
                    {c[0] + u * n[0] + v * b[0], c[1] + u * n[1] + v * b[1], c[2] + u * n[2] + v * b[2]});
            }
        }
        m_out.push_back(std::move(mesh));
    }

    // The images under the function of the lines of a grid over the complex rectangle: lines of constant real part
    // and of constant imaginary part, each a curve.
    void Conformal(const MaplePlotCall& call) {
        if (call.expressions.empty() || call.ranges.empty() || giac::is_undef(call.ranges[0].variable))
            return Fail("the conformal plot needs a function and its complex range");
        const ParameterRange& range = call.ranges[0];
        // The range runs between opposite corners of the rectangle: 0..1+i gives x0 = 0, y0 = 0,
        // x1 = 1, y1 = 1. The corners are made numeric before their real and imaginary parts are
        // taken, because PlotRealValue gives NaN for a complex number.
        const gen low = giac::evalf_double(giac::eval(range.low, 1, m_context), 1, m_context);
        const gen high = giac::evalf_double(giac::eval(range.high, 1, m_context), 1, m_context);
        const double x0 = PlotRealValue(giac::re(low, m_context), m_context);
        const double y0 = PlotRealValue(giac::im(low, m_context), m_context);
        const double x1 = PlotRealValue(giac::re(high, m_context), m_context);
        const double y1 = PlotRealValue(giac::im(high, m_context), m_context);
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            return Fail("the conformal plot needs finite corners");
        const std::array<int, 2> lines = call.Grid(kConformalLines, m_context);
        std::array<int, 2> along = {kConformalPoints, kConformalPoints};
        const auto numxy = call.options.find("numxy");
        if (numxy != call.options.end() && numxy->second.type == giac::_VECT && numxy->second._VECTptr->size() >= 2)
            for (int k = 0; k < 2; ++k) {
                const double value = PlotRealValue(numxy->second[k], m_context);
                if (std::isfinite(value) && value >= 2)
                    along[static_cast<size_t>(k)] = static_cast<int>(std::min(value, 1e3));
            }
        const gen& function = call.expressions[0];
        // Each line: the fixed coordinate's axis (0 real, 1 imaginary) and its value.
        for (int axis = 0; axis < 2; ++axis) {
            // The first count of the grid is the number of lines with constant real part. These
            // run in the imaginary direction, hence the other axis's entry for the points along
            // them. Both numbers are at least 2, so the divisions by one less are valid.
            const int count = lines[static_cast<size_t>(axis)];
            const int points = along[static_cast<size_t>(1 - axis)];
            for (int line = 0; line < count; ++line) {
                GeometryItem curve;
                curve.kind = GeometryKind::Curve;
                curve.item = call.item;
                for (int k = 0; k < points; ++k) {
                    const double fixed =
                        axis == 0 ? x0 + (x1 - x0) * line / (count - 1) : y0 + (y1 - y0) * line / (count - 1);
                    const double moving =
                        axis == 0 ? y0 + (y1 - y0) * k / (points - 1) : x0 + (x1 - x0) * k / (points - 1);
                    const gen z = axis == 0 ? gen(fixed, moving) : gen(moving, fixed);
                    // The image is complex in general, so it is evaluated as a whole and then
                    // split into parts that PlotRealValue can read.
                    const gen w = giac::evalf_double(
                        giac::eval(giac::subst(function, range.variable, z, false, m_context), 1, m_context), 1,
                        m_context);
                    curve.points.push_back({PlotRealValue(giac::re(w, m_context), m_context),
                                            PlotRealValue(giac::im(w, m_context), m_context), 0});
                }
                m_out.push_back(std::move(curve));
            }
        }
    }

    // Arrows of the field in space, or of the gradient of the function, at the points of the grid over the three
    // ranges, scaled so that the longest is as long as the grid's shortest step: segments of the shafts and heads.
    void SpaceField(const MaplePlotCall& call) {
        SpaceGrid grid;
        if (!GridOf(call, kSpaceFieldArrows, grid))
            return;
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            vecteur field;
            // A gradient has a component for each grid variable, in the order of the ranges; a
            // given field must already be a list of three.
            if (call.kind == PlotKind::Gradient3D) {
                for (const gen& variable : grid.variables)
                    field.push_back(giac::derive(member, variable, m_context));
            } else if (member.type == giac::_VECT && member._VECTptr->size() == 3) {
                field = *member._VECTptr;
            } else {
                return Fail("a field in space has three components");
            }
            std::vector<std::pair<PlotPoint3, PlotPoint3>> arrows;
            double longest = 0;
            for (int i = 0; i < grid.counts[0]; ++i)
                for (int j = 0; j < grid.counts[1]; ++j)
                    for (int k = 0; k < grid.counts[2]; ++k) {
                        const PlotPoint3 p = grid.Point(i, j, k);
                        const PlotPoint3 v = {ValueAt(field[0], grid.variables, p),
                                              ValueAt(field[1], grid.variables, p),
                                              ValueAt(field[2], grid.variables, p)};
                        // Arrows are collected first and scaled afterwards, because the scale
                        // depends on the longest of them. Points where a component has no finite
                        // value are left out, since one NaN or infinity would spoil the scale for
                        // all.
                        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) {
                            arrows.emplace_back(p, v);
                            longest = std::max(longest, std::hypot(v.x, v.y, v.z));
                        }
                    }
            const double shortest = std::min({std::abs(grid.step[0]), std::abs(grid.step[1]), std::abs(grid.step[2])});
            // With a shortest step of 0.4 and a longest vector of length 2 the scale is 0.2, so a
            // vector of length 1 is drawn 0.2 long. This keeps arrows from reaching past the next
            // grid point. A field that is 0 everywhere gets the scale 0 and avoids the division.
            // Each member of a set has its own scale.
            const double scale = longest > 0 ? shortest / longest : 0;
            GeometryItem segments;
            segments.kind = GeometryKind::Segments;
            segments.item = call.item;
            for (const auto& [from, v] : arrows) {
                const PlotPoint3 to = {from.x + scale * v.x, from.y + scale * v.y, from.z + scale * v.z};
                // Segments are read as pairs of points, so each arrow adds six: the shaft, then
                // two strokes that both start at the tip.
                segments.points.push_back(from);
                segments.points.push_back(to);
                // The head: two strokes back from the tip, across the shaft.
                const std::array<double, 3> d = {to.x - from.x, to.y - from.y, to.z - from.z};
                const std::array<double, 3> a =
                    std::abs(d[0]) <= std::abs(d[1]) ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
                const std::array<double, 3> n = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2],
                                                 d[0] * a[1] - d[1] * a[0]};
                // The cross vector n is not normalised, so the head shrinks and grows with its
                // arrow. For d = (1, 0, 0) the vector is (0, 0, 1), and the strokes end a quarter
                // of the shaft behind the tip, 0.1 to either side in z.
                for (double side : {0.1, -0.1}) {
                    segments.points.push_back(to);
                    segments.points.push_back({to.x - 0.25 * d[0] + side * n[0], to.y - 0.25 * d[1] + side * n[1],
                                               to.z - 0.25 * d[2] + side * n[2]});
                }
            }
            m_out.push_back(std::move(segments));
        }
    }

    // The grid of the three ranges: its variables, first corner, steps and counts; grid=[a,b,c], else `otherwise`.
    struct SpaceGrid {
        std::array<gen, 3> variables;
        std::array<double, 3> low{}, step{};
        std::array<int, 3> counts{};

        PlotPoint3 Point(int i, int j, int k) const {
            return {low[0] + i * step[0], low[1] + j * step[1], low[2] + k * step[2]};
        }
    };
    bool GridOf(const MaplePlotCall& call, int otherwise, SpaceGrid& grid) {
        if (call.ranges.size() < 3) {
            Fail("the plot needs three ranges");
            return false;
        }
        // Only a grid option with at least three entries is used; numpoints has no effect here.
        // Each entry that is no number of at least 2 leaves the default for its axis.
        const auto counts = call.options.find("grid");
        for (size_t axis = 0; axis < 3; ++axis) {
            const ParameterRange& range = call.ranges[axis];
            grid.variables[axis] = range.variable;
            grid.low[axis] = PlotRealValue(range.low, m_context);
            const double high = PlotRealValue(range.high, m_context);
            if (giac::is_undef(range.variable) || !std::isfinite(grid.low[axis]) || !std::isfinite(high)) {
                Fail("the plot needs its three variables over finite ranges");
                return false;
            }
            grid.counts[axis] = otherwise;
            if (counts != call.options.end() && counts->second.type == giac::_VECT &&
                counts->second._VECTptr->size() >= 3) {
                const double value = PlotRealValue(counts->second[static_cast<int>(axis)], m_context);
                if (std::isfinite(value) && value >= 2)
                    grid.counts[axis] = static_cast<int>(std::min(value, 50.0));
            }
            // There is one step fewer than there are points, so the last point falls on the upper
            // bound: -1..1 with 6 points has the step 0.4. The count is at least 2 here.
            grid.step[axis] = (high - grid.low[axis]) / (grid.counts[axis] - 1);
        }
        return true;
    }
    // The expression's value at a point of space, NaN where it has none.
    double ValueAt(const gen& expression, const std::array<gen, 3>& variables, const PlotPoint3& p) {
        const double coordinates[3] = {p.x, p.y, p.z};
        gen value = expression;
        // The variables are replaced one after another. The substituted values are plain numbers,
        // so a later step cannot touch what an earlier one put in.
        for (size_t axis = 0; axis < 3; ++axis)
            value = giac::subst(value, variables[axis], gen(coordinates[axis]), false, m_context);
        return PlotRealValue(value, m_context);
    }

    // The surface where the equation holds (or the expression is 0) as polygons: each cell of the grid cut into six
    // tetrahedra, each cut by the surface in a triangle or a quadrilateral between the points where the difference
    // of the sides changes its sign, found along the edges by linear interpolation.
    void ImplicitSurface(const MaplePlotCall& call) {
        SpaceGrid grid;
        if (!GridOf(call, kImplicitSpaceLines, grid))
            return;
        // The tetrahedra of a cell by its corners, corner c at (c & 1, c >> 1 & 1, c >> 2 & 1).
        static constexpr int kTetrahedra[6][4] = {{0, 1, 3, 7}, {0, 3, 2, 7}, {0, 2, 6, 7},
                                                  {0, 6, 4, 7}, {0, 4, 5, 7}, {0, 5, 1, 7}};
        for (const gen& member : SetMembers(call.expressions.empty() ? giac::undef : call.expressions[0])) {
            // An equation is moved to one side, so x^2+y^2+z^2=1 is sampled as x^2+y^2+z^2-1,
            // negative inside the sphere and positive outside.
            const gen difference = member.is_symb_of_sommet(giac::at_equal)
                                       ? member._SYMBptr->feuille[0] - member._SYMBptr->feuille[1]
                                       : member;
            // The position of a grid point in values, with k running fastest: with 10 points on
            // each axis, (1, 2, 3) is at (1 * 10 + 2) * 10 + 3 = 123.
            const auto at = [&grid](int i, int j, int k) {
                return (static_cast<size_t>(i) * grid.counts[1] + j) * grid.counts[2] + k;
            };
            // Sampling the whole grid first evaluates each point once, although an inner point is
            // a corner of eight cells.
            std::vector<double> values(static_cast<size_t>(grid.counts[0]) * grid.counts[1] * grid.counts[2]);
            for (int i = 0; i < grid.counts[0]; ++i)
                for (int j = 0; j < grid.counts[1]; ++j)
                    for (int k = 0; k < grid.counts[2]; ++k)
                        values[at(i, j, k)] = ValueAt(difference, grid.variables, grid.Point(i, j, k));
            const size_t first = m_out.size();
            // Cells are one fewer than points on each axis, so the corner at i + 1, j + 1, k + 1
            // still lies in the grid.
            for (int i = 0; i + 1 < grid.counts[0]; ++i)
                for (int j = 0; j + 1 < grid.counts[1]; ++j)
                    for (int k = 0; k + 1 < grid.counts[2]; ++k)
                        for (const auto& tetrahedron : kTetrahedra) {
                            PlotPoint3 corners[4];
                            double v[4];
                            for (int n = 0; n < 4; ++n) {
                                const int c = tetrahedron[n];
                                // The bits of c pick the corner: 3 is binary 011, which is one
                                // step along i and j and none along k.
                                const int ci = i + (c & 1), cj = j + (c >> 1 & 1), ck = k + (c >> 2 & 1);
                                corners[n] = grid.Point(ci, cj, ck);
                                v[n] = values[at(ci, cj, ck)];
                            }
                            AddCut(corners, v, call.item);
                        }
            // Checked for each member, so one equation without a surface fails the plot even when
            // others in the set have one.
            if (m_out.size() == first)
                return Fail("the equation holds nowhere in the ranges");
        }
    }

    // The polygon by which the surface cuts a tetrahedron, when it does.
    void AddCut(const PlotPoint3 (&corners)[4], const double (&v)[4], int item) {
        // Splits the corners by sign; exactly 0 counts as outside. An expression that touches 0
        // without becoming negative therefore gives no polygon. One corner without a finite value
        // drops the whole tetrahedron, because the crossing could not be placed.
        std::vector<int> inside, outside;
        for (int n = 0; n < 4; ++n) {
            if (!std::isfinite(v[n]))
                return;
            (v[n] < 0 ? inside : outside).push_back(n);
        }
        // Must be called with corners from different groups: one value is negative and the other
        // is not, so the divisor cannot be 0 and t stays between 0 and 1. Values of -1 at a and 3
        // at b give t = -1 / -4 = 0.25, a quarter of the way from a to b.
        const auto cut = [&corners, &v](int a, int b) {
            const double t = v[a] / (v[a] - v[b]);
            return PlotPoint3{corners[a].x + t * (corners[b].x - corners[a].x),
                              corners[a].y + t * (corners[b].y - corners[a].y),
                              corners[a].z + t * (corners[b].z - corners[a].z)};
        };
        GeometryItem polygon;
        polygon.kind = GeometryKind::Polygon;
        polygon.item = item;
        // One corner is cut off from the other three, so three edges are crossed and the section
        // is a triangle. It does not matter on which side the lone corner lies.
        if (inside.size() == 1 || outside.size() == 1) {
            const std::vector<int>& lone = inside.size() == 1 ? inside : outside;
            const std::vector<int>& rest = inside.size() == 1 ? outside : inside;
            for (int other : rest)
                polygon.points.push_back(cut(lone[0], other));
        } else if (inside.size() == 2) {
            // With two corners on each side four edges are crossed. Each point shares a corner
            // with the next, so both lie on one face of the tetrahedron and the outline goes
            // around; swapping the last two would make it cross itself.
            polygon.points = {cut(inside[0], outside[0]), cut(inside[0], outside[1]), cut(inside[1], outside[1]),
                              cut(inside[1], outside[0])};
        } else {
            return;
        }
        m_out.push_back(std::move(polygon));
    }

    // The curves of the numeric solution named first, over the range of its independent variable: the coordinates
    // that a list after the name gives (a list of such lists draws one curve each), else the first unknown against
    // the variable.
    void OdeCurve(const MaplePlotCall& call) {
        if (call.expressions.empty() || call.ranges.empty())
            return Fail("the plot needs a solution and a range");
        const double low = PlotRealValue(call.ranges[0].low, m_context);
        const double high = PlotRealValue(call.ranges[0].high, m_context);
        // A reversed range is refused here, while equal bounds are let through.
        if (!std::isfinite(low) || !std::isfinite(high) || low > high)
            return Fail("the plot needs a finite range");
        const gen axes = call.expressions.size() > 1 ? call.expressions[1] : giac::undef;
        // A flat list such as [t, x(t)] describes one curve, a list made only of lists one curve
        // each. The test for emptiness is needed because all_of is true for an empty list, which
        // would then draw nothing and report no error. Without a second expression undef is passed
        // on as the only entry.
        const bool severalCurves = axes.type == giac::_VECT && !axes._VECTptr->empty() &&
                                   std::all_of(axes._VECTptr->begin(), axes._VECTptr->end(),
                                               [](const gen& each) { return each.type == giac::_VECT; });
        const vecteur curves = severalCurves ? *axes._VECTptr : vecteur(1, axes);
        // The solution is evaluated once, ahead of the loop, and shared by the curves.
        const gen solution = giac::eval(call.expressions[0], 1, m_context);
        for (const gen& coordinates : curves) {
            GeometryItem curve;
            curve.kind = GeometryKind::Curve;
            curve.item = call.item;
            std::string error;
            if (!OdeSolutionCurve(solution, coordinates, low, high, call.Count("numpoints", kCurvePoints, m_context),
                                  m_context, curve.points, error))
                return Fail(error);
            m_out.push_back(std::move(curve));
        }
    }

    giac::context* m_context;
    std::vector<GeometryItem>& m_out;
    std::string m_failure;
};

// The bounds of the finite coordinates along one axis; false when there are none.
bool DataBounds(const std::vector<GeometryItem>& items, double PlotPoint3::*axis, double& low, double& high) {
    // The bounds start reversed, low at infinity and high below it, so the first finite point sets
    // both; if none comes they stay reversed and the comparison at the end is false. A point
    // counts only when all three of its coordinates are finite, so a gap in y does not widen the
    // range of x.
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (const GeometryItem& item : items)
        for (const PlotPoint3& point : item.points)
            if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) {
                low = std::min(low, point.*axis);
                high = std::max(high, point.*axis);
            }
    return low <= high;
}

// The display's view=[a..b, c..d(, e..f)] in place of the data's bounds, axis by axis where it gives numbers.
void ApplyView(const vecteur& displayArguments, PlotGeometry& geometry, giac::context* context) {
    for (const gen& argument : displayArguments) {
        if (!argument.is_symb_of_sommet(giac::at_equal) ||
            OptionName(argument._SYMBptr->feuille[0], context) != "view" ||
            argument._SYMBptr->feuille[1].type != giac::_VECT)
            continue;
        const vecteur& view = *argument._SYMBptr->feuille[1]._VECTptr;
        // Entries beyond the third are ignored, and an axis that is not listed keeps the bounds of
        // its data. With view=[0..1, 0..4] the ranges 0 to 3 become 0, 1, 0, 4 and those of z are
        // unchanged.
        for (size_t axis = 0; axis < std::min<size_t>(view.size(), 3); ++axis) {
            if (!IsRange(view[axis]))
                continue;
            const double low = PlotRealValue(view[axis]._SYMBptr->feuille[0], context);
            const double high = PlotRealValue(view[axis]._SYMBptr->feuille[1], context);
            // Bounds without a finite value or in reverse order leave that axis to its data,
            // without an error.
            if (std::isfinite(low) && std::isfinite(high) && low <= high) {
                geometry.ranges[2 * axis] = low;
                geometry.ranges[2 * axis + 1] = high;
            }
        }
    }
}

} // namespace

bool IsMaplePlotCommand(const gen& parsed) {
    // Looks only at the form and evaluates nothing. A bare plot call is accepted only as the sole
    // statement; among several, each must assign a plot to a name or be a display. A display alone
    // is refused, because it leaves calls false.
    const vecteur statements = StatementsOf(parsed);
    bool calls = false;
    for (const gen& each : statements) {
        const gen statement = WithoutNodisp(each);
        gen value, name;
        if (AssignmentOf(statement, value, name) && IsPlotCall(value))
            calls = true;
        else if (statements.size() == 1 && IsPlotCall(statement))
            calls = true;
        else if (!IsDisplay(statement))
            return false;
    }
    return calls;
}

bool ComputeMaplePlot(const gen& parsed, giac::context* context, PlotGeometry& geometry, std::string& error) {
    // Old contents are dropped first. After a failure the geometry may hold the items of the calls
    // that succeeded, so it should be used only when true is returned.
    geometry = PlotGeometry();
    std::vector<MaplePlotCall> calls;
    vecteur displayArguments;
    bool space = false;
    for (const gen& each : StatementsOf(parsed)) {
        const gen statement = WithoutNodisp(each);
        // Starts as the whole statement and is replaced only when there is an assignment, so an
        // unassigned call is handled by the same code, as item 1.
        gen value = statement, name;
        const int item = AssignmentOf(statement, value, name) ? ItemOfName(name) : 1;
        std::string function;
        vecteur arguments;
        if (!CallOf(value, function, arguments))
            continue;
        if (function == "display") {
            // A display draws nothing itself; its arguments are kept for ApplyView at the end. If
            // there are several, the last one counts.
            displayArguments = arguments;
            continue;
        }
        // The lookup is done for all statements before any is computed, so an unknown function
        // fails at once and costs no plotting.
        const auto kind = PlotKinds().find(function);
        if (kind == PlotKinds().end()) {
            error = "the engine does not compute " + function + " plots";
            return false;
        }
        space = space || IsSpaceKind(kind->second);
        calls.push_back(SortedCall(kind->second, item, arguments, context));
    }
    // It writes straight into geometry.items, so the calls add their items in the order of the
    // statements.
    PlotComputer computer(context, geometry.items);
    for (const MaplePlotCall& call : calls) {
        computer.Compute(call);
        if (!computer.Failure().empty()) {
            error = computer.Failure();
            return false;
        }
    }
    geometry.dimension = space ? 3 : 2;
    double PlotPoint3::*const axes[3] = {&PlotPoint3::x, &PlotPoint3::y, &PlotPoint3::z};
    // A flat plot has z = 0 in its points, which gives the range 0 to 0 and passes. The test fails
    // only when no item has a point with three finite coordinates.
    for (int axis = 0; axis < 3; ++axis) {
        if (!DataBounds(geometry.items, axes[axis], geometry.ranges[2 * axis], geometry.ranges[2 * axis + 1])) {
            error = "the expressions have no value to plot";
            return false;
        }
    }
    // Has to follow the loop above, which would otherwise overwrite the bounds taken from the
    // view.
    ApplyView(displayArguments, geometry, context);
    return true;
}

double PlotRealValue(const gen& value, giac::context* context) {
    // The value is evaluated before it is turned into a floating-point number, so assigned
    // variables and function calls are resolved. What is still symbolic or complex afterwards
    // matches neither type below and gives NaN, which callers test with isfinite or keep as a gap.
    const gen number = giac::evalf_double(giac::eval(value, 1, context), 1, context);
    if (number.type == giac::_DOUBLE_)
        return number._DOUBLE_val;
    if (number.type == giac::_INT_)
        return number.val;
    return std::numeric_limits<double>::quiet_NaN();
}

/*
 * Turns a stored numeric solution into curve points. The call's arguments are checked and
 * rewritten as a first-order system in plain names, which odesolve integrates in one direction at
 * a time. The pieces are joined in rising order of the variable, and each step is put into the
 * coordinate expressions. Nothing is written to the curve until all the integration has succeeded.
 */
#include "ode_numeric_solution.h"

#include "maple_plot_interpreter.h"

#include <algorithm>
#include <cmath>
#include <giac/config.h>
#include <giac/giac.h>

namespace {

using giac::gen;
using giac::vecteur;

// A single value counts as a list of one, so one equation or one unknown needs no brackets.
vecteur MembersOf(const gen& value) {
    return value.type == giac::_VECT ? *value._VECTptr : vecteur(1, value);
}

// The function and the argument of an application f(a) of a name.
bool ApplicationOf(const gen& g, gen& function, gen& argument) {
    if (!g.is_symb_of_sommet(giac::at_of))
        return false;
    // The call's operand must be a pair of name and argument; on failure the outputs are left as
    // they were.
    const gen& inside = g._SYMBptr->feuille;
    if (inside.type != giac::_VECT || inside._VECTptr->size() != 2 || inside[0].type != giac::_IDNT)
        return false;
    function = inside[0];
    argument = inside[1];
    return true;
}

// The arguments of the call that holds a numeric solution; false when the value is none.
bool SolutionArguments(const gen& solution, vecteur& arguments) {
    gen function, inside;
    if (!ApplicationOf(solution, function, inside) || std::string(function._IDNTptr->id_name) != kOdeNumericName)
        return false;
    // Only a sequence is unpacked into arguments. A plain list counts as one argument and so fails
    // the test for two.
    arguments =
        inside.type == giac::_VECT && inside.subtype == giac::_SEQ__VECT ? *inside._VECTptr : vecteur(1, inside);
    return arguments.size() == 2;
}

// The index of the unknown whose first derivative `side` is; -1 when it is none.
int DerivativeOf(const gen& side, const vecteur& unknowns, const gen& variable) {
    if (!side.is_symb_of_sommet(giac::at_derive))
        return -1;
    // Only a derivative written with its variable matches, and its operand must equal an unknown
    // as applied, such as y(t).
    const gen& inside = side._SYMBptr->feuille;
    if (inside.type != giac::_VECT || inside._VECTptr->size() != 2 || inside[1] != variable)
        return -1;
    const auto found = std::find(unknowns.begin(), unknowns.end(), inside[0]);
    return found == unknowns.end() ? -1 : static_cast<int>(found - unknowns.begin());
}

// The first-order system the solver takes: the right sides in the unknowns' values, their initial point and values.
struct OdeSystem {
    // Entry k of unknowns, values, slopes and initial belongs to the same unknown throughout.
    gen variable;
    vecteur unknowns; // f(t), as the equations apply them
    vecteur values;   // the names that stand for their values
    vecteur slopes;
    vecteur initial;
    gen start;
};

// Fills the system from the equations and unknowns. The one error text is set at the start and
// cleared only on success, so each early return reports it.
bool SystemOf(const vecteur& arguments, giac::context* context, OdeSystem& system, std::string& error) {
    error = "the equations are no explicit first-order equations with a value of each unknown at one point";
    system.unknowns = MembersOf(arguments[1]);
    gen function;
    for (const gen& unknown : system.unknowns) {
        gen argument;
        // Each unknown must be a name applied to a name, and from the second on to the same
        // variable: f(t), g(s) is refused.
        if (!ApplicationOf(unknown, function, argument) || argument.type != giac::_IDNT ||
            (!system.values.empty() && argument != system.variable))
            return false;
        system.variable = argument;
        // With unknowns f(t), g(t) these are " vmrode0" and " vmrode1"; the number is the
        // unknown's index.
        system.values.push_back(giac::identificateur(" vmrode" + std::to_string(system.values.size())));
    }
    const size_t count = system.unknowns.size();
    // The default axes later use the first unknown, so there must be one.
    if (count == 0)
        return false;
    // Undef marks what no equation has given yet; the checks after the loop look for it.
    system.slopes = vecteur(count, giac::undef);
    system.initial = vecteur(count, giac::undef);
    system.start = giac::undef;
    for (const gen& equation : MembersOf(arguments[0])) {
        if (!equation.is_symb_of_sommet(giac::at_equal))
            return false;
        const gen& left = equation._SYMBptr->feuille[0];
        const gen& right = equation._SYMBptr->feuille[1];
        const int leftIndex = DerivativeOf(left, system.unknowns, system.variable);
        // The derivative may stand on either side of the equation, and the other side becomes the
        // slope.
        const int index = leftIndex >= 0 ? leftIndex : DerivativeOf(right, system.unknowns, system.variable);
        if (index >= 0) {
            // For example diff(y(t),t) = -y(t) stores minus the name standing for y(t), since the
            // solver takes names, not applications.
            system.slopes[index] =
                giac::subst(leftIndex >= 0 ? right : left, gen(system.unknowns), gen(system.values), false, context);
            continue;
        }
        // An initial value f(a) = v.
        gen argument;
        if (!ApplicationOf(left, function, argument))
            return false;
        // Compares the function names alone, so that y(0) finds the unknown y(t).
        const auto found = std::find_if(system.unknowns.begin(), system.unknowns.end(),
                                        [&function](const gen& u) { return u._SYMBptr->feuille[0] == function; });
        const double at = PlotRealValue(argument, context);
        const double value = PlotRealValue(right, context);
        // Conditions at different points are refused: after y(0)=1 a z(1)=2 fails, while z(0)=2 is
        // taken.
        if (found == system.unknowns.end() || !std::isfinite(at) || !std::isfinite(value) ||
            (!giac::is_undef(system.start) && system.start != gen(at)))
            return false;
        system.start = gen(at);
        system.initial[found - system.unknowns.begin()] = gen(value);
    }
    if (giac::is_undef(system.start))
        return false;
    // Each slope a function of the variable and the values alone.
    for (size_t k = 0; k < count; ++k) {
        if (giac::is_undef(system.slopes[k]) || giac::is_undef(system.initial[k]))
            return false;
        // A free parameter would leave the slope without a numeric value, so y' = a*y is refused
        // while a is a plain name.
        for (const gen& name : giac::lidnt(system.slopes[k]))
            if (name != system.variable &&
                std::find(system.values.begin(), system.values.end(), name) == system.values.end())
                return false;
    }
    error.clear();
    return true;
}

// The solver's steps from the initial point to `end`: [t, [values]] each; false when it stops before.
bool Integrate(const OdeSystem& system, double end, int points, double span, giac::context* context, vecteur& steps) {
    const gen range = giac::symb_equal(system.variable, giac::symb_interval(system.start, gen(end)));
    // The step divides the whole plotted span, not this piece, so both directions use the same
    // one: a span of 10 with 201 points gives 0.05. The maximum keeps a request for one point from
    // dividing by zero.
    const gen step = giac::symb_equal(gen("tstep", context), gen(span / std::max(1, points - 1)));
    // The "curve" option asks for the intermediate steps and not just the final values.
    const gen arguments(giac::makevecteur(gen(system.slopes), range, gen(system.values), gen(system.initial),
                                          gen("curve", context), step),
                        giac::_SEQ__VECT);
    const gen answer = giac::eval(gen(giac::symbolic(giac::at_odesolve, arguments)), 1, context);
    if (answer.type != giac::_VECT || answer._VECTptr->empty())
        return false;
    steps = *answer._VECTptr;
    const gen& last = steps.back();
    if (last.type != giac::_VECT || last._VECTptr->size() != 2)
        return false;
    const double reached = PlotRealValue(last[0], context);
    // The solver may stop early, at a pole for instance. The tolerance is 1e-9, growing with the
    // end's size: 1e-7 at an end of 100.
    return std::abs(reached - end) <= 1e-9 * std::max(1.0, std::abs(end));
}

} // namespace

// Needs low <= high, which std::clamp below relies on.
bool OdeSolutionCurve(const gen& solution, const gen& axes, double low, double high, int points, giac::context* context,
                      std::vector<PlotPoint3>& curve, std::string& error) {
    vecteur arguments;
    if (!SolutionArguments(solution, arguments)) {
        error = "the plot needs a numeric solution of differential equations";
        return false;
    }
    OdeSystem system;
    if (!SystemOf(arguments, context, system, error))
        return false;
    const gen plotted = giac::is_undef(axes) ? gen(giac::makevecteur(system.variable, system.unknowns[0])) : axes;
    if (plotted.type != giac::_VECT || plotted._VECTptr->size() != 2) {
        error = "the plot's coordinates are no list of two";
        return false;
    }
    // The axes are written in the unknowns, as in [t, y(t)], but the steps carry values for the
    // substitute names.
    const gen coordinates = giac::subst(plotted, gen(system.unknowns), gen(system.values), false, context);
    const double start = PlotRealValue(system.start, context);
    const char* const unsolved = "the engine cannot solve the equations numerically over the range";
    vecteur steps;
    // An initial point outside the range: first to the range's nearer end, whose values start the curve.
    if (start < low || start > high) {
        const double nearer = start < low ? low : high;
        if (!Integrate(system, nearer, points, high - low, context, steps)) {
            error = unsolved;
            return false;
        }
        // The system restarts at the range's end with the values reached there; the steps outside
        // the range are dropped.
        system.start = gen(nearer);
        system.initial = MembersOf(steps.back()[1]);
        steps.clear();
    }
    // Backward from the initial point to the low end, then forward to the high end.
    const double from = std::clamp(start, low, high);
    for (const double end : {low, high}) {
        if (end == from)
            continue;
        vecteur piece;
        if (!Integrate(system, end, points, high - low, context, piece)) {
            error = unsolved;
            return false;
        }
        // The backward run comes out in falling order; reversed, it ends at the initial point,
        // where the forward run begins.
        if (end < from)
            std::reverse(piece.begin(), piece.end());
        // The initial point once.
        for (size_t k = steps.empty() ? 0 : 1; k < piece.size(); ++k)
            steps.push_back(piece[k]);
    }
    curve.clear();
    for (const gen& each : steps) {
        if (each.type != giac::_VECT || each._VECTptr->size() != 2)
            continue;
        const double t = PlotRealValue(each[0], context);
        if (t < low - 1e-12 || t > high + 1e-12)
            continue;
        // Names and values run in parallel, the variable first and then the unknowns in system
        // order.
        vecteur names(1, system.variable), values(1, each[0]);
        for (const gen& name : system.values)
            names.push_back(name);
        for (const gen& value : MembersOf(each[1]))
            values.push_back(value);
        const gen point = giac::subst(coordinates, gen(names), gen(values), false, context);
        curve.push_back({PlotRealValue(point[0], context), PlotRealValue(point[1], context), 0});
    }
    return true;
}

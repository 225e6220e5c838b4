#pragma once

#include "ode_numeric_name.h"

#include "plots/plot_geometry.h"

#include <string>
#include <vector>

// Giac's headers compile only as C++17: what includes this need not include them.
namespace giac {
class context;
class gen;
} // namespace giac

// A numeric solution of differential equations (kept under the call named in ode_numeric_name.h) is integrated only
// when it is drawn, by Giac's odesolve.

// The solution's curve over low..high: for each step of the solver, the coordinates `axes` (expressions in the
// independent variable and the unknowns applied to it; the independent variable and the first unknown when it is
// undef) as x and y. False with the reason when the value is no such solution, its equations are not explicit first
// order equations with a value of each unknown at one point, or the solver does not reach both ends of the range.
bool OdeSolutionCurve(const giac::gen& solution, const giac::gen& axes, double low, double high, int points,
                      giac::context* context, std::vector<PlotPoint3>& curve, std::string& error);

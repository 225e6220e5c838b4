#pragma once

#include <string>
#include <vector>

// Tick marks of an axis: values at a step of 1, 2 or 5 times a power of ten, about `count` of them in the range.
std::vector<double> PlotTickValues(double low, double high, int count);
// The label of a tick value, with no more digits than the step between ticks asks for.
std::string PlotTickLabel(double value, const std::vector<double>& ticks);

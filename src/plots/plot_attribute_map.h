#pragma once

#include "plots/plot_value.h"

#include <map>

// Plot values by attribute id, in id order: a record's view and scene and each item have one.
using CPlotAttributeMap = std::map<int, CPlotValue>;

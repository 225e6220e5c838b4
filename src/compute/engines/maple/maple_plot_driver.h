#pragma once

#include "compute/engines/maple/maple_plot_driver_api.h"

// The driver the engine hands the kernel's PlotRender: its callbacks draw on the canvases of the MaplePlotEntry given
// to PlotRender, which must have learnt its metrics (slot 8) before anything is drawn.
const MaplePlotDriver& MaplePlotDriverTable();

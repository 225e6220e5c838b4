#pragma once

#include "foundation/char_string.h"
#include "plots/plot_object_kinds.h"

#include <cstdint>

// The plot types (0-24) and what each fixes: whether it is plane and cartesian, the style of its new items, the axes
// its variables span, its logarithmic axes and the default names of its variables.
enum PLOT_TYPE : int32_t {
    PT_NONE = 0,
    PT_BOXES_LEFT = 1,
    PT_BOXES_MIDDLE = 2,
    PT_BOXES_RIGHT = 3,
    PT_RECTANGULAR_2D = 4,
    PT_RECTANGULAR_3D = 5,
    PT_ODE = 6,
    PT_ODE_NUMERIC = 7,
    PT_POLAR = 8,
    PT_CONFORMAL = 9,
    PT_GRADIENT_2D = 10,
    PT_VECTOR_FIELD_2D = 11,
    PT_IMPLICIT_2D = 12,
    PT_TUBE = 13,
    PT_CYLINDRICAL = 14,
    PT_SPHERICAL = 15,
    PT_GRADIENT_3D = 16,
    PT_VECTOR_FIELD_3D = 17,
    PT_IMPLICIT_3D = 18,
    PT_PARAMETRIC_2D = 19,
    PT_LOG = 20,
    PT_LOG_LOG = 21,
    PT_POLAR_PARAMETRIC = 22,
    PT_SPACE_CURVE = 23,
    PT_PARAMETRIC_SURFACE = 24,
};

// Engine ids: they equal the syntax codes of the expression writers.
enum : int { PLOT_ENGINE_NONE = 0, PLOT_ENGINE_MAPLE = 1, PLOT_ENGINE_MATHEMATICA = 2, PLOT_ENGINE_MUPAD = 4 };

bool IsPlotType2D(int type);
bool IsPlotTypeCartesian(int type);
// The style a new item of the type gets; an unknown type has the style of type 4.
PlotObjectStyle GetPlotTypeStyle(int type);
// Bits 0-2: the x, y and z axes that the type's variables span.
int PlotTypeAxesMask(int type);
// 2 for a plane type, 3 otherwise: the most components a range or view array of such a plot has.
int PlotTypeDimensions(int type);
// Whether view axis 0 (x), 1 (y) or 2 (z) of the type is logarithmic.
bool IsPlotAxisLogarithmic(int type, int axis);

// The default engine name of variable 1-3 for the type, the item's object kind and the engine; empty for none.
CCharString DefaultPlotVarName(int type, int variable, int kind, int engine);
// The same variable's display text ("$x$", "$\theta$"); empty for none.
CCharString DefaultPlotVarDisplayName(int type, int variable, int kind, int engine);
// Axis 1-3 of the type's coordinate system in engine syntax, in the viewer's order unless `order` is 1; empty for
// none.
CCharString PlotCoordinateName(int type, int axis, int order);

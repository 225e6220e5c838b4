#pragma once

class CCommandMessage;
class CMessageService;

// Codes of the computation messages that have no command name: a statistics command, the refresh after the
// definitions changed, a computation whose objects are asked, and the answer of the define dialog.
enum : int { CODE_COMPUTE_108 = 108, CODE_DEFINITIONS_CHANGED = 135, CODE_COMPUTE_136 = 136, CODE_DEFINE_ANSWER = 158 };

// Requests a computation sends to the view when it needs input that the selection does not give; each carries the
// operation in argument 4, and the dialog that answers sends a new computation message.
enum : int {
    REQUEST_APPROX_AREA = 150,
    REQUEST_APPROX_INTEGRAL = 151,
    REQUEST_SOLVE_VARIABLES = 152,
    REQUEST_EXTREMA_VARIABLES = 153, // argument 7 is 1 when the variables are constrained
    REQUEST_FIELD_VARIABLES = 154,
    REQUEST_POLYNOMIAL_VARIABLES = 155,
    REQUEST_ODE_VARIABLES = 156,
    REQUEST_DEFINE = 157,
};

// The slot in which a plot message answers 1 when the plot frame it inserted asks to have its properties sheet
// opened at once (the general plot default).
enum : int { PLOT_SHEET_SLOT = 9 };

// Tells the user, through the document's message service, that the selection or the place of the caret holds
// nothing to compute; false, as nothing ran.
bool ReportNothingToCompute(CMessageService* messages);
// Whether the code is one of the computation messages (104-108, 121-143, 158) that ranges hand to Compute.
bool IsComputeCode(int code);
// The value with which a computation is announced to the objects of the selection: 0 (nothing is announced), 1 or 2.
int ComputeResultPlacement(const CCommandMessage& message);

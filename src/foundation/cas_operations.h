#pragma once

// Operation ids of the computation engines (20000-20168), carried in argument 4 of a computation message: the ones
// whose handling the editor itself distinguishes.
enum CasOperation : unsigned {
    OPERATION_SEND_MATH = 20000,
    OPERATION_CHECK_EQUALITY = 20064,
    OPERATION_SOLVE_EXACT = 20066,
    OPERATION_SOLVE_RECURSION = 20074,
    OPERATION_SOLVE_ODE_EXACT = 20069,
    OPERATION_SOLVE_ODE_NUMERIC = 20071,
    OPERATION_SOLVE_ODE_SERIES = 20072,
    OPERATION_DEFINE = 20078,
    OPERATION_UNDEFINE = 20079,
    OPERATION_EXTREMA = 20089,
    OPERATION_APPROXIMATE = 20090,
    OPERATION_JACOBIAN = 20128,
    OPERATION_SCALAR_POTENTIAL = 20130,
    // A plot's frame type is its operation id less this.
    OPERATION_PLOT_BASE = 20138,
    OPERATION_PLOT_2D_IMPLICIT = 20150,
    OPERATION_PLOT_3D_IMPLICIT = 20156,
    // Sends the selection as it stands, with or without an engine.
    OPERATION_SEND_WITHOUT_ENGINE = 20166,
    OPERATION_ENGINE_TEXT = 20168,
};

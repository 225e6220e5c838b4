#pragma once

// The call under which the child keeps a numeric solution of differential equations: the Maple form
// dsolve(equations, unknowns, numeric) becomes vmrodenumeric(equations, unknowns), which Giac leaves as it is.
inline constexpr const char* kOdeNumericName = "vmrodenumeric";

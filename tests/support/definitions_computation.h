#pragma once

#include "compute/engines/computation_session.h"

#include <map>
#include <string>

// Computations of stored definitions as the computation object will make them, for tests of the session's
// definitions: "name=value" in a message's argument 3 is written as the engine command "q<document>name:=value"
// and, for the define operation, leaves the definition in the session's scratch with the kind the map gives the
// name (12, a function, for any other). "@text" writes an engine-library assignment vmrsetassigns("text") and names
// nothing itself. A text with neither is refused.
CComputationSession::ComputationFactory DefinitionsComputations(const std::map<std::string, int>& kinds);

#pragma once

#include "compute/engines/cas_engine.h"

#include <memory>

// The engine object of an engine id, made for its connection; null for an id the program has no engine of.
std::unique_ptr<CCasEngine> MakeProgramEngine(int engineId, CEngineConnection& connection);

#include "compute/engines/engine_factory.h"

std::unique_ptr<CCasEngine> MakeProgramEngine(int /*engineId*/, CEngineConnection& /*connection*/) {
    // The Maple and MuPAD engines are added here as they are built; until then no engine starts, and choosing one
    // reports that it could not be started.
    return nullptr;
}

#include "compute/engines/engine_factory.h"

#include "compute/engines/maple/maple_engine.h"

std::unique_ptr<CCasEngine> MakeProgramEngine(int engineId, CEngineConnection& connection) {
    // Maple is answered by Giac through the program's kernel library; the MuPAD engine is not built yet, and
    // choosing it reports that it could not be started.
    constexpr int kMapleEngine = 1;
    if (engineId == kMapleEngine)
        return std::make_unique<CMapleEngine>(connection);
    return nullptr;
}

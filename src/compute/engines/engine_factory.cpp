#include "compute/engines/engine_factory.h"

#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/mupad/mupad_engine.h"

std::unique_ptr<CCasEngine> MakeProgramEngine(int engineId, CEngineConnection& connection) {
    // Maple is answered by Giac through the program's kernel library; MuPAD by the server the engine bridge's
    // registry holds for its class id.
    constexpr int kMapleEngine = 1;
    constexpr int kMupadEngine = 4;
    if (engineId == kMapleEngine)
        return std::make_unique<CMapleEngine>(connection);
    if (engineId == kMupadEngine)
        return std::make_unique<CMupadEngine>(connection);
    return nullptr;
}

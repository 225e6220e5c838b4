/*
 * Keeps one process-wide map from class id to server factory, which registration fills and
 * FindEngineServer hands out as copies.
 */
#include "compute/engines/bridge/engine_server.h"

#include <map>

namespace {

std::map<std::string, EngineServerFactory>& Registry() {
    static std::map<std::string, EngineServerFactory> registry;
    return registry;
}

} // namespace

void RegisterEngineClass(const std::string& classId, EngineServerFactory factory) {
    Registry()[classId] = std::move(factory);
}

void UnregisterEngineClass(const std::string& classId) {
    Registry().erase(classId);
}

bool IsEngineClassRegistered(const std::string& classId) {
    return Registry().count(classId) != 0;
}

EngineServerFactory FindEngineServer(const std::string& classId) {
    const auto found = Registry().find(classId);
    // A class registered without a factory gives an empty one here too, so only
    // IsEngineClassRegistered tells it from an unknown class.
    return found == Registry().end() ? EngineServerFactory() : found->second;
}

#include "compute/engines/bridge/engine_server.h"

#include <chrono>
#include <map>
#include <thread>

namespace {

std::map<std::string, EngineServerFactory>& Registry() {
    static std::map<std::string, EngineServerFactory> registry;
    return registry;
}

IEngineEventWaiter* g_waiter = nullptr;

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
    return found == Registry().end() ? EngineServerFactory() : found->second;
}

void SetEngineEventWaiter(IEngineEventWaiter* waiter) {
    g_waiter = waiter;
}

void BeginEngineWait() {
    if (g_waiter)
        g_waiter->Begin();
}

void WaitForEngineEvents(int atMost) {
    if (g_waiter)
        g_waiter->Wait(atMost);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(atMost));
}

void EndEngineWait() {
    if (g_waiter)
        g_waiter->End();
}

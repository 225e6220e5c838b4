// The Maple engine answered by Giac, as the program drives it: Evaluate of a small expansion from the call to the
// answer text, and the kernel's start (library bound, child process started, first answer).
#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "support/fake_app.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kMapleId = 1;

// The English resources and the program folder of the build, which the application hands the engine.
struct ProgramSetting {
    ProgramSetting() {
        CCharString error;
        module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error);
        app.m_resources = &module;
        app.m_folders[10002] = TESVIK_PROGRAM_DIR;
    }

    std::unique_ptr<CEngineConnection> Connection() {
        return std::make_unique<CEngineConnection>(
            kMapleId, log, nullptr, nullptr, &app,
            [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                return std::make_unique<CMapleEngine>(connection);
            });
    }

    CResourceModule module;
    CFakeApp app;
    CTrafficLog log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
};

void BM_MapleEvaluateExpansion(benchmark::State& state) {
    ProgramSetting setting;
    auto connection = setting.Connection();
    if (!connection->Start()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state) {
        CByteBuffer command("expand((q3x+1)^2)");
        if (!connection->Evaluate(command, true))
            state.SkipWithError("the evaluation failed");
        benchmark::DoNotOptimize(command.GetData());
    }
}
BENCHMARK(BM_MapleEvaluateExpansion)->Unit(benchmark::kMillisecond);

void BM_MapleKernelStart(benchmark::State& state) {
    ProgramSetting setting;
    for (auto _ : state) {
        auto connection = setting.Connection();
        CByteBuffer command("1");
        if (!connection->Start() || !connection->Evaluate(command, true))
            state.SkipWithError("the engine did not start");
    }
}
BENCHMARK(BM_MapleKernelStart)->Unit(benchmark::kMillisecond);

} // namespace

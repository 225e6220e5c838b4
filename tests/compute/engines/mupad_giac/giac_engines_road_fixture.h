#pragma once

#include "mupad_giac_server.h"

#include "compute/engines/computation_road_fixture.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/mupad/mupad_engine.h"

#include <memory>

// The compute road answered for real by Giac: the program's session with the Maple engine over its kernel library
// and the MuPAD engine over the program's server, each with a Giac child found beside the program, their digits
// option (key 809) at 10.
class GiacEnginesRoadTest : public ComputationRoadTest {
protected:
    void SetUp() override {
        ComputationRoadTest::SetUp();
        RegisterGiacMupadServer(TESVIK_GIAC_CHILD);
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        SetSetting(808, 809, 10);
        m_session = std::make_unique<CComputationSession>(
            CTrafficLog::ForProgram(),
            [](int engine, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                if (engine == CCasSession::ENGINE_MUPAD)
                    return std::make_unique<CMupadEngine>(connection);
                return std::make_unique<CMapleEngine>(connection);
            },
            &MakeEngineComputation);
        g_CasSession = m_session.get();
    }
};

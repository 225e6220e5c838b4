#pragma once

#include "mupad_giac_server.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/traffic_log.h"
#include "foundation/message_service.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <memory>
#include <string>
#include <vector>

// The MuPAD engine over the program's own server and a real Giac child in MuPAD mode, with the program folder where
// the build puts the child and the engine library; engine errors shown in boxes. A fixture sets its options in
// `SetOptions`, before the engine starts. The settings are the program's too: the plot records read their defaults
// there.
class MupadGiacTest : public OwnSettingsTest {
protected:
    static constexpr int kMupadEngineId = 4;

    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterGiacMupadServer(TESVIK_GIAC_CHILD);
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kMupadEngineId, m_log, &Settings(), &m_messages, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMupadEngine>(connection);
                                                });
        m_connection->SetOption(CEngineConnection::OPTION_ERROR_REACTION, CEngineConnection::REACT_BOX);
        SetOptions(*m_connection);
        ASSERT_TRUE(m_connection->Start());
        Engine().LoadProgramLibraryFrom(TESVIK_PROGRAM_DIR);
        m_presenter.m_shown.clear();
    }
    void TearDown() override {
        m_connection.reset();
        OwnSettingsTest::TearDown();
    }
    virtual void SetOptions(CEngineConnection&) {}

    CMupadEngine& Engine() { return *static_cast<CMupadEngine*>(m_connection->GetEngine()); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    CFakeApp m_app;
    CMessageService m_messages{&m_presenter, &m_module};
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> m_connection;
};

#pragma once

#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "app/tesvik_app.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"

#include <memory>

// The application object with the English library, settings in the test's folder and a message service whose boxes
// the scripted presenter records, and its main frame, made and shown by `CreateFrame`.
class MainFrameFixture : public SettingsTest {
protected:
    void SetUp() override {
        m_app = std::make_unique<CTesvikApp>(m_argc, m_argv);
        SettingsTest::SetUp();
        g_MessageService = std::make_unique<CMessageService>(&m_presenter, &m_module);
    }
    void TearDown() override {
        m_app->SetActiveViewAndDocument(nullptr, nullptr);
        m_frame.reset();
        g_MessageService.reset();
        SettingsTest::TearDown();
        m_app.reset();
    }
    void CreateFrame() {
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->OnCreate());
        m_frame->show();
    }
    void SetSetting(int section, int key, int value) { g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER); }
    int Setting(int section, int key) {
        int value = -12345;
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }

    int m_argc = 1;
    char m_name[8] = "tesvik";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<CTesvikApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

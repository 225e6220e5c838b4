#pragma once

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "support/settings_fixture.h"

#include <utility>

// The test's settings store and English library installed as the program's, for the shell's code that reads those.
class SettingsTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        g_Settings = std::move(m_ownStore);
        m_previousModule = GetResourceModule();
        SetResourceModule(&m_module);
    }
    void TearDown() override {
        SetResourceModule(m_previousModule);
        g_Settings.reset();
        OwnSettingsTest::TearDown();
    }

    const CResourceModule* m_previousModule = nullptr;
};

#pragma once

#include "app/program_settings.h"
#include "support/settings_fixture.h"

#include <utility>

// The test's settings store installed as the program's, for the shell's code that reads that one.
class SettingsTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        g_Settings = std::move(m_ownStore);
    }
    void TearDown() override {
        g_Settings.reset();
        OwnSettingsTest::TearDown();
    }
};

#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "foundation/settings_store.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <memory>

// A settings store with the English library's schema over files in the test's folder, the English strings, and a
// presenter that records the boxes shown.
class SettingsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        m_previousModule = GetResourceModule();
        SetResourceModule(&m_module);
        const CByteBuffer* resource = m_module.FindData(CResourceModule::TYPE_RCDATA, 10003);
        ASSERT_NE(resource, nullptr);
        const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
        m_schema.Append(resource->GetData() + 2, length);
        const SettingsHiveFiles hives{PathName("machine.conf"), PathName("config")};
        g_Settings =
            std::make_unique<CSettingsStore>(&m_schema, PathName("tesvik.ins"), CPathName(), "tesvik", "1.0", hives);
    }
    void TearDown() override {
        g_Settings.reset();
        SetResourceModule(m_previousModule);
        TempFolderTest::TearDown();
    }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
    CByteBuffer m_schema;
    CScriptedPresenter m_presenter;
};

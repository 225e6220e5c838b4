#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "foundation/settings_store.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <memory>

// A settings store with the English library's schema over files in the test's folder, the English strings, and a
// presenter that records the boxes shown. The store is the test's own: the test hands Settings() to what it tests.
class OwnSettingsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        const CByteBuffer* resource = m_module.FindData(CResourceModule::TYPE_RCDATA, 10003);
        ASSERT_NE(resource, nullptr);
        const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
        m_schema.Append(resource->GetData() + 2, length);
        const SettingsHiveFiles hives{PathName("machine.conf"), PathName("config"), CPathName()};
        m_ownStore = std::make_unique<CSettingsStore>(&m_schema, &m_module, PathName("tesvik.ins"), CPathName(),
                                                      "tesvik", "1.0", hives);
        m_store = m_ownStore.get();
    }
    void TearDown() override {
        m_ownStore.reset();
        m_store = nullptr;
        TempFolderTest::TearDown();
    }

    CSettingsStore& Settings() { return *m_store; }

    CResourceModule m_module;
    CByteBuffer m_schema;
    CScriptedPresenter m_presenter;
    // Null once a fixture of the shell's tests has handed the store to the program.
    std::unique_ptr<CSettingsStore> m_ownStore;
    CSettingsStore* m_store = nullptr;
};

/*
 * Fixture for tests that need a CGraphicsStore over a real CGraphicsManager and settings of the
 * test's own. A derived test calls StartStore after the base SetUp has run and then works through
 * m_store; TearDown takes the chain apart from the store down.
 */
#pragma once

#include "foundation/char_string.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "support/settings_fixture.h"

#include <filesystem>
#include <initializer_list>
#include <memory>

// A document's graphics store over a real graphics manager: the document lies in the folder "doc", the manager's
// temporary folder is "temp", and the import filters are the settings' entries given.
class StoreWithManagerTest : public OwnSettingsTest {
protected:
    void StartStore(std::initializer_list<const char*> importFilters, const CGraphicsPlatform& platform) {
        for (const char* folder : {"temp", "doc"})
            std::filesystem::create_directories(Path(folder));
        // An entry serves as key name and value at once, and is written before the manager is
        // built so that the manager can find it from the start. A failed write leaves m_store
        // null, as ASSERT_TRUE returns from this method.
        for (const char* entry : importFilters) {
            CSettingsKey key(SECTION_PICTURE_IMPORT_FILTERS, 0);
            key.SetKeyName(entry);
            ASSERT_TRUE(Settings().WriteValue(key, CCharString(entry), SETTINGS_LEVEL_USER));
        }
        m_manager =
            std::make_unique<CGraphicsManager>(PathName("program/"), Path("temp"), platform, &Settings(), &m_messages);
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), &Settings(), &m_messages, nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
    }
    void TearDown() override {
        // The store was given a plain pointer to the manager, and the manager one to the settings,
        // so the user goes before what it uses.
        m_store.reset();
        m_manager.reset();
        OwnSettingsTest::TearDown();
    }

    CMessageService m_messages{&m_presenter, &m_module};
    std::unique_ptr<CGraphicsManager> m_manager;
    std::unique_ptr<CGraphicsStore> m_store;
};

#pragma once

#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <initializer_list>
#include <memory>

// A settings store over a temporary folder: the machine file, the user's settings folder ("config/tesvik") and the
// program's folder with its install file all lie in it. A small schema and its names stand in for the resource
// library:
//   section 100 "Opts":   int 101 "Percent" default 50 in 0-100, digits, exported
//                         int 102 "Five" default 5 in 5-5, digits
//                         string 103 "Name" default string 900 ("dflt"), exported
//                         string 104 "Digits" no default, digits
//                         key 105 "Raw"
//   list-section 110 "List" (digits): int 111 "Count" default 7, no range
//   section 120 "Macros"; section 608 "Setup" with key 611 "ProgramVersion"
class SettingsStoreTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const std::pair<unsigned, const char*> names[] = {{100, "Opts"},
                                                          {101, "Percent"},
                                                          {102, "Five"},
                                                          {103, "Name"},
                                                          {104, "Digits"},
                                                          {105, "Raw"},
                                                          {199, "Extra"},
                                                          {110, "List"},
                                                          {111, "Count"},
                                                          {120, "Macros"},
                                                          {608, "Setup"},
                                                          {611, "ProgramVersion"},
                                                          {900, "dflt"},
                                                          {MSG_SETTINGS_FILE_UNREADABLE, "unreadable %s"},
                                                          {MSG_SETTINGS_FILE_UNWRITABLE, "unwritable %s"}};
        for (const auto& [id, text] : names)
            m_module.SetString(id, text);
        m_schema = Words({2, 100, 0, 0, 9999,                   // section Opts
                          4, 101, 2, 1, 9999, 50,  0,   100,    // Percent
                          4, 102, 0, 1, 9999, 5,   5,   5,      // Five
                          6, 103, 2, 0, 9999, 900,              // Name
                          6, 104, 0, 1, 9999, 0,                // Digits
                          3, 105, 0, 0, 9999, 0,                // Raw
                          1, 110, 0, 1, 0,    0,                // list-section List
                          4, 111, 0, 0, 9999, 7,   0,   0xFFFF, // Count
                          2, 120, 0, 0, 9999,                   // Macros
                          2, 608, 0, 0, 9999, 3,   611, 0,      0, 9999, 0, 0});
    }
    void TearDown() override {
        m_store.reset();
        TempFolderTest::TearDown();
    }

    static CByteBuffer Words(std::initializer_list<int> words) {
        CByteBuffer buffer;
        for (int word : words) {
            buffer.AppendByte(static_cast<unsigned char>(word & 0xFF));
            buffer.AppendByte(static_cast<unsigned char>((word >> 8) & 0xFF));
        }
        return buffer;
    }

    // Starts the program: a new store with the test's schema (or none) and strings (or the library given), as
    // start-up makes it.
    CSettingsStore& Start(const char* version = "1.0", bool withSchema = true, const char* userSettingsFile = "",
                          const CResourceModule* resources = nullptr) {
        m_store.reset();
        SettingsHiveFiles hives{CPathName(Path("machine.conf").c_str()), CPathName(Path("config/tesvik").c_str()),
                                PathName("state.dat")};
        m_store = std::make_unique<CSettingsStore>(withSchema ? &m_schema : nullptr, resources ? resources : &m_module,
                                                   CPathName(Path("program/tesvik.ins").c_str()),
                                                   CPathName(userSettingsFile), "root", version, hives, &m_messages);
        return *m_store;
    }

    // The user hive's value, read past the store.
    CCharString UserValue(const char* section, const char* key) {
        CSettingsHive user(Path("config/tesvik/settings.conf").c_str(), false);
        CCharString text("<absent>");
        user.QueryValue(CCharString("root\\") + section, key, text);
        return text;
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    CByteBuffer m_schema;
    std::unique_ptr<CSettingsStore> m_store;
};

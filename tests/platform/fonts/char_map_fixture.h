#pragma once

#include "charmap_compiler/charmap_table.h"

#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/fonts/char_map_tables.h"
#include "support/fake_app.h"
#include "support/message_texts.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Character-mapping tables built as start-up builds them: the resource library's strings and settings schema over
// settings files in a fresh folder, which is also the program folder, an application whose system character set is
// the ANSI one (0), and the message boxes of the test's message service recorded. The character-map files are the
// build's own or tables of the test, compiled as the build compiles them.
class CharMapTest : public TempFolderTest {
protected:
    static constexpr int ANSI = 0;
    static constexpr int DEFAULT = 1;

    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        const CByteBuffer* resource = m_module.FindData(CResourceModule::TYPE_RCDATA, 10003);
        ASSERT_NE(resource, nullptr);
        const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
        m_schema.Append(resource->GetData() + 2, length);
        MakeSettings("root");
        m_app.m_folders[10002] = Path("");
        m_app.m_charsets = {ANSI, ANSI};
    }
    void TearDown() override {
        m_settings.reset();
        TempFolderTest::TearDown();
    }

    // Settings whose machine file is machine.conf of the folder, below the registry root.
    void MakeSettings(const char* root) {
        m_settings.reset();
        SettingsHiveFiles hives{CPathName(Path("machine.conf").c_str()), CPathName(Path("config").c_str()),
                                CPathName()};
        m_settings = std::make_unique<CSettingsStore>(&m_schema, &m_module, CPathName(Path("tesvik.ins").c_str()),
                                                      CPathName(""), root, "1.0", hives);
    }
    void SetFile(int key, const std::string& name) {
        ASSERT_TRUE(m_settings->SetString(SECTION_FILES, key, name.c_str(), SETTINGS_LEVEL_USER));
    }
    void SetFlag(int key, int value) {
        ASSERT_TRUE(m_settings->SetInt(SECTION_CHARACTER_MAPPING, key, value, SETTINGS_LEVEL_USER));
    }
    // The files that the build wrote beside the program, named by the machine settings installed with it.
    void UseBuiltFiles() {
        WriteFile("machine.conf", ReadBuiltFile("settings.conf"));
        MakeSettings(CRegistryStore::DEFAULT_ROOT);
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
    }
    static std::string ReadBuiltFile(const std::string& name) {
        std::ifstream in(TESVIK_PROGRAM_DIR + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Tables of the test compiled into files of the program folder, named in the settings.
    void WriteMetrics(const std::string& table) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(CompileCharMetrics(table, "metrics.txt", bytes, error)) << error;
        WriteFile("metrics.bin", bytes);
        SetFile(KEY_FILES_CHAR_METRICS_FILE, "metrics.bin");
    }
    void WriteCodes(const std::string& table) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(CompileCharCodes(table, "codes.txt", bytes, error)) << error;
        WriteFile("codes.bin", bytes);
        SetFile(KEY_FILES_CHAR_CODES_FILE, "codes.bin");
    }

    std::vector<std::string> Shown() const { return ShownBoxTexts(m_presenter); }
    std::string Text(unsigned id, const std::string& argument = "") const {
        return MessageText(m_module, id, argument);
    }

    CFakeApp m_app;
    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CByteBuffer m_schema;
    std::unique_ptr<CSettingsStore> m_settings;
    CMessageService m_messages{&m_presenter, &m_module};
};

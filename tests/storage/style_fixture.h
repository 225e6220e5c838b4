#pragma once

#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/settings_store.h"
#include "storage/style_table.h"
#include "storage/tag_key_table.h"
#include "support/fake_app.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <memory>
#include <string>

// A style table over the English resource library the build laid out, with a temporary resource folder whose
// "styles" folder is the style folder, a settings store of its own (handed to the table), the program's function-key
// table and a message service (handed to the table) whose presenter answers the questions.
class StyleTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        m_app.m_folders[10008] = Path("resources");
        m_app.m_resources = &m_module;
        std::filesystem::create_directories(StyleFolder());
        SettingsHiveFiles hives{CPathName(Path("machine.conf").c_str()), CPathName(Path("config").c_str()),
                                CPathName()};
        m_ownSettings = std::make_unique<CSettingsStore>(nullptr, &m_module, CPathName(Path("tesvik.ins").c_str()),
                                                         CPathName(""), "root", "1.0", hives);
        m_settings = m_ownSettings.get();
        m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
    }
    void TearDown() override {
        m_table.reset();
        m_ownSettings.reset();
        m_settings = nullptr;
        TempFolderTest::TearDown();
    }

    std::string StyleFolder() const { return Path("resources/styles"); }
    // A file of the style folder.
    std::string StylePath(const std::string& name) const { return StyleFolder() + "/" + name; }
    void WriteStyle(const std::string& name, const std::string& text) const {
        WriteFile("resources/styles/" + name, text);
    }
    std::string ReadStyle(const std::string& name) const { return ReadFile("resources/styles/" + name); }

    bool Load(const std::string& path) { return m_table->LoadStyleFile(CPathName(path.c_str())); }
    int Tag(const char* name) const { return m_table->FindTag(name); }
    int32_t TagValue(const char* name, int id) const {
        int32_t value = 0;
        EXPECT_TRUE(m_table->GetTagValue(static_cast<uint16_t>(Tag(name)), id, value)) << name << " " << id;
        return value;
    }
    CCharString TagText(const char* name, int id) const {
        CCharString text;
        m_table->GetTagString(static_cast<uint16_t>(Tag(name)), id, text);
        return text;
    }
    int32_t Default(int id) const {
        int32_t value = 0;
        EXPECT_TRUE(m_table->GetDefaultProperty(id, value)) << id;
        return value;
    }
    // The name of the tag bound to a function-key code, empty when none; its kind into `kind`.
    std::string KeyTag(int code, int where, int* kind = nullptr) const {
        CCharString name;
        int tagKind = 0;
        if (!m_table->GetKeyTag(code, name, tagKind, where))
            return std::string();
        if (kind)
            *kind = tagKind;
        return name.GetString();
    }
    // The ids of the message boxes shown so far, recognised by their texts.
    CCharString ShownText(size_t index) const {
        return index < m_presenter.m_shown.size() ? m_presenter.m_shown[index].m_text : CCharString();
    }

    CResourceModule m_module;
    CFakeApp m_app;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    // The program's function-key table, which every style table of the test shares.
    CTagKeyTable m_programKeys;
    // The test's settings store; a fixture may hand its ownership on (m_ownSettings then null).
    std::unique_ptr<CSettingsStore> m_ownSettings;
    CSettingsStore* m_settings = nullptr;
    std::unique_ptr<CDocStyleTable> m_table;
};

/*
 * Checks how the program picks and loads its library of texts. The language value is read from the
 * user's settings file, then from the machine's, and names a folder below resources. When no
 * language is set or the library does not load, a message box shows a text from the fallback
 * folder, or a built-in one if that folder is missing too. The fixture builds a small program
 * folder on disk, and each test rewrites the settings in it before calling the loader.
 */
#include "app/resource_library.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/scripted_presenter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A program folder with resources/ENU and resources/nores, and a user and a machine settings file.
class ResourceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. A folder left by an
        // earlier process with the same id is removed first.
        m_root = fs::temp_directory_path() / ("resource_library_test_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "resources" / "ENU");
        fs::create_directories(m_root / "config");
        Write("resources/ENU/strings.txt", "100\tEnglish\n");
        // The order is the program folder, the user's settings file, then the machine's.
        m_locations = {m_root.c_str(), (m_root / "config" / "settings.conf").c_str(),
                       (m_root / "settings.conf").c_str()};
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& relative, const std::string& text) { std::ofstream(m_root / relative) << text; }
    // Builds a whole settings file with the language as its only value, so each write replaces the
    // language set before.
    static std::string Language(const char* value) {
        return std::string("[tesvik/UserInterfaceLanguage]\nUILanguageID=") + value + "\n";
    }
    // The fallback needs just two texts: 4000 for a library that does not load and 4001 for a
    // language that is not set.
    void WriteFallback() {
        fs::create_directories(m_root / "resources" / "nores");
        Write("resources/nores/strings.txt", "4000\tno library (fallback)\n4001\tno language (fallback)\n");
    }
    std::string Chosen() {
        CCharString chosen, fallback;
        FindResourceModule(m_locations, chosen, fallback);
        // The fallback path is reported in each case, even though the folder itself is not created
        // by SetUp.
        EXPECT_EQ(fallback, (m_root / "resources" / "nores").c_str());
        return chosen.GetString();
    }
    // The text shown when the load fails, empty when it succeeds.
    std::string LoadFailure() {
        CScriptedPresenter presenter;
        CResourceModule module;
        const bool loaded = LoadResourceLibrary(m_locations, module, &presenter);
        // A message must appear exactly when the load fails; a silent failure or a message after a
        // success both fail here.
        EXPECT_EQ(loaded, presenter.m_shown.empty());
        if (loaded) {
            // Finding text 100 shows that the strings of the ENU folder were really read into the
            // module.
            const CCharString* text = module.FindString(100);
            EXPECT_TRUE(text && *text == "English");
            return "";
        }
        EXPECT_EQ(presenter.m_shown.size(), 1u);
        EXPECT_EQ(presenter.m_shown[0].m_buttons, BUTTONS_OK);
        return presenter.m_shown[0].m_text.GetString();
    }

    fs::path m_root;
    CResourceLocations m_locations;
};

} // namespace

TEST_F(ResourceLibraryTest, TheLanguageComesFromTheUserThenTheMachine) {
    const std::string resources = (m_root / "resources").string() + "/";
    Write("settings.conf", Language("ENU"));
    EXPECT_EQ(Chosen(), resources + "ENU");
    Write("config/settings.conf", Language("DEUTSCH"));
    EXPECT_EQ(Chosen(), resources + "DEUT") << "the user's first four characters";
    Write("config/settings.conf", Language("EN"));
    EXPECT_EQ(Chosen(), resources + "EN") << "a shorter value names a shorter folder";
    Write("config/settings.conf", "[tesvik/UserInterfaceLanguage]\nOther=1\n");
    EXPECT_EQ(Chosen(), resources + "ENU") << "a user key without the value leaves the machine's";
    // The last settings written lead to ENU, the one language folder that exists on disk, so the
    // load succeeds.
    EXPECT_EQ(LoadFailure(), "");
}

TEST_F(ResourceLibraryTest, FailuresEndTheStartWithTheirText) {
    struct Case {
        const char* what;
        const char* userLanguage; // null: no settings at all
        bool fallback;
        const char* text;
    };
    const Case cases[] = {
        {"no language", nullptr, false, "Registry information missing or corrupted! Please reinstall."},
        {"no language, with the fallback", nullptr, true, "no language (fallback)"},
        {"a missing library", "FRA", false, "Failed to load resources! Closing..."},
        {"a missing library, with the fallback", "FRA", true, "no library (fallback)"},
        {"a value leading out of the folder", "../..", true, "no library (fallback)"},
    };
    for (const Case& c : cases) {
        // Both are removed so that no case sees the language or the fallback of the case before.
        // The machine's file is not written in this test, so a null language means that no
        // settings exist.
        fs::remove(m_root / "config" / "settings.conf");
        fs::remove_all(m_root / "resources" / "nores");
        if (c.userLanguage)
            Write("config/settings.conf", Language(c.userLanguage));
        if (c.fallback)
            WriteFallback();
        EXPECT_EQ(LoadFailure(), c.text) << c.what;
    }
}

TEST(ResourceLibrary, TheBuiltFallbackHoldsBothTexts) {
    CResourceModule module;
    CCharString error;
    // This loads the resource folder made by the build instead of the fixture's, so a text missing
    // from the real fallback is caught.
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/nores", error)) << error.GetString();
    ASSERT_TRUE(module.FindString(IDS_RESOURCES_NOT_LOADED));
    EXPECT_STREQ(module.FindString(IDS_LANGUAGE_NOT_SET)->GetString(),
                 "Registry information missing or corrupted! Please reinstall.");
}

/*
 * Checks which folder is taken for temporary files: the stored one, one named by TMPDIR or TMP, or
 * at last one under the settings folder. The function under test returns a private folder, named
 * with the user's id, inside the folder it takes. The tests prepare the candidates through the
 * settings, the environment and the disk, then compare the returned path, the setting stored
 * afterwards and the messages the presenter recorded. SetUp clears both variables, so a test sees
 * just the ones it sets itself.
 */
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "app/temp_folder_choice.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The environment variables of the choice, set for one test and put back afterwards.
class TempFolderChoiceTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        for (const char* name : {"TMPDIR", "TMP"}) {
            const char* value = std::getenv(name);
            // The text is copied before unsetenv, after which the pointer from getenv need not be
            // good any more. The empty optional keeps a variable that was not set apart from one
            // set to an empty text.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        std::filesystem::create_directories(Path("settings"));
        g_MessageService = std::make_unique<CMessageService>(&m_presenter, &m_module);
    }
    void TearDown() override {
        // The service was given the addresses of the fixture's presenter and module, so it goes
        // before the base class tears down.
        g_MessageService.reset();
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SettingsTest::TearDown();
    }

    std::string Choose() { return ChooseTempFolder((Path("settings") + "/").c_str()).GetString(); }
    static std::string Private(const std::string& folder) { return folder + "/tesvik-" + std::to_string(getuid()); }
    static std::string StoredFolder() {
        CCharString text;
        g_Settings->GetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

bool IsPrivate(const std::string& folder) {
    struct stat status {};
    // lstat does not follow a link, so a link to a private folder does not pass. The permissions
    // must be 0700 exactly: 0750 fails, and so does 0500.
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & 0777) == 0700;
}

} // namespace

TEST_F(TempFolderChoiceTest, AStoredFolderThatServesIsUsedAndNothingIsWritten) {
    std::filesystem::create_directories(Path("stored"));
    ASSERT_TRUE(
        g_Settings->SetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, Path("stored").c_str(), SETTINGS_LEVEL_USER));
    const std::string before = ReadFile("config/settings.conf");
    // TMPDIR names an existing folder too, so the result shows that the stored folder comes before
    // it.
    setenv("TMPDIR", Path("settings").c_str(), 1);

    EXPECT_EQ(Choose(), Private(Path("stored")));
    EXPECT_TRUE(IsPrivate(Private(Path("stored"))));
    EXPECT_EQ(ReadFile("config/settings.conf"), before);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TempFolderChoiceTest, ARejectedFolderIsNamedWithTheOneTakenInstead) {
    ASSERT_TRUE(
        g_Settings->SetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, Path("missing").c_str(), SETTINGS_LEVEL_USER));
    std::filesystem::create_directories(Path("env"));
    setenv("TMPDIR", Path("env").c_str(), 1);

    EXPECT_EQ(Choose(), Private(Path("env")));
    // The setting holds the outer folder and not the private one inside it; otherwise the next
    // choice would nest a second private folder in the first.
    EXPECT_EQ(StoredFolder(), Path("env"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "The folder for temporary files " + Path("missing") + " cannot be used; " + Path("env") +
                              " is used instead.");
}

TEST_F(TempFolderChoiceTest, TheSecondVariableAndAnEmptySettingNeedNoMessage) {
    std::filesystem::create_directories(Path("env"));
    setenv("TMP", Path("env").c_str(), 1);
    EXPECT_EQ(Choose(), Private(Path("env")));
    EXPECT_EQ(StoredFolder(), Path("env"));
    EXPECT_TRUE(Shown().empty()) << "nothing was there to be rejected";
}

TEST_F(TempFolderChoiceTest, WithoutAUsableFolderTheSettingsFolderGetsOne) {
    ASSERT_TRUE(
        g_Settings->SetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, Path("missing").c_str(), SETTINGS_LEVEL_USER));
    setenv("TMPDIR", Path("also missing").c_str(), 1);
    setenv("TMP", Path("name with blank").c_str(), 1);
    // This folder exists, so the blank in its name is what rules it out.
    std::filesystem::create_directories(Path("name with blank"));

    EXPECT_EQ(Choose(), Private(Path("settings/temp")));
    EXPECT_TRUE(IsPrivate(Private(Path("settings/temp"))));
    EXPECT_EQ(StoredFolder(), Path("settings") + "/temp");
    EXPECT_EQ(StoredFolder().find('\\'), std::string::npos);

    // An existing "tmp" is taken before a "temp" is made.
    std::filesystem::remove_all(Path("settings/temp"));
    // The setting still names settings/temp, which is gone now, so the choice has to go past it
    // and past both variables again.
    std::filesystem::create_directories(Path("settings/tmp"));
    EXPECT_EQ(Choose(), Private(Path("settings/tmp")));
}

TEST_F(TempFolderChoiceTest, APrivateFolderThatOthersCouldReplaceIsRefused) {
    // Each entry puts something in the place of the private folder before the probe gets there.
    const struct {
        const char* what;
        std::function<void(const std::string& folder)> plant;
    } cases[] = {
        {"a link to a folder",
         [this](const std::string& folder) {
             std::filesystem::create_directories(Path("elsewhere"));
             // The target itself is private and the user's own, so the refusal can come from the
             // link alone.
             chmod(Path("elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(Path("elsewhere"), folder);
         }},
        {"a folder open to others",
         [](const std::string& folder) {
             std::filesystem::create_directories(folder);
             // The mode is set afterwards because the umask cuts down the one given at creation.
             chmod(folder.c_str(), 0777);
         }},
        {"a file", [this](const std::string& folder) { WriteFile(folder.substr(m_root.string().size() + 1), "x"); }},
    };
    for (const auto& c : cases) {
        // The position in the array gives shared-0, shared-1 and shared-2, so that nothing planted
        // for one case is met by the next.
        const std::string shared = Path(std::string("shared-") + std::to_string(&c - cases));
        std::filesystem::create_directories(shared);
        c.plant(Private(shared));
        EXPECT_FALSE(ProbeTempFolder(shared.c_str())) << c.what;
    }
    // The counterpart without anything planted: the same probe succeeds and makes the private
    // folder itself.
    const std::string clean = Path("clean");
    std::filesystem::create_directories(clean);
    EXPECT_TRUE(ProbeTempFolder(clean.c_str()));
    EXPECT_TRUE(IsPrivate(Private(clean)));
}

#include "settings_store_fixture.h"
#include "support/file_size_limit.h"

#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/settings_store.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SettingsFiles : public SettingsStoreTest {
protected:
    int Percent() {
        int value = -1;
        m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }

    // Moves the file's last-write time on, as an edit would.
    void Touch(const std::string& name, int seconds) {
        const auto path = m_root / name;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }

    int64_t TimeOf(const std::string& name) const {
        return GetFileTimeOf(CPathName(Path(name).c_str())).GetSeconds();
    }

    CCharString Stored(const char* section, int sectionIndex, const char* key, int keyIndex) {
        CSettingsKey address(0, sectionIndex, 0, keyIndex);
        address.SetSectionName(section);
        address.SetKeyName(key);
        CCharString text("<absent>");
        m_store->ReadValue(address, text, SETTINGS_LEVEL_USER_MACHINE);
        return text;
    }

    static const char* const INSTALL;
    static const char* const COPY;
};

const char* const SettingsFiles::INSTALL = "program/tesvik.ins";
const char* const SettingsFiles::COPY = "config/tesvik/tesvik.ins";

} // namespace

TEST_F(SettingsFiles, TheInstallFileIsImportedAndMarkedInTheUsersCopy) {
    const std::string install = "[Installation]\r\nMoveToIniDbase=1\r\nAdmin=yes\r\n[Opts]\r\nPercent=70\r\n";
    WriteFile(INSTALL, install);
    Start();
    EXPECT_EQ(Percent(), 70);
    EXPECT_EQ(ReadFile(INSTALL), install) << "the install file itself is never written";
    EXPECT_EQ(ReadFile(COPY), "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" +
                                  std::to_string(TimeOf(INSTALL)) + "\r\nAdmin=yes\r\n\r\n[Opts]\r\nPercent=70\r\n");
    EXPECT_EQ(UserValue("Installation", "MoveToIniDbase"), "0");

    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 80) << "the marked copy stands in for the unchanged install file";

    WriteFile(INSTALL, "[Installation]\r\nMoveToIniDbase=1\r\n[Opts]\r\nPercent=60\r\n");
    Touch(INSTALL, 10);
    Start();
    EXPECT_EQ(Percent(), 60) << "a changed install file is imported again";
    Start();
    m_store->SetInt(100, 101, 65, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 65);
}

TEST_F(SettingsFiles, WithoutAnInstallFileTheCopyIsExportedAlreadyMarked) {
    Start();
    EXPECT_EQ(ReadFile(COPY), "[Installation]\r\nMoveToIniDbase=0\r\n\r\n[Opts]\r\nPercent=50\r\nName=dflt\r\n")
        << "only exported keys are written";
    EXPECT_FALSE(Exists(INSTALL));
    m_store->SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 70) << "the export does not bring its values back at the next start";
}

TEST_F(SettingsFiles, ImportModesOneAndTwo) {
    Start();
    m_store->SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    const CSettingsStore::IniLines lines = {"[Opts]\r\n", "Percent=20\r\n", "Fresh=1\r\n"};
    m_store->ImportIniLines(lines, CSettingsStore::IMPORT_ADD_MISSING);
    EXPECT_EQ(Percent(), 70) << "mode 2 keeps a stored value";
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "1") << "and adds a missing one";
    m_store->ImportIniLines(lines, CSettingsStore::IMPORT_OVERWRITE);
    EXPECT_EQ(Percent(), 20) << "mode 1 overwrites";

    // The same through the install file, on a start that is not forced.
    WriteFile(INSTALL, "[Installation]\r\nMoveToIniDbase=2\r\n[Opts]\r\nPercent=30\r\nLater=2\r\n");
    Start();
    EXPECT_EQ(Percent(), 20);
    EXPECT_EQ(Stored("Opts", -1, "Later", -1), "2");
}

TEST_F(SettingsFiles, ReadsIndexesAndSkipsWhatIsNoValue) {
    Start();
    m_store->ImportIniLines({"Before=1\r\n", "[Fonts.0002]\r\n", "Size.0003=12\t\t\r\n", "=nokey\r\n", "no equals\r\n",
                             "; Commented=1\r\n", "[Broken\r\n", "Face=Latin \xE9\r\n", "[Big.12345]\n", "Size.40=1"},
                            CSettingsStore::IMPORT_OVERWRITE);
    EXPECT_EQ(Stored("Fonts", 2, "Size", 3), "12") << "trailing tabs and the line end are dropped";
    EXPECT_EQ(Stored("Fonts", 2, "Face", -1), "Latin \xE9") << "a header without \"]\" is ignored";
    EXPECT_EQ(Stored("Fonts", 2, "", -1), "<absent>");
    EXPECT_EQ(Stored("Fonts", 2, "; Commented", -1), "<absent>");
    EXPECT_EQ(Stored("Big", 12345, "Size", 40), "1") << "an index of any number of digits";
    CByteBuffer list;
    CSettingsKey fonts(0, 2, 0, -1);
    fonts.SetSectionName("Fonts");
    ASSERT_TRUE(m_store->EnumToBuffer(fonts, list, SETTINGS_LEVEL_USER));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.GetData()), list.GetLength()),
              std::string("Size.0003=12\0Face=Latin \xE9\0\0", 27));
}

TEST_F(SettingsFiles, AUserSettingsFileWithoutInstallationIsImportedAtEveryStart) {
    WriteFile("user.ini", "; mine\r\n[Opts]\r\nPercent=70\r\n\r\n\r\n[Other]\r\nK=v");
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    EXPECT_EQ(ReadFile("user.ini"), "; mine\r\n\r\n[Opts]\r\nPercent=70\r\n\r\n[Other]\r\nK=v\r\n")
        << "rewritten as it was, apart from one empty line before each header";
    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    CPathName path;
    m_store->GetSettingsFilePath(path);
    EXPECT_EQ(path.Format(PATH_STYLE_UNIX), Path("user.ini").c_str());
}

TEST_F(SettingsFiles, AnInstallFileOfTheRecordedTimeIsNotImportedAgain) {
    WriteFile(INSTALL, "[Opts]\r\nPercent=60\r\nFresh=1\r\n");
    WriteFile("user.ini",
              "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" + std::to_string(TimeOf(INSTALL)) + "\r\n");
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50);
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "<absent>");

    Touch(INSTALL, 10);
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50) << "a changed install file only adds what is missing";
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "1");
    EXPECT_EQ(ReadFile("user.ini"),
              "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" + std::to_string(TimeOf(INSTALL)) + "\r\n");
}

TEST_F(SettingsFiles, TheRewriteKeepsTheRestOfTheInstallationBlock) {
    Start();
    const CSettingsStore::IniLines lines = {"[Pre]\r\n",
                                            "A=1\r\n",
                                            "[Installation]\r\n",
                                            "First=1\r\n",
                                            "MoveToIniDbase=1\r\n",
                                            "ServerINSTimeStamp=5\r\n",
                                            "Last=2\r\n",
                                            "[Opts]\r\n",
                                            "Percent=1"};
    m_store->RewriteIniAfterImport(lines, CPathName(Path("out.ini").c_str()), 1234);
    EXPECT_EQ(ReadFile("out.ini"),
              "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=1234\r\nFirst=1\r\nLast=2\r\n"
              "\r\n[Pre]\r\nA=1\r\n\r\n[Opts]\r\nPercent=1\r\n");
    EXPECT_EQ(UserValue("Installation", "ServerINSTimeStamp"), "1234");

    m_store->RewriteIniAfterImport(lines, CPathName(Path("kept.ini").c_str()), -1);
    EXPECT_NE(ReadFile("kept.ini").find("ServerINSTimeStamp=5\r\n"), std::string::npos)
        << "without a new time the old stamp stays";
}

TEST_F(SettingsFiles, FindsValuesInTheLineList) {
    const CSettingsStore::IniLines lines = {"[Other]\r\n", "Key=0\r\n",       "[Installation2]\r\n",
                                            ";Key=1\r\n",  "KeyLonger=2\r\n", "Key =3\r\n"};
    CCharString value;
    EXPECT_TRUE(CSettingsStore::IniGetValue(lines, "Installation", "Key", value));
    EXPECT_EQ(value, "2\r\n") << "a header that begins with the name counts, and so does a longer key";
    EXPECT_FALSE(CSettingsStore::IniGetValue(lines, "Missing", "Key", value));
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    std::filesystem::create_directories(m_root / "folder.ini");
    Start("1.0", true, Path("folder.ini").c_str());
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, CCharString("unreadable ") + Path("folder.ini").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "folder.ini"));

    if (geteuid() != 0) {
        WriteFile("locked.ini", "[Opts]\r\nPercent=70\r\n");
        chmod(Path("locked.ini").c_str(), 0);
        Start("1.0", true, Path("locked.ini").c_str());
        chmod(Path("locked.ini").c_str(), 0600);
        EXPECT_EQ(ReadFile("locked.ini"), "[Opts]\r\nPercent=70\r\n") << "never overwritten by an export";
        EXPECT_EQ(m_presenter.m_shown.size(), 2u);
    }
}

// A disk that fills up while a settings file is written leaves the file as it was, and the user is told.
TEST_F(SettingsFiles, AFullDiskLeavesTheSettingsFileAsItWas) {
    // A user settings file of 26 KB, in the form its rewrite after the import keeps byte for byte.
    std::string user = "\r\n[Opts]\r\nPercent=70\r\n";
    for (int i = 0; user.size() < 26000; ++i)
        user += "\r\n[Pad." + std::to_string(1000 + i) + "]\r\nValue=" + std::string(100, 'p') + "\r\n";
    WriteFile("user.ini", user);
    {
        const CFileSizeLimit fullDisk(8192);
        Start("1.0", true, Path("user.ini").c_str());
    }
    EXPECT_EQ(ReadFile("user.ini"), user);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, CCharString("unwritable ") + Path("user.ini").c_str());
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    EXPECT_EQ(ReadFile("user.ini"), user) << "rewritten whole once there is room";

    // The user's copy of a missing install file, exported afresh, does not appear half written.
    {
        const CFileSizeLimit fullDisk(16);
        Start();
    }
    EXPECT_FALSE(Exists(COPY));
    ASSERT_EQ(m_presenter.m_shown.size(), 2u);
    EXPECT_EQ(m_presenter.m_shown[1].m_text, CCharString("unwritable ") + Path(COPY).c_str());
}

TEST_F(SettingsFiles, ALineEndInAValueInjectsNoKey) {
    Start();
    const CCharString text("first\r\nPercent=99");
    ASSERT_TRUE(m_store->SetString(100, 103, text, SETTINGS_LEVEL_USER));
    CCharString read;
    EXPECT_TRUE(m_store->GetString(100, 103, read, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(read, text) << "read back as one value";
    EXPECT_EQ(Percent(), 50);

    // The settings file has no escapes: the export leaves the value out rather than write two lines.
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(ReadFile("user.ini"), "\r\n[Opts]\r\nPercent=50\r\n");
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50);
    EXPECT_TRUE(m_store->GetString(100, 103, read, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(read, text);
}

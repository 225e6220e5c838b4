/*
 * Checks how settings are kept on disk, from the program's store down to the files under it. Tests
 * write a file's exact bytes in a temporary folder, run one operation and compare both the values
 * read back and the bytes left behind. The first group restarts the store over one folder to
 * follow the import and export of its settings file; the others drive the hive file, the two-level
 * store over a machine and a user hive, and the profile file directly. Common themes are that a
 * failed write leaves the old file whole, that several writers keep each other's changes, and that
 * text with line ends cannot turn into extra keys.
 */
#include "settings_store_fixture.h"

#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/profile_file.h"
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "foundation/settings_hive.h"
#include "foundation/settings_store.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A test may call Start several times to play successive program starts over the same folder: what
// an earlier start or SetInt stored at user level is still there at the next one. That is how the
// tests tell an import, which replaces a stored value, from a start that leaves it alone.
class SettingsFiles : public SettingsStoreTest {
protected:
    // Ids 100 and 101 name the Percent key of the Opts section, which reads 50 when no file or
    // user has set it. The result of GetInt is dropped, so the -1 set beforehand keeps a lookup
    // that stores nothing apart from the percentages tested.
    int Percent() {
        int value = -1;
        m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }

    // Moves the file's last-write time on, as an edit would.
    void Touch(const std::string& name, int seconds) {
        // The new time is counted from the file's own time and not from the clock, so it differs
        // from the recorded stamp by the given number of seconds however fast the test runs.
        const auto path = m_root / name;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }

    // Whole seconds are the unit of the ServerINSTimeStamp line, so the result can be put straight
    // into the expected file text.
    int64_t TimeOf(const std::string& name) const { return GetFileTimeOf(CPathName(Path(name).c_str())).GetSeconds(); }

    // Addresses a value by section and key name instead of by id, which is needed for keys such as
    // Fresh that come from a file alone. An index of -1 stands for a name without an index, and
    // "<absent>" comes back when ReadValue finds nothing to put in its place.
    CCharString Stored(const char* section, int sectionIndex, const char* key, int keyIndex) {
        CSettingsKey address(0, sectionIndex, 0, keyIndex);
        address.SetSectionName(section);
        address.SetKeyName(key);
        CCharString text("<absent>");
        m_store->ReadValue(address, text, SETTINGS_LEVEL_USER_MACHINE);
        return text;
    }

    // Both are relative to the test's folder. INSTALL is the file supplied with the program and is
    // just read; COPY is the user's own version, which the store writes and marks.
    static const char* const INSTALL;
    static const char* const COPY;
};

const char* const SettingsFiles::INSTALL = "program/tesvik.ins";
const char* const SettingsFiles::COPY = "config/tesvik/tesvik.ins";

} // namespace

// Follows the import mark over five starts: MoveToIniDbase=1 brings the file's values in, and the
// 0 in the copy together with the install file's time keeps them from coming in again until that
// time changes.
TEST_F(SettingsFiles, TheInstallFileIsImportedAndMarkedInTheUsersCopy) {
    const std::string install = "[Installation]\r\nMoveToIniDbase=1\r\nAdmin=yes\r\n[Opts]\r\nPercent=70\r\n";
    WriteFile(INSTALL, install);
    Start();
    EXPECT_EQ(Percent(), 70);
    EXPECT_EQ(ReadFile(INSTALL), install) << "the install file itself is never written";
    // The copy opens with the mark turned from 1 to 0 and the new stamp, then the other
    // Installation keys such as Admin, and one empty line goes before the next header. The stamp
    // is what the next start compares with the install file's time.
    EXPECT_EQ(ReadFile(COPY), "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" +
                                  std::to_string(TimeOf(INSTALL)) + "\r\nAdmin=yes\r\n\r\n[Opts]\r\nPercent=70\r\n");
    // The mark is kept among the user's stored values as well as in the copy.
    EXPECT_EQ(UserValue("Installation", "MoveToIniDbase"), "0");

    // 80 differs from the file's 70 and from the default 50, so a second import and a lost user
    // value would both show up.
    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 80) << "the marked copy stands in for the unchanged install file";

    WriteFile(INSTALL, "[Installation]\r\nMoveToIniDbase=1\r\n[Opts]\r\nPercent=60\r\n");
    // The stamp counts whole seconds, and this rewrite can fall within the same second as the
    // first one. Without the 10 seconds added here the install file could pass for unchanged.
    Touch(INSTALL, 10);
    Start();
    EXPECT_EQ(Percent(), 60) << "a changed install file is imported again";
    // This start finds the install file unchanged since the import of 60. The user's 65 set after
    // it must then outlast one more start, which shows that the new stamp was recorded too.
    Start();
    m_store->SetInt(100, 101, 65, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 65);
}

TEST_F(SettingsFiles, WithoutAnInstallFileTheCopyIsExportedAlreadyMarked) {
    Start();
    // With no install file there is no time to record, so the ServerINSTimeStamp line is missing.
    // The values 50 and dflt are the defaults, as nothing has been set yet.
    EXPECT_EQ(ReadFile(COPY), "[Installation]\r\nMoveToIniDbase=0\r\n\r\n[Opts]\r\nPercent=50\r\nName=dflt\r\n")
        << "only exported keys are written";
    EXPECT_FALSE(Exists(INSTALL));
    // The copy still says Percent=50 while the store now says 70. An import of the copy at the
    // next start would bring back 50; its mark of 0 prevents that.
    m_store->SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    Start();
    EXPECT_EQ(Percent(), 70) << "the export does not bring its values back at the next start";
}

TEST_F(SettingsFiles, ImportModesOneAndTwo) {
    Start();
    m_store->SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    // Percent is already stored when these lines are imported and Fresh is not, so one list shows
    // both how a mode treats a known key and how it treats a new one.
    const CSettingsStore::IniLines lines = {"[Opts]\r\n", "Percent=20\r\n", "Fresh=1\r\n"};
    m_store->ImportIniLines(lines, CSettingsStore::IMPORT_ADD_MISSING);
    EXPECT_EQ(Percent(), 70) << "mode 2 keeps a stored value";
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "1") << "and adds a missing one";
    m_store->ImportIniLines(lines, CSettingsStore::IMPORT_OVERWRITE);
    EXPECT_EQ(Percent(), 20) << "mode 1 overwrites";

    // The same through the install file, on a start that is not forced.
    WriteFile(INSTALL, "[Installation]\r\nMoveToIniDbase=2\r\n[Opts]\r\nPercent=30\r\nLater=2\r\n");
    // The mark 2 in the install file selects the mode that adds missing keys: Percent=30 meets the
    // stored 20 and is passed over, while Later is new and comes in.
    Start();
    EXPECT_EQ(Percent(), 20);
    EXPECT_EQ(Stored("Opts", -1, "Later", -1), "2");
}

TEST_F(SettingsFiles, ReadsIndexesAndSkipsWhatIsNoValue) {
    Start();
    // Each odd line tests one rule. "Before" stands ahead of any header, "=nokey" has no name and
    // "no equals" has no value. "[Broken" lacks its bracket, so the section stays Fonts.0002 and
    // Face lands there. The header after it ends in a bare line feed, and the last line has no
    // line end at all.
    m_store->ImportIniLines({"Before=1\r\n", "[Fonts.0002]\r\n", "Size.0003=12\t\t\r\n", "=nokey\r\n", "no equals\r\n",
                             "; Commented=1\r\n", "[Broken\r\n", "Face=Latin \xE9\r\n", "[Big.12345]\n", "Size.40=1"},
                            CSettingsStore::IMPORT_OVERWRITE);
    EXPECT_EQ(Stored("Fonts", 2, "Size", 3), "12") << "trailing tabs and the line end are dropped";
    EXPECT_EQ(Stored("Fonts", 2, "Face", -1), "Latin \xE9") << "a header without \"]\" is ignored";
    EXPECT_EQ(Stored("Fonts", 2, "", -1), "<absent>");
    EXPECT_EQ(Stored("Fonts", 2, "; Commented", -1), "<absent>");
    EXPECT_EQ(Stored("Big", 12345, "Size", 40), "1") << "an index of any number of digits";
    // The address names section Fonts with index 2 and no key, so the whole section is listed.
    // What it holds must be exactly the two good lines, which also proves that no skipped line was
    // stored under some other name.
    CByteBuffer list;
    CSettingsKey fonts(0, 2, 0, -1);
    fonts.SetSectionName("Fonts");
    ASSERT_TRUE(m_store->EnumToBuffer(fonts, list, SETTINGS_LEVEL_USER));
    // The list is a run of strings, each ended by a zero byte, with one more zero at the end: 12 +
    // 1 for Size.0003=12, 12 + 1 for the Face entry and 1 to close make 27. The length must be
    // given, since a string built from the literal alone would stop at the first zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.GetData()), list.GetLength()),
              std::string("Size.0003=12\0Face=Latin \xE9\0\0", 27));
}

// Without an Installation section there is no mark that could say the file was already imported.
// The file therefore wins at each start, and the 80 set in between gives way to its 70.
TEST_F(SettingsFiles, AUserSettingsFileWithoutInstallationIsImportedAtEveryStart) {
    WriteFile("user.ini", "; mine\r\n[Opts]\r\nPercent=70\r\n\r\n\r\n[Other]\r\nK=v");
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    // The rewrite evens out the layout: a header that had no empty line before it gets one, the
    // two before [Other] become one, and the last line gains the line end it lacked.
    EXPECT_EQ(ReadFile("user.ini"), "; mine\r\n\r\n[Opts]\r\nPercent=70\r\n\r\n[Other]\r\nK=v\r\n")
        << "rewritten as it was, apart from one empty line before each header";
    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    CPathName path;
    // A settings file named at the start takes the place of the usual copy, so its path is the one
    // reported.
    m_store->GetSettingsFilePath(path);
    EXPECT_EQ(path.Format(PATH_STYLE_UNIX), Path("user.ini").c_str());
}

// Here the user's file already carries the mark 0 and the install file's current time, as an
// earlier import would have left them. Percent thus stays at the default 50 and Fresh is not
// stored.
TEST_F(SettingsFiles, AnInstallFileOfTheRecordedTimeIsNotImportedAgain) {
    WriteFile(INSTALL, "[Opts]\r\nPercent=60\r\nFresh=1\r\n");
    WriteFile("user.ini",
              "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" + std::to_string(TimeOf(INSTALL)) + "\r\n");
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50);
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "<absent>");

    // The time now differs from the recorded one, so the install file is looked at again. It has
    // no mark of its own, and this time Percent=60 does not replace 50, but Fresh comes in.
    Touch(INSTALL, 10);
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50) << "a changed install file only adds what is missing";
    EXPECT_EQ(Stored("Opts", -1, "Fresh", -1), "1");
    // The new time goes into the user's file, so the same version of the install file will match
    // at the next start. The imported keys themselves are not written there.
    EXPECT_EQ(ReadFile("user.ini"),
              "[Installation]\r\nMoveToIniDbase=0\r\nServerINSTimeStamp=" + std::to_string(TimeOf(INSTALL)) + "\r\n");
}

TEST_F(SettingsFiles, TheRewriteKeepsTheRestOfTheInstallationBlock) {
    Start();
    // The Installation block sits between two others, and the mark and the stamp sit between First
    // and Last. This shows that the rewrite moves the block to the front, puts its two own lines
    // at the top and keeps the remaining keys in their order. The last line has no line end and
    // must gain one.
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
    // The new stamp is stored for the user as well, so file and store agree on which install file
    // was imported.
    EXPECT_EQ(UserValue("Installation", "ServerINSTimeStamp"), "1234");

    // A time of -1 means that there is none to record.
    m_store->RewriteIniAfterImport(lines, CPathName(Path("kept.ini").c_str()), -1);
    EXPECT_NE(ReadFile("kept.ini").find("ServerINSTimeStamp=5\r\n"), std::string::npos)
        << "without a new time the old stamp stays";
}

TEST_F(SettingsFiles, FindsValuesInTheLineList) {
    // The search compares beginnings. "[Installation2]" begins like the section asked for and
    // opens the search, Key=0 lies in another section, ";Key=1" begins with a semicolon, and
    // KeyLonger=2 is the first line that begins with Key. "Key =3" comes too late to count.
    const CSettingsStore::IniLines lines = {"[Other]\r\n", "Key=0\r\n",       "[Installation2]\r\n",
                                            ";Key=1\r\n",  "KeyLonger=2\r\n", "Key =3\r\n"};
    CCharString value;
    EXPECT_TRUE(CSettingsStore::IniGetValue(lines, "Installation", "Key", value));
    // The value is returned with its line end, so a caller that wants the bare text has to strip
    // it.
    EXPECT_EQ(value, "2\r\n") << "a header that begins with the name counts, and so does a longer key";
    EXPECT_FALSE(CSettingsStore::IniGetValue(lines, "Missing", "Key", value));
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    // A folder under the file's name makes reading fail for each user, root included, without
    // touching permissions.
    std::filesystem::create_directories(m_root / "folder.ini");
    Start("1.0", true, Path("folder.ini").c_str());
    // Stops the test if no message was shown, since the next line reads the first entry.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, CCharString("unreadable ") + Path("folder.ini").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "folder.ini"));

    // Root can read a file whatever its permission bits say, so the locked file proves nothing
    // when the tests run as root.
    if (geteuid() != 0) {
        WriteFile("locked.ini", "[Opts]\r\nPercent=70\r\n");
        chmod(Path("locked.ini").c_str(), 0);
        Start("1.0", true, Path("locked.ini").c_str());
        // The permissions come back before the check, because ReadFile would otherwise fail on the
        // locked file just as the store did.
        chmod(Path("locked.ini").c_str(), 0600);
        EXPECT_EQ(ReadFile("locked.ini"), "[Opts]\r\nPercent=70\r\n") << "never overwritten by an export";
        EXPECT_EQ(m_presenter.m_shown.size(), 2u);
    }
}

// A disk that fills up while a settings file is written leaves the file as it was, and the user is told.
TEST_F(SettingsFiles, AFullDiskLeavesTheSettingsFileAsItWas) {
    // A user settings file of 26 KB, in the form its rewrite after the import keeps byte for byte.
    std::string user = "\r\n[Opts]\r\nPercent=70\r\n";
    // One block takes 122 bytes: 2 + 10 + 2 for the empty line and the header, then 6 + 100 + 2
    // for the value line. From the 22 bytes at the start, 213 blocks bring the text to 26008.
    // Counting from 1000 keeps the section index at four digits, the width the store itself
    // writes, so the rewrite has nothing to change.
    for (int i = 0; user.size() < 26000; ++i)
        user += "\r\n[Pad." + std::to_string(1000 + i) + "]\r\nValue=" + std::string(100, 'p') + "\r\n";
    WriteFile("user.ini", user);
    {
        // A limit of 8192 bytes lets the rewrite of 26008 begin but not end. The limit belongs to
        // the block, and the start after it relies on having room again.
        const CFileSizeLimit fullDisk(8192);
        Start("1.0", true, Path("user.ini").c_str());
    }
    EXPECT_EQ(ReadFile("user.ini"), user);
    // One failed write gives one message.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, CCharString("unwritable ") + Path("user.ini").c_str());
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 70);
    EXPECT_EQ(ReadFile("user.ini"), user) << "rewritten whole once there is room";

    // The user's copy of a missing install file, exported afresh, does not appear half written.
    {
        // 16 bytes hold just the first line of the export, "[Installation]" with its line end. A
        // copy written in place would be left behind with that line alone.
        const CFileSizeLimit fullDisk(16);
        Start();
    }
    EXPECT_FALSE(Exists(COPY));
    ASSERT_EQ(m_presenter.m_shown.size(), 2u);
    EXPECT_EQ(m_presenter.m_shown[1].m_text, CCharString("unwritable ") + Path(COPY).c_str());
}

TEST_F(SettingsFiles, ALineEndInAValueInjectsNoKey) {
    Start();
    // Written out as it is, this value would fill two lines, and the second would read as the key
    // Percent with the value 99.
    const CCharString text("first\r\nPercent=99");
    ASSERT_TRUE(m_store->SetString(100, 103, text, SETTINGS_LEVEL_USER));
    CCharString read;
    EXPECT_TRUE(m_store->GetString(100, 103, read, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(read, text) << "read back as one value";
    EXPECT_EQ(Percent(), 50);

    // The settings file has no escapes: the export leaves the value out rather than write two lines.
    Start("1.0", true, Path("user.ini").c_str());
    // Percent is exported and the other value is missing, though both are exported keys. Leaving
    // it out loses nothing, since the store still holds it.
    EXPECT_EQ(ReadFile("user.ini"), "\r\n[Opts]\r\nPercent=50\r\n");
    // This start reads the exported file back. A key the file does not mention keeps its stored
    // value, so the text with the line end is still there afterwards.
    Start("1.0", true, Path("user.ini").c_str());
    EXPECT_EQ(Percent(), 50);
    EXPECT_TRUE(m_store->GetString(100, 103, read, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(read, text);
}

namespace {

// Tests create their hives themselves, so that several can be open on one file at the same time.
class SettingsHive : public TempFolderTest {};

CCharString Query(CSettingsHive& hive, const char* key, const char* name) {
    CCharString data("<absent>");
    hive.QueryValue(key, name, data);
    return data;
}

} // namespace

TEST_F(SettingsHive, ReadsAHandWrittenFile) {
    // The file separates key levels with a slash, while callers use a backslash. Both kinds of
    // line end are accepted, and blank lines and lines without an equals sign are passed over.
    // "ignored" comes before any header and "Lost" follows a header that names no key, so neither
    // is found under the keys around it.
    WriteFile("machine.conf", "# comment\r\n"
                              "; another\r\n"
                              "ignored=before any key\r\n"
                              "[tesvik/Fonts.0003]\r\n"
                              "Size.0003=12\r\n"
                              "  \t\r\n"
                              "no equals sign\r\n"
                              "Face= Latin Modern \r\n"
                              "[tesvik/Paths]\n"
                              "Tex=/usr/bin/tex\\tx\\\\y\\x41\\q\n"
                              "=empty name\n"
                              "[]\n"
                              "Lost=no key\n");
    CSettingsHive hive(Path("machine.conf").c_str(), false);
    // No header names tesvik by itself; the key exists because others lie below it.
    EXPECT_TRUE(hive.KeyExists("tesvik"));
    EXPECT_TRUE(hive.KeyExists("TESVIK\\fonts.0003")) << "names compare ignoring case";
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "Size.0003"), "12");
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "Face"), " Latin Modern ") << "nothing is trimmed";
    EXPECT_EQ(Query(hive, "tesvik\\Paths", "Tex"), "/usr/bin/tex\tx\\yA\\q") << "an unknown escape stays";
    EXPECT_EQ(Query(hive, "tesvik\\Paths", ""), "empty name");
    EXPECT_EQ(Query(hive, "tesvik\\Paths", "Lost"), "<absent>");
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "ignored"), "<absent>");

    // Subkeys and values are listed by position from 0 in the order of the file, and the first
    // position past the end answers false, which is how a caller knows to stop.
    CCharString name, data;
    EXPECT_TRUE(hive.EnumSubKey("tesvik", 0, name));
    EXPECT_EQ(name, "Fonts.0003");
    EXPECT_TRUE(hive.EnumSubKey("tesvik", 1, name));
    EXPECT_EQ(name, "Paths");
    EXPECT_FALSE(hive.EnumSubKey("tesvik", 2, name));
    EXPECT_TRUE(hive.EnumValue("tesvik\\Fonts.0003", 1, name, data));
    EXPECT_EQ(name, "Face");
    EXPECT_FALSE(hive.EnumValue("tesvik\\Fonts.0003", 2, name, data));

    EXPECT_FALSE(hive.CanWrite());
    EXPECT_FALSE(hive.SetValue("tesvik\\Paths", "Tex", "x")) << "the machine hive is read only";
}

TEST_F(SettingsHive, EveryByteRoundTrips) {
    std::string all;
    // Starts at 1, so the value holds the 255 byte values other than zero.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const CCharString bytes(all.data(), static_cast<int>(all.size()));
    // Each of these names has something the file format uses itself: a comment sign, the bracket
    // of a header, the equals sign, the escape character, or blanks at the ends.
    const CCharString awkwardNames[] = {"#hash", ";semi", "[bracket", "a=b", "back\\slash", " blank "};
    {
        CSettingsHive hive(Path("user/settings.conf").c_str(), true);
        // The middle name contains a slash, which separates levels in the file, and a bracket,
        // which ends a header. It has to come back as one level and not as two.
        ASSERT_TRUE(hive.CreateKey("tesvik\\odd/name]\\inner"));
        for (const CCharString& name : awkwardNames)
            ASSERT_TRUE(hive.SetValue("tesvik\\odd/name]\\inner", name, bytes));
    }
    // A second hive object has nothing in memory from the first, so what it answers has gone
    // through the file.
    CSettingsHive again(Path("user/settings.conf").c_str(), false);
    CCharString sub;
    ASSERT_TRUE(again.EnumSubKey("tesvik", 0, sub));
    EXPECT_EQ(sub, "odd/name]");
    for (const CCharString& name : awkwardNames)
        EXPECT_EQ(Query(again, "tesvik\\odd/name]\\inner", name.GetString()), bytes) << name;
    EXPECT_EQ(ReadFile("user/settings.conf").find('\r'), std::string::npos) << "control bytes are escaped";
}

TEST_F(SettingsHive, DeletesKeysWithWhatIsBelowThem) {
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    ASSERT_TRUE(hive.CreateKey("a\\b\\c"));
    ASSERT_TRUE(hive.SetValue("a\\b", "v", "1"));
    // "a\bc" starts with the same letters as "a\b" but is not below it. A delete that compared
    // beginnings without looking at the separator would take it along.
    ASSERT_TRUE(hive.CreateKey("a\\bc"));
    EXPECT_TRUE(hive.DeleteKey("a\\b"));
    EXPECT_FALSE(hive.KeyExists("a\\b\\c"));
    EXPECT_TRUE(hive.KeyExists("a\\bc")) << "a sibling whose name begins alike stays";
    // A key or value that is not there gives false here, whereas the profile file counts deleting
    // a missing value as a success.
    EXPECT_FALSE(hive.DeleteKey("a\\b"));
    EXPECT_FALSE(hive.DeleteValue("a\\bc", "v"));
}

TEST_F(SettingsHive, SeesChangesMadeByAnotherWriter) {
    CSettingsHive reader(Path("settings.conf").c_str(), true);
    CSettingsHive writer(Path("settings.conf").c_str(), true);
    // Asking before the file exists gives the reader an empty state it might hold on to. The later
    // query must still find what the writer has added since.
    EXPECT_FALSE(reader.KeyExists("k"));
    ASSERT_TRUE(writer.CreateKey("k"));
    ASSERT_TRUE(writer.SetValue("k", "v", "1"));
    EXPECT_EQ(Query(reader, "k", "v"), "1");
    // The reader now writes in its turn. Its write has to keep the v that came from the other
    // object, which the next two checks confirm through the writer.
    ASSERT_TRUE(reader.SetValue("k", "w", "2"));
    EXPECT_EQ(Query(writer, "k", "v"), "1");
    EXPECT_EQ(Query(writer, "k", "w"), "2");
}

TEST_F(SettingsHive, BatchWritesOnceAtTheEnd) {
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    // From here to EndBatch changes gather in memory and no file appears. EndBatch does the
    // writing and answers for its success.
    hive.BeginBatch();
    ASSERT_TRUE(hive.CreateKey("k"));
    ASSERT_TRUE(hive.SetValue("k", "v", "1"));
    EXPECT_FALSE(Exists("settings.conf"));
    EXPECT_EQ(Query(hive, "k", "v"), "1") << "the batch's changes are visible at once";
    EXPECT_TRUE(hive.EndBatch());
    CSettingsHive reader(Path("settings.conf").c_str(), false);
    EXPECT_EQ(Query(reader, "k", "v"), "1");
}

// Each rewrite is flushed to the disk, which takes long on a busy machine: a value set to what the file holds already
// leaves the file as it is, while one that another writer changed meanwhile is written again.
TEST_F(SettingsHive, AValueSetToWhatTheFileHoldsLeavesTheFileAsItIs) {
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    ASSERT_TRUE(hive.CreateKey("k"));
    ASSERT_TRUE(hive.SetValue("k", "v", "1"));
    // Every rewrite renames a new file over the old one; a freed inode may come back, its change time does not.
    const auto version = [this] {
        // Inode and change time together identify one version of the file. Equal strings mean that
        // no rewrite took place between two calls, which reading the contents could not show.
        struct stat info {};
        ::stat(Path("settings.conf").c_str(), &info);
        return std::to_string(info.st_ino) + "." + std::to_string(info.st_ctim.tv_sec) + "." +
               std::to_string(info.st_ctim.tv_nsec);
    };
    const std::string written = version();
    EXPECT_TRUE(hive.SetValue("k", "v", "1"));
    EXPECT_EQ(version(), written);
    EXPECT_TRUE(hive.SetValue("K", "V", "1")) << "names compare ignoring case";
    EXPECT_EQ(version(), written);

    CSettingsHive other(Path("settings.conf").c_str(), true);
    // The file now holds 2, while this hive last wrote 1 itself. Comparing with its own memory
    // would make the next SetValue look needless and leave the 2 in place.
    ASSERT_TRUE(other.SetValue("k", "v", "2"));
    EXPECT_TRUE(hive.SetValue("k", "v", "1"));
    EXPECT_EQ(Query(other, "k", "v"), "1") << "the file's value, not the one read before, is compared";
    // Only names are compared loosely. A value that differs by one trailing blank is a change and
    // is written.
    EXPECT_TRUE(hive.SetValue("k", "v", "1 "));
    EXPECT_EQ(Query(other, "k", "v"), "1 ");
}

TEST_F(SettingsHive, AFileThatCannotBeReadIsNeverReplaced) {
    // The folder in the file's place cannot be read as a hive, which is a different case from a
    // missing file: a missing one may be created, this one must be left alone.
    std::filesystem::create_directories(m_root / "settings.conf");
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    EXPECT_FALSE(hive.CanWrite());
    EXPECT_FALSE(hive.CreateKey("k"));
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "settings.conf"));

    // The hive is made while nothing exists at its path. The plain file put there afterwards
    // stands where the folder would have to be, so the write itself fails.
    CSettingsHive nowhere(Path("file/settings.conf").c_str(), true);
    WriteFile("file", "a plain file where a folder should be");
    EXPECT_FALSE(nowhere.CreateKey("k")) << "a failed write is a false result";
    EXPECT_FALSE(nowhere.KeyExists("k")) << "and leaves nothing behind in memory";
}

// The child is stopped by the file-size limit in the middle of writing its new version.
TEST_F(SettingsHive, AWriterKilledMidWriteLeavesTheOldFile) {
    {
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        ASSERT_TRUE(hive.CreateKey("k"));
        ASSERT_TRUE(hive.SetValue("k", "v", "old"));
    }
    // The bytes are kept for comparison, since a damaged file could still happen to give the right
    // value for one key.
    const std::string before = ReadFile("settings.conf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The core limit of 0 keeps the killed child from leaving a core file. The file limit of
        // 4096 bytes is far below the 100000 of the new value, so the system sends SIGXFSZ during
        // the write, and its default action ends the process.
        const rlimit noCore{0, 0}, small{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        hive.SetValue("k", "v", CCharString('n', 100000));
        // Reached only if the signal did not come, and then WIFSIGNALED fails in the parent. _exit
        // ends the child without running the exit handlers it inherited from the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should have died while writing";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(ReadFile("settings.conf"), before);
    // A new hive on the same path comes after the kill, as the next program start would, and must
    // be able to both read and write.
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    EXPECT_EQ(Query(hive, "k", "v"), "old");
    EXPECT_TRUE(hive.SetValue("k", "v", "new")) << "a leftover temporary file does not block later writes";
    EXPECT_EQ(Query(hive, "k", "v"), "new");
}

TEST_F(SettingsHive, TwoWritersKeepEachOthersValues) {
    CSettingsHive first(Path("settings.conf").c_str(), true);
    CSettingsHive second(Path("settings.conf").c_str(), true);
    ASSERT_TRUE(first.CreateKey("k"));
    // The first hive collects its change while the second writes to the file. Had EndBatch written
    // out the state seen at BeginBatch, b and the new subkey would be lost.
    first.BeginBatch();
    ASSERT_TRUE(first.SetValue("k", "a", "1"));
    ASSERT_TRUE(second.SetValue("k", "b", "2")) << "written while the first writer's batch is open";
    ASSERT_TRUE(second.CreateKey("k\\sub"));
    ASSERT_TRUE(first.EndBatch());
    CSettingsHive reader(Path("settings.conf").c_str(), false);
    EXPECT_EQ(Query(reader, "k", "a"), "1");
    EXPECT_EQ(Query(reader, "k", "b"), "2") << "the batch was written on top of the other writer's version";
    EXPECT_TRUE(reader.KeyExists("k\\sub"));
    // The writer of the batch has taken over the other's value as well, so its own view matches
    // the file.
    EXPECT_EQ(Query(first, "k", "b"), "2");
}

// Two processes write values in turns as fast as they can; each write is a whole reload, change and replacement.
TEST_F(SettingsHive, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int WRITES = 60;
    {
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        ASSERT_TRUE(hive.CreateKey("k"));
    }
    // Run once in the child and once in the parent, each with a hive object of its own, so the two
    // share nothing but the file. The key names differ by prefix, and a lost update thus shows up
    // as a missing name.
    const auto writeAll = [&](const char* prefix) {
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        bool all = true;
        // SetValue stands on the left of the &&, so the remaining writes are still made after one
        // has failed.
        for (int i = 0; i < WRITES; ++i)
            all = hive.SetValue("k", CCharString(prefix) + std::to_string(i).c_str(), "v") && all;
        return all;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, as its test results would not reach the parent, and
    // leaves by _exit so that it does not go on to run the remaining tests.
    if (child == 0)
        _exit(writeAll("child") ? 0 : 1);
    // The parent writes before it waits. With waitpid first, the child would be finished by then
    // and the two would not compete for the file.
    EXPECT_TRUE(writeAll("parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write of the child answered true";

    CSettingsHive reader(Path("settings.conf").c_str(), false);
    // Looks for 60 names of each prefix, 120 in all, and counts those that do not read back.
    int missing = 0;
    for (const char* prefix : {"child", "parent"}) {
        for (int i = 0; i < WRITES; ++i)
            missing += Query(reader, "k", (CCharString(prefix) + std::to_string(i).c_str()).GetString()) != "v";
    }
    EXPECT_EQ(missing, 0);
}

// The reader takes files of up to 64 MiB; a value that would make the file larger is refused and the rest stays.
TEST_F(SettingsHive, AValueTooLargeForTheReaderIsRefused) {
    // 65 << 20 is 68157440 bytes, 1 MiB above the limit of 67108864, so the value is too large
    // even before its name and header are added.
    const CCharString huge('x', 65 << 20);
    {
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        ASSERT_TRUE(hive.CreateKey("k"));
        ASSERT_TRUE(hive.SetValue("k", "kept", "1"));
        EXPECT_FALSE(hive.SetValue("k", "huge", huge));
        hive.BeginBatch();
        EXPECT_TRUE(hive.SetValue("k", "batched", "2"));
        EXPECT_FALSE(hive.SetValue("k", "huge", huge)) << "refused at once inside a batch too";
        EXPECT_TRUE(hive.EndBatch()) << "and the rest of the batch is written";
        EXPECT_EQ(Query(hive, "k", "huge"), "<absent>");
    }
    CSettingsHive reader(Path("settings.conf").c_str(), false);
    EXPECT_EQ(Query(reader, "k", "kept"), "1");
    EXPECT_EQ(Query(reader, "k", "batched"), "2");
    // The file holds a few short lines, so a size under 1024 shows that no part of the huge value
    // was written.
    EXPECT_LT(std::filesystem::file_size(m_root / "settings.conf"), 1024u);
}

namespace {

// A machine file with two sections and an empty user hive, both in the test's folder.
class RegistryStore : public TempFolderTest {
protected:
    // The user's file does not exist at first. A test that finds it later knows that the store
    // created it.
    void SetUp() override {
        TempFolderTest::SetUp();
        WriteFile("machine.conf", "[root/Fonts]\n"
                                  "Face=Latin Modern\n"
                                  "Size=10\n"
                                  "[root/Paths]\n"
                                  "Tex=/usr/bin/tex\n");
        m_store = std::make_unique<CRegistryStore>("root", Path("machine.conf").c_str(),
                                                   Path("user/settings.conf").c_str(), nullptr);
    }

    // With both ids 0 the names decide, and -1 means no index. Key("Fonts", "Size", 12, 3) is thus
    // Fonts.0012 with Size.0003.
    static CSettingsKey Key(const char* section, const char* key, int sectionIndex = -1, int keyIndex = -1) {
        CSettingsKey address(0, sectionIndex, 0, keyIndex);
        address.SetSectionName(section);
        address.SetKeyName(key);
        return address;
    }

    // Reads user first and then machine unless told otherwise; "<absent>" marks a lookup that
    // found nothing.
    CCharString Read(const CSettingsKey& key, int level = SETTINGS_LEVEL_USER_MACHINE) {
        CCharString text("<absent>");
        m_store->ReadValue(key, text, level);
        return text;
    }

    // Takes the packed list apart. BufferNextString moves the position on past the string it hands
    // out and answers false at the end of the list.
    static std::vector<std::string> Names(const CByteBuffer& list) {
        std::vector<std::string> names;
        uint32_t position = 0;
        CCharString name;
        while (BufferNextString(list, position, name))
            names.push_back(name.GetString());
        return names;
    }

    std::unique_ptr<CRegistryStore> m_store;
};

} // namespace

TEST_F(RegistryStore, ReadsThroughTheChain) {
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Latin Modern");
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_USER), "<absent>");
    EXPECT_EQ(Read(Key("Fonts", "")), "<absent>") << "an empty key name reads nothing";
    EXPECT_EQ(Read(Key("", "Face")), "<absent>");

    // From here the two levels hold different values, so the order of the search becomes visible:
    // user before machine gives Times, and machine before user gives Latin Modern.
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Face"), "Times", SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Times");
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_MACHINE), "Latin Modern");
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_MACHINE_USER), "Latin Modern");
}

TEST_F(RegistryStore, ANewUserSectionStartsAsACopyOfTheMachineSection) {
    // The user hive has no Fonts yet. Writing Bold creates it and brings Face and Size over from
    // the machine, since a user section hides the machine's section of the same name and the old
    // values would otherwise vanish.
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Bold"), "1", SETTINGS_LEVEL_USER_MACHINE));
    CSettingsHive user(Path("user/settings.conf").c_str(), false);
    CCharString text;
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Face", text));
    EXPECT_EQ(text, "Latin Modern");
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Size", text));
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Bold", text));
    // Copying covers the section written to and no other.
    EXPECT_FALSE(user.KeyExists("root\\Paths"));
    EXPECT_EQ(ReadFile("machine.conf").find("Bold"), std::string::npos) << "the machine file is never written";

    // A section the machine does not have either is simply created.
    ASSERT_TRUE(m_store->WriteValue(Key("New", "K"), "v", SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("New", "K")), "v");
}

TEST_F(RegistryStore, TheMachineHiveIsReadOnly) {
    EXPECT_FALSE(m_store->WriteValue(Key("Fonts", "Face"), "x", SETTINGS_LEVEL_MACHINE));
    // This chain begins with the machine hive, which cannot be written. The write fails there and
    // does not move on to the user hive.
    EXPECT_FALSE(m_store->WriteValue(Key("Other", "K"), "x", SETTINGS_LEVEL_MACHINE_USER))
        << "the section is created in the chain's first hive only";
    EXPECT_FALSE(m_store->Delete(Key("Paths", "Tex"), SETTINGS_LEVEL_MACHINE));
    EXPECT_EQ(Read(Key("Paths", "Tex")), "/usr/bin/tex");
    // Refused writes leave no trace: not even an empty user file appears.
    EXPECT_FALSE(Exists("user/settings.conf"));
}

TEST_F(RegistryStore, ValueNamesCarryTheKeyIndex) {
    // An index is joined to the name with a dot and filled up to four digits, so 3 gives
    // Size.0003. 12345 already has more and stays as it is. The same form serves for sections, as
    // in Sizes.0002.
    ASSERT_TRUE(m_store->WriteValue(Key("Sizes", "Size", -1, 3), "12", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Sizes", "Size", 2, 12345), "14", SETTINGS_LEVEL_USER));
    CSettingsHive user(Path("user/settings.conf").c_str(), false);
    CCharString text;
    EXPECT_TRUE(user.QueryValue("root\\Sizes", "Size.0003", text));
    EXPECT_EQ(text, "12");
    EXPECT_TRUE(user.QueryValue("root\\Sizes.0002", "Size.12345", text));
    EXPECT_EQ(text, "14");
    EXPECT_EQ(Read(Key("Sizes", "Size", -1, 3)), "12");
    // A name without an index is a value of its own and does not stand in for the numbered ones.
    EXPECT_EQ(Read(Key("Sizes", "Size")), "<absent>");
}

TEST_F(RegistryStore, ValuesOfAnyLengthReadBackWhole) {
    // Each length overwrites the last one, growing from 511 to 100000 bytes. A reader with a
    // buffer of fixed size would return the longer texts cut off.
    for (int length : {511, 512, 600, 2000, 100000}) {
        const CCharString text('v', length);
        ASSERT_TRUE(m_store->WriteValue(Key("Long", "Text"), text, SETTINGS_LEVEL_USER));
        EXPECT_EQ(Read(Key("Long", "Text")), text) << length;
        // The same text is fetched through the enumeration too, as a second way of reading that
        // must return it whole.
        auto handle = m_store->BeginEnum(Key("Long", ""), SETTINGS_LEVEL_USER);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(m_store->EnumNext(handle.get()), CRegistryStore::ENUM_KEY);
        CCharString enumerated;
        EXPECT_TRUE(m_store->EnumGetValue(handle.get(), enumerated));
        EXPECT_EQ(enumerated, text) << length;
    }
}

TEST_F(RegistryStore, Deletes) {
    // This write also copies Size into the user's Fonts. After Face is deleted below, that section
    // still exists with Size=10, so the search ends there and does not go on to the machine's
    // Face.
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Face"), "Times", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Mine", "K"), "v", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(m_store->Delete(Key("Fonts", "Face"), SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Fonts", "Face")), "<absent>") << "the user section still hides the machine's";
    EXPECT_EQ(Read(Key("Fonts", "Size")), "10");
    EXPECT_TRUE(m_store->Delete(Key("Fonts", ""), SETTINGS_LEVEL_USER));
    // With the user's section gone as a whole, nothing hides the machine's values any more.
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Latin Modern");
    EXPECT_FALSE(m_store->Delete(Key("Fonts", ""), SETTINGS_LEVEL_USER));
    EXPECT_FALSE(m_store->Delete(Key("", "K"), SETTINGS_LEVEL_USER));

    // An address without section or key clears the user's whole level. Machine values remain
    // readable.
    EXPECT_TRUE(m_store->Delete(CSettingsKey(), SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Mine", "K")), "<absent>");
    EXPECT_EQ(Read(Key("Paths", "Tex")), "/usr/bin/tex");
}

TEST_F(RegistryStore, ListsSections) {
    ASSERT_TRUE(m_store->WriteValue(Key("Mine", "K"), "v", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Paths", "K"), "v", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "K", 2), "v", SETTINGS_LEVEL_USER));
    CByteBuffer list;
    EXPECT_TRUE(m_store->ListSections(CSettingsKey(), list, SETTINGS_LEVEL_USER_MACHINE));
    // The user's sections come first, then those the machine adds. Paths is in both hives and is
    // listed once.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Mine", "Paths", "Fonts.0002", "Fonts"}))
        << "a name that merely begins like a listed one is listed too";
    // Each name is counted with its closing zero, 5 + 6 + 11 + 6, and one more zero ends the list,
    // 29 bytes in all.
    EXPECT_EQ(list.GetLength(), 5 + 6 + 11 + 6 + 1u);

    CByteBuffer from;
    EXPECT_TRUE(m_store->ListSections(Key("Paths", ""), from, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Names(from), (std::vector<std::string>{"Paths", "Fonts.0002", "Fonts"}));
    CByteBuffer after;
    // A key name in the start address moves the start past its section, so Paths itself drops out
    // of the list.
    EXPECT_TRUE(m_store->ListSections(Key("Paths", "K"), after, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Fonts.0002", "Fonts"}));

    CRegistryStore empty("root", Path("none.conf").c_str(), Path("none2.conf").c_str(), nullptr);
    CByteBuffer nothing;
    EXPECT_FALSE(empty.ListSections(CSettingsKey(), nothing, SETTINGS_LEVEL_USER_MACHINE));
    // Even a list with nothing in it has its two closing bytes, so length 0 is not the test for an
    // empty one.
    EXPECT_EQ(nothing.GetLength(), 2u);
}

TEST_F(RegistryStore, EnumeratesFromAValueOnward) {
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Size", -1, 1), "11", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Size", -1, 2), "12", SETTINGS_LEVEL_USER));
    // The user's Fonts now holds Face, Size, Size.0001 and Size.0002; Paths comes from the machine.
    auto handle = m_store->BeginEnum(Key("Fonts", "Face"), SETTINGS_LEVEL_USER_MACHINE);
    ASSERT_NE(handle, nullptr);
    // One expected answer of EnumNext with the address and value that belong to it.
    struct Step {
        int kind;
        const char* section;
        const char* key;
        int keyIndex;
        const char* value;
    };
    // The walk starts after the named value, so Face is not repeated. The kind tells what changed
    // since the last step: another key name, the same name with another index, or another section.
    // The machine's Fonts is not visited, because the user's section of that name takes its place.
    const Step steps[] = {
        {CRegistryStore::ENUM_KEY, "Fonts", "Size", -1, "10"},
        {CRegistryStore::ENUM_KEY_INDEX, "Fonts", "Size", 1, "11"},
        {CRegistryStore::ENUM_KEY_INDEX, "Fonts", "Size", 2, "12"},
        {CRegistryStore::ENUM_NEW_SECTION, "Paths", "Tex", -1, "/usr/bin/tex"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(m_store->EnumNext(handle.get()), step.kind) << step.key << step.keyIndex;
        CSettingsKey key;
        CCharString value;
        EXPECT_TRUE(m_store->EnumGetKey(handle.get(), key));
        EXPECT_TRUE(m_store->EnumGetValue(handle.get(), value));
        EXPECT_EQ(key.m_sectionName, step.section);
        EXPECT_EQ(key.m_keyName, step.key);
        EXPECT_EQ(key.m_keyIndex, step.keyIndex);
        EXPECT_EQ(value, step.value);
    }
    EXPECT_EQ(m_store->EnumNext(handle.get()), CRegistryStore::ENUM_NO_SECTION);
    // EndEnum takes the handle by reference and clears it, so a later call with it is the null
    // case checked next.
    m_store->EndEnum(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(m_store->EnumNext(nullptr), CRegistryStore::ENUM_OPEN_FAILED);

    // Enumeration has to begin at something that exists; a start value that is not there gives no
    // handle.
    EXPECT_EQ(m_store->BeginEnum(Key("Fonts", "Missing"), SETTINGS_LEVEL_USER_MACHINE), nullptr);
    CSettingsEnum forged;
    // EnumNext looks at the tag before it uses a handle, and a struct without the right one is
    // answered like a null handle.
    forged.m_tag = 0;
    EXPECT_EQ(m_store->EnumNext(&forged), CRegistryStore::ENUM_OPEN_FAILED);
}

TEST_F(RegistryStore, ParsesAndBuildsKeyPaths) {
    CSettingsKey key;
    EXPECT_TRUE(m_store->ParseKeyPath("root\\Fonts.0012", key));
    EXPECT_EQ(key.m_sectionName, "Fonts");
    EXPECT_EQ(key.m_sectionIndex, 12);
    EXPECT_TRUE(key.m_keyName.IsEmpty());
    // The same key object is parsed into again. The section index must go back from 12 to -1, so
    // nothing of the first path is carried over.
    EXPECT_TRUE(m_store->ParseKeyPath("root\\Fonts\\Size.12345", key));
    EXPECT_EQ(key.m_sectionIndex, -1);
    EXPECT_EQ(key.m_keyName, "Size");
    EXPECT_EQ(key.m_keyIndex, 12345) << "an index of five digits reads back whole";

    CCharString path;
    EXPECT_TRUE(m_store->BuildKeyPath(Key("Fonts", "Size", 12, 3), path, false));
    EXPECT_EQ(path, "root\\Fonts.0012\\Size.0003");
    // The last argument asks for the section's path alone, without the key.
    EXPECT_TRUE(m_store->BuildKeyPath(Key("Fonts", "Size", 12, 3), path, true));
    EXPECT_EQ(path, "root\\Fonts.0012");
    EXPECT_FALSE(m_store->BuildKeyPath(Key("", "Size"), path, false));

    CRegistryStore defaulted("", Path("m").c_str(), Path("u").c_str(), nullptr);
    EXPECT_EQ(defaulted.GetRootPath(), CRegistryStore::DEFAULT_ROOT);
}

TEST(UserSettingsFolder, FollowsXdgConfigHome) {
    // getenv returns a pointer into the environment, which setenv may make invalid. The text is
    // copied at once, and later the pointer is only compared with null.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(UserSettingsFolder(), "/tmp/xdg-test/tesvik");
    // A folder that does not start with a slash is not accepted, and the folder under HOME is used
    // instead.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // HOME may itself be unset or relative where the tests run, and then there is no expected path
    // to compare with.
    if (!home.empty() && home[0] == '/') {
        EXPECT_EQ(UserSettingsFolder(), (home + "/.config/tesvik").c_str());
    }
    // The environment belongs to the whole test process, so it is put back for the tests that
    // follow. A variable that was not set is removed, not set to empty text, since the two are
    // different states.
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

namespace {

// Names by id: section 10 "Font", keys 11 "Size", 12 "Face", 13 "Style"; section 20 "Other".
class ProfileFile : public TempFolderTest {
protected:
    // The first values are the name ids set up below. NO_INDEX leaves the number off a name, and
    // WHOLE asks for the entire value, where a field number from 1 up picks one part between
    // commas.
    enum : int { FONT = 10, SIZE = 11, FACE = 12, STYLE = 13, OTHER = 20, NO_INDEX = -1, WHOLE = -1 };

    void SetUp() override {
        TempFolderTest::SetUp();
        m_module.SetString(FONT, "Font");
        m_module.SetString(SIZE, "Size");
        m_module.SetString(FACE, "Face");
        m_module.SetString(STYLE, "Style");
        m_module.SetString(OTHER, "Other");
    }

    CPathName ProfilePath(const char* name = "profile.ini") const { return CPathName(Path(name).c_str()); }

    // A value that was found but is empty gives empty text, while "<absent>" means that GetValue
    // did not set one.
    CCharString Get(CProfileFile& file, int section, int sectionIndex, int key, int field = WHOLE) {
        CCharString value("<absent>");
        file.GetValue(section, sectionIndex, key, NO_INDEX, field, value);
        return value;
    }

    static std::vector<std::string> Entries(const CByteBuffer& buffer) {
        std::vector<std::string> entries;
        uint32_t position = 0;
        CCharString entry;
        while (BufferNextString(buffer, position, entry))
            entries.push_back(entry.GetString());
        return entries;
    }

    // Supplies the names for the numeric ids. It is a member of the fixture, so it outlives the
    // files that the tests create with a pointer to it.
    CResourceModule m_module;
};

} // namespace

TEST_F(ProfileFile, ReadsValuesAndFields) {
    WriteFile("profile.ini", "; comment\n[font3]\nsize = 12 \nFace=Latin Modern,Roman, bold  \nStyle\n[Other]\nSize=9");
    CProfileFile file(ProfilePath(), false, &m_module);
    // Section 10 with index 3 is looked up as Font3, without the dot and the zeros that the store
    // uses, and finds "[font3]" whatever the case. The blank after the equals sign belongs to the
    // value; the one at the end does not.
    EXPECT_EQ(Get(file, FONT, 3, SIZE), " 12") << "the name may be followed by a blank; the value is right-trimmed";
    // Fields count from 1: "Latin Modern", "Roman" and " bold" with its leading blank. A field
    // past the last one is empty, not absent, because the key itself exists.
    EXPECT_EQ(Get(file, FONT, 3, FACE, 2), "Roman");
    EXPECT_EQ(Get(file, FONT, 3, FACE, 3), " bold");
    EXPECT_EQ(Get(file, FONT, 3, FACE, 4), "");
    EXPECT_EQ(Get(file, FONT, 3, STYLE), "<absent>") << "a key line without \"=\" holds no value";
    EXPECT_EQ(Get(file, OTHER, NO_INDEX, SIZE), "9");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "<absent>");
    EXPECT_EQ(Get(file, FONT, 3, 99), "<absent>") << "a key without a name resource";

    // The second argument makes section names case sensitive, so Font3 no longer finds "[font3]".
    CProfileFile exact(ProfilePath(), true, &m_module);
    EXPECT_EQ(Get(exact, FONT, 3, SIZE), "<absent>") << "section names can be looked up exactly";

    // Six bytes hold five characters and the closing zero, so "Latin Modern" is cut to "Latin".
    // The length reported is that of the text delivered, 5, and not that of the full value.
    char buffer[6];
    int length = -1;
    EXPECT_TRUE(file.GetValueByName("Font3", "Face", buffer, sizeof buffer, length));
    EXPECT_STREQ(buffer, "Latin");
    EXPECT_EQ(length, 5);
    EXPECT_FALSE(file.GetValueByName("Font3", "Missing", buffer, sizeof buffer, length));
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileFile, NewLinesTakeTheFilesLineEnd) {
    // The file ends its lines one way, and both a new key and a new section must follow it. The
    // new section also gets an empty line in front.
    for (const std::string end : {"\n", "\r\n"}) {
        WriteFile("profile.ini", "[Font]" + end + "Size=10" + end);
        CProfileFile file(ProfilePath(), false, &m_module);
        EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, WHOLE, "Roman"));
        EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, SIZE, NO_INDEX, WHOLE, "9"));
        EXPECT_EQ(ReadFile("profile.ini"),
                  "[Font]" + end + "Size=10" + end + "Face=Roman" + end + end + "[Other]" + end + "Size=9" + end);
    }
}

TEST_F(ProfileFile, ANewKeyGoesBeforeTheEmptyLinesThatEndItsSection) {
    WriteFile("profile.ini", "[Font]\r\nSize=10\r\n\r\n\r\n[Other]\r\nSize=9\r\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, WHOLE, "Roman"));
    // Writing field 3 of a key that does not exist yet fills the fields before it with nothing,
    // which gives ",,bold".
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, STYLE, NO_INDEX, 3, "bold"));
    EXPECT_EQ(ReadFile("profile.ini"),
              "[Font]\r\nSize=10\r\nFace=Roman\r\nStyle=,,bold\r\n\r\n\r\n[Other]\r\nSize=9\r\n");
}

TEST_F(ProfileFile, ChangesAndRemovesValues) {
    // The file mixes its line ends on purpose and has none after the last line.
    WriteFile("profile.ini", "[Font]\nSize=10\r\nFace=a,b\n[Other]\nSize=9");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    // Face has two fields, so setting the fourth adds an empty third: "a,b" becomes "a,b,,d".
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, 4, "d"));
    EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, FACE, NO_INDEX, WHOLE, "x"));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=12\r\nFace=a,b,,d\n[Other]\nSize=9\nFace=x\n")
        << "a changed line keeps its own line end; a last line without one gets one before a new line";
    EXPECT_TRUE(file.DeleteValue(FONT, NO_INDEX, SIZE, NO_INDEX));
    EXPECT_TRUE(file.DeleteValue(FONT, NO_INDEX, STYLE, NO_INDEX)) << "deleting what is not there succeeds";
    EXPECT_TRUE(file.SetValueByName("Other", "Face", ""));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nFace=a,b,,d\n[Other]\nSize=9\n");
    EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, STYLE, NO_INDEX, WHOLE, "")) << "an empty new value changes nothing";
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nFace=a,b,,d\n[Other]\nSize=9\n");
}

TEST_F(ProfileFile, DeletesSections) {
    WriteFile("profile.ini", "[Font]\nSize=10\n\n[Other]\nSize=9\n[Last]\nK=v\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.DeleteSection("Last"));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n\n[Other]\nSize=9\n") << "the file ends at its header";
    // A null key means the section itself. The empty line after its last key goes with it, so the
    // file then starts at the next header.
    EXPECT_TRUE(file.SetValueByName("Font", nullptr, ""));
    EXPECT_EQ(ReadFile("profile.ini"), "[Other]\nSize=9\n");
    // A missing section gives false, unlike a missing value, whose deletion succeeds.
    EXPECT_FALSE(file.DeleteSection("Font"));
    EXPECT_EQ(Get(file, OTHER, NO_INDEX, SIZE), "9") << "the index follows the moved sections";
}

TEST_F(ProfileFile, ListsSectionsAndTheirLines) {
    WriteFile("profile.ini", "[Font]\n  Size=10  \n;comment\n\n\tFace=x\n[Other]\n[Font2]\nK=v\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    CByteBuffer lines;
    EXPECT_TRUE(file.ReadSection(FONT, NO_INDEX, lines));
    // Blanks and tabs around a line are removed, and comments and empty lines are left out.
    EXPECT_EQ(Entries(lines), (std::vector<std::string>{"Size=10", "Face=x"}));
    // "Size=10" and "Face=x" take 8 and 7 bytes with their closing zeros, and one more zero ends
    // the list.
    EXPECT_EQ(lines.GetLength(), 8 + 7 + 1u);
    CByteBuffer empty;
    // A section that exists but has no lines succeeds with the two-byte empty list; false is kept
    // for one that cannot be read.
    EXPECT_TRUE(file.ReadSection(OTHER, NO_INDEX, empty));
    EXPECT_EQ(empty.GetLength(), 2u);

    std::vector<std::string> names;
    // The position starts at 0 and is moved on by NextSection, so the caller just keeps it between
    // calls.
    int position = 0;
    CCharString name;
    CByteBuffer section;
    while (file.NextSection(position, name, section))
        names.push_back(name.GetString());
    // Sorted because the order in which the sections are handed out is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Font", "Font2", "Other"}));
}

TEST_F(ProfileFile, SixteenThousandSectionsAreWalkedInLinearTime) {
    constexpr int kSections = 16000;
    std::string text;
    for (int index = 0; index < kSections; ++index)
        text += "[Section" + std::to_string(index) + "]\nKey=" + std::to_string(index) + "\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    // Open around the walk, as the style loader holds it.
    const auto start = std::chrono::steady_clock::now();
    // Holding the file open spans the whole walk, so the 16000 steps do not each have to open it
    // again.
    ASSERT_TRUE(file.Open(CProfileFile::MODE_READ));
    std::vector<bool> seen(kSections);
    int position = 0;
    CCharString name;
    CByteBuffer lines;
    // Each step gets a fresh buffer, so the entries compared are those of one section.
    for (; file.NextSection(position, name, lines); lines = CByteBuffer()) {
        // Skips the seven letters of "Section" to reach the number, which then gives the expected
        // name and value.
        const int index = atoi(name.GetString() + 7);
        ASSERT_EQ(name, CCharString(("Section" + std::to_string(index)).c_str()));
        ASSERT_EQ(Entries(lines), std::vector<std::string>{"Key=" + std::to_string(index)});
        seen[index] = true;
    }
    file.Close();
#ifdef TESVIK_ADDRESS_SANITIZER
    // The sanitized debug build runs about ten times slower.
    const auto budget = std::chrono::milliseconds(5000);
#else
    const auto budget = std::chrono::milliseconds(500);
#endif
    // 500 ms for 16000 sections allows about 31 microseconds each. A walk that searched from the
    // first section at each step would pass some 128 million sections and overrun it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, budget);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kSections);
}

TEST_F(ProfileFile, AnEditBetweenOpensIsSeen) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
    // The text grows from 15 to 30 bytes and the section moves, so an answer from the earlier
    // reading would be wrong in both value and place.
    WriteFile("profile.ini", "[Other]\nSize=9\n[Font]\nSize=11\n");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "11") << "also within the same second";
    WriteFile("profile.ini", "[Font]\nSize=12\n[Other]\nSize=9\n");
    // Both versions are 30 bytes long, so the size does not give this edit away. The time moved by
    // an hour does.
    std::filesystem::last_write_time(m_root / "profile.ini",
                                     std::filesystem::last_write_time(m_root / "profile.ini") + std::chrono::hours(1));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
}

TEST_F(ProfileFile, NestedOpensWriteOnceAtTheLastClose) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    // Gives the file permissions that a newly created one would hardly have, so the check at the
    // end shows whether the rewrite carried them over.
    chmod(Path("profile.ini").c_str(), 0640);
    CProfileFile file(ProfilePath(), false, &m_module);
    ASSERT_TRUE(file.Open(CProfileFile::MODE_READ));
    // A file open for reading cannot be raised to writing. The refused Open does not count, so the
    // single Close below is enough to end the reading.
    EXPECT_FALSE(file.Open(CProfileFile::MODE_WRITE));
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12")) << "refused while open for reading";
    file.Close();

    ASSERT_TRUE(file.Open(CProfileFile::MODE_WRITE));
    // The other way round is allowed: a reading Open inside a writing one succeeds, changes are
    // still accepted, and it needs a Close of its own.
    EXPECT_TRUE(file.Open(CProfileFile::MODE_READ));
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    file.Close();
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n") << "changes wait for the last close";
    // The file still says 10, but a reader of the same object already gets the changed value.
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
    file.Close();
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=12\n");
    EXPECT_EQ(std::filesystem::status(m_root / "profile.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(ProfileFile, AMissingFileAnswersFalse) {
    CProfileFile file(ProfilePath("missing.ini"), false, &m_module);
    EXPECT_FALSE(file.Open(CProfileFile::MODE_READ));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "<absent>");
    // Setting a value does not create the file; it has to exist beforehand, even if empty.
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "1"));
    EXPECT_FALSE(file.DeleteSection("Font"));
    CByteBuffer lines;
    EXPECT_FALSE(file.ReadSection(FONT, NO_INDEX, lines));
    EXPECT_FALSE(Exists("missing.ini"));

    WriteFile("empty.ini", "");
    CProfileFile empty(ProfilePath("empty.ini"), false, &m_module);
    EXPECT_TRUE(empty.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "1"));
    // A new section gets its empty line even at the start of an empty file, and lines end in a
    // plain line feed when there is no line to copy from.
    EXPECT_EQ(ReadFile("empty.ini"), "\n[Font]\nSize=1\n");
}

// A full disk stops the replacement of the file: every change answers false and the file stays as it was.
TEST_F(ProfileFile, AChangeThatCannotBeWrittenAnswersFalse) {
    // The padding makes the text more than twice as long as the 4096 bytes allowed below, so no
    // changed version of the file can be written in full.
    const std::string text = "[Font]\nSize=10\n[Other]\nA=1\n[Pad]\nPad=" + std::string(10000, 'p') + "\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    {
        const CFileSizeLimit fullDisk(4096);
        EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
        EXPECT_FALSE(file.SetValueByName("Font", "Face", "Serif"));
        EXPECT_FALSE(file.DeleteValue(FONT, NO_INDEX, SIZE, NO_INDEX));
        EXPECT_FALSE(file.DeleteSection("Other"));
        // Inside an open block SetValue can only say that the change was taken in. The failure
        // appears at the last Close, so a caller has to check its result.
        ASSERT_TRUE(file.Open(CProfileFile::MODE_WRITE));
        EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "13")) << "held until the last close";
        EXPECT_FALSE(file.Close()) << "which answers for it";
    }
    EXPECT_TRUE(ReadFile("profile.ini") == text);
    // Neither the refused 12 nor the 13 held until the Close is still in memory; the object
    // answers again with what the file holds.
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
}

TEST_F(ProfileFile, ALineEndCannotInjectKeysOrSections) {
    const std::string text = "[Font]\r\nSize=10\r\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    // Covers a line end of either kind and a lone carriage return, in the value, the key name and
    // the section name. The call is refused as a whole, so the file stays the same to the byte.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Font", "Face", "first\r\nPercent=99"}, {"Font", "Size", "first\nPercent=99"}, {"Font", "Face", "x\r[Other]"},
        {"Font", "Face\r\nPercent", "99"},       {"Font]\r\n[Other", "Face", "x"},      {"New\nSection", "Face", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(file.SetValueByName(c.section, c.key, c.value)) << c.section << " " << c.key << " " << c.value;
        EXPECT_EQ(ReadFile("profile.ini"), text);
    }
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, 2, "a\nPercent=99")) << "a field likewise";
    EXPECT_EQ(ReadFile("profile.ini"), text);
    char value[16];
    int length = 0;
    // Confirms through the reader that no key Percent came into being.
    EXPECT_FALSE(file.GetValueByName("Font", "Percent", value, sizeof value, length));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
}

// The file is read only up to 64 MiB: a change that would make it larger is refused and the file stays readable.
TEST_F(ProfileFile, AValueTheReaderWouldRefuseIsNotWritten) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    // 65 MiB is past what the reader accepts. If it were written, the file could no longer be read
    // and Size would be lost with it.
    EXPECT_FALSE(file.SetValueByName("Font", "Face", CCharString('x', 65 << 20)));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
}

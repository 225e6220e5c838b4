/*
 * Tests CSettingsHive, which keeps a tree of keys with named values in a text file, by calling it
 * and then checking what it answers and what lies on disk. A hive is built from a path and a flag
 * that asks for write access. Several tests open two hives on one path, or fork a second process,
 * so the file is the only state the writers share. Changes are expected in the file as soon as a
 * call returns, except between BeginBatch and EndBatch, where they stay in the hive that made them
 * until the batch ends.
 */
#include "support/temp_folder.h"

#include "foundation/settings_hive.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds nothing to its base, which supplies Path, WriteFile, ReadFile, Exists and m_root; it exists
// so that the tests are grouped under this suite name.
class SettingsHive : public TempFolderTest {};

// Drops the result of QueryValue and relies on a failed query leaving data untouched, so a missing
// value comes back as "<absent>" and can be told from one that is present but empty.
CCharString Query(CSettingsHive& hive, const char* key, const char* name) {
    CCharString data("<absent>");
    hive.QueryValue(key, name, data);
    return data;
}

} // namespace

TEST_F(SettingsHive, ReadsAHandWrittenFile) {
    // Mixes CRLF and LF endings, and puts next to the valid lines some that must be passed over:
    // comments, a value before the first header, a line of blanks and one without an equals sign.
    // Headers separate key levels with a slash, while callers use a backslash.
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
    // No header names tesvik alone; it exists because the headers of its sub keys imply it.
    EXPECT_TRUE(hive.KeyExists("tesvik"));
    EXPECT_TRUE(hive.KeyExists("TESVIK\\fonts.0003")) << "names compare ignoring case";
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "Size.0003"), "12");
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "Face"), " Latin Modern ") << "nothing is trimmed";
    // The C++ literal doubles each backslash, so the file holds \t, \\, \x41 and \q. The first
    // three decode to a tab, one backslash and the letter A; \q is kept with its backslash.
    EXPECT_EQ(Query(hive, "tesvik\\Paths", "Tex"), "/usr/bin/tex\tx\\yA\\q") << "an unknown escape stays";
    EXPECT_EQ(Query(hive, "tesvik\\Paths", ""), "empty name");
    // The empty header [] ends the Paths section without starting a usable one, so the line after
    // it belongs to no key and must not land in Paths.
    EXPECT_EQ(Query(hive, "tesvik\\Paths", "Lost"), "<absent>");
    EXPECT_EQ(Query(hive, "tesvik\\Fonts.0003", "ignored"), "<absent>");

    CCharString name, data;
    EXPECT_TRUE(hive.EnumSubKey("tesvik", 0, name));
    EXPECT_EQ(name, "Fonts.0003");
    EXPECT_TRUE(hive.EnumSubKey("tesvik", 1, name));
    EXPECT_EQ(name, "Paths");
    EXPECT_FALSE(hive.EnumSubKey("tesvik", 2, name));
    // Index 1 is Face although it sorts before Size.0003, so values are listed in file order.
    // Index 2 failing below shows that the line without an equals sign produced no value.
    EXPECT_TRUE(hive.EnumValue("tesvik\\Fonts.0003", 1, name, data));
    EXPECT_EQ(name, "Face");
    EXPECT_FALSE(hive.EnumValue("tesvik\\Fonts.0003", 2, name, data));

    EXPECT_FALSE(hive.CanWrite());
    EXPECT_FALSE(hive.SetValue("tesvik\\Paths", "Tex", "x")) << "the machine hive is read only";
}

TEST_F(SettingsHive, EveryByteRoundTrips) {
    // Starts at 1, so the zero byte is left out. The bytes 128 to 255 check that characters which
    // are negative where char is signed survive as well.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const CCharString bytes(all.data(), static_cast<int>(all.size()));
    // Written raw, these names would be misread: as a comment, a header, a name cut at its first
    // equals sign, an escape, or a name with blanks at its ends.
    const CCharString awkwardNames[] = {"#hash", ";semi", "[bracket", "a=b", "back\\slash", " blank "};
    {
        CSettingsHive hive(Path("user/settings.conf").c_str(), true);
        // The slash and the closing bracket belong to the middle key's name but also have a
        // meaning in a header line, so both must be told apart from real separators when read
        // back.
        ASSERT_TRUE(hive.CreateKey("tesvik\\odd/name]\\inner"));
        for (const CCharString& name : awkwardNames)
            ASSERT_TRUE(hive.SetValue("tesvik\\odd/name]\\inner", name, bytes));
    }
    // A new hive has nothing in memory, so the answers below can only come from the file.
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
    ASSERT_TRUE(hive.CreateKey("a\\bc"));
    EXPECT_TRUE(hive.DeleteKey("a\\b"));
    EXPECT_FALSE(hive.KeyExists("a\\b\\c"));
    EXPECT_TRUE(hive.KeyExists("a\\bc")) << "a sibling whose name begins alike stays";
    EXPECT_FALSE(hive.DeleteKey("a\\b"));
    // The value v was set on a\b, never on a\bc, so deleting it from an existing key must still
    // answer false.
    EXPECT_FALSE(hive.DeleteValue("a\\bc", "v"));
}

TEST_F(SettingsHive, SeesChangesMadeByAnotherWriter) {
    CSettingsHive reader(Path("settings.conf").c_str(), true);
    CSettingsHive writer(Path("settings.conf").c_str(), true);
    // Makes the reader look while there is no file yet, so the later query passes only if it
    // notices that the file has changed since.
    EXPECT_FALSE(reader.KeyExists("k"));
    ASSERT_TRUE(writer.CreateKey("k"));
    ASSERT_TRUE(writer.SetValue("k", "v", "1"));
    EXPECT_EQ(Query(reader, "k", "v"), "1");
    // Had the reader written from a stale copy, v would be lost; the two queries through the
    // writer check that both values are there.
    ASSERT_TRUE(reader.SetValue("k", "w", "2"));
    EXPECT_EQ(Query(writer, "k", "v"), "1");
    EXPECT_EQ(Query(writer, "k", "w"), "2");
}

TEST_F(SettingsHive, BatchWritesOnceAtTheEnd) {
    CSettingsHive hive(Path("settings.conf").c_str(), true);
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
    ASSERT_TRUE(other.SetValue("k", "v", "2"));
    // This hive last wrote "1" itself, so a comparison with its own memory would skip the write
    // and leave the other writer's "2" in place.
    EXPECT_TRUE(hive.SetValue("k", "v", "1"));
    EXPECT_EQ(Query(other, "k", "v"), "1") << "the file's value, not the one read before, is compared";
    // The trailing blank makes this a different value, so it has to be written.
    EXPECT_TRUE(hive.SetValue("k", "v", "1 "));
    EXPECT_EQ(Query(other, "k", "v"), "1 ");
}

TEST_F(SettingsHive, AFileThatCannotBeReadIsNeverReplaced) {
    // A directory stands where the file should be, so opening for writing succeeds as a call but
    // CanWrite must answer false.
    std::filesystem::create_directories(m_root / "settings.conf");
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    EXPECT_FALSE(hive.CanWrite());
    EXPECT_FALSE(hive.CreateKey("k"));
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "settings.conf"));

    // The hive is built before its parent path becomes a plain file, so the failure comes up only
    // when CreateKey tries to write.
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
    const std::string before = ReadFile("settings.conf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past 4096 bytes raises SIGXFSZ, which by default ends the process; the value of
        // 100000 characters set below goes well beyond that. The core limit of zero keeps the
        // death from leaving a dump. Both limits apply to the child alone.
        const rlimit noCore{0, 0}, small{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        hive.SetValue("k", "v", CCharString('n', 100000));
        // Reached only if the write did not kill the child, in which case WIFSIGNALED fails in the
        // parent. Leaving through _exit keeps the child from running the rest of the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should have died while writing";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(ReadFile("settings.conf"), before);
    CSettingsHive hive(Path("settings.conf").c_str(), true);
    EXPECT_EQ(Query(hive, "k", "v"), "old");
    EXPECT_TRUE(hive.SetValue("k", "v", "new")) << "a leftover temporary file does not block later writes";
    EXPECT_EQ(Query(hive, "k", "v"), "new");
}

TEST_F(SettingsHive, TwoWritersKeepEachOthersValues) {
    CSettingsHive first(Path("settings.conf").c_str(), true);
    CSettingsHive second(Path("settings.conf").c_str(), true);
    ASSERT_TRUE(first.CreateKey("k"));
    first.BeginBatch();
    ASSERT_TRUE(first.SetValue("k", "a", "1"));
    // An open batch must not lock out other writers; the second hive writes straight through while
    // the first still holds its change in memory.
    ASSERT_TRUE(second.SetValue("k", "b", "2")) << "written while the first writer's batch is open";
    ASSERT_TRUE(second.CreateKey("k\\sub"));
    ASSERT_TRUE(first.EndBatch());
    CSettingsHive reader(Path("settings.conf").c_str(), false);
    EXPECT_EQ(Query(reader, "k", "a"), "1");
    EXPECT_EQ(Query(reader, "k", "b"), "2") << "the batch was written on top of the other writer's version";
    EXPECT_TRUE(reader.KeyExists("k\\sub"));
    // The first hive never set b, so after EndBatch its own view must include what it merged from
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
    // Builds its hive inside the call, so after the fork each process has its own. SetValue stands
    // to the left of &&, so the remaining writes still run after one has failed.
    const auto writeAll = [&](const char* prefix) {
        CSettingsHive hive(Path("settings.conf").c_str(), true);
        bool all = true;
        for (int i = 0; i < WRITES; ++i)
            all = hive.SetValue("k", CCharString(prefix) + std::to_string(i).c_str(), "v") && all;
        return all;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(writeAll("child") ? 0 : 1);
    // A non-fatal check, so that the child is still waited for when a write of the parent fails.
    EXPECT_TRUE(writeAll("parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write of the child answered true";

    CSettingsHive reader(Path("settings.conf").c_str(), false);
    int missing = 0;
    // Looks up child0 to child59 and parent0 to parent59; each of the 120 values that is lost adds
    // one to the count.
    for (const char* prefix : {"child", "parent"}) {
        for (int i = 0; i < WRITES; ++i)
            missing += Query(reader, "k", (CCharString(prefix) + std::to_string(i).c_str()).GetString()) != "v";
    }
    EXPECT_EQ(missing, 0);
}

// The reader takes files of up to 64 MiB; a value that would make the file larger is refused and the rest stays.
TEST_F(SettingsHive, AValueTooLargeForTheReaderIsRefused) {
    // 65 << 20 is 65 MiB, so this value alone is already over the limit, whatever else the file
    // holds.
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
    // The small size shows that no part of the refused value reached the file.
    EXPECT_LT(std::filesystem::file_size(m_root / "settings.conf"), 1024u);
}

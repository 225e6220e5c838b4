/*
 * Runs the file functions on real files: deleting, copying, moving, setting attributes, making
 * folders and unique names, cleaning up TeX work files, and listing and matching names. They
 * answer mainly with a bool, so the tests also look at the folder afterwards, because what has to
 * remain matters as much as what has to change. The expectations rely on a POSIX file system with
 * permission bits, symbolic links and names that differ by case. The URL copy test goes through a
 * hook that shares two globals with it.
 */
#include "foundation/dir_enum.h"
#include "foundation/file_operations.h"
#include "foundation/path_name.h"
#include "foundation/url_file_hook.h"
#include "foundation/wildcard_match.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class FileOperationsTest : public TempFolderTest {
protected:
    // If stat fails, the expectation records it and the zeroed structure is returned, so the test
    // goes on and its later comparisons may fail as well.
    struct stat StatOf(const std::string& relative) const {
        struct stat status {};
        EXPECT_EQ(stat(Path(relative).c_str(), &status), 0) << relative;
        return status;
    }
};

TEST_F(FileOperationsTest, DeletePathItem) {
    WriteFile("file", "x");
    std::filesystem::create_directories(Path("full/inner"));
    std::filesystem::create_directory(Path("empty"));
    std::filesystem::create_symlink(Path("full"), Path("link"));

    EXPECT_TRUE(DeletePathItem(PathName("file")));
    EXPECT_FALSE(Exists("file"));
    // A missing item counts as deleted as long as its folder exists. If the folder is missing too,
    // the next call fails.
    EXPECT_TRUE(DeletePathItem(PathName("missing"))) << "already gone";
    EXPECT_FALSE(DeletePathItem(PathName("nodir/missing"))) << "a folder on the way is missing";
    // Only empty folders are removed. One with contents is refused and left whole, so there is no
    // recursive delete.
    EXPECT_FALSE(DeletePathItem(PathName("full")));
    EXPECT_TRUE(Exists("full/inner"));
    EXPECT_TRUE(DeletePathItem(PathName("empty/")));
    EXPECT_FALSE(Exists("empty"));
    EXPECT_TRUE(DeletePathItem(PathName("link")));
    EXPECT_FALSE(Exists("link"));
    EXPECT_TRUE(Exists("full/inner")) << "the link goes, not what it points at";
    EXPECT_TRUE(DeletePathItem(CPathName("proto://srv/a")));
}

TEST_F(FileOperationsTest, DeleteAllExtensions) {
    for (const char* name : {"a.tex", "a.log", "a", "a.b.c", "ab.tex", "b.tex"})
        WriteFile(name, "");
    // The extension given does not matter, only the base "a". Names equal to "a" or starting with
    // "a." go, including "a.b.c", while "ab.tex" stays because no dot follows the base.
    EXPECT_TRUE(DeleteAllExtensions(PathName("a.tex")));
    EXPECT_EQ(Entries(), (std::set<std::string>{"ab.tex", "b.tex"}));
    EXPECT_FALSE(DeleteAllExtensions(PathName("zz.tex"))) << "nothing matched";

    WriteFile("x*.tex", "");
    WriteFile("xyz.tex", "");
    EXPECT_TRUE(DeleteAllExtensions(PathName("x*.tex")));
    EXPECT_TRUE(Exists("xyz.tex")) << "the name is taken literally, not as a pattern";
    EXPECT_FALSE(Exists("x*.tex"));

    EXPECT_FALSE(DeleteAllExtensions(PathName("")));
    EXPECT_TRUE(Exists("b.tex")) << "a folder path names no file";
}

TEST_F(FileOperationsTest, CopyPathItemKeepsBytesModeAndTime) {
    std::string bytes;
    // Since 7 and 256 share no factor, i * 7 runs through all 256 byte values, zero, CR and LF
    // among them. Any text conversion or stop at a zero byte would change the copy.
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i * 7);
    WriteFile("source", bytes);
    ASSERT_EQ(chmod(Path("source").c_str(), 0640), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, {2208988800, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("source").c_str(), times, 0), 0);
    // The destination already exists with other contents, so the copy has to replace its bytes,
    // mode and time together.
    WriteFile("target", "old and longer than nothing");

    EXPECT_TRUE(CopyPathItem(PathName("source"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), bytes);
    EXPECT_EQ(StatOf("target").st_mode & 0777, 0640u);
    EXPECT_EQ(StatOf("target").st_mtim.tv_sec, 2208988800);
    EXPECT_EQ(Entries(), (std::set<std::string>{"source", "target"})) << "no temporary file is left";

    WriteFile("empty", "");
    EXPECT_TRUE(CopyPathItem(PathName("empty"), PathName("copy")));
    EXPECT_EQ(ReadFile("copy"), "");
}

TEST_F(FileOperationsTest, CopyPathItemFailuresLeaveTheDestination) {
    WriteFile("source", "new");
    WriteFile("target", "old");
    std::filesystem::create_directory(Path("dir"));
    // The failures in turn: no source, no destination folder, a folder as destination, a folder as
    // source. The old target must survive each of them, and the closing list of entries shows that
    // no partial or temporary file stays behind.
    EXPECT_FALSE(CopyPathItem(PathName("missing"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), "old");
    EXPECT_FALSE(CopyPathItem(PathName("source"), PathName("nodir/target")));
    EXPECT_FALSE(CopyPathItem(PathName("source"), PathName("dir")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("dir")));
    EXPECT_FALSE(CopyPathItem(PathName("dir"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), "old");
    EXPECT_EQ(Entries(), (std::set<std::string>{"source", "target", "dir"}));
}

TEST_F(FileOperationsTest, CopyOntoItselfAndCaseOnlyDifferences) {
    WriteFile("File.txt", "content");
    // Copying a file onto itself is a success that changes nothing. Opening the destination for
    // writing first would empty the source; the contents are checked at the end of the test.
    EXPECT_TRUE(CopyPathItem(PathName("File.txt"), PathName("File.txt")));
    EXPECT_EQ(Entries(), std::set<std::string>{"File.txt"});
    // Names that differ only in case are two files here: the copy is made.
    EXPECT_TRUE(CopyPathItem(PathName("File.txt"), PathName("file.txt")));
    EXPECT_EQ(ReadFile("file.txt"), "content");
    EXPECT_EQ(ReadFile("File.txt"), "content");
}

bool FetchSource(const CPathName&, CCharString& localName);
std::string g_servedFile;
int g_released = 0;

// Serves the same local file for any URL, so the test has to set g_servedFile before it copies.
bool FetchSource(const CPathName&, CCharString& localName) {
    localName = g_servedFile.c_str();
    return true;
}

void Release(const CPathName&) {
    ++g_released;
}

TEST_F(FileOperationsTest, CopyFromAUrl) {
    WriteFile("served", "remote bytes");
    g_servedFile = Path("served");
    g_released = 0;
    const UrlFileHook hook{FetchSource, Release};
    EXPECT_TRUE(CopyPathItem(CPathName("proto://srv/doc.tex"), PathName("doc.tex"), &hook));
    EXPECT_EQ(ReadFile("doc.tex"), "remote bytes");
    // Exactly one release for one fetch, made by the time CopyPathItem returns.
    EXPECT_EQ(g_released, 1);
    // A move would have to delete its source, and a URL is refused as one.
    EXPECT_FALSE(MovePathItem(CPathName("proto://srv/doc.tex"), PathName("moved")));
}

TEST_F(FileOperationsTest, MovePathItemNeverReplaces) {
    WriteFile("a", "A");
    WriteFile("b", "B");
    std::filesystem::create_directory(Path("dir"));
    // Unlike CopyPathItem, a move fails if the destination exists, and both files keep their
    // contents. A plain POSIX rename would silently replace "b", so it is not enough by itself.
    EXPECT_FALSE(MovePathItem(PathName("a"), PathName("b")));
    EXPECT_EQ(ReadFile("a"), "A");
    EXPECT_EQ(ReadFile("b"), "B");
    EXPECT_TRUE(MovePathItem(PathName("a"), PathName("c")));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(ReadFile("c"), "A");
    EXPECT_TRUE(MovePathItem(PathName("dir"), PathName("moved")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("moved")));
    EXPECT_FALSE(MovePathItem(PathName("missing"), PathName("x")));
}

TEST_F(FileOperationsTest, MovePathItemAcrossFileSystems) {
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second file system to move to";
    struct stat here, there;
    ASSERT_EQ(stat(m_root.c_str(), &here), 0);
    ASSERT_EQ(stat("/dev/shm", &there), 0);
    // On one device a simple rename would do and the test would prove nothing, so it is skipped.
    if (here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char folder[] = "/dev/shm/tesvik-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    WriteFile("a", "across");
    const std::string target = std::string(folder) + "/a";
    // rename cannot cross file systems and fails with EXDEV, so the move has to create the file at
    // the destination and then remove the original.
    EXPECT_TRUE(MovePathItem(PathName("a"), CPathName(target.c_str())));
    EXPECT_FALSE(Exists("a"));
    EXPECT_TRUE(std::filesystem::exists(target));
    // The folder lies outside m_root, so the test removes it itself.
    std::filesystem::remove_all(folder);
}

TEST_F(FileOperationsTest, SetFileAttrs) {
    WriteFile("file", "x");
    // Starting with group write set shows what each call does: 0664 becomes 0444 without the
    // attribute, and FILE_ATTR_WRITABLE then adds write permission for the owner only, giving
    // 0644.
    ASSERT_EQ(chmod(Path("file").c_str(), 0664), 0);
    EXPECT_TRUE(SetFileAttrs(PathName("file"), 0));
    EXPECT_EQ(StatOf("file").st_mode & 0777, 0444u);
    EXPECT_TRUE(SetFileAttrs(PathName("file"), FILE_ATTR_WRITABLE));
    EXPECT_EQ(StatOf("file").st_mode & 0777, 0644u);
    EXPECT_FALSE(SetFileAttrs(PathName("missing"), 0));
}

TEST_F(FileOperationsTest, MakeFolderPath) {
    EXPECT_TRUE(MakeFolderPath(PathName("a/b/c/")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("a/b/c")));
    EXPECT_TRUE(MakeFolderPath(PathName("a/b/c"))) << "an existing folder";
    EXPECT_TRUE(MakeFolderPath(PathName("x/y"))) << "a path ending in a name is a folder too";
    EXPECT_TRUE(std::filesystem::is_directory(Path("x/y")));
    // The ".." is resolved before anything is created: "p/r" is made and "p/q" never appears, not
    // even as an empty leftover.
    EXPECT_TRUE(MakeFolderPath(PathName("p/q/../r")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("p/r")));
    EXPECT_FALSE(std::filesystem::exists(Path("p/q")));

    WriteFile("file", "x");
    // A regular file in the middle of the path cannot become a folder, so the call fails. The
    // empty path and the URL after it are refused too.
    EXPECT_FALSE(MakeFolderPath(PathName("file/sub/")));
    EXPECT_FALSE(MakeFolderPath(CPathName()));
    EXPECT_FALSE(MakeFolderPath(CPathName("proto://srv/a/")));
}

TEST_F(FileOperationsTest, MakeFolderPathEndsAtAMissingRoot) {
    // A bare drive names nothing here and is its own parent: the climb must stop.
    EXPECT_FALSE(MakeFolderPath(CPathName("Q:")));
    EXPECT_FALSE(MakeFolderPath(CPathName("Q:sub")));
}

TEST_F(FileOperationsTest, MakeUniqueName) {
    const CPathName folder = PathName("");
    WriteFile("work0000.tex", "");
    // The name is the first four characters of the prefix, a four-digit number and the extension:
    // "workfile" gives "work", and as 0000 is taken, the result is work0001.tex. A shorter prefix
    // such as "ab" is not padded.
    EXPECT_EQ(CPathName(MakeUniqueName(folder, "workfile", ".tex", false)).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0001.tex").c_str()));
    std::filesystem::remove(Path("work0000.tex"));
    WriteFile("work0000.log", "");
    // With the last argument false only the full name has to be free, so work0000.log does not
    // block work0000.tex. With true, any file with the base work0000 blocks the number.
    EXPECT_EQ(MakeUniqueName(folder, "workfile", ".tex", false).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0000.tex").c_str()));
    EXPECT_EQ(MakeUniqueName(folder, "workfile", ".tex", true).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0001.tex").c_str()))
        << "a free base also skips a name whose base is in use";
    EXPECT_EQ(MakeUniqueName(folder, "ab", "", false).Format(PATH_STYLE_UNIX), CCharString(Path("ab0000").c_str()));
}

TEST_F(FileOperationsTest, MakeUniqueNameTakesPercentSignsLiterally) {
    std::filesystem::create_directory(Path("50%s"));
    const CPathName folder = PathName("50%s");
    // The prefix is cut to "%n%s" and then appears unchanged in the name, as does "%x.tex". Both
    // must be joined as plain text and never used as a printf format, where they would be taken
    // for conversions.
    const CPathName name = MakeUniqueName(folder, "%n%s%d", "%x.tex", false);
    EXPECT_EQ(std::string(name.Format(PATH_STYLE_UNIX).GetString()), Path("50%s/%n%s0000%x.tex"));
}

TEST_F(FileOperationsTest, MakeUniqueNameSkipsDanglingLinksAndRunsOut) {
    // A check that follows links would report this name as free, because the target does not
    // exist. The link itself occupies the name, so the number has to be skipped.
    std::filesystem::create_symlink(Path("nowhere"), Path("tmp0000.x"));
    const CPathName folder = PathName("");
    EXPECT_EQ(std::string(MakeUniqueName(folder, "tmp", ".x", false).Format(PATH_STYLE_UNIX).GetString()),
              Path("tmp0001.x"));
    // Takes every number from 0000 to 0999. The search then gives up with an empty path and does
    // not go on to w1000, so callers have to check for an empty result.
    for (int n = 0; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "w%04d.t", n);
        WriteFile(name, "");
    }
    EXPECT_TRUE(MakeUniqueName(folder, "w", ".t", false).IsEmpty());
}

TEST_F(FileOperationsTest, CleanTexWorkFiles) {
    for (const char* name :
         {"doc.aux", "doc2.TOC", "doc.aab", "doc.pdf", "doc.tex", "doc.log", "doc", "other.aux", "docs.aa", "do.aux"})
        WriteFile(name, "");
    std::filesystem::create_directory(Path("doc.bbl"));
    // An entry goes if its name starts with the prefix and its extension is one of the work
    // extensions, whatever their case. So doc2.TOC, docs.aa and even doc.tex are deleted, and the
    // empty folder doc.bbl as well. What stays has another extension, none at all, or a name that
    // does not start with "doc".
    CleanTexWorkFiles(PathName(""), "doc");
    EXPECT_EQ(Entries(), (std::set<std::string>{"doc.pdf", "doc", "other.aux", "do.aux"}));

    WriteFile("ab.aux", "");
    WriteFile("a*.aux", "");
    CleanTexWorkFiles(PathName(""), "a*");
    EXPECT_TRUE(Exists("ab.aux")) << "the prefix is never a pattern";
    EXPECT_FALSE(Exists("a*.aux"));

    WriteFile("longn.log", "");
    // The prefix is cut to "long", the same four characters that MakeUniqueName keeps, so
    // longn.log matches although it does not start with "longname".
    CleanTexWorkFiles(PathName(""), "longname");
    EXPECT_FALSE(Exists("longn.log")) << "four characters of the prefix count";
}

TEST_F(FileOperationsTest, FindFilesRecursive) {
    std::filesystem::create_directories(Path("sub/deeper"));
    for (const char* name : {"a.tex", "b.log", "sub/c.tex", "sub/deeper/d.tex", "sub/e.TEX"})
        WriteFile(name, "");
    // Following this link would lead back to the root, and the search would find the same files
    // again and again.
    std::filesystem::create_symlink(m_root, Path("sub/loop"));
    const CPathName root = PathName("");

    auto found = [](const std::vector<CPathName>& list) {
        std::vector<std::string> texts;
        for (const CPathName& path : list)
            texts.push_back(path.Format(PATH_STYLE_UNIX).GetString());
        return texts;
    };
    std::vector<CPathName> list;
    // The two flags ask for subfolders to be searched and for folders to be listed. The pattern is
    // case-sensitive, so sub/e.TEX is left out.
    FindFilesRecursive(list, root, "*.tex", true, false);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("sub/c.tex"), Path("sub/deeper/d.tex")}))
        << "the symbolic link back to the top is not followed";

    list.clear();
    FindFilesRecursive(list, root, "*", false, false);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("b.log")}));
    list.clear();
    FindFilesRecursive(list, root, "*", false, true);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("b.log"), Path("sub")}));
    // Results are appended to the list, which is why it is cleared before the earlier calls. Here
    // it is not, and the three entries from the last search must remain.
    FindFilesRecursive(list, PathName("missing"), "*", true, true);
    EXPECT_EQ(list.size(), 3u) << "a missing folder adds nothing";
}

TEST(WildcardMatch, Patterns) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},       {"*", "", true},          {"*.*", "noext", true},
        {"*.*", "a.b", true},          {"*.tex", "a.tex", true}, {"*.tex", "a.TEX", false},
        {"*.tex", "a.tex.bak", false}, {"a.*", "a", true},       {"a.*", "a.b.c", true},
        {"a.*", "ab", false},          {"doc*.*", "doc", true},  {"doc*.*", "doc2.toc", true},
        {"?.x", "a.x", true},          {"?.x", ".x", false},     {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},    {"", "", true},           {"", "a", false},
        {"**", "abc", true},           {"*a", "bbb", false},     {"*", "*star", true},
        {"*.tex", "*.tex", true},      {"a*", "a*b", true},      {"*b", "*a*b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    EXPECT_FALSE(MatchWildcard(nullptr, "a"));
    EXPECT_FALSE(MatchWildcard("*", nullptr));
}

TEST_F(FileOperationsTest, DirEnumListsEveryEntryInByteOrder) {
    // Backslash, colon and question mark are ordinary characters in these names. They must come
    // back unchanged and not be treated as separators, drives or wildcards.
    for (const char* name : {"b.tex", "a", "c.log", "back\\slash", "co:lon", "..dots", "ques?tion", ".hidden"})
        WriteFile(name, "");
    std::filesystem::create_directory(Path("dir"));
    CDirEnum entries;
    CCharString name;
    std::vector<std::string> names;
    // First delivers the first entry itself, so the loop stores a name before it calls Next.
    for (bool more = entries.First(PathName(""), "*.*", name); more; more = entries.Next(name))
        names.push_back(name.GetString());
    // In byte order the dot comes before the letters, so b.tex precedes back\slash and c.log
    // precedes co:lon. The entries "." and ".." are not reported, but "..dots" is an ordinary name
    // and must not be dropped with them.
    EXPECT_EQ(names, (std::vector<std::string>{"..dots", ".hidden", "a", "b.tex", "back\\slash", "c.log", "co:lon",
                                               "dir", "ques?tion"}));
    // Calling Next again after the end is allowed: it returns false and empties the name.
    EXPECT_FALSE(entries.Next(name));
    EXPECT_STREQ(name.GetString(), "");

    // The same object can start a new listing with First. Close ends it early, after which Next
    // returns false.
    EXPECT_TRUE(entries.First(PathName(""), "*.tex", name));
    EXPECT_STREQ(name.GetString(), "b.tex");
    entries.Close();
    EXPECT_FALSE(entries.Next(name));
    EXPECT_FALSE(entries.First(PathName("missing"), "*", name));

    EXPECT_EQ(std::string(DirEntryPath(PathName(""), ".hidden").Format(PATH_STYLE_UNIX).GetString()), Path(".hidden"));
    // The base must be the whole name or be followed by a dot, the same rule that
    // DeleteAllExtensions shows above.
    EXPECT_TRUE(IsNameWithBase("a.b.c", "a"));
    EXPECT_TRUE(IsNameWithBase("a", "a"));
    EXPECT_FALSE(IsNameWithBase("ab", "a"));
}

} // namespace

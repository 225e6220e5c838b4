/*
 * Runs the foundation's file operations in a real temporary folder with names that contain colons,
 * backslashes, wildcards and leading dots, then looks at the disk. The operations receive a
 * CPathName, while the checks go through plain Linux names, so a character taken for a separator
 * or a drive shows up as a missing, extra or wrongly filled entry. Later steps in a test build on
 * the entries that earlier steps left, so their order matters.
 */
#include "foundation/dir_enum.h"
#include "foundation/disk_file.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Names that only Linux's rule allows: everything but "/" and the zero byte belongs to a name.
const char* const kOddNames[] = {"Meeting 10:30.tex", "notes:v2.tex", "a\\b.tex", "..hidden", "*star",
                                 "what?.tex",         "C:",           "::up",     "proto:",   ".bashrc",
                                 "x|y<z>.tex"};

class NativeFileNames : public TempFolderTest {
protected:
    // Gives the strings handed to the system, so that a whole list, its order included, is
    // compared at once.
    static std::vector<std::string> SystemForms(const std::vector<CPathName>& list) {
        std::vector<std::string> texts;
        for (const CPathName& path : list)
            texts.push_back(path.Format(PATH_STYLE_UNIX).GetString());
        return texts;
    }
};

TEST_F(NativeFileNames, DeleteRemovesTheNamedEntryOnly) {
    // The odd names have a twin with a real slash in the same place; a deletion that took the
    // colon or backslash for a separator would hit the twin.
    WriteFile("old:backup", "colon");
    WriteFile("old/backup", "slash");
    WriteFile("a\\b", "backslash");
    WriteFile("a/b", "slash");
    EXPECT_TRUE(DeletePathItem(PathName("old:backup")));
    EXPECT_FALSE(Exists("old:backup"));
    EXPECT_EQ(ReadFile("old/backup"), "slash");
    EXPECT_TRUE(DeletePathItem(PathName("a\\b")));
    EXPECT_FALSE(Exists("a\\b"));
    EXPECT_EQ(ReadFile("a/b"), "slash");

    WriteFile("..hidden", "");
    EXPECT_TRUE(DeletePathItem(PathName("..hidden")));
    EXPECT_FALSE(Exists("..hidden"));
}

TEST_F(NativeFileNames, DirEnumListsEveryName) {
    std::set<std::string> expected;
    for (const char* name : kOddNames) {
        WriteFile(name, name);
        expected.insert(name);
    }
    CDirEnum entries;
    CCharString name;
    std::set<std::string> listed;
    for (bool more = entries.First(PathName(""), "*", name); more; more = entries.Next(name)) {
        listed.insert(name.GetString());
        // Folder and found name joined must lead back to the real entry, or a caller could list a
        // file but not open it.
        EXPECT_EQ(std::string(DirEntryPath(PathName(""), name).Format(PATH_STYLE_UNIX).GetString()),
                  Path(name.GetString()));
    }
    EXPECT_EQ(listed, expected);
    // Five names contain a colon, and "::up" is expected first because a colon sorts before the
    // letters that begin the others. The call also starts a new search on an object that has
    // already run to its end.
    EXPECT_TRUE(entries.First(PathName(""), "*:*", name));
    EXPECT_STREQ(name.GetString(), "::up");
}

TEST_F(NativeFileNames, FilesOpenExistAndCopyUnderTheirOwnNames) {
    for (const char* name : kOddNames) {
        CDiskFile file(PathName(name), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        ASSERT_TRUE(file.IsOpen()) << name;
        CCharString text(name);
        int count = 0;
        EXPECT_EQ(file.WriteString(text, count), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
        // The content is the file's own name, so a file that landed under another one's name would
        // be noticed.
        EXPECT_EQ(ReadFile(name), name);
        EXPECT_TRUE(PathExists(PathName(name))) << name;
        EXPECT_EQ(GetFileSizeOf(PathName(name)), text.GetLength()) << name;
        EXPECT_EQ(PathStatus(PathName(name), PATH_STATUS_WRITE), PATH_OK) << name;
        EXPECT_FALSE(IsFolder(PathName(name))) << name;
    }
    std::set<std::string> expected(std::begin(kOddNames), std::end(kOddNames));
    EXPECT_EQ(Entries(), expected) << "nothing was written under another name";

    EXPECT_TRUE(CopyPathItem(PathName("a\\b.tex"), PathName("c:d.tex")));
    // The text is still the first file's name, which shows that the data came along.
    EXPECT_EQ(ReadFile("c:d.tex"), "a\\b.tex");
    EXPECT_TRUE(MovePathItem(PathName("c:d.tex"), PathName("e?f*.tex")));
    EXPECT_EQ(ReadFile("e?f*.tex"), "a\\b.tex");
    EXPECT_FALSE(Exists("c:d.tex"));

    EXPECT_TRUE(PathExists(CPathName::FromNative(("/" + Path("*star")).c_str()))) << "a leading // is the root";
}

TEST_F(NativeFileNames, FoldersAndWorkFiles) {
    // The trailing slash marks "..z" as a folder too, so one call makes three levels.
    EXPECT_TRUE(MakeFolderPath(PathName("x:1/y\\2/..z/")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("x:1/y\\2/..z")));
    EXPECT_EQ(Entries(), std::set<std::string>{"x:1"});
    EXPECT_TRUE(CanCreateFilesIn(PathName("x:1/y\\2/f.tex"), false));
    EXPECT_EQ(Entries("x:1/y\\2"), std::set<std::string>{"..z"}) << "the probe is gone again";

    // Prefix, a four digit number and the extension make the name; with no such file present the
    // number is 0000.
    EXPECT_EQ(std::string(MakeUniqueName(PathName("x:1"), "wk:\\", ".tex", false).Format(PATH_STYLE_UNIX).GetString()),
              Path("x:1/wk:\\0000.tex"));

    for (const char* name : {"doc:1.tex", "doc:1.log", "doc:1", "doc:1x.tex", "doc/1.tex", "doc\\1.aux"})
        WriteFile(std::string("w:1/") + name, "");
    // Asks for entries that share the stem of the given file, whatever their extension:
    // "doc:1.tex" counts for "doc:1.pdf", but nothing counts for "doc:2.pdf".
    EXPECT_FALSE(IsFolderEmpty(PathName("w:1/doc:1.pdf")));
    EXPECT_TRUE(IsFolderEmpty(PathName("w:1/doc:2.pdf")));
    EXPECT_TRUE(DeleteAllExtensions(PathName("w:1/doc:1.tex")));
    // The bare "doc:1" went as well, while "doc:1x.tex" merely begins alike and stays.
    EXPECT_EQ(Entries("w:1"), (std::set<std::string>{"doc:1x.tex", "doc", "doc\\1.aux"}));
    EXPECT_TRUE(Exists("w:1/doc/1.tex"));

    CleanTexWorkFiles(PathName("w:1"), "doc\\");
    EXPECT_EQ(Entries("w:1"), (std::set<std::string>{"doc:1x.tex", "doc"}));
    EXPECT_TRUE(Exists("w:1/doc/1.tex"));
}

TEST_F(NativeFileNames, RecursiveSearchGivesTheSystemsPaths) {
    for (const char* name : {"d:1/a\\b.tex", "d:1/s:2/..c.tex", "d:1/s:2/*.tex", "d:1/s:2/x.log"})
        WriteFile(name, "");
    std::vector<CPathName> list;
    FindFilesRecursive(list, PathName("d:1"), "*.tex", true, false);
    // The folder's own files come before those of its subfolder, and there '*' (0x2A) sorts before
    // '.' (0x2E).
    EXPECT_EQ(SystemForms(list),
              (std::vector<std::string>{Path("d:1/a\\b.tex"), Path("d:1/s:2/*.tex"), Path("d:1/s:2/..c.tex")}));
    for (const CPathName& path : list)
        EXPECT_TRUE(PathExists(path)) << path.GetText().GetString();

    // There is no "q" below the file, so the expected result ends with the last part that exists.
    EXPECT_EQ(std::string(PathName("d:1/s:2/..c.tex/q").GetLongPath().Format(PATH_STYLE_UNIX).GetString()),
              Path("d:1/s:2/..c.tex/"));
}

} // namespace

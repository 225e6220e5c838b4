/*
 * Checks the operations that combine, resolve, compare and cut CPathName values, mostly through
 * tables of inputs and expected texts. A case builds a path, gives it a base where the operation
 * needs one, runs the operation and reads the text back with TextOf or UnixOf. Methods that change
 * a path in place, such as Append and Normalize, are tested on fresh objects, so one row cannot
 * affect the next. Most of the work is on the text alone; the full-path and join tests also depend
 * on the current directory, and the last test needs real folders.
 */
#include "path_texts.h"

#include "foundation/path_name.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

TEST(PathOperations, Append) {
    struct Case {
        const char* path;
        const char* other;
        const char* joined;
    };
    const Case cases[] = {
        {"C:\\a\\b\\", "..\\c.tex", "C:\\a\\c.tex"},
        {"C:\\a\\b\\file", "..\\x", "C:\\a\\b\\x"},
        {"a\\", "..\\..\\x", "x"},
        {"C:\\a", ".\\b", "C:\\a\\b"},
        {"C:\\a\\", "D:\\x", "D:\\x"},
        {"C:\\a\\", "\\x", "\\x"},
        {"", "x", "x"},
        {"C:\\a", "", "C:\\a"},
        {"proto://srv/a/b", "../c", "proto://srv/a/c"},
        // A rooted path keeps its root: the root has no parent to climb to.
        {"/", "tmp", "\\tmp"},
        {"/a/", "../x", "\\x"},
        {"/a/", "../../x", "\\x"},
        {"C:\\a\\", "..\\..\\x", "C:\\x"},
    };
    for (const Case& c : cases) {
        CPathName path(c.path);
        path.Append(CPathName(c.other));
        EXPECT_EQ(TextOf(path), c.joined) << c.path << " + " << c.other;
    }
}

// The constructor is Append after the first path has been made absolute. The expected text is
// built from the working directory at run time, because the test may be started from anywhere.
TEST(PathOperations, JoinConstructor) {
    EXPECT_EQ(TextOf(CPathName(CPathName("C:\\a\\b"), CPathName("..\\c.tex"))), "C:\\a\\c.tex");
    EXPECT_EQ(UnixOf(CPathName(CPathName("/home/u"), CPathName("doc.tex"))), "/home/u/doc.tex");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(UnixOf(CPathName(CPathName("sub"), CPathName("f.tex"))), cwd + "/sub/f.tex")
        << "a relative folder is made absolute first";
}

// Steps are resolved while a trailing slash is kept. A drive path counts as absolute, so it is not
// put under the current directory. A URL keeps its parent step, and an empty path stays empty
// instead of becoming the current directory.
TEST(PathOperations, GetFullPath) {
    EXPECT_EQ(UnixOf(CPathName("/a/b/../c").GetFullPath()), "/a/c");
    EXPECT_EQ(UnixOf(CPathName("/a/./b/").GetFullPath()), "/a/b/");
    EXPECT_EQ(UnixOf(CPathName("x.tex").GetFullPath()), std::filesystem::current_path().string() + "/x.tex");
    EXPECT_EQ(TextOf(CPathName("C:\\a\\..\\b").GetFullPath()), "C:\\b");
    EXPECT_EQ(TextOf(CPathName("proto://srv/a/../b").GetFullPath()), "proto://srv/a/../b");
    EXPECT_TRUE(CPathName().GetFullPath().IsEmpty());
}

// The two queries are not opposites. A lone extension is neither, an empty path counts as
// absolute, and a path with a parent step counts as relative even after a drive, because it still
// has to be resolved.
TEST(PathOperations, RelativeAndAbsolute) {
    struct Case {
        const char* text;
        bool relative;
        bool absolute;
    };
    const Case cases[] = {
        {"C:\\a\\..\\b", true, false}, {".tex", false, false}, {"", false, true},
        {"a\\b", true, false},         {"\\a", false, true},   {"proto://x/a", false, true},
        {"..\\a", true, false},        {".\\a", true, false},  {"C:\\a", false, true},
    };
    for (const Case& c : cases) {
        const CPathName path(c.text);
        EXPECT_EQ(path.IsRelative(), c.relative) << c.text;
        EXPECT_EQ(path.IsAbsolute(), c.absolute) << c.text;
    }
}

// SetBase is stricter than IsAbsolute: the empty path is refused here although IsAbsolute accepts
// it. Steps are refused too, so a base is already resolved when other methods climb from it.
TEST(PathOperations, SetBaseNeedsAnAbsolutePath) {
    CPathName path("x");
    EXPECT_FALSE(path.SetBase(CPathName()));
    EXPECT_FALSE(path.SetBase(CPathName("rel\\")));
    EXPECT_FALSE(path.SetBase(CPathName("C:\\a\\..\\b")));
    EXPECT_TRUE(path.SetBase(CPathName("C:\\a\\")));
}

TEST(PathOperations, Normalize) {
    struct Case {
        const char* text;
        const char* base; // null: none
        const char* normal;
    };
    const Case cases[] = {
        {"C:\\a\\b\\..\\x", nullptr, "C:\\a\\x"},
        {"C:\\a\\b\\c\\..\\..\\x", nullptr, "C:\\a\\x"},
        {"C:\\..\\x", nullptr, "C:\\x"},
        {"\\a\\..\\..\\x", nullptr, "\\x"},
        {"\\\\srv\\share\\..\\x", nullptr, "\\\\srv\\share\\x"},
        {"x\\..\\y", nullptr, "x\\..\\y"},
        {"x\\..\\y", "C:\\a\\b\\", "C:\\a\\b\\y"},
        {"..\\y", "C:\\a\\b\\", "C:\\a\\y"},
        {"y", "/home/u/", "\\home\\u\\y"},
        {"C:\\a\\b", "D:\\", "C:\\a\\b"},
    };
    for (const Case& c : cases) {
        CPathName path(c.text);
        if (c.base) {
            ASSERT_TRUE(path.SetBase(CPathName(c.base)));
        }
        path.Normalize();
        EXPECT_EQ(TextOf(path), c.normal) << c.text;
    }
}

TEST(PathOperations, IsInsideBase) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\a\\f", true}, {"C:\\a", true},  {"C:\\a\\", true},   {"C:\\ab\\f", false},
        {"f", true},        {"..\\f", false}, {"D:\\a\\f", false}, {"C:\\a\\b\\..\\f", true},
    };
    for (const auto& [text, inside] : cases) {
        CPathName path(text);
        ASSERT_TRUE(path.SetBase(CPathName("C:\\a\\")));
        EXPECT_EQ(path.IsInsideBase(), inside) << text;
    }
    EXPECT_FALSE(CPathName("C:\\a\\f").IsInsideBase()) << "no base";
}

TEST(PathOperations, MakeRelativeToBase) {
    struct Case {
        const char* base;
        const char* text;
        bool result;
        const char* relative;
    };
    const Case cases[] = {
        {"C:\\a\\b\\", "C:\\a\\c\\f.tex", true, "..\\c\\f.tex"},
        {"C:\\a\\b\\", "C:\\a\\b\\f.tex", true, "f.tex"},
        {"C:\\a\\b\\", "C:\\x.tex", true, "..\\..\\x.tex"},
        {"C:\\a\\", "D:\\a\\f", false, "D:\\a\\f"},
        {"/home/u/", "/home/v/x", true, "..\\v\\x"},
        {"/home/u/", "rel", false, "rel"},
    };
    for (const Case& c : cases) {
        CPathName path(c.text);
        ASSERT_TRUE(path.SetBase(CPathName(c.base)));
        EXPECT_EQ(path.MakeRelativeToBase(), c.result) << c.text;
        EXPECT_EQ(TextOf(path), c.relative) << c.text;
    }
    CPathName noBase("C:\\a");
    EXPECT_FALSE(noBase.MakeRelativeToBase());
}

// A trailing separator makes no difference, and a path sorts before the entries below it. The
// value 2 is not an order but a mismatch, here between a drive and a bare root, so callers cannot
// treat any positive result as "greater".
TEST(PathOperations, Compare) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"C:\\a\\b.tex", "C:\\a\\b.tex", 0},
        {"C:\\a\\", "C:\\a", 0},
        {"C:\\a", "C:\\a\\", 0},
        {"C:\\a\\b", "C:\\a", 1},
        {"C:\\a", "C:\\a\\b", -1},
        {"C:\\a", "\\a", 2},
        {"C:\\a", "C:\\b", -1},
        {"C:\\b", "C:\\a", 1},
        // Names differ in case on this file system.
        {"C:\\A\\b.TEX", "c:\\a\\B.tex", -1},
        {"/home/u/Doc.tex", "/home/u/doc.tex", -1},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPathName(c.a).Compare(CPathName(c.b)), c.order) << c.a << " vs " << c.b;
}

// The head is swapped and the rest of the path is kept, so a drive can turn into a share. Both
// sides must be suitable: the source needs a drive or share, and the target needs a separator
// after its own head.
TEST(PathOperations, SetRootFrom) {
    CPathName unc("C:\\dir\\f.tex");
    EXPECT_TRUE(unc.SetRootFrom(CPathName("\\\\srv\\share\\x")));
    EXPECT_EQ(TextOf(unc), "\\\\srv\\share\\dir\\f.tex");
    EXPECT_TRUE(unc.IsUncPath());

    CPathName rooted("\\dir\\f.tex");
    EXPECT_TRUE(rooted.SetRootFrom(CPathName("D:\\x")));
    EXPECT_EQ(TextOf(rooted), "D:\\dir\\f.tex");

    CPathName unchanged("C:\\dir\\f.tex");
    EXPECT_FALSE(unchanged.SetRootFrom(CPathName("\\x")));
    EXPECT_FALSE(CPathName("C:").SetRootFrom(CPathName("D:\\x"))) << "no separator after the drive";
    EXPECT_EQ(TextOf(unchanged), "C:\\dir\\f.tex");
}

// The last dot splits name from extension, and the extension includes its dot. A name that starts
// with its sole dot is all extension and leaves an empty file name. In a URL the extension ends
// before the query.
TEST(PathOperations, NamesAndExtensions) {
    const CPathName path("C:\\dir\\a.b.tex");
    EXPECT_EQ(TextOf(path.GetFileName(false)), "a.b.tex");
    EXPECT_EQ(TextOf(path.GetFileName(true)), "a.b");
    EXPECT_EQ(TextOf(path.GetExtension()), ".tex");

    int namePosition, nameLength, extPosition, extLength;
    path.LocateNameParts(namePosition, nameLength, extPosition, extLength);
    EXPECT_EQ(namePosition, 7);
    EXPECT_EQ(nameLength, 3);
    EXPECT_EQ(extPosition, 10);
    EXPECT_EQ(extLength, 4);

    EXPECT_EQ(TextOf(CPathName("C:\\d\\.profile").GetExtension()), ".profile");
    EXPECT_EQ(TextOf(CPathName(".tex").GetExtension()), ".tex");
    EXPECT_TRUE(CPathName(".tex").GetFileName(false).IsEmpty());
    EXPECT_TRUE(CPathName("C:\\d\\noext").GetExtension().IsEmpty());
    EXPECT_TRUE(CPathName("C:\\").GetFileName(false).IsEmpty());
    EXPECT_EQ(TextOf(CPathName("proto://srv/a/b.html?x=1").GetExtension()), ".html");
}

// An empty extension removes the old one. A path ending in a separator has no name to extend and
// stays unchanged, while an empty path takes the extension as its whole text.
TEST(PathOperations, ChangeExtension) {
    struct Case {
        const char* text;
        const char* extension;
        const char* changed;
    };
    const Case cases[] = {
        {"C:\\d\\a.tex", ".log", "C:\\d\\a.log"},
        {"C:\\d\\a.tex", "", "C:\\d\\a"},
        {"C:\\d\\", ".log", "C:\\d\\"},
        {"C:\\d\\a", ".log", "C:\\d\\a.log"},
        {"C:\\d\\a.b.tex", ".dvi", "C:\\d\\a.b.dvi"},
        {"", ".tex", ".tex"},
    };
    for (const Case& c : cases) {
        CPathName path(c.text);
        path.ChangeExtension(CCharString(c.extension));
        EXPECT_EQ(TextOf(path), c.changed) << c.text;
    }
    CPathName path("C:\\d\\a.tex");
    path.ChangeExtension(CPathName(".bak"));
    EXPECT_EQ(TextOf(path), "C:\\d\\a.bak");
}

TEST(PathOperations, GetFolder) {
    EXPECT_EQ(TextOf(CPathName("C:\\dir\\file.tex").GetFolder()), "C:\\dir\\");
    EXPECT_TRUE(CPathName("file.tex").GetFolder().IsEmpty());
    EXPECT_EQ(TextOf(CPathName("C:file.tex").GetFolder()), "C:");
    EXPECT_EQ(TextOf(CPathName("..\\x").GetFolder()), "..\\");
    EXPECT_EQ(UnixOf(CPathName("/file.tex").GetFolder()), "/") << "the root is the folder of its entries";
    EXPECT_EQ(UnixOf(CPathName("/home/u/doc.tex").GetFolder()), "/home/u/");
}

// Depth counts the folders between root and file name, so the valid ancestor numbers run from 0,
// the file's own folder, to the depth, the root. Numbers outside that range give an empty path.
TEST(PathOperations, DepthAndAncestors) {
    int depth = 0;
    const CPathName path("C:\\a\\b\\c.tex");
    EXPECT_TRUE(path.GetDepth(depth));
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(TextOf(path.GetAncestor(0)), "C:\\a\\b\\");
    EXPECT_EQ(TextOf(path.GetAncestor(1)), "C:\\a\\");
    EXPECT_EQ(TextOf(path.GetAncestor(2)), "C:\\");
    EXPECT_TRUE(path.GetAncestor(3).IsEmpty());
    EXPECT_TRUE(path.GetAncestor(-1).IsEmpty());

    const CPathName unix("/a/b/c.tex");
    EXPECT_TRUE(unix.GetDepth(depth));
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(UnixOf(unix.GetAncestor(2)), "/");

    EXPECT_FALSE(CPathName("file.tex").GetDepth(depth));
    // The failed call overwrites the 2 from before, so -1 marks a path without a folder.
    EXPECT_EQ(depth, -1);
    EXPECT_TRUE(CPathName("file.tex").GetAncestor(0).IsEmpty());
}

// Folders give way to "..." until the text fits. For the drive path, C:/alpha/.../file.tex would
// take 21 characters, so alpha goes as well and 19 remain. When the name alone is too long the
// result is false, and the last argument decides whether the name is still handed out or the
// output is emptied.
TEST(PathOperations, GetAbbreviated) {
    CCharString out;
    EXPECT_TRUE(CPathName("C:\\alpha\\beta\\gamma\\file.tex").GetAbbreviated(out, 20, false));
    EXPECT_STREQ(out.GetString(), "C:/.../.../file.tex");
    EXPECT_TRUE(CPathName("/alpha/beta/gamma/file.tex").GetAbbreviated(out, 20, false));
    EXPECT_STREQ(out.GetString(), "/alpha/.../file.tex");
    EXPECT_TRUE(CPathName("/alpha/beta/gamma/file.tex").GetAbbreviated(out, 100, false));
    EXPECT_STREQ(out.GetString(), "/alpha/beta/gamma/file.tex") << "a text that fits stands whole";
    EXPECT_TRUE(CPathName("/alpha/beta/gamma/file.tex").GetAbbreviated(out, 11, false));
    EXPECT_STREQ(out.GetString(), "file.tex") << "not even an ellipsis fits before the name";

    EXPECT_FALSE(CPathName("/d/averyveryverylongname.tex").GetAbbreviated(out, 10, true));
    EXPECT_STREQ(out.GetString(), "averyveryverylongname.tex");
    EXPECT_FALSE(CPathName("/d/averyveryverylongname.tex").GetAbbreviated(out, 10, false));
    EXPECT_STREQ(out.GetString(), "");
    EXPECT_FALSE(CPathName("..\\..\\..\\..\\..\\").GetAbbreviated(out, 10, true)) << "no name";
}

class PathOnDisk : public TempFolderTest {};

// Uses real folders because the result depends on what exists. For a/b/c/d the missing c ends the
// search and the found part comes back with a trailing slash. The last check needs a file system
// that tells A from a.
TEST_F(PathOnDisk, GetLongPathStopsAtTheFirstMissingName) {
    std::filesystem::create_directories(Path("a/b"));
    EXPECT_EQ(UnixOf(PathName("a/b/c/d").GetLongPath()), Path("a/b/"));
    EXPECT_EQ(UnixOf(PathName("a/b").GetLongPath()), Path("a/b"));
    EXPECT_EQ(UnixOf(PathName("A/b").GetLongPath()), Path("")) << "names differ in case";
}

} // namespace

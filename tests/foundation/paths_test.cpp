/*
 * Checks paths in two readings and then on a real disk. The first half covers the ordinary
 * constructors, which accept slash, backslash and colon as separators and store backslashes. The
 * NativePath tests cover FromNative, where a slash alone separates and the stored text is already
 * the form handed to the system; results derived from such a path must keep that reading. The
 * NativeFileNames tests then pass names full of separator-like characters to the file functions
 * and look at the folder afterwards, so a name split in the wrong place shows up as a missing or
 * extra entry.
 */
#include "path_texts.h"

#include "foundation/dir_enum.h"
#include "foundation/disk_file.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using Components = std::vector<std::pair<int, int>>;

// Reduces the components to standard pairs so that a whole list can be compared in one EXPECT_EQ,
// order included.
Components ComponentsOf(const CPathName& path) {
    Components list;
    for (const PathComponent& c : path.GetComponents())
        list.emplace_back(c.kind, c.position);
    return list;
}

// Holds the input, the canonical text and the component list. The positions can be checked by
// hand: in /home/u/doc.tex the root is at 0, "home" at 1, the next slash at 5, and the end at 15.
struct ParseCase {
    const char* text;
    const char* canonical;
    Components components;
};

class PathParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PathParse, ComponentsAndCanonicalText) {
    const ParseCase& c = GetParam();
    const CPathName path(c.text);
    EXPECT_EQ(TextOf(path), c.canonical);
    EXPECT_EQ(ComponentsOf(path), c.components);
}

// The rows differ mainly in the head, which decides the kind of the first component. Note two less
// obvious results: a separator that closes a parent step has the kind PATH_DRIVE_ITEM, and .tex is
// split into a PATH_EXTONLY at 0 and a PATH_EXTNAME at 1. The empty text gives an empty list
// without PATH_END.
INSTANTIATE_TEST_SUITE_P(Examples, PathParse,
                         ::testing::Values(ParseCase{"C:\\dir\\file.tex",
                                                     "C:\\dir\\file.tex",
                                                     {{PATH_DRIVE, 0},
                                                      {PATH_DRIVE_ITEM, 1},
                                                      {PATH_SEPARATOR, 2},
                                                      {PATH_NAME, 3},
                                                      {PATH_SEPARATOR, 6},
                                                      {PATH_NAME, 7},
                                                      {PATH_END, 15}}},
                                           ParseCase{"\\\\srv\\share\\d\\f",
                                                     "\\\\srv\\share\\d\\f",
                                                     {{PATH_DRIVE, 0},
                                                      {PATH_SEPARATOR, 11},
                                                      {PATH_NAME, 12},
                                                      {PATH_SEPARATOR, 13},
                                                      {PATH_NAME, 14},
                                                      {PATH_END, 15}}},
                                           ParseCase{"proto://srv/a/b?x=1",
                                                     "proto://srv/a/b?x=1",
                                                     {{PATH_URL, 0},
                                                      {PATH_SEPARATOR, 11},
                                                      {PATH_NAME, 12},
                                                      {PATH_SEPARATOR, 13},
                                                      {PATH_NAME, 14},
                                                      {PATH_QUERY, 15},
                                                      {PATH_END, 19}}},
                                           ParseCase{"../../a.tex",
                                                     "..\\..\\a.tex",
                                                     {{PATH_PARENT, 0},
                                                      {PATH_DRIVE_ITEM, 2},
                                                      {PATH_PARENT, 3},
                                                      {PATH_DRIVE_ITEM, 5},
                                                      {PATH_NAME, 6},
                                                      {PATH_END, 11}}},
                                           ParseCase{
                                               ".tex", ".tex", {{PATH_EXTONLY, 0}, {PATH_EXTNAME, 1}, {PATH_END, 4}}},
                                           ParseCase{"/home/u/doc.tex",
                                                     "\\home\\u\\doc.tex",
                                                     {{PATH_ROOT, 0},
                                                      {PATH_NAME, 1},
                                                      {PATH_SEPARATOR, 5},
                                                      {PATH_NAME, 6},
                                                      {PATH_SEPARATOR, 7},
                                                      {PATH_NAME, 8},
                                                      {PATH_END, 15}}},
                                           ParseCase{"", "", {}}));

// Mixed separators in a share path come out uniform, and a bare parent step gains its separator,
// so later code finds one form for the same location. URLs are the exception and keep forward
// slashes.
TEST(PathName, CanonicalTextOfEveryHead) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:/dir/file.tex", "C:\\dir\\file.tex"},
        {"//srv/share/d", "\\\\srv\\share\\d"},
        {"\\\\srv/share\\d", "\\\\srv\\share\\d"},
        {"Disk:Folder:File", "Disk\\Folder\\File"},
        {"./a", ".\\a"},
        {"..", "..\\"},
        {"::up", "..\\up"},
        {":here", ".\\here"},
        {"c:rel", "c:rel"},
        {"proto://srv", "proto://srv"},
        {"a\\..\\b", "a\\..\\b"},
    };
    for (const auto& [text, canonical] : cases)
        EXPECT_EQ(TextOf(CPathName(text)), canonical) << text;
}

// The input is 10 bytes long, with nine colons. Eight of them climb at three bytes apiece, and
// with the final x the text has 25 bytes, more than double the input.
TEST(PathName, RebuildGrowsPastTwiceTheLength) {
    // Each colon step of one byte becomes three bytes.
    const CPathName path(":::::::::x");
    EXPECT_EQ(TextOf(path), "..\\..\\..\\..\\..\\..\\..\\..\\x");
}

// CCharString can carry a zero byte inside its length, but a path cannot, so the path's own length
// must shrink to 2 along with the visible text.
TEST(PathName, TextEndsAtAZeroByte) {
    const CPathName path(CCharString("ab\0cd", 5));
    EXPECT_EQ(path.GetText().GetLength(), 2);
    EXPECT_EQ(TextOf(path), "ab");
}

// The drive is the main difference between the styles: Unix loses it, while the Unix drive style
// keeps it and also shows a share with leading slashes. Formatting does not resolve steps, so
// ..\a\.\b comes out with both.
TEST(PathName, FormatStyles) {
    const CPathName path("C:\\dir\\file.tex");
    EXPECT_EQ(std::string(path.Format(0).GetString()), "C:\\dir\\file.tex");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_WINDOWS).GetString()), "C:\\dir\\file.tex");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_UNIX).GetString()), "/dir/file.tex");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_COLON).GetString()), "C:dir:file.tex");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_UNIX_DRIVE).GetString()), "C:/dir/file.tex");
    EXPECT_EQ(std::string(CPathName("\\\\srv\\share\\d").Format(PATH_STYLE_UNIX_DRIVE).GetString()), "//srv/share/d");
    EXPECT_EQ(std::string(CPathName("..\\a\\.\\b").Format(PATH_STYLE_UNIX).GetString()), "../a/./b");

    const CPathName url("proto://srv/a/b?x=1");
    // Relies on the style constants being consecutive; a new style inserted between the two ends
    // is covered without a change here.
    for (int style = PATH_STYLE_WINDOWS; style <= PATH_STYLE_URL; ++style)
        EXPECT_EQ(std::string(url.Format(style).GetString()), "proto://srv/a/b?x=1") << style;
}

// Two opening steps up are three colons from Format but four from SubPath. As SubPath returns a
// parsed path, the extra colon is visible as a third parent step in the stored text, not as a
// colon.
TEST(PathName, ColonStyleParentStepsOfFormatAndSubPath) {
    const CPathName path("..\\..\\a");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_COLON).GetString()), ":::a");
    // SubPath doubles the step that opens the path; the rest agree.
    const CPathName sub = path.SubPath(PATH_STYLE_COLON, 0);
    EXPECT_EQ(TextOf(sub), "..\\..\\..\\a") << "::::a reads back as three steps up";
    EXPECT_EQ(std::string(CPathName("a\\..\\b").Format(PATH_STYLE_COLON).GetString()), "a:::b");
}

// Components are counted from the front: drive, colon, separator, name, separator, name. Five of
// them therefore end just after the folder's separator. The call with 0 is the way to ask for
// everything, so a computed count of zero does not give an empty path.
TEST(PathName, SubPathCounts) {
    const CPathName path("C:\\dir\\file.tex");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 3)), "C:\\");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 5)), "C:\\dir\\");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 0)), "C:\\dir\\file.tex");
    EXPECT_TRUE(path.SubPath(PATH_STYLE_WINDOWS, -1).IsEmpty());
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 100)), "C:\\dir\\file.tex");
}

// Two round trips are made: text to path to text, and then once more through the stored backslash
// form. The second shows that the canonical text can itself be saved and parsed again without loss
// for these names.
TEST(PathName, UnixPathsRoundTrip) {
    const char* paths[] = {
        "/home/u/doc.tex", "/",       "rel/dir/x.tex",       "../up/x",          "./here", "/a b/c.d.e",
        "/tmp/x/",         ".bashrc", "/home/u/.config/app", "/home/u/über.tex", "name"};
    for (const char* text : paths) {
        const CPathName path(text);
        EXPECT_EQ(std::string(path.Format(PATH_STYLE_UNIX).GetString()), text);
        EXPECT_EQ(std::string(CPathName(path.GetText()).Format(PATH_STYLE_UNIX).GetString()), text)
            << "the canonical text parses to the same path";
    }
}

// An empty path and a bare C: have folder form although neither ends in a separator, because
// neither has a last name that could be a file.
TEST(PathName, KindQueries) {
    EXPECT_TRUE(CPathName("proto://srv/a").IsUrl());
    EXPECT_FALSE(CPathName("C:\\a").IsUrl());
    EXPECT_TRUE(CPathName("//srv/share/a").IsUncPath());
    EXPECT_FALSE(CPathName("C:\\a").IsUncPath());
    EXPECT_FALSE(CPathName("/a/b").IsUncPath());
    EXPECT_TRUE(CPathName("C:\\a\\").IsFolderForm());
    EXPECT_TRUE(CPathName("").IsFolderForm());
    EXPECT_TRUE(CPathName("C:").IsFolderForm());
    EXPECT_FALSE(CPathName("C:\\a").IsFolderForm());
}

// True means that a name may now follow directly. The row for ".." starts with its separator
// already in place, put there by the constructor, so the method has nothing to add.
TEST(PathName, AddTrailingSeparator) {
    struct Case {
        const char* text;
        const char* after;
        bool result;
    };
    const Case cases[] = {
        {"C:", "C:\\", true},
        {"C:\\dir", "C:\\dir\\", true},
        {"C:\\dir\\", "C:\\dir\\", true},
        {"\\\\srv\\share", "\\\\srv\\share\\", true},
        {"proto://srv", "proto://srv/", true},
        {"/", "\\", true},
        {".\\", ".\\", true},
        {"..", "..\\", true},
        {".tex", ".tex", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        CPathName path(c.text);
        EXPECT_EQ(path.AddTrailingSeparator(), c.result) << c.text;
        EXPECT_EQ(TextOf(path), c.after) << c.text;
    }
}

TEST(PathName, RemoveTrailingSeparator) {
    struct Case {
        const char* text;
        const char* after;
        bool result;
    };
    const Case cases[] = {
        {"C:\\", "C:", true},       {"\\\\srv\\share\\", "\\\\srv\\share", true},
        {"C:\\a\\", "C:\\a", true}, {"C:\\a", "C:\\a", true},
        {"/", "\\", false}, // the root of the file system stays itself
        {"C:", "C:", false},        {"a\\..\\", "a\\..\\", false},
    };
    for (const Case& c : cases) {
        CPathName path(c.text);
        EXPECT_EQ(path.RemoveTrailingSeparator(), c.result) << c.text;
        EXPECT_EQ(TextOf(path), c.after) << c.text;
    }
}

// For a share the root is server and share together, since a share name without its server points
// nowhere. The result for C:file.tex is longer than the matching part of the input, so a root is
// not simply a prefix of the text.
TEST(PathName, GetRoot) {
    EXPECT_EQ(TextOf(CPathName("C:\\dir\\file.tex").GetRoot()), "C:\\");
    EXPECT_EQ(TextOf(CPathName("C:file.tex").GetRoot()), "C:\\");
    EXPECT_EQ(TextOf(CPathName("\\\\srv\\share\\d\\f").GetRoot()), "\\\\srv\\share\\");
    EXPECT_TRUE(CPathName("dir\\file").GetRoot().IsEmpty());
    EXPECT_TRUE(CPathName("proto://srv/a").GetRoot().IsEmpty());
    EXPECT_EQ(std::string(CPathName("/home/u").GetRoot().Format(PATH_STYLE_UNIX).GetString()), "/");
}

// The rule looks at characters in the last name: space, plus or more than one dot. The space in
// the folder "my dir" has no effect.
TEST(PathName, NeedsLongName) {
    EXPECT_TRUE(CPathName("my file.tex").NeedsLongName());
    EXPECT_TRUE(CPathName("a.b.tex").NeedsLongName());
    EXPECT_TRUE(CPathName("C:\\dir\\x+y.tex").NeedsLongName());
    EXPECT_FALSE(CPathName("file.tex").NeedsLongName());
    EXPECT_FALSE(CPathName("abcdefghijklmnopqrst").NeedsLongName());
    EXPECT_FALSE(CPathName("C:\\my dir\\file.tex").NeedsLongName()) << "only the file name counts";
}

// Passing true admits the characters that long names add, such as space and brackets. The
// wildcards, the colon, the quote, the angle brackets and the bar are refused in both modes, as is
// the zero byte, which the string loops cannot contain.
TEST(PathName, IsPathCharRules) {
    for (char c : std::string("|\"<>:*?"))
        EXPECT_FALSE(IsPathChar(true, c)) << c;
    for (char c : std::string(" +[]=;,"))
        EXPECT_TRUE(IsPathChar(true, c)) << c;
    for (char c : std::string(" |\"<>+[]=;:,*?"))
        EXPECT_FALSE(IsPathChar(false, c)) << c;
    EXPECT_FALSE(IsPathChar(true, '\0'));
    EXPECT_FALSE(IsPathChar(false, '\0'));
    EXPECT_TRUE(IsPathChar(false, 'a'));
    EXPECT_TRUE(IsPathChar(false, '.'));
}

// The order matters: the copy is normalized first, so the later assignment from the source also
// shows that the two objects do not share their text.
TEST(PathName, CopiesKeepTextAndBase) {
    CPathName path("sub\\f.tex");
    ASSERT_TRUE(path.SetBase(CPathName("C:\\base\\")));
    CPathName copy(path);
    copy.Normalize();
    EXPECT_EQ(TextOf(copy), "C:\\base\\sub\\f.tex");
    CPathName assigned;
    assigned = path;
    EXPECT_EQ(TextOf(assigned), "sub\\f.tex");
    path.Empty();
    EXPECT_TRUE(path.IsEmpty());
    // The base is not set again here, so the absolute result can come from nowhere but the base
    // kept through Empty.
    path.SetText("x");
    path.Normalize();
    EXPECT_EQ(TextOf(path), "C:\\base\\x") << "emptying keeps the base";
}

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

// The relative case is compared with the working directory read at run time, so the test holds
// wherever it is started, provided nothing changes the directory in between.
TEST(PathOperations, JoinConstructor) {
    EXPECT_EQ(TextOf(CPathName(CPathName("C:\\a\\b"), CPathName("..\\c.tex"))), "C:\\a\\c.tex");
    EXPECT_EQ(UnixOf(CPathName(CPathName("/home/u"), CPathName("doc.tex"))), "/home/u/doc.tex");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(UnixOf(CPathName(CPathName("sub"), CPathName("f.tex"))), cwd + "/sub/f.tex")
        << "a relative folder is made absolute first";
}

// Drive paths and URLs never meet the current directory here: the first is resolved in place and
// the second is returned with its steps. The default path stays empty, so a caller can still
// recognize it.
TEST(PathOperations, GetFullPath) {
    EXPECT_EQ(UnixOf(CPathName("/a/b/../c").GetFullPath()), "/a/c");
    EXPECT_EQ(UnixOf(CPathName("/a/./b/").GetFullPath()), "/a/b/");
    EXPECT_EQ(UnixOf(CPathName("x.tex").GetFullPath()), std::filesystem::current_path().string() + "/x.tex");
    EXPECT_EQ(TextOf(CPathName("C:\\a\\..\\b").GetFullPath()), "C:\\b");
    EXPECT_EQ(TextOf(CPathName("proto://srv/a/../b").GetFullPath()), "proto://srv/a/../b");
    EXPECT_TRUE(CPathName().GetFullPath().IsEmpty());
}

// Code must not replace one query with the negation of the other. For .tex both are false, and
// C:\a\..\b is relative despite its drive because of the parent step.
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

// A refused base gives false. The three refusals stand for an empty path, a relative one and one
// with unresolved steps, so the accepted base is fixed and complete.
TEST(PathOperations, SetBaseNeedsAnAbsolutePath) {
    CPathName path("x");
    EXPECT_FALSE(path.SetBase(CPathName()));
    EXPECT_FALSE(path.SetBase(CPathName("rel\\")));
    EXPECT_FALSE(path.SetBase(CPathName("C:\\a\\..\\b")));
    EXPECT_TRUE(path.SetBase(CPathName("C:\\a\\")));
}

// A parent step removes the name before it, so C:\a\b\c\..\..\x loses c and then b. The share row
// shows that server and share together act as the floor. Without a base, x\..\y is returned
// untouched even though its step could be cancelled.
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

// Results are -1, 0 or 1 for comparable paths. A drive against a bare root gives 2, which has no
// matching -2 in these rows and should be tested before the sign. Upper case sorts first, as D is
// 68 and d is 100.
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

// A path with a bare root accepts a drive from another path. A bare root as the source offers
// neither drive nor share, so the call returns false and the target keeps its text.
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

// GetFileName(true) cuts at the last dot, which leaves "a.b". For .profile there is nothing before
// the dot, so the whole name is taken as extension.
TEST(PathOperations, NamesAndExtensions) {
    const CPathName path("C:\\dir\\a.b.tex");
    EXPECT_EQ(TextOf(path.GetFileName(false)), "a.b.tex");
    EXPECT_EQ(TextOf(path.GetFileName(true)), "a.b");
    EXPECT_EQ(TextOf(path.GetExtension()), ".tex");

    int namePosition, nameLength, extPosition, extLength;
    // All four outputs are filled by one call and index the stored text, where name and extension
    // adjoin: 7 + 3 = 10.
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
    // The overload for a path takes one that consists of an extension alone, the form that parsing
    // .bak produces.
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
    EXPECT_EQ(depth, -1);
    EXPECT_TRUE(CPathName("file.tex").GetAncestor(0).IsEmpty());
}

// The output uses slashes whatever the stored form. With a limit of 11 even .../file.tex is too
// long at 12 characters, so the name stands alone. The long name has 25 characters against a limit
// of 10: the call then fails, and the flag chooses between the name and an empty text.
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

// The lookup goes name by name from the front and keeps the part that exists. The wrong case in
// the first name leaves just the temporary folder itself.
TEST_F(PathOnDisk, GetLongPathStopsAtTheFirstMissingName) {
    std::filesystem::create_directories(Path("a/b"));
    EXPECT_EQ(UnixOf(PathName("a/b/c/d").GetLongPath()), Path("a/b/"));
    EXPECT_EQ(UnixOf(PathName("a/b").GetLongPath()), Path("a/b"));
    EXPECT_EQ(UnixOf(PathName("A/b").GetLongPath()), Path("")) << "names differ in case";
}

// Shorthand for the second reading. The text goes in as a C string, so it ends at its first zero
// byte, which no Linux file name can contain.
CPathName Native(const char* text) {
    return CPathName::FromNative(text);
}

// What the file system is handed for names that only "/" separates: every other byte belongs to the name.
TEST(NativePath, LegalFileNamesReachTheSystemUnchanged) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Meeting 10:30.tex", "/home/u/Meeting 10:30.tex"},
        {"notes:v2.tex", "notes:v2.tex"},
        {"/home/u/a\\b.tex", "/home/u/a\\b.tex"},
        {"//home/u/doc.tex", "/home/u/doc.tex"}, // Linux reads a leading "//" as "/"
        {"/home/u/..hidden", "/home/u/..hidden"},
        {"/home/u/*star", "/home/u/*star"},
        {"/home/u/what?.tex", "/home/u/what?.tex"},
        {"C:\\dir\\file.tex", "C:\\dir\\file.tex"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"Disk:Folder:File", "Disk:Folder:File"},
        {"::up", "::up"},
        {"proto://srv/a", "proto:/srv/a"},
        {".tex", ".tex"},
        {"/a...b/.../c..", "/a...b/.../c.."},
        {"/a//b///c/", "/a/b/c/"},
        {"/a/./b/.", "/a/b/"},
        {"./x", "./x"},
        {"../../x", "../../x"},
        {"a/../b", "a/../b"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& [text, system] : cases) {
        const CPathName path = Native(text);
        EXPECT_EQ(UnixOf(path), system) << text;
        EXPECT_EQ(std::string(path.GetText().GetString()), system) << text << ": the text is the system's form";
        // Reading the result again must change nothing, or a path would drift each time it is
        // saved and loaded.
        EXPECT_EQ(UnixOf(Native(path.GetText().GetString())), system) << text << " read again";
    }
}

// The root and the names and steps that the system walks through, in order ("." steps nowhere), and whether the
// path asks for a folder.
std::vector<std::string> Walk(const std::string& text) {
    // A separate, simple model of how the system resolves a text. Two texts with equal lists name
    // the same place, so /a/./b/. and /a/b/ both give the root, "a", "b" and the folder mark.
    std::vector<std::string> steps;
    if (!text.empty() && text[0] == '/')
        steps.push_back("/");
    std::string last;
    // The bound is <= so that a trailing slash yields one more, empty piece. For "a/" the second
    // pass starts at 2, the size, where substr is still valid and returns an empty text; with <
    // the last piece would stay "a" and the path would be taken for an entry.
    for (size_t i = 0; i <= text.size();) {
        const size_t stop = std::min(text.find('/', i), text.size());
        last = text.substr(i, stop - i);
        if (!last.empty() && last != ".")
            steps.push_back(last);
        i = stop + 1;
    }
    // An empty last piece, "." and ".." can all name nothing but a folder. An empty text lands
    // here too, after one pass with an empty piece.
    steps.push_back(last.empty() || last == "." || last == ".." ? "<folder>" : "<entry>");
    return steps;
}

// Compares the parser with the Walk model on 5000 random texts, which reach combinations that no
// table would list.
TEST(NativePath, EveryTextWalksTheSameWay) {
    // The slash and the dot are listed twice, so either is drawn about twice as often as another
    // character; runs of slashes and dot steps are where the parsing has to decide something. The
    // elements are single bytes, so sizeof gives their count.
    const char alphabet[] = {'/', '/', '.', '.', 'a', '\\', ':', '*', '?', ' ', '|', '~'};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(14);
    for (int round = 0; round < 5000; ++round) {
        // Lengths run from 0 to 11, so the empty text is among the cases.
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        const CPathName path = Native(text.c_str());
        const std::string system = UnixOf(path);
        // The texts themselves may differ, since slashes and dots are tidied; the steps walked may
        // not. The two checks below require that tidying is complete after one pass and that the
        // stored text already has the system's form.
        EXPECT_EQ(Walk(system), Walk(text)) << '"' << text << "\" gave \"" << system << '"';
        EXPECT_EQ(UnixOf(Native(system.c_str())), system) << text;
        EXPECT_EQ(std::string(path.GetText().GetString()), system) << text;
    }
}

// The sample holds a space, a colon, a backslash and two dots, so a query that fell back to the
// other reading would cut it in the wrong place.
TEST(NativePath, NamesKeepEveryByteButTheSlash) {
    const CPathName path = Native("/home/u/Meeting 10:30/a\\b.v2.tex");
    EXPECT_EQ(UnixOf(path.GetFileName(false)), "a\\b.v2.tex");
    EXPECT_EQ(UnixOf(path.GetFileName(true)), "a\\b.v2");
    EXPECT_EQ(UnixOf(path.GetExtension()), ".tex");
    EXPECT_EQ(UnixOf(path.GetFolder()), "/home/u/Meeting 10:30/");
    EXPECT_EQ(UnixOf(path.GetRoot()), "/");
    EXPECT_EQ(UnixOf(path.GetAncestor(1)), "/home/u/");
    int depth = 0;
    EXPECT_TRUE(path.GetDepth(depth));
    // The folders are "home", "u" and "Meeting 10:30"; a colon taken as a separator would make it
    // four.
    EXPECT_EQ(depth, 3);
    EXPECT_FALSE(path.IsUrl());
    EXPECT_FALSE(path.IsUncPath());
    EXPECT_TRUE(path.IsAbsolute());

    EXPECT_EQ(UnixOf(Native("/home/u/..hidden").GetFileName(false)), "..hidden");
    EXPECT_EQ(UnixOf(Native("/home/u/.bashrc").GetExtension()), ".bashrc") << "a dot name is all extension";
    EXPECT_TRUE(Native("notes:v2.tex").IsRelative()) << "a colon is no drive";
    // The root is a new path made from a native one and must still say so, or a later Append would
    // read its argument in the wrong way.
    EXPECT_TRUE(Native("//srv/share").GetRoot().IsNative());
    EXPECT_FALSE(Native("//srv/share").IsUncPath());
}

// Every path made from a native path is read the same way.
TEST(NativePath, OperationsKeepTheReading) {
    // The backslash sits inside the file name, so the extension must be looked for in doc\1.tex as
    // a whole and the folder a:b must pass through unchanged.
    CPathName path = Native("/home/u/a:b/doc\\1.tex");
    path.ChangeExtension(CCharString(".log"));
    EXPECT_EQ(UnixOf(path), "/home/u/a:b/doc\\1.log");
    path.ChangeExtension(CCharString(""));
    EXPECT_EQ(UnixOf(path), "/home/u/a:b/doc\\1");

    CPathName folder = Native("/home/u/x:y");
    EXPECT_TRUE(folder.AddTrailingSeparator());
    EXPECT_EQ(UnixOf(folder), "/home/u/x:y/");
    // This Append and the next one differ by a single character. With a backslash the dots belong
    // to a longer name and are added below x:y; with a slash they are a step and x:y is removed.
    folder.Append(Native("..\\c:d.tex"));
    EXPECT_EQ(UnixOf(folder), "/home/u/x:y/..\\c:d.tex") << "a backslash step is a name";
    CPathName up = Native("/home/u/x:y/");
    up.Append(Native("../c:d.tex"));
    EXPECT_EQ(UnixOf(up), "/home/u/c:d.tex");
    EXPECT_TRUE(up.RemoveTrailingSeparator());

    EXPECT_EQ(UnixOf(CPathName(Native("/m:n/"), Native("*.tex"))), "/m:n/*.tex");
    // Four components are root, name, separator and name. The Windows style would normally ask for
    // backslashes, which in this reading would fuse the names into one.
    EXPECT_EQ(UnixOf(Native("/a\\b/c:d/e").SubPath(PATH_STYLE_WINDOWS, 4)), "/a\\b/c:d")
        << "a native sub-path keeps its separators";

    // Here ..hidden is a name and not a step, so the real parent step after it cancels it and q:r
    // lands directly in the base.
    CPathName relative = Native("..hidden/../q:r");
    ASSERT_TRUE(relative.SetBase(Native("/base:1/sub\\2/")));
    relative.Normalize();
    EXPECT_EQ(UnixOf(relative), "/base:1/sub\\2/q:r");
    EXPECT_TRUE(relative.IsInsideBase());

    // The shared part is /base:1, so one step leaves sub\2. Splitting that name at its backslash
    // would produce two steps.
    CPathName inside = Native("/base:1/c:d/f.tex");
    ASSERT_TRUE(inside.SetBase(Native("/base:1/sub\\2/")));
    ASSERT_TRUE(inside.MakeRelativeToBase());
    EXPECT_EQ(UnixOf(inside), "../c:d/f.tex");

    // The trailing slash is ignored as in the other reading, but a colon or backslash must not
    // compare equal to a slash, because those are different files.
    EXPECT_EQ(Native("/a/b:c").Compare(Native("/a/b:c/")), 0);
    EXPECT_NE(Native("/a/b:c").Compare(Native("/a/b/c")), 0);
    EXPECT_NE(Native("/a/b\\c").Compare(Native("/a/b/c")), 0);

    CCharString shown;
    EXPECT_TRUE(Native("/alpha/beta:1/file\\x.tex").GetAbbreviated(shown, 100, false));
    EXPECT_STREQ(shown.GetString(), "/alpha/beta:1/file\\x.tex");
}

// The backslash in c\d does not divide it, so one parent step removes the whole name; ..b is a
// name and stays.
TEST(NativePath, FullPathsComeFromTheSystemUnchanged) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(UnixOf(Native("notes:v2.tex").GetFullPath()), cwd + "/notes:v2.tex");
    EXPECT_EQ(UnixOf(Native("/a/..b/./c\\d/../e").GetFullPath()), "/a/..b/e");
    // A path the parts build in their own form is made absolute the same way, and the result is the system's.
    EXPECT_TRUE(CPathName("x.tex").GetFullPath().IsNative());
    // The relative folder is written in one reading and the file in the other. The joined path is
    // native, so the colon in a:b survives.
    EXPECT_EQ(UnixOf(CPathName(CPathName("sub"), Native("a:b"))), cwd + "/sub/a:b");
}

// A path built in the parts' own form meets a native one in the form handed to the system.
TEST(NativePath, JoiningTheTwoReadings) {
    CPathName own("C:\\a\\b\\");
    own.Append(Native("c:d\\e"));
    EXPECT_TRUE(own.IsNative());
    EXPECT_EQ(UnixOf(own), "/a/b/c:d\\e");

    // In the opposite direction the right side is converted, so its backslash step turns into a
    // real step and removes x:y.
    CPathName native = Native("/x:y/");
    native.Append(CPathName("..\\sub\\f.tex"));
    EXPECT_TRUE(native.IsNative());
    EXPECT_EQ(UnixOf(native), "/sub/f.tex");

    EXPECT_FALSE(CPathName("C:\\a").IsNative());
    EXPECT_EQ(std::string(CPathName("ab:c").GetText().GetString()), "ab\\c") << "the parts' reading is unchanged";
}

// Names that only Linux's rule allows: everything but "/" and the zero byte belongs to a name.
const char* const kOddNames[] = {"Meeting 10:30.tex", "notes:v2.tex", "a\\b.tex", "..hidden", "*star",
                                 "what?.tex",         "C:",           "::up",     "proto:",   ".bashrc",
                                 "x|y<z>.tex"};

// Runs the file functions inside a temporary folder. WriteFile, ReadFile, Exists and Entries take
// names relative to that folder, and PathName gives the matching native path.
class NativeFileNames : public TempFolderTest {
protected:
    // Turns a result list into plain strings, so a test can compare contents and order together
    // and a failure prints readable paths.
    static std::vector<std::string> SystemForms(const std::vector<CPathName>& list) {
        std::vector<std::string> texts;
        for (const CPathName& path : list)
            texts.push_back(path.Format(PATH_STYLE_UNIX).GetString());
        return texts;
    }
};

// Every deleted name has a neighbour that it would turn into if its colon or backslash were read
// as a separator. The file contents say which of the two is left.
TEST_F(NativeFileNames, DeleteRemovesTheNamedEntryOnly) {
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
    // A set is used because this test asks which names are listed, not in which order.
    std::set<std::string> expected;
    for (const char* name : kOddNames) {
        WriteFile(name, name);
        expected.insert(name);
    }
    CDirEnum entries;
    CCharString name;
    std::set<std::string> listed;
    // First starts the search and returns the first name, Next continues it, and false ends the
    // loop; the name is valid just while the call returned true.
    for (bool more = entries.First(PathName(""), "*", name); more; more = entries.Next(name)) {
        listed.insert(name.GetString());
        EXPECT_EQ(std::string(DirEntryPath(PathName(""), name).Format(PATH_STYLE_UNIX).GetString()),
                  Path(name.GetString()));
    }
    EXPECT_EQ(listed, expected);
    // The same object can start a new search. Five of the names contain a colon, and "::up" is the
    // lowest of them in byte order, which shows that the first match does not depend on the order
    // on disk.
    EXPECT_TRUE(entries.First(PathName(""), "*:*", name));
    EXPECT_STREQ(name.GetString(), "::up");
}

TEST_F(NativeFileNames, FilesOpenExistAndCopyUnderTheirOwnNames) {
    for (const char* name : kOddNames) {
        // A fresh file object is made for each name. Any text that is written is the name itself,
        // so later checks can tell from the content which file they are looking at.
        CDiskFile file(PathName(name), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        ASSERT_TRUE(file.IsOpen()) << name;
        CCharString text(name);
        int count = 0;
        EXPECT_EQ(file.WriteString(text, count), CDiskFile::FILE_OK);
        // The file is closed before it is read through another route, so the comparison does not
        // depend on data the object may still hold.
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
        EXPECT_EQ(ReadFile(name), name);
        EXPECT_TRUE(PathExists(PathName(name))) << name;
        // The size equals the string length, so no terminator was written to the file.
        EXPECT_EQ(GetFileSizeOf(PathName(name)), text.GetLength()) << name;
        EXPECT_EQ(PathStatus(PathName(name), PATH_STATUS_WRITE), PATH_OK) << name;
        EXPECT_FALSE(IsFolder(PathName(name))) << name;
    }
    std::set<std::string> expected(std::begin(kOddNames), std::end(kOddNames));
    // Checking the names one by one would not notice a file created in the wrong place and found
    // there again. The full listing does: a\b.tex split at the backslash would leave a folder "a".
    EXPECT_EQ(Entries(), expected) << "nothing was written under another name";

    // After the copy and the move the content is still "a\b.tex", the name of the first source,
    // which traces the data through both operations.
    EXPECT_TRUE(CopyPathItem(PathName("a\\b.tex"), PathName("c:d.tex")));
    EXPECT_EQ(ReadFile("c:d.tex"), "a\\b.tex");
    EXPECT_TRUE(MovePathItem(PathName("c:d.tex"), PathName("e?f*.tex")));
    EXPECT_EQ(ReadFile("e?f*.tex"), "a\\b.tex");
    EXPECT_FALSE(Exists("c:d.tex"));

    // Path gives an absolute text, so the added slash makes two at the front; the other reading
    // would take that for a server name.
    EXPECT_TRUE(PathExists(CPathName::FromNative(("/" + Path("*star")).c_str()))) << "a leading // is the root";
}

TEST_F(NativeFileNames, FoldersAndWorkFiles) {
    // Creates three nested folders in one call. The listing that follows shows a single new entry
    // at the top, so neither the colon nor the backslash opened an extra level.
    EXPECT_TRUE(MakeFolderPath(PathName("x:1/y\\2/..z/")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("x:1/y\\2/..z")));
    EXPECT_EQ(Entries(), std::set<std::string>{"x:1"});
    // The question is about the folder that holds f.tex, and the answer is found by trying, hence
    // the check that nothing is left behind.
    EXPECT_TRUE(CanCreateFilesIn(PathName("x:1/y\\2/f.tex"), false));
    EXPECT_EQ(Entries("x:1/y\\2"), std::set<std::string>{"..z"}) << "the probe is gone again";

    // The name is built from the prefix, a four-digit number and the extension. No file with the
    // prefix exists yet, so the number is 0000, and the prefix keeps its colon and backslash.
    EXPECT_EQ(std::string(MakeUniqueName(PathName("x:1"), "wk:\\", ".tex", false).Format(PATH_STYLE_UNIX).GetString()),
              Path("x:1/wk:\\0000.tex"));

    // The names are near misses of one another: same stem with other extensions, a longer stem,
    // and the stem with a slash or backslash where the colon was.
    for (const char* name : {"doc:1.tex", "doc:1.log", "doc:1", "doc:1x.tex", "doc/1.tex", "doc\\1.aux"})
        WriteFile(std::string("w:1/") + name, "");
    // Despite the function's name, other files do not matter: the folder already holds several
    // when doc:2.pdf gives true. What counts is a file with the same stem, whatever its extension.
    EXPECT_FALSE(IsFolderEmpty(PathName("w:1/doc:1.pdf")));
    EXPECT_TRUE(IsFolderEmpty(PathName("w:1/doc:2.pdf")));
    // Removes doc:1.tex, doc:1.log and the bare doc:1. The longer stem doc:1x must stay, so the
    // match has to end exactly at the extension.
    EXPECT_TRUE(DeleteAllExtensions(PathName("w:1/doc:1.tex")));
    EXPECT_EQ(Entries("w:1"), (std::set<std::string>{"doc:1x.tex", "doc", "doc\\1.aux"}));
    EXPECT_TRUE(Exists("w:1/doc/1.tex"));

    // The prefix is matched against file names, so "doc\" finds doc\1.aux. Read as a folder it
    // would reach into doc and remove 1.tex.
    CleanTexWorkFiles(PathName("w:1"), "doc\\");
    EXPECT_EQ(Entries("w:1"), (std::set<std::string>{"doc:1x.tex", "doc"}));
    EXPECT_TRUE(Exists("w:1/doc/1.tex"));
}

TEST_F(NativeFileNames, RecursiveSearchGivesTheSystemsPaths) {
    for (const char* name : {"d:1/a\\b.tex", "d:1/s:2/..c.tex", "d:1/s:2/*.tex", "d:1/s:2/x.log"})
        WriteFile(name, "");
    std::vector<CPathName> list;
    FindFilesRecursive(list, PathName("d:1"), "*.tex", true, false);
    // The order is part of the check: in s:2 the star comes before the dot, as their byte values
    // are 42 and 46. The pattern leaves out x.log, although the star in *.tex is also a legal
    // character of a name.
    EXPECT_EQ(SystemForms(list),
              (std::vector<std::string>{Path("d:1/a\\b.tex"), Path("d:1/s:2/*.tex"), Path("d:1/s:2/..c.tex")}));
    // The paths found are used again directly, which fails if the search put them together in the
    // other reading.
    for (const CPathName& path : list)
        EXPECT_TRUE(PathExists(path)) << path.GetText().GetString();

    // The last part that exists is a file, yet the result ends in a slash, because the name after
    // it was the one not found.
    EXPECT_EQ(std::string(PathName("d:1/s:2/..c.tex/q").GetLongPath().Format(PATH_STYLE_UNIX).GetString()),
              Path("d:1/s:2/..c.tex/"));
}

} // namespace

/*
 * Checks how CPathName reads a text, which canonical text it stores, and what its queries, output
 * styles and separator methods return. Control runs the same way throughout: a constructor parses
 * a literal into components and a stored text, then TextOf or Format reads that back for
 * comparison with a second literal. The literals state the contract: the stored separator is a
 * backslash, except in URLs, which keep their slashes. The tests share no objects, so they can run
 * in any order. They all use the ordinary constructors, whose reading accepts slash, backslash and
 * colon as separators.
 */
#include "path_texts.h"

#include "foundation/path_name.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Components = std::vector<std::pair<int, int>>;

// Flattens the components to pairs of kind and position, because std::pair and std::vector already
// bring the equality that EXPECT_EQ needs.
Components ComponentsOf(const CPathName& path) {
    Components list;
    for (const PathComponent& c : path.GetComponents())
        list.emplace_back(c.kind, c.position);
    return list;
}

// One example: the input, the text expected after parsing, and the expected components. In
// C:\dir\file.tex the colon is a component of its own at 1, the separators stand at 2 and 6, and
// PATH_END stands at 15, the length of the text.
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

// The start of a text decides how its colons are read. One letter before a colon is a drive, so
// c:rel stays as it is, while the longer Disk in Disk:Folder:File is a plain name and its colons
// become backslashes. A leading colon means the current folder and a second one climbs. Steps
// inside a path are kept, as a\..\b shows; parsing does not resolve them.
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

// Nine colons open the path: the first stands for the current folder and the other eight climb.
// That gives 8 * 3 + 1 = 25 bytes from an input of 10, so a buffer of twice the input length would
// not hold the result.
TEST(PathName, RebuildGrowsPastTwiceTheLength) {
    // Each colon step of one byte becomes three bytes.
    const CPathName path(":::::::::x");
    EXPECT_EQ(TextOf(path), "..\\..\\..\\..\\..\\..\\..\\..\\x");
}

// The length of 5 is passed explicitly so that the bytes after the zero reach the constructor; a
// plain C string would already have ended at "ab" and the test would prove nothing.
TEST(PathName, TextEndsAtAZeroByte) {
    const CPathName path(CCharString("ab\0cd", 5));
    EXPECT_EQ(path.GetText().GetLength(), 2);
    EXPECT_EQ(TextOf(path), "ab");
}

// Style 0 gives the stored text. The Unix style drops the drive letter, the Unix drive style keeps
// it, and the colon style merges the drive's colon with the separator after it, so C:\dir becomes
// C:dir.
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
    // The loop counts through the style constants, so it relies on their being consecutive
    // integers from PATH_STYLE_WINDOWS to PATH_STYLE_URL. A URL comes out the same in all of them.
    for (int style = PATH_STYLE_WINDOWS; style <= PATH_STYLE_URL; ++style)
        EXPECT_EQ(std::string(url.Format(style).GetString()), "proto://srv/a/b?x=1") << style;
}

// In colon style a run of n opening colons reads as n - 1 steps up. Format writes two steps as
// three colons, which would read back correctly; SubPath writes four, which its result then holds
// as three steps.
TEST(PathName, ColonStyleParentStepsOfFormatAndSubPath) {
    const CPathName path("..\\..\\a");
    EXPECT_EQ(std::string(path.Format(PATH_STYLE_COLON).GetString()), ":::a");
    // SubPath doubles the step that opens the path; the rest agree.
    const CPathName sub = path.SubPath(PATH_STYLE_COLON, 0);
    EXPECT_EQ(TextOf(sub), "..\\..\\..\\a") << "::::a reads back as three steps up";
    EXPECT_EQ(std::string(CPathName("a\\..\\b").Format(PATH_STYLE_COLON).GetString()), "a:::b");
}

TEST(PathName, SubPathCounts) {
    const CPathName path("C:\\dir\\file.tex");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 3)), "C:\\");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 5)), "C:\\dir\\");
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 0)), "C:\\dir\\file.tex");
    EXPECT_TRUE(path.SubPath(PATH_STYLE_WINDOWS, -1).IsEmpty());
    EXPECT_EQ(TextOf(path.SubPath(PATH_STYLE_WINDOWS, 100)), "C:\\dir\\file.tex");
}

// Unix texts must survive parsing and formatting byte for byte, including spaces, non-ASCII
// letters, dot names and a trailing slash. None of the samples holds a backslash, since this
// constructor reads one as a separator and Format would write a slash in its place.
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

// A path has folder form when nothing in it could be a file name: it ends in a separator, is a
// bare drive, or is empty. A UNC path needs two leading separators; one is just the root.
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

// Here too the result is not "changed": C:\a has no separator to lose and still gives true. False
// marks paths that cannot end in a name or share, such as a bare drive, the root, or a path ending
// in a parent step, whose separator belongs to the step.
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

TEST(PathName, GetRoot) {
    EXPECT_EQ(TextOf(CPathName("C:\\dir\\file.tex").GetRoot()), "C:\\");
    EXPECT_EQ(TextOf(CPathName("C:file.tex").GetRoot()), "C:\\");
    EXPECT_EQ(TextOf(CPathName("\\\\srv\\share\\d\\f").GetRoot()), "\\\\srv\\share\\");
    EXPECT_TRUE(CPathName("dir\\file").GetRoot().IsEmpty());
    EXPECT_TRUE(CPathName("proto://srv/a").GetRoot().IsEmpty());
    EXPECT_EQ(std::string(CPathName("/home/u").GetRoot().Format(PATH_STYLE_UNIX).GetString()), "/");
}

// A space, a plus sign or a second dot is enough to need a long name. Length is not: the 20
// letters without a dot give false.
TEST(PathName, NeedsLongName) {
    EXPECT_TRUE(CPathName("my file.tex").NeedsLongName());
    EXPECT_TRUE(CPathName("a.b.tex").NeedsLongName());
    EXPECT_TRUE(CPathName("C:\\dir\\x+y.tex").NeedsLongName());
    EXPECT_FALSE(CPathName("file.tex").NeedsLongName());
    EXPECT_FALSE(CPathName("abcdefghijklmnopqrst").NeedsLongName());
    EXPECT_FALSE(CPathName("C:\\my dir\\file.tex").NeedsLongName()) << "only the file name counts";
}

// The first argument selects the wider set: with true, space and +[]=;, are allowed, with false
// they are refused. The zero byte gets checks of its own because a std::string built from a
// literal leaves the terminator out, so the loops never reach it.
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

// The base travels with a copy, which the copy proves by normalizing against it. The assignment
// afterwards still yields the relative text, so normalizing the copy did not touch the source.
TEST(PathName, CopiesKeepTextAndBase) {
    CPathName path("sub\\f.tex");
    // ASSERT rather than EXPECT: without a base, Normalize would leave the relative text alone and
    // the later comparisons would fail for a misleading reason.
    ASSERT_TRUE(path.SetBase(CPathName("C:\\base\\")));
    CPathName copy(path);
    copy.Normalize();
    EXPECT_EQ(TextOf(copy), "C:\\base\\sub\\f.tex");
    CPathName assigned;
    assigned = path;
    EXPECT_EQ(TextOf(assigned), "sub\\f.tex");
    path.Empty();
    EXPECT_TRUE(path.IsEmpty());
    path.SetText("x");
    path.Normalize();
    EXPECT_EQ(TextOf(path), "C:\\base\\x") << "emptying keeps the base";
}

} // namespace

/*
 * Pins down how a path read from the system's own text behaves: a slash separates names and the
 * other bytes belong to them. A table and a seeded random run check the reading itself, and later
 * tests follow it through splitting, joining, rebasing, comparing and full paths. The results are
 * compared as UnixOf gives them, in the form handed to the system. The last test joins such paths
 * with ones from the plain constructor, which also splits at backslashes and colons, and expects a
 * native path.
 */
#include "path_texts.h"

#include "foundation/path_name.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the text by the system's rule; the CPathName constructor would apply the parts' own rule
// instead.
CPathName Native(const char* text) {
    return CPathName::FromNative(text);
}

// What the file system is handed for names that only "/" separates: every other byte belongs to the name.
TEST(NativePath, LegalFileNamesReachTheSystemUnchanged) {
    // Doubled slashes and inner "." steps are dropped, and a final "." turns into a slash because
    // it asks for a folder. A leading "./" and the ".." steps stay, since "a/.." need not lead
    // back to the start when a is a link.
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
        // Reading the result once more must change nothing, so a path survives being kept as text.
        EXPECT_EQ(UnixOf(Native(path.GetText().GetString())), system) << text << " read again";
    }
}

// The root and the names and steps that the system walks through, in order ("." steps nowhere), and whether the
// path asks for a folder.
std::vector<std::string> Walk(const std::string& text) {
    std::vector<std::string> steps;
    if (!text.empty() && text[0] == '/')
        steps.push_back("/");
    std::string last;
    // The loop also runs at i equal to the size, so the empty piece behind a final slash is seen:
    // "a/" gives "a" and then "", which makes it a folder.
    for (size_t i = 0; i <= text.size();) {
        const size_t stop = std::min(text.find('/', i), text.size());
        last = text.substr(i, stop - i);
        if (!last.empty() && last != ".")
            steps.push_back(last);
        i = stop + 1;
    }
    // An empty last piece, "." and ".." can only mean a folder; the marker exposes a final slash
    // that was lost or added.
    steps.push_back(last.empty() || last == "." || last == ".." ? "<folder>" : "<entry>");
    return steps;
}

TEST(NativePath, EveryTextWalksTheSameWay) {
    // Slash and dot are listed twice, so each is drawn once in 6 times on average instead of once
    // in 12, and "//" and ".." turn up often.
    const char alphabet[] = {'/', '/', '.', '.', 'a', '\\', ':', '*', '?', ' ', '|', '~'};
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(14);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        const CPathName path = Native(text.c_str());
        const std::string system = UnixOf(path);
        // The walks are compared rather than the texts, because dropped slashes and "." steps are
        // allowed to differ.
        EXPECT_EQ(Walk(system), Walk(text)) << '"' << text << "\" gave \"" << system << '"';
        EXPECT_EQ(UnixOf(Native(system.c_str())), system) << text;
        EXPECT_EQ(std::string(path.GetText().GetString()), system) << text;
    }
}

TEST(NativePath, NamesKeepEveryByteButTheSlash) {
    const CPathName path = Native("/home/u/Meeting 10:30/a\\b.v2.tex");
    EXPECT_EQ(UnixOf(path.GetFileName(false)), "a\\b.v2.tex");
    // The extension starts at the last dot, so ".v2" remains part of the name.
    EXPECT_EQ(UnixOf(path.GetFileName(true)), "a\\b.v2");
    EXPECT_EQ(UnixOf(path.GetExtension()), ".tex");
    EXPECT_EQ(UnixOf(path.GetFolder()), "/home/u/Meeting 10:30/");
    EXPECT_EQ(UnixOf(path.GetRoot()), "/");
    EXPECT_EQ(UnixOf(path.GetAncestor(1)), "/home/u/");
    int depth = 0;
    EXPECT_TRUE(path.GetDepth(depth));
    // Counts the folders home, u and "Meeting 10:30", but not the file.
    EXPECT_EQ(depth, 3);
    EXPECT_FALSE(path.IsUrl());
    EXPECT_FALSE(path.IsUncPath());
    EXPECT_TRUE(path.IsAbsolute());

    EXPECT_EQ(UnixOf(Native("/home/u/..hidden").GetFileName(false)), "..hidden");
    EXPECT_EQ(UnixOf(Native("/home/u/.bashrc").GetExtension()), ".bashrc") << "a dot name is all extension";
    EXPECT_TRUE(Native("notes:v2.tex").IsRelative()) << "a colon is no drive";
    EXPECT_TRUE(Native("//srv/share").GetRoot().IsNative());
    EXPECT_FALSE(Native("//srv/share").IsUncPath());
}

// Every path made from a native path is read the same way.
TEST(NativePath, OperationsKeepTheReading) {
    CPathName path = Native("/home/u/a:b/doc\\1.tex");
    path.ChangeExtension(CCharString(".log"));
    EXPECT_EQ(UnixOf(path), "/home/u/a:b/doc\\1.log");
    // An empty extension takes the dot away as well.
    path.ChangeExtension(CCharString(""));
    EXPECT_EQ(UnixOf(path), "/home/u/a:b/doc\\1");

    CPathName folder = Native("/home/u/x:y");
    EXPECT_TRUE(folder.AddTrailingSeparator());
    EXPECT_EQ(UnixOf(folder), "/home/u/x:y/");
    folder.Append(Native("..\\c:d.tex"));
    EXPECT_EQ(UnixOf(folder), "/home/u/x:y/..\\c:d.tex") << "a backslash step is a name";
    CPathName up = Native("/home/u/x:y/");
    // With a slash the ".." is a real step, and Append resolves it against "x:y" at once.
    up.Append(Native("../c:d.tex"));
    EXPECT_EQ(UnixOf(up), "/home/u/c:d.tex");
    // Answers true even though the path ends in a name and has no separator to remove.
    EXPECT_TRUE(up.RemoveTrailingSeparator());

    EXPECT_EQ(UnixOf(CPathName(Native("/m:n/"), Native("*.tex"))), "/m:n/*.tex");
    EXPECT_EQ(UnixOf(Native("/a\\b/c:d/e").SubPath(PATH_STYLE_WINDOWS, 4)), "/a\\b/c:d")
        << "a native sub-path keeps its separators";

    CPathName relative = Native("..hidden/../q:r");
    ASSERT_TRUE(relative.SetBase(Native("/base:1/sub\\2/")));
    // Normalize puts the base in front and lets ".." cancel "..hidden", which is an ordinary name.
    relative.Normalize();
    EXPECT_EQ(UnixOf(relative), "/base:1/sub\\2/q:r");
    EXPECT_TRUE(relative.IsInsideBase());

    CPathName inside = Native("/base:1/c:d/f.tex");
    ASSERT_TRUE(inside.SetBase(Native("/base:1/sub\\2/")));
    ASSERT_TRUE(inside.MakeRelativeToBase());
    // One step up leaves "sub\2", then the path goes down into "c:d".
    EXPECT_EQ(UnixOf(inside), "../c:d/f.tex");

    // A final slash makes no difference to Compare, but a colon or backslash in place of a slash
    // does.
    EXPECT_EQ(Native("/a/b:c").Compare(Native("/a/b:c/")), 0);
    EXPECT_NE(Native("/a/b:c").Compare(Native("/a/b/c")), 0);
    EXPECT_NE(Native("/a/b\\c").Compare(Native("/a/b/c")), 0);

    CCharString shown;
    EXPECT_TRUE(Native("/alpha/beta:1/file\\x.tex").GetAbbreviated(shown, 100, false));
    EXPECT_STREQ(shown.GetString(), "/alpha/beta:1/file\\x.tex");
}

TEST(NativePath, FullPathsComeFromTheSystemUnchanged) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(UnixOf(Native("notes:v2.tex").GetFullPath()), cwd + "/notes:v2.tex");
    // "..b" stays as a name, "." goes, and ".." cancels the single name "c\d".
    EXPECT_EQ(UnixOf(Native("/a/..b/./c\\d/../e").GetFullPath()), "/a/..b/e");
    // A path the parts build in their own form is made absolute the same way, and the result is the system's.
    EXPECT_TRUE(CPathName("x.tex").GetFullPath().IsNative());
    // A relative path in the parts' own form becomes a full one when joined with a native path,
    // hence the working directory in front.
    EXPECT_EQ(UnixOf(CPathName(CPathName("sub"), Native("a:b"))), cwd + "/sub/a:b");
}

// A path built in the parts' own form meets a native one in the form handed to the system.
TEST(NativePath, JoiningTheTwoReadings) {
    // On joining, the drive is left out and the backslashes become slashes, while the native name
    // keeps its own.
    CPathName own("C:\\a\\b\\");
    own.Append(Native("c:d\\e"));
    EXPECT_TRUE(own.IsNative());
    EXPECT_EQ(UnixOf(own), "/a/b/c:d\\e");

    CPathName native = Native("/x:y/");
    // In the parts' own form the backslash separates, so this ".." removes "x:y".
    native.Append(CPathName("..\\sub\\f.tex"));
    EXPECT_TRUE(native.IsNative());
    EXPECT_EQ(UnixOf(native), "/sub/f.tex");

    EXPECT_FALSE(CPathName("C:\\a").IsNative());
    EXPECT_EQ(std::string(CPathName("ab:c").GetText().GetString()), "ab\\c") << "the parts' reading is unchanged";
}

} // namespace

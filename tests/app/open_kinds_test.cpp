/*
 * Checks how text typed by a user becomes a path and a kind of document: a trailing " as .ext" is
 * split off, web addresses are told from local names, and extensions are sorted into kinds. Each
 * test passes literal input straight to the functions, so the tests share no state.
 */
#include "app/open_kinds.h"

#include <gtest/gtest.h>
#include <string>

TEST(OpenKinds, AnAsSuffixSplitsOnlyForTheKindsOfTheProgram) {
    struct Case {
        const char* text;
        bool split;
        const char* path;
        const char* extension;
    };
    const Case cases[] = {
        {"/d/x.tex as .tex", true, "/d/x.tex", ".tex"},
        {"/d/x.txt AS .SHL", true, "/d/x.txt", ".shl"},
        {"/d/q As .qiz", true, "/d/q", ".qiz"},
        {"/d/p as .rap", true, "/d/p", ".rap"},
        {"/d/m as .msg", true, "/d/m", ".msg"},
        {"/d/x.tex as .foo", false, "", ""},
        {"/d/x.tex as.tex", false, "", ""},
        {"/d/x.tex  .tex", false, "", ""},
        {" as .tex", false, "", ""},
        {".tex", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& test : cases) {
        // Both outputs start with a marker text, so a refused split that still wrote to the path
        // is noticed.
        CCharString path("unchanged"), extension("unchanged");
        EXPECT_EQ(SplitAsSuffix(test.text, path, extension), test.split) << test.text;
        if (test.split) {
            EXPECT_EQ(std::string(path.GetString()), test.path) << test.text;
            EXPECT_EQ(std::string(extension.GetString()), test.extension) << test.text;
        } else {
            EXPECT_EQ(path, "unchanged") << test.text;
        }
    }
}

TEST(OpenKinds, AddressesAreReadAsAddressesAndEverythingElseAsLinuxNamesIt) {
    EXPECT_TRUE(PathFromUserText("http://127.0.0.1:8000/a/b.tex").IsUrl());
    // Backslash and colon are ordinary characters in a Linux file name, so the last component is
    // all that follows the final slash.
    const CPathName odd = PathFromUserText("/home/u/a\\b:c.tex");
    EXPECT_FALSE(odd.IsUrl());
    EXPECT_EQ(odd.GetOsText(), "/home/u/a\\b:c.tex");
    EXPECT_EQ(odd.GetFileName(false).GetText(), "a\\b:c.tex");
}

TEST(OpenKinds, KindsGoByTheirExtensionInAnyCase) {
    for (const char* page : {".htm", ".HTML"})
        EXPECT_TRUE(IsWebPageExtension(page)) << page;
    EXPECT_FALSE(IsWebPageExtension(".tex"));
    for (const char* fetched : {".tex", ".shl", ".qiz", ".rap", ".MSG"})
        EXPECT_TRUE(IsFetchedUrlExtension(fetched)) << fetched;
    for (const char* other : {".htm", ".pdf", ""})
        EXPECT_FALSE(IsFetchedUrlExtension(other)) << other;
    // A given extension wins over the one in the path, and an empty one falls back to it.
    EXPECT_EQ(EffectiveExtension(CPathName::FromNative("/a/b.html"), ".tex"), ".tex");
    EXPECT_EQ(EffectiveExtension(CPathName::FromNative("/a/b.html"), ""), ".html");
}

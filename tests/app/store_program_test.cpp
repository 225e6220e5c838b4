/*
 * Checks how an external store program is run to pack and unpack documents, and how the main
 * document of a package is found. A small shell script stands in for the program and records its
 * arguments, so the tests compare exactly what was passed, one argument per line. The program and
 * its options come from the settings that the fixture installs as g_Settings.
 */
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "app/store_program.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"

#include <filesystem>
#include <string>

namespace {

class StoreProgramTest : public SettingsTest {
protected:
    // A store program that writes each of its arguments on a line of its own and ends with the exit code.
    void InstallProgram(int exitCode) {
        // The script finds its own folder through $0, so the args file lands in the test folder
        // whatever the working directory is.
        WriteFile("store",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\nexit " +
                      std::to_string(exitCode) + "\n");
        // Without the execute permission the script could not be started.
        std::filesystem::permissions(Path("store"), std::filesystem::perms::owner_all);
        g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, CCharString(Path("store").c_str()),
                              SETTINGS_LEVEL_USER);
    }
};

TEST_F(StoreProgramTest, NamesTravelAsWholeArgumentsAndTheExitCodeDecides) {
    // The name holds spaces, quotes and a semicolon, which a shell would split or run. It must
    // arrive as one argument, unchanged.
    const std::string package = Path("my \"box\"; rm -rf x.rap");
    const std::vector<CCharString> options = {"/ro", "/o", package.c_str(), "/w"};
    InstallProgram(0);
    EXPECT_TRUE(RunStoreProgram(options, PathName("a b.tex")));
    EXPECT_EQ(ReadFile("args"), "/ro\n/o\n" + package + "\n/w\n" + Path("a b.tex") + "\n");
    InstallProgram(3);
    EXPECT_FALSE(RunStoreProgram(options, PathName("a b.tex")));
    // With an empty program setting there is nothing to run, and the call reports failure.
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, CCharString(), SETTINGS_LEVEL_USER);
    EXPECT_FALSE(RunStoreProgram(options, PathName("a b.tex")));
}

TEST_F(StoreProgramTest, TheUsersOptionsComeFirstAndUnpackingKeepsNoPackingOption) {
    InstallProgram(0);
    // This numbered entry is passed as one argument, space included. The option texts below are
    // split at spaces, with quotes holding a part together: -v "a b" gives -v and a b.
    g_Settings->WriteValue(CSettingsKey(SECTION_STORE_PROGRAM, 0, KEY_STORE_PROGRAM_ARGUMENTS, 1), "-x y",
                           SETTINGS_LEVEL_USER);
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PACK_OPTIONS, "-v \"a b\"", SETTINGS_LEVEL_USER);
    // Unpacking drops /U, /w and /o in either case and adds its own /u at the end. Only whole
    // options are dropped, so /opt/x stays although it begins with /o.
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_OPEN_OPTIONS, "/q /U /w /o /opt/x",
                          SETTINGS_LEVEL_USER);
    // The flag adds /ro here, and in UnpackOptions below it does the same.
    ASSERT_TRUE(RunStoreProgram(PackOptions(PathName("p.rap"), true), PathName("p.tex")));
    EXPECT_EQ(ReadFile("args"), "-x y\n-v\na b\n/ro\n/o\n" + Path("p.rap") + "\n/w\n" + Path("p.tex") + "\n");
    ASSERT_TRUE(RunStoreProgram(UnpackOptions(false), PathName("p.rap")));
    EXPECT_EQ(ReadFile("args"), "-x y\n/q\n/opt/x\n/u\n" + Path("p.rap") + "\n");
    ASSERT_TRUE(RunStoreProgram(UnpackOptions(true), PathName("p.rap")));
    EXPECT_EQ(ReadFile("args"), "-x y\n/q\n/opt/x\n/ro\n/u\n" + Path("p.rap") + "\n");
}

TEST_F(StoreProgramTest, PackagesAreKnownByTheirExtension) {
    // "/d/rap" has no dot, so its name is not taken for an extension.
    const std::pair<const char*, bool> cases[] = {
        {"/d/a.rap", true}, {"/d/a.MSG", true}, {"/d/a.tex", false}, {"/d/rap", false}};
    for (const auto& [path, package] : cases)
        EXPECT_EQ(IsStorePackage(CPathName::FromNative(path)), package) << path;
}

} // namespace

TEST_F(StoreProgramTest, ThePackageNamesItsDocumentTwoLinesAfterTheFilesIncludedLine) {
    struct Case {
        std::string text;
        std::string document;
    };
    // Spaces in the heading do not matter, but the entry must stand exactly two lines below it and
    // be marked Document. Folders before the name are cut at either kind of slash:
    // C:\dir\inner.tex gives inner.tex. The name ".." gives nothing.
    const Case cases[] = {
        {"x\n% Files included :\nName\n\"C:\\dir\\inner.tex\" Document\n", "inner.tex"},
        {"%Filesincluded:\n\n\"sub/my doc.tex\" (Document)\r\n", "my doc.tex"},
        {"%Filesincluded:\n\n\"inner.tex\" Picture\n", ""},
        {"%Filesincluded:\n\n\"a\" Document\n", ""},
        {"%Filesincluded:\n\"inner.tex\" Document\n", ""},
        {"%Filesincluded:\n\n\"..\" Document\n", ""},
        {"no list\n", ""},
    };
    for (const Case& test : cases) {
        WriteFile("pack/p.rap", test.text);
        const CPathName document = GetStoreContainedDocument(PathName("pack/p.rap"));
        // The document is placed in the package's own folder. It is not created here, so the path
        // is returned without the file having to exist.
        EXPECT_EQ(std::string(document.GetOsText().GetString()),
                  test.document.empty() ? "" : Path("pack/" + test.document))
            << test.text;
    }
    EXPECT_TRUE(GetStoreContainedDocument(CPathName("http://127.0.0.1/p.rap")).IsEmpty());
}

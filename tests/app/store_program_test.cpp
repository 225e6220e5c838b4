#include "app/store_program.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "support/settings_fixture.h"

#include <filesystem>
#include <string>

namespace {

class StoreProgramTest : public SettingsTest {
protected:
    // A store program that writes each of its arguments on a line of its own and ends with the exit code.
    void InstallProgram(int exitCode) {
        WriteFile("store",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\nexit " +
                      std::to_string(exitCode) + "\n");
        std::filesystem::permissions(Path("store"), std::filesystem::perms::owner_all);
        g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_COMMAND, CCharString(Path("store").c_str()),
                              SETTINGS_LEVEL_USER);
    }
};

TEST_F(StoreProgramTest, NamesTravelAsWholeArgumentsAndTheExitCodeDecides) {
    const std::string package = Path("my \"box\"; rm -rf x.rap");
    const std::vector<CCharString> options = {"/ro", "/o", package.c_str(), "/w"};
    InstallProgram(0);
    EXPECT_TRUE(RunStoreProgram(options, PathName("a b.tex")));
    EXPECT_EQ(ReadFile("args"), "/ro\n/o\n" + package + "\n/w\n" + Path("a b.tex") + "\n");
    InstallProgram(3);
    EXPECT_FALSE(RunStoreProgram(options, PathName("a b.tex")));
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_COMMAND, CCharString(), SETTINGS_LEVEL_USER);
    EXPECT_FALSE(RunStoreProgram(options, PathName("a b.tex")));
}

TEST_F(StoreProgramTest, PackagesAreKnownByTheirExtension) {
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
        EXPECT_EQ(std::string(document.GetOsText().GetString()), test.document.empty() ? "" : Path("pack/" + test.document))
            << test.text;
    }
    EXPECT_TRUE(GetStoreContainedDocument(CPathName("http://127.0.0.1/p.rap")).IsEmpty());
}

/*
 * Checks the text handling behind class and package options, in three parts that share no state.
 * Sections are read from an option file and comma lists are split; a catalogue built from such
 * lines groups the options and rewrites the options text as choices change; and a package list is
 * searched and edited as plain text. Only the section tests touch the disk, in a folder made and
 * removed around each test.
 */
#include "typeset/option_catalog.h"
#include "typeset/option_file.h"
#include "typeset/package_list_text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("options-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" as written on any platform. The unnamed stream closes at the
        // end of this statement, so the file is complete before its path is returned.
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return (m_folder / name).string();
    }
    std::filesystem::path m_folder;
};

TEST_F(OptionFileTest, SectionsAreReadToTheNextHeader) {
    const std::string long_line = "1=" + std::string(400, 'x') + ",k";
    // The name appears as [Article] and twice as [article], so the cases can tell an exact match
    // from one that ignores case, and the first section from a later one.
    const std::string path = Write("c.txt", "[Article]\r\n1=Wrong case\r\n[article]\r\n1=Size  \r\n\r\n" + long_line +
                                                "\r\n[book]\r\n1=Book\r\n[article]\r\n1=Second\r\n");
    struct Case {
        const char* name;
        bool ignoreCase;
        Lines lines;
    };
    const Case cases[] = {
        // The first match only; trailing blanks and empty lines go; a line of any length stays whole.
        {"article", false, {"1=Size", long_line}},
        {"ARTICLE", true, {"1=Wrong case"}},
        {"ARTICLE", false, {}},
        {"missing", true, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ReadOptionSection(path, test.name, test.ignoreCase), test.lines) << test.name;
    // A file that does not exist reads like a missing section: no lines and no error.
    EXPECT_EQ(ReadOptionSection((m_folder / "none.txt").string(), "article", true), Lines());
    // The index counts from 0, and the slash is added only where the folder lacks one. An index
    // past the end gives an empty path, not the bare folder.
    EXPECT_EQ(OptionFilePathOfList("/s", "p.txt,c.txt", 1), "/s/c.txt");
    EXPECT_EQ(OptionFilePathOfList("/s/", "p.txt", 1), "");
}

TEST(OptionFileSplitTest, CommasSplitEveryItem) {
    // There is always one item more than there are commas, so an empty text is one empty item and
    // a trailing comma adds another.
    EXPECT_EQ(SplitCommaList(""), Lines{""});
    EXPECT_EQ(SplitCommaList("a,b,"), (Lines{"a", "b", ""}));
    // More than the 32 items an options text was once cut to.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += (i ? "," : "") + std::to_string(i);
    EXPECT_EQ(SplitCommaList(many).size(), 40u);
}

// The catalogue of a class: a single-choice group, a group of several options, an option without a keyword.
const Lines kCatalogue = {"1=Font size",         "1=10 point,10pt", "1=11 point,11pt", "1=12 point,12pt",    "2=Sides,",
                          "2=Two-sided,twoside", "2=Draft,draft",   "3=Default",       "3=As the class does"};

TEST(OptionCatalogTest, ChoicesRewriteTheOptionsText) {
    COptionCatalog catalog(kCatalogue);
    // The number before "=" gathers the nine lines into three groups, and the first line of each
    // is its title. In this data only the title "Sides," ends in a comma: its group takes several
    // options, and the comma is not part of the title.
    ASSERT_EQ(catalog.GetGroups().size(), 3u);
    EXPECT_FALSE(catalog.GetGroups()[0].several);
    EXPECT_TRUE(catalog.GetGroups()[1].several);
    EXPECT_EQ(catalog.GetGroups()[1].title, "Sides");

    catalog.Preselect("12pt,twoside");
    EXPECT_TRUE(catalog.GetGroups()[0].options[2].chosen);
    EXPECT_TRUE(catalog.GetGroups()[1].options[0].chosen);
    EXPECT_FALSE(catalog.GetGroups()[1].options[1].chosen);

    // The steps build on each other, so their order matters. The rows are the whole new selection
    // of a group, not a change to it: {1} after {0, 1} drops twoside. New keywords go to the end
    // of the text, as 10pt does after twoside.
    struct Step {
        int group;
        std::vector<int> rows;
        bool changed;
        const char* options;
    };
    const Step steps[] = {
        // A second option of a single-choice group replaces the first one's keyword.
        {0, {0, 2}, true, "twoside,10pt"},
        {1, {0, 1}, true, "twoside,10pt,draft"},
        {1, {1}, true, "10pt,draft"},
        // An option without a keyword is chosen but adds nothing.
        {2, {0}, true, "10pt,draft"},
        {2, {0}, false, "10pt,draft"},
    };
    // Starts with the text given to Preselect, because Select edits it in place and has to find
    // the keywords of the options already chosen.
    std::string options = "12pt,twoside";
    for (const Step& step : steps) {
        // The result tells whether the selection changed, not the text: the first choice in group
        // 2 returns true although the text stays the same.
        EXPECT_EQ(catalog.Select(step.group, step.rows, options), step.changed) << step.options;
        EXPECT_EQ(options, step.options);
    }
    EXPECT_TRUE(catalog.GetGroups()[0].options[0].chosen);
    EXPECT_FALSE(catalog.GetGroups()[0].options[2].chosen);
    EXPECT_TRUE(catalog.GetGroups()[2].options[0].chosen);
}

TEST(PackageListTextTest, PackagesAreAddedGivenOptionsAndRemoved) {
    const std::string list = "[utf8]{inputenc}\r\n{amsmath}\r\n[T1]{fontenc}";
    // A name that differs only in letter case counts as the same package, and the first spelling
    // is kept.
    EXPECT_EQ(PackageNames(list + "\r\n{AMSMath}"), (Lines{"inputenc", "amsmath", "fontenc"}));
    EXPECT_EQ(PackageOptions(list, "inputenc"), "utf8");
    EXPECT_EQ(PackageOptions(list, "amsmath"), "");
    EXPECT_EQ(PackageOptions(list, "fontenc"), "T1");

    struct Case {
        std::string result;
        std::string expected;
    };
    // Each call starts from the same unchanged list. Empty options take the brackets away too, and
    // a removed package takes one line break with it, so neither a blank line nor a leading break
    // remains.
    const Case cases[] = {
        {WithPackageOptions(list, "amsmath", "fleqn"), "[utf8]{inputenc}\r\n[fleqn]{amsmath}\r\n[T1]{fontenc}"},
        {WithPackageOptions(list, "inputenc", "latin1"), "[latin1]{inputenc}\r\n{amsmath}\r\n[T1]{fontenc}"},
        {WithPackageOptions(list, "fontenc", ""), "[utf8]{inputenc}\r\n{amsmath}\r\n{fontenc}"},
        // A package listed in other letter case is not added again.
        {WithPackageAdded(list, "AMSMATH"), list},
        {WithPackageAdded(list, "hyperref"), list + "\r\n{hyperref}"},
        {WithPackageAdded("", "hyperref"), "{hyperref}"},
        {WithoutPackage(list, "amsmath"), "[utf8]{inputenc}\r\n[T1]{fontenc}"},
        {WithoutPackage(list, "inputenc"), "{amsmath}\r\n[T1]{fontenc}"},
        {WithoutPackage("{amsmath}", "amsmath"), ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.result, test.expected);
}

} // namespace

// The built manual: every page reached from its contents page, every link and picture within it found, every topic
// of the topic index a page and anchor of it, and the Help menu's pages in the machine settings files of it.

#include "docs_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace docs_test;

// The ids a page's elements carry: the anchors a link may name.
std::set<std::string> Anchors(const std::string& html) {
    std::set<std::string> ids;
    static const std::regex id(R"re(\sid="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    return ids;
}

// What a page's links and pictures name, as written.
std::vector<std::string> References(const std::string& html) {
    std::vector<std::string> references;
    static const std::regex reference(R"re(\s(?:href|src)="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it)
        references.push_back((*it)[1]);
    return references;
}

// Whether the page exists and, for an anchor, holds it; a failure message otherwise.
std::string CheckTarget(const fs::path& page, const std::string& anchor) {
    if (!fs::is_regular_file(page))
        return page.string() + " does not exist";
    if (!anchor.empty() && !Anchors(ReadText(page)).count(anchor))
        return page.string() + " has no anchor #" + anchor;
    return {};
}

TEST(Manual, EveryPageIsReachedFromTheContentsAndNoLinkIsBroken) {
    const fs::path contents = fs::canonical(kManual / "index.html");
    std::set<fs::path> reached{contents};
    std::vector<fs::path> queue{contents};
    while (!queue.empty()) {
        const fs::path page = queue.back();
        queue.pop_back();
        for (const std::string& reference : References(ReadText(page))) {
            // The manual names no outside page; a web address would be the desktop's to check.
            ASSERT_EQ(reference.find("://"), std::string::npos) << page << " links outside: " << reference;
            const size_t hash = reference.find('#');
            const std::string file = reference.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? std::string() : reference.substr(hash + 1);
            const fs::path target = file.empty() ? page : page.parent_path() / file;
            EXPECT_EQ(CheckTarget(target, anchor), "") << "linked from " << page;
            if (target.extension() == ".html" && fs::is_regular_file(target) &&
                reached.insert(fs::canonical(target)).second)
                queue.push_back(fs::canonical(target));
        }
    }
    std::set<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kManual))
        if (entry.path().extension() == ".html")
            pages.insert(fs::canonical(entry.path()));
    EXPECT_EQ(pages, reached);
    // The chapters a user needs, besides the contents and the index.
    EXPECT_GE(pages.size(), 14u);
}

TEST(Manual, EveryTopicOfTheTopicIndexIsAPageAndAnchorOfTheManual) {
    std::ifstream index(kBuild / "index.dat");
    ASSERT_TRUE(index) << "index.dat beside the program";
    const std::string prefix = "%INS_Manual%/";
    int entries = 0;
    std::string line;
    while (std::getline(index, line)) {
        if (line.empty() || line[0] != ' ')
            continue;
        const size_t comma = line.find(",%");
        ASSERT_NE(comma, std::string::npos) << line;
        const std::string target = line.substr(comma + 1);
        ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
        const size_t hash = target.find('#');
        ASSERT_NE(hash, std::string::npos) << "an entry names its place in the page: " << target;
        EXPECT_EQ(CheckTarget(kManual / target.substr(prefix.size(), hash - prefix.size()), target.substr(hash + 1)),
                  "");
        ++entries;
    }
    EXPECT_GE(entries, 20);
}

// The machine settings' values of a section, by key name.
std::map<std::string, std::string> SettingsSection(const std::string& section) {
    std::map<std::string, std::string> values;
    std::ifstream in(kBuild / "settings.conf");
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
        } else if (inside && line.find('=') != std::string::npos) {
            values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return values;
}

TEST(Manual, TheHelpMenusPagesAreFilesOfTheInstalledManualAndNoProductPageIsSet) {
    std::map<std::string, std::string> help = SettingsSection("tesvik/HelpFiles");
    EXPECT_EQ(fs::path(help["INS_Manual"]), kManual);
    EXPECT_EQ(fs::path(help["HelpFolder"]), kManual);
    const std::string reference = "%INS_Manual%";
    for (const auto& [key, page] : std::map<std::string, std::string>{
             {"Contents", "index.html"}, {"Index", "topics.html"}, {"GettingStarted", "getting-started.html"}}) {
        ASSERT_EQ(help[key], reference + "/" + page) << key;
        EXPECT_TRUE(fs::is_regular_file(kManual / page)) << key;
    }
    EXPECT_EQ(help.count("ProductPage"), 0u);
}

} // namespace

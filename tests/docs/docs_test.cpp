#include "docs_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// README.md, the user's front page: every command it shows runs or exists (`make -n` of each make target, the
// program of every other command on the path or in the build), every file and folder it names exists, and it stays
// short.
namespace {

namespace fs = std::filesystem;
using namespace docs_test;

std::vector<std::string> ReadmeLines() {
    std::ifstream in(kSource / "README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Single-quoted for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Succeeds(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A path as README names it: the build folder's files in this build, the rest in the source tree.
fs::path Resolve(const std::string& name) {
    if (name.rfind("build/", 0) == 0)
        return kBuild / name.substr(6);
    return kSource / name;
}

// Whether the command line (a program and its arguments) can run: its program is found, and a make target is one
// the Makefile makes.
std::string CheckCommand(const std::string& line) {
    const std::vector<std::string> words = Words(line.substr(0, line.find(" #")));
    if (words.empty() || words[0] == "\\")
        return {};
    const std::string& program = words[0];
    if (program.find('/') != std::string::npos) {
        const fs::path path = Resolve(program);
        return fs::is_regular_file(path) && access(path.c_str(), X_OK) == 0 ? "" : program + " is no program";
    }
    if (!Succeeds("command -v " + Quoted(program)))
        return program + " is not on the path";
    if (program == "make")
        for (size_t i = 1; i < words.size(); ++i)
            if (words[i][0] != '-' && words[i].find('=') == std::string::npos &&
                !Succeeds("make -n -C " + Quoted(kSource.string()) + " " + Quoted(words[i])))
                return "make has no target " + words[i];
    return {};
}

TEST(Readme, IsShort) {
    EXPECT_LT(ReadmeLines().size(), 200u);
}

TEST(Readme, EveryCommandItShowsRuns) {
    int commands = 0;
    bool fenced = false;
    std::string continued;
    for (const std::string& line : ReadmeLines()) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            continue;
        }
        if (!fenced)
            continue;
        // A line ended by a backslash goes on in the next.
        const bool goesOn = !line.empty() && line.back() == '\\';
        if (!continued.empty()) {
            continued = goesOn ? continued : std::string();
            continue;
        }
        if (goesOn)
            continued = line;
        EXPECT_EQ(CheckCommand(line), "") << line;
        ++commands;
    }
    // Inline commands: `make ...` in the text.
    static const std::regex inlineCode("`([^`]+)`");
    for (const std::string& line : ReadmeLines())
        for (auto it = std::sregex_iterator(line.begin(), line.end(), inlineCode); it != std::sregex_iterator(); ++it)
            if (const std::string code = (*it)[1]; code.rfind("make ", 0) == 0) {
                EXPECT_EQ(CheckCommand(code), "") << code;
                ++commands;
            }
    EXPECT_GE(commands, 2) << "README shows make run and make test";
}

TEST(Readme, EveryFileItNamesExists) {
    // Inline names of the tree's files and folders, and the targets of links and pictures that are no web addresses.
    static const std::regex named(
        R"re(`((?:build|docs|src|tests|scripts|resources|tools|bench|fuzz|\.ci)/[^`\s]*|Makefile)`)re");
    static const std::regex linked(R"re(\]\(([^)#\s]+)(#[^)]*)?\))re");
    int names = 0;
    for (const std::string& line : ReadmeLines()) {
        for (const std::regex* pattern : {&named, &linked})
            for (auto it = std::sregex_iterator(line.begin(), line.end(), *pattern); it != std::sregex_iterator();
                 ++it) {
                const std::string name = (*it)[1];
                if (name.find("://") != std::string::npos)
                    continue;
                EXPECT_TRUE(fs::exists(Resolve(name))) << name;
                ++names;
            }
    }
    EXPECT_GE(names, 5);
}

} // namespace

// The built manual: every page reached from its contents page, every link and picture within it found, every topic
// of the topic index a page and anchor of it, and the Help menu's pages in the machine settings files of it.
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

// The developers' pages follow the tree: docs/design.md's source map names every folder of src/ that holds sources,
// and docs/libraries.md every library that src/CMakeLists.txt makes.
namespace {

namespace fs = std::filesystem;
using namespace docs_test;

TEST(DeveloperDocs, TheSourceMapNamesEveryFolderOfSources) {
    const std::string design = ReadText(kSource / "docs/design.md");
    const std::string map = design.substr(design.find("## Source layout"));
    int folders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (!entry.is_directory())
            continue;
        bool sources = false;
        for (const auto& file : fs::directory_iterator(entry.path()))
            sources = sources || file.path().extension() == ".cpp" || file.path().extension() == ".h";
        if (!sources)
            continue;
        const std::string folder = fs::relative(entry.path(), kSource).generic_string() + "/";
        // A subfolder of a library's folder may be named by its own name in that folder's row.
        const std::string parent = fs::relative(entry.path().parent_path(), kSource).generic_string() + "/";
        const std::string own = entry.path().filename().string() + "/";
        EXPECT_TRUE(map.find(folder) != std::string::npos ||
                    (map.find(parent) != std::string::npos && map.find(" " + own) != std::string::npos))
            << folder;
        ++folders;
    }
    EXPECT_GT(folders, 40);
}

TEST(DeveloperDocs, TheLibrariesPageNamesEveryLibraryOfTheBuild) {
    const std::string libraries = ReadText(kSource / "docs/libraries.md");
    const std::string build = ReadText(kSource / "src/CMakeLists.txt");
    static const std::regex layer(R"(tesvik_add_layer\((\w+))");
    int layers = 0;
    for (auto it = std::sregex_iterator(build.begin(), build.end(), layer); it != std::sregex_iterator(); ++it) {
        EXPECT_NE(libraries.find("`" + (*it)[1].str() + "`"), std::string::npos) << (*it)[1];
        ++layers;
    }
    EXPECT_GT(layers, 40);
}

} // namespace

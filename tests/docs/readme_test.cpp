// README.md, the user's front page: every command it shows runs or exists (`make -n` of each make target, the
// program of every other command on the path or in the build), every file and folder it names exists, and it stays
// short.

#include "docs_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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

// The developers' pages follow the tree: docs/design.md's source map names every folder of src/ that holds sources,
// and docs/libraries.md every library that src/CMakeLists.txt makes.

#include "docs_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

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

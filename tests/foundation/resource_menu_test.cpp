/*
 * Checks two steps of the resource library: parsing readable menu text into a tree of items, and
 * loading a folder whose file names become resource ids. Menu text goes through Parse, which hands
 * the parsed tree to DescribeMenu, so a case compares one flat string whether parsing succeeds or
 * fails. The folder test writes small files, loads them through a module and reads the bytes back
 * by type and id.
 */
#include "foundation/resource_menu.h"
#include "foundation/resource_module.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The menu as one line per item: depth dots, then "-", "text" of a popup or "text=id".
std::string DescribeMenu(const std::vector<CResourceMenuItem>& items, int depth = 0) {
    std::string text;
    for (const CResourceMenuItem& item : items) {
        text += std::string(static_cast<size_t>(depth), '.');
        // The order of the checks decides the kind of line: separators come first, then items with
        // a nonzero command id, and what is left counts as a popup whose children are described
        // one level deeper.
        if (item.m_separator)
            text += "-\n";
        else if (item.m_command)
            text += std::string(item.m_text.GetString()) + "=" + std::to_string(item.m_command) + "\n";
        else
            text += std::string(item.m_text.GetString()) + "\n" + DescribeMenu(item.m_items, depth + 1);
    }
    return text;
}

// Gives errors and menus the same return type; the prefix "error " keeps a message apart from a
// described menu.
std::string Parse(const char* text) {
    std::vector<CResourceMenuItem> items;
    CCharString error;
    if (!ParseResourceMenu(CByteBuffer(text), items, error))
        return std::string("error ") + error.GetString();
    return DescribeMenu(items);
}

} // namespace

TEST(ResourceMenu, ReadableMenus) {
    struct Case {
        const char* text;
        const char* menu;
    };
    // In the first case the two-character escape \t becomes a tab inside the item's text, while
    // the real tab starts the command id 57600. It also covers a comment, a blank line, a CRLF
    // ending and a last line without a newline.
    const Case cases[] = {
        {"# the main menu\n&File\n    &New\\tCtrl+N\t57600\n    -\n\n    Recent\n        None\t6479\n    "
         "E&xit\t57665\r\n"
         "&Help\n    &About\t57664",
         "&File\n.&New\tCtrl+N=57600\n.-\n.Recent\n..None=6479\n.E&xit=57665\n&Help\n.&About=57664\n"},
        {"", ""},
        {"    Deep\t1\n", "error line 1: indented deeper than a popup above it"},
        {"Menu\n  Item\t1\n", "error line 2: indentation is not a multiple of four blanks"},
        {"Item\t0\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\t70000\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\tx\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\t5\tID_ITEM_5\n", "Item=5\n"},
        {"Item\t5\tItem\n", "error line 1: expected a name of capitals, digits and \"_\" after the command id"},
        {"Item\t5\t\n", "error line 1: expected a name of capitals, digits and \"_\" after the command id"},
        {"Bad\\q\n", "error line 1: unknown escape (use \\t or \\\\)"},
        // A command's line is no popup: a deeper line below it has nowhere to go.
        {"Item\t5\n    Sub\t6\n", "error line 2: indented deeper than a popup above it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.menu) << c.text;
}

TEST(ResourceMenu, TheLibraryLoadsImagesMenusAndCursorsByTheirIds) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("resource_files_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"images", "menus", "cursors"})
        fs::create_directories(root / folder);
    // Each temporary stream closes at the end of its statement, so the bytes are on disk before
    // LoadFolder reads them.
    std::ofstream(root / "strings.txt") << "1\tone\n";
    std::ofstream(root / "images" / "6410.png") << "picture";
    std::ofstream(root / "images" / "notes.md") << "not a resource";
    std::ofstream(root / "menus" / "128.txt") << "&File\n";
    std::ofstream(root / "cursors" / "200.png") << "arrow";
    std::ofstream(root / "cursors" / "200.txt") << "3 4";

    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(root.c_str(), error)) << error.GetString();
    const auto data = [&module](unsigned type, unsigned id) {
        const CByteBuffer* bytes = module.FindData(type, id);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetLength()) : "<none>";
    };
    EXPECT_EQ(data(CResourceModule::TYPE_BITMAP, 6410), "picture");
    EXPECT_EQ(data(CResourceModule::TYPE_MENU, 128), "&File\n");
    EXPECT_EQ(data(CResourceModule::TYPE_CURSOR, 200), "arrow");
    EXPECT_EQ(data(CResourceModule::TYPE_CURSOR_HOT_SPOT, 200), "3 4");
    fs::remove_all(root);
}

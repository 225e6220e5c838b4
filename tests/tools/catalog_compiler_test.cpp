/*
 * Checks the tool that turns a text table of ids, names and classes into a binary catalogue, and
 * the CMake scripts that turn tables into headers of constants. The fixture tests write tables
 * into a folder of their own, run the program as a child process, then compare its exit status,
 * its standard error and the files it leaves. Expected slots and hashes are worked out here a
 * second time, so the image is checked against its layout and not just against the code that reads
 * it. The CatalogTable tests call the parser and image builder in process.
 */
#include "catalog_compiler/catalog_table.h"

#include "foundation/resource_catalog.h"
#include "foundation/resource_module.h"

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; Run passes it on so that the child gets the same
// environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" and high bytes as they are. A file that cannot be opened reads as an
// empty string, so a missing output shows up as a failed comparison, not as an error here.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held before, which lets one test reuse a path for several tables. The
// parent folder must exist already: the stream does not create it.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh folder for one test, removed afterwards.
class CatalogCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time out of
        // each other's files.
        m_folder = fs::temp_directory_path() / ("catalog_compiler_test_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name once process
        // ids repeat.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Runs the compiler (or another program) with the arguments; its exit status, with its standard error in `errors`.
    int Run(const std::vector<std::string>& arguments, std::string& errors,
            const char* program = TESVIK_CATALOG_COMPILER) {
        // Lies in the test's folder, so it goes away with it; a test must not use this name for a
        // table of its own.
        const fs::path errorFile = m_folder / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Takes effect in the child alone, whose descriptor 2 becomes this file. O_TRUNC clears
        // the text of an earlier Run in the same test, so messages do not add up.
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // By convention the first argument is the program itself; the caller's arguments follow
        // from index 1. The strings are copied because argv needs writable char pointers.
        std::vector<std::string> all = {program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, which therefore must not grow or change
        // from here until the spawn.
        for (std::string& a : all)
            argv.push_back(a.data());
        // The argument array has no length of its own; the null pointer ends it.
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Unlike posix_spawnp, this does not search PATH, so `program` has to be a path.
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // No child exists to wait for, and `errors` keeps what it held before.
        if (spawned != 0)
            return -1;
        int status = 0;
        // The child has to finish before its error file is read, or the text could be cut short.
        waitpid(pid, &status, 0);
        errors = ReadAll(errorFile);
        // A child ended by a signal gives -1, which differs from the statuses 0, 1 and 2 that the
        // tests expect of the compiler.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Set by SetUp for each test; every path a test writes is built from it.
    fs::path m_folder;
};

// The big-endian 16-bit word at an offset of an image.
unsigned WordAt(const std::string& image, size_t offset) {
    // Without the casts a byte from 0x80 on could be sign-extended where char is signed, and the
    // empty mark 0xFF 0xFF would not read as 0xFFFF. Both bytes must lie within the image.
    return static_cast<unsigned char>(image[offset]) << 8 | static_cast<unsigned char>(image[offset + 1]);
}

// Where a probe sequence of the layout puts each of a series of home slots, worked out here from scratch: the first
// slot not yet taken among home, home + 79, home + 158, ... (mod the table size).
std::vector<unsigned> ExpectedSlots(const std::vector<unsigned>& homes, unsigned slots) {
    // One flag per slot, shared by all homes of the series: a slot taken by an earlier home pushes
    // a later one on.
    std::vector<bool> taken(slots);
    std::vector<unsigned> result;
    for (unsigned home : homes) {
        unsigned s = home;
        // Ends only if the probe can reach a free slot. That holds for 101 and 89 slots, which
        // share no factor with 79, while rows are fewer than slots. Home 3 met for the third time
        // goes 3, 82, then 161 - 101 = 60.
        while (taken[s])
            s = (s + 79) % slots;
        taken[s] = true;
        // The results keep the order of the homes, so index i still means row i for the caller.
        result.push_back(s);
    }
    return result;
}

// The name hash from its definition: pairs of bytes (first × 128 + second) shifted right by i mod 4, an odd last byte
// shifted left by (length − 1) mod 4, all XORed together.
unsigned ReferenceNameHash(const std::string& name) {
    // Traced for "abc": 'a' and 'b' give 97 × 128 + 98 = 12514, unshifted; the odd 'c' gives 99 <<
    // 2 = 396; XORed they make 12654, whose home among 89 slots is 16. An empty name hashes to 0.
    unsigned h = 0;
    const size_t n = name.size();
    // Testing i + 1 < n instead of i < n - 1 keeps an empty name from wrapping the unsigned
    // length. As i is even, the shift is 0 or 2.
    for (size_t i = 0; i + 1 < n; i += 2)
        h ^= (static_cast<unsigned char>(name[i]) * 128u + static_cast<unsigned char>(name[i + 1])) >> (i % 4);
    if (n % 2)
        h ^= static_cast<unsigned>(static_cast<unsigned char>(name[n - 1])) << ((n - 1) % 4);
    return h;
}

// One row in both of its forms, so that a test can write the escaped UTF-8 text and then look the
// row up by the bytes the catalogue should hold.
struct TableRow {
    unsigned id;
    std::string name;    // as stored (windows-1252)
    // Left empty in SampleRows where it equals the stored name; the last loop there fills it in.
    std::string written; // as written in the table
    unsigned value;
};

// A keyword-like table: ids 63000 on, control words and symbols, escapes and non-ASCII names.
std::vector<TableRow> SampleRows() {
    // The fixed rows cover a name that is the comment sign, a blank, a backslash, characters whose
    // UTF-8 form is longer than their one stored byte, control bytes, the largest class 255 and
    // the longest name allowed, 126 bytes.
    std::vector<TableRow> rows = {
        {63000, "frac", "frac", 3},
        {63001, "#", "#", 0},
        {63002, " ", "\\s", 1},
        {63003, "\\", "\\\\", 255},
        {63004, "\xC4rger", "\xC3\x84rger", 7},   // Ä
        {63005, "\x80uro", "\xE2\x82\xACuro", 7}, // €, byte 0x80 of windows-1252
        {63006, std::string("a\tb"), "a\\tb", 2},
        {63007, "\x01x", "\\x01x", 2},
        {63008, std::string(126, 'n'), std::string(126, 'n'), 9},
    };
    // 7919 and 1000 share no factor, so the 250 numbers differ and no name comes twice: kw0,
    // kw919, kw838 and so on. With the nine rows above this makes 259 rows, the count behind the
    // expected 521 slots.
    for (unsigned i = 0; i < 250; ++i)
        rows.push_back({63100 + i, "kw" + std::to_string(i * 7919 % 1000), "", i % 5});
    // Has to run after all rows are in, since the generated ones are added without a written form.
    for (TableRow& row : rows) {
        if (row.written.empty())
            row.written = row.name;
    }
    return rows;
}

// Puts a tab before the name, blanks before the class and a comment after it, so each row also
// tests both separators. In the row named "#" the same sign stands once as a name and once as the
// start of a comment.
std::string TableText(const std::vector<TableRow>& rows) {
    std::string text = "# A sample catalogue\n\n";
    for (const TableRow& row : rows)
        text += std::to_string(row.id) + "\t" + row.written + "  " + std::to_string(row.value) + "   # row\n";
    return text;
}

} // namespace

TEST_F(CatalogCompiler, TheCompiledCatalogueAnswersEveryRow) {
    const std::vector<TableRow> rows = SampleRows();
    WriteAll(m_folder / "13000.txt", TableText(rows));
    std::string errors;
    // SetUp makes only the test's folder, so a good run also shows that the compiler creates the
    // missing `data` folder for its output.
    ASSERT_EQ(Run({(m_folder / "13000.txt").string(), (m_folder / "data" / "256_13000.bin").string()}, errors), 0)
        << errors;
    EXPECT_EQ(errors, "");

    // Loaded the way the program loads a language folder.
    WriteAll(m_folder / "strings.txt", "");
    CResourceModule module;
    CCharString loadError;
    ASSERT_TRUE(module.LoadFolder(m_folder.c_str(), loadError)) << loadError.GetString();
    CCatalogSource source;
    // The number asked for is the one in the image's file name, 256_13000.bin; the two must stay
    // in step.
    ASSERT_TRUE(source.FromResource(13000, &module));
    const CResourceCatalog catalog(source);
    ASSERT_TRUE(catalog.IsLoaded());
    // 2 × 259 + 1 = 519 is 3 × 173 and 520 is even, so 521 is the first prime.
    EXPECT_EQ(catalog.GetKeySlots(), 521u) << "the smallest prime from 2 × 259 + 1";

    for (const TableRow& row : rows) {
        // No sample row has the class 0xEE, so a lookup that leaves the value untouched is caught.
        unsigned char value = 0xEE;
        EXPECT_EQ(catalog.KeyFromName(row.name.data(), static_cast<int>(row.name.size()), &value), row.id)
            << row.written;
        EXPECT_EQ(value, row.value) << row.written;
        CCharString name;
        // Set back, or the value from the lookup by name could hide a lookup by key that writes
        // nothing.
        value = 0xEE;
        EXPECT_EQ(catalog.NameFromKey(row.id, name, &value), static_cast<int>(row.name.size())) << row.id;
        // Built with its length, so that the whole name is compared and not just the part before a
        // zero byte.
        EXPECT_EQ(std::string(name.GetString(), name.GetLength()), row.name) << row.id;
        EXPECT_EQ(value, row.value) << row.id;
        EXPECT_EQ(catalog.ValueFromKey(row.id), row.value);
    }
    // "kw" begins 250 names but is no row itself: a prefix must not match, and 0 stands for no
    // key.
    EXPECT_EQ(catalog.KeyFromNameStr("kw"), 0u);
    // 63009 lies in the gap between the fixed and the generated rows. The answer 0 is also a real
    // class, as row 63001 has it, so this call alone does not tell an unknown id from class 0.
    EXPECT_EQ(catalog.ValueFromKey(63009), 0);

    // The same image read from its file.
    CCatalogSource file;
    ASSERT_TRUE(file.FromFile((m_folder / "data" / "256_13000.bin").c_str()));
    const CResourceCatalog fromFile(file);
    EXPECT_EQ(fromFile.KeyFromNameStr("frac"), 63000u);
    EXPECT_EQ(fromFile.KeyFromNameStr("\\"), 63003u);
}

TEST_F(CatalogCompiler, KeysAndNamesLieWhereTheirProbesFindThem) {
    // Ids 3, 104 and 205 share home slot 3 of a 101-slot key table: they take slots 3, 82 and 60.
    const std::vector<std::string> names = {"three", "ab", "abc", "ba", "x", "yy", "frac", "dfrac", "tfrac"};
    // 7 and 108 share a home too: 108 - 101 = 7, so 108 moves on to slot 86.
    const std::vector<unsigned> ids = {3, 104, 205, 7, 108, 1000, 63000, 63001, 63002};
    std::string table;
    // The class is the row's index, which lets the checks below tell from one byte which row a
    // record belongs to.
    for (size_t i = 0; i < ids.size(); ++i)
        table += std::to_string(ids[i]) + " " + names[i] + " " + std::to_string(i) + "\n";
    WriteAll(m_folder / "t.txt", table);
    std::string errors;
    // The slot counts are set by hand so that the collisions are known beforehand; the default for
    // nine rows would be another size.
    ASSERT_EQ(
        Run({"--key-slots", "101", "--name-slots", "89", (m_folder / "t.txt").string(), (m_folder / "t.bin").string()},
            errors),
        0)
        << errors;
    const std::string image = ReadAll(m_folder / "t.bin");
    ASSERT_EQ(WordAt(image, 0), 101u);
    ASSERT_EQ(WordAt(image, 2), 89u);
    // Six bytes come before the key table, and a slot takes four: the id, then the offset of its
    // record. The name table thus starts at 6 + 404 = 410.
    const size_t keyTable = 6, nameTable = 6 + 4 * 101;

    std::vector<unsigned> keyHomes, nameHomes;
    for (size_t i = 0; i < ids.size(); ++i) {
        // An id is its own hash, whereas a name goes through ReferenceNameHash first.
        keyHomes.push_back(ids[i] % 101);
        nameHomes.push_back(ReferenceNameHash(names[i]) % 89);
    }
    // Where rows collide the slot depends on who came first, so this also holds the compiler to
    // placing rows in the order of the table.
    const std::vector<unsigned> keySlots = ExpectedSlots(keyHomes, 101), nameSlots = ExpectedSlots(nameHomes, 89);
    EXPECT_EQ(keySlots[0], 3u);
    EXPECT_EQ(keySlots[1], 82u);
    EXPECT_EQ(keySlots[2], 60u);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(WordAt(image, keyTable + 4 * keySlots[i]), ids[i]) << names[i];
        EXPECT_EQ(WordAt(image, nameTable + 4 * nameSlots[i]), ids[i]) << names[i];
        // Offsets count from the start of the image, not from the end of the tables, as the
        // indexing below shows.
        const unsigned record = WordAt(image, keyTable + 4 * keySlots[i] + 2);
        EXPECT_EQ(record, WordAt(image, nameTable + 4 * nameSlots[i] + 2)) << "both tables point at one record";
        EXPECT_EQ(static_cast<unsigned char>(image[record]), i);
        // After the class byte come the name's bytes and a closing zero, hence one byte more than
        // the name's size.
        EXPECT_EQ(image.substr(record + 1, names[i].size() + 1), names[i] + '\0');
    }
    // 0xFFFF in the id's place marks an empty slot, which is why 65535 cannot be an id. Counting
    // the rest shows that no row was stored twice.
    unsigned used = 0;
    for (unsigned s = 0; s < 101; ++s)
        used += WordAt(image, keyTable + 4 * s) != 0xFFFF;
    EXPECT_EQ(used, ids.size()) << "every other slot is empty";

    CCatalogSource source;
    ASSERT_TRUE(source.FromFile((m_folder / "t.bin").c_str()));
    const CResourceCatalog catalog(source);
    EXPECT_EQ(catalog.ValueFromKey(205), 2);
    EXPECT_EQ(catalog.KeyFromNameStr("tfrac"), 63002u);
}

TEST_F(CatalogCompiler, ABadRowFailsWithItsFileAndLine) {
    const fs::path tablePath = m_folder / "13001.txt";
    const fs::path imagePath = m_folder / "13001.bin";
    WriteAll(tablePath, "# ops\n1 plus 0\n\n2 minus 300\n3 times 0\n");
    std::string errors;
    EXPECT_EQ(Run({tablePath.string(), imagePath.string()}, errors), 1);
    // Compared as a whole, so a second message or a usage text after the first would fail.
    EXPECT_EQ(errors, tablePath.string() + ":4: the class 300 is out of range (0 to 255)\n");
    EXPECT_FALSE(fs::exists(imagePath)) << "no image is written";

    // The ids differ here; the clash is in the name alone, and the message must give both lines.
    WriteAll(tablePath, "1 plus 0\n2 minus 0\n3 plus 1\n");
    EXPECT_EQ(Run({tablePath.string(), imagePath.string()}, errors), 1);
    EXPECT_EQ(errors, tablePath.string() + ":3: the name 'plus' comes twice (first on line 1)\n");

    EXPECT_EQ(Run({(m_folder / "missing.txt").string(), imagePath.string()}, errors), 1);
    EXPECT_EQ(errors, (m_folder / "missing.txt").string() + ": cannot be read\n");
    // Status 2 is for a wrong call, here one path in place of two; status 1 is for a table that
    // cannot be read or compiled.
    EXPECT_EQ(Run({tablePath.string()}, errors), 2) << "usage";
}

// The keyword-id header: one enumerator per row from id 63000 on, named by the one rule; a table whose names would
// clash, or whose name the rule cannot show, fails and leaves the header as it was.
TEST_F(CatalogCompiler, KeywordIdsAreNamedFromTheTable) {
    const fs::path tablePath = m_folder / "13000.txt";
    const fs::path headerPath = m_folder / "keyword_ids.h";
    // CMake in script mode takes its variables from -D arguments, which must stand before -P to be
    // seen by the script. Tests call this again after each change of the table.
    const auto generate = [&](std::string& errors) {
        return Run(
            {"-DTABLE=" + tablePath.string(), "-DHEADER=" + headerPath.string(), "-P", TESVIK_KEYWORD_IDS_SCRIPT},
            errors, TESVIK_CMAKE_COMMAND);
    };
    // One table mixes a byte order mark, "\r\n" ends, blanks and tabs, a comment, a quoted name
    // and an id below 63000. The quotes must not reach the constant, and TEXTint becomes TEXTINT
    // without a break at the change of case.
    WriteAll(tablePath, "\xEF\xBB\xBF# keywords\r\n65 A 0\r\n63000   frac  7   # a comment\r\n63001 \"Lumetra\" 12\r\n"
                        "63002\tTEXTint\t1\r\n");
    std::string errors;
    ASSERT_EQ(generate(errors), 0) << errors;
    const std::string header = ReadAll(headerPath);
    // The block is matched from its opening to its closing brace, so an extra, missing or
    // reordered constant fails.
    EXPECT_NE(header.find("enum : unsigned {\n"
                          "    KEYWORD_FRAC = 63000,\n"
                          "    KEYWORD_LUMETRA = 63001,\n"
                          "    KEYWORD_TEXTINT = 63002,\n"
                          "};\n"),
              std::string::npos)
        << header;
    EXPECT_EQ(header.find("65,"), std::string::npos) << "characters are no keywords";

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"63000 ab 0\n63001 AB 0\n", "keyword 63001 (AB) is named KEYWORD_AB as another keyword is"},
        {"63000 \"\" 0\n", "keyword 63000 (\"\") has no letter or digit to be named by"},
        {"63000 a\\x41 0\n", "keyword 63000 (a\\x41) is written with an escape"},
    };
    for (const auto& [table, message] : bad) {
        WriteAll(tablePath, table);
        EXPECT_NE(generate(errors), 0) << table;
        // CMake wraps its messages: compare with single blanks.
        std::string flat;
        // Drops a white space that follows another or comes first, and turns the rest into blanks:
        // "named\n  KEYWORD_AB" becomes "named KEYWORD_AB", wherever the line was broken.
        for (char c : errors)
            if (!std::isspace(static_cast<unsigned char>(c)) || (!flat.empty() && flat.back() != ' '))
                flat += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
        EXPECT_NE(flat.find(message), std::string::npos) << errors;
        // Depends on the good run above having written the header; a script that emptied or
        // rewrote it before checking would fail here.
        EXPECT_EQ(ReadAll(headerPath), header) << table;
    }
}

TEST_F(CatalogCompiler, StringAndSettingIdsAreNamedFromTheTables) {
    // Both tables go to the script in one variable, joined by a comma.
    const fs::path strings = m_folder / "strings.txt", fallback = m_folder / "fallback.txt";
    const fs::path schema = m_folder / "settings_schema.txt";
    const fs::path menus = m_folder / "menus";
    const fs::path stringHeader = m_folder / "string_ids.h", settingHeader = m_folder / "setting_ids.h";
    const fs::path commandHeader = m_folder / "command_ids.h", otherCommands = m_folder / "commands.txt";
    const fs::path sources = m_folder / "src";
    const auto generate = [&](std::string& errors) {
        return Run({"-DSTRINGS=" + strings.string() + "," + fallback.string(), "-DSCHEMA=" + schema.string(),
                    "-DMENUS=" + menus.string(), "-DCOMMANDS=" + otherCommands.string(),
                    "-DSOURCES=" + sources.string(), "-DSTRING_HEADER=" + stringHeader.string(),
                    "-DSETTING_HEADER=" + settingHeader.string(), "-DCOMMAND_HEADER=" + commandHeader.string(), "-P",
                    TESVIK_RESOURCE_IDS_SCRIPT},
                   errors, TESVIK_CMAKE_COMMAND);
    };
    // These rows name settings in mixed case, and the script splits them at the capitals:
    // ProgramVersion becomes PROGRAM_VERSION.
    const std::string names =
        "# names\n608\tSetup\n611\tProgramVersion\n660\tMainWindow\n665\tMarkerColour\n850\tMath\n"
        "851\tMathEditing\n";
    // Row 4982 has two fields where 4897 has three, and the expected header holds no constant for
    // it.
    WriteAll(strings, names + "4897\tMSG_TOO_MUCH_TO_PASTE\tToo much; [so] much\\t\n4982\tNothing here\n");
    WriteAll(fallback, "4000\tSTRING_FALLBACK\tNo library\n");
    // A key belongs to the section above it and takes that section's name into its own, as in
    // KEY_SETUP_PROGRAM_VERSION. Where the key's name already begins with it, as MathEditing does
    // under Math, it is not repeated: KEY_MATH_EDITING.
    WriteAll(schema, "section 608 # Setup\nkey 611\nsection 660\nstring  665 export\nsection 850\nint 851 default=0\n");
    // Both folders must be there before WriteAll puts files in them.
    fs::create_directories(menus);
    fs::create_directories(sources / "view");
    // Uses command names without defining any, which must pass; the end of the test adds a file
    // that does define one.
    WriteAll(sources / "view" / "view.cpp", "int Zoom() { return ID_VIEW_ZOOM_100 + CMD_CUT; }\n");
    // The label's "\\t" is a backslash and a letter, not a field separator; real tabs set off the
    // number and the name. The "-" row has neither.
    const std::string fileMenu = "&File\n    &New\\tCtrl+N\t57600\tID_FILE_NEW\n    -\n    E&xit\t57665\tID_APP_EXIT\n";
    WriteAll(otherCommands, "# other\n6596\tID_CONTEXT_MENU_KEY\n");
    WriteAll(menus / "9.txt", fileMenu);
    // Repeats the File menu of 9.txt: the same number with the same name is no clash, and the
    // header lists it once.
    WriteAll(menus / "14.txt", fileMenu + "&Edit\n    &Undo\t57643\tID_EDIT_UNDO\n");
    std::string errors;
    ASSERT_EQ(generate(errors), 0) << errors;
    const std::string stringIds = ReadAll(stringHeader), settingIds = ReadAll(settingHeader);
    const std::string commandIds = ReadAll(commandHeader);
    // Menu commands come in the order they are first met, then those of commands.txt, so 6596
    // stands last although it is the smallest.
    EXPECT_NE(commandIds.find("enum : unsigned {\n"
                              "    ID_FILE_NEW = 57600,\n"
                              "    ID_APP_EXIT = 57665,\n"
                              "    ID_EDIT_UNDO = 57643,\n"
                              "    ID_CONTEXT_MENU_KEY = 6596,\n"
                              "};\n"),
              std::string::npos)
        << commandIds;
    // The header's second list pairs numbers with names and is sorted by number, unlike the enum.
    EXPECT_NE(commandIds.find("{6596, \"ID_CONTEXT_MENU_KEY\"},\n    {57600, \"ID_FILE_NEW\"},\n"
                              "    {57643, \"ID_EDIT_UNDO\"},\n    {57665, \"ID_APP_EXIT\"},\n};"),
              std::string::npos)
        << commandIds;
    // The order is that of the tables given, so 4897 from the first precedes 4000 from the second.
    EXPECT_NE(stringIds.find("enum : unsigned {\n"
                             "    MSG_TOO_MUCH_TO_PASTE = 4897,\n"
                             "    STRING_FALLBACK = 4000,\n"
                             "};\n"),
              std::string::npos)
        << stringIds;
    EXPECT_NE(settingIds.find("enum : int {\n"
                              "    SECTION_SETUP = 608,\n"
                              "    KEY_SETUP_PROGRAM_VERSION = 611,\n"
                              "    SECTION_MAIN_WINDOW = 660,\n"
                              "    KEY_MAIN_WINDOW_MARKER_COLOUR = 665,\n"
                              "    SECTION_MATH = 850,\n"
                              "    KEY_MATH_EDITING = 851,\n"
                              "};\n"),
              std::string::npos)
        << settingIds;

    struct Bad {
        std::string strings, schema, menu, message;
    };
    const std::string section = "section 608\n";
    // Each case replaces the first string table, the schema and one extra menu; fallback.txt,
    // commands.txt and the two good menus stay. That is why 57600 as ID_NEW clashes with
    // ID_FILE_NEW, and why a string may not take a command's name either.
    const std::vector<Bad> bad = {
        {names, "section 608\nkey 612\n", "", "key 612 has no name in the string tables"},
        {names, "key 611\n", "", "key 611 stands before every section"},
        {names + "4897\tMsg\tx\n", section, "", "string 4897 is named \"Msg\", not a constant's name"},
        {names + "4897\tSTRING_A\tx\n4898\tSTRING_A\ty\n", section, "", "4898 is named STRING_A as another id is"},
        {"660\tMain Window\n", "section 660\n", "", "section 660 is named \"Main Window\", not a word"},
        {names, section, "Edit\n    Undo\t57643\tUndo\n", "command 57643 is named \"Undo\", not a constant's name"},
        {names, section, "Edit\n    Undo\t57644\tID_FILE_NEW\n",
         "command 57644 is named ID_FILE_NEW as command 57600 is"},
        {names, section, "Edit\n    New\t57600\tID_NEW\n", "command 57600 is named ID_NEW and ID_FILE_NEW"},
        {names + "4897\tID_FILE_NEW\tx\n", section, "", "57600 is named ID_FILE_NEW as another id is"},
        {names, section, "Edit\n    Undo\t57643\n", "command 57643 has no name"},
        {names, section, "Edit\n    Menu key\t6596\tID_MENU_KEY\n",
         "command 6596 is named ID_CONTEXT_MENU_KEY and ID_MENU_KEY"},
    };
    for (const Bad& b : bad) {
        WriteAll(strings, b.strings);
        WriteAll(schema, b.schema);
        // Written even when empty, so that the menu of the case before does not stay behind and
        // cause its own failure.
        WriteAll(menus / "21.txt", b.menu);
        EXPECT_NE(generate(errors), 0) << b.message;
        // CMake wraps its messages: compare with single blanks.
        std::string flat;
        for (char c : errors)
            if (!std::isspace(static_cast<unsigned char>(c)) || (!flat.empty() && flat.back() != ' '))
                flat += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
        EXPECT_NE(flat.find(b.message), std::string::npos) << errors;
        // All three headers must be untouched whichever input is bad, so the script has to check
        // everything before it writes the first one.
        EXPECT_EQ(ReadAll(stringHeader), stringIds) << b.message;
        EXPECT_EQ(ReadAll(settingHeader), settingIds) << b.message;
        EXPECT_EQ(ReadAll(commandHeader), commandIds) << b.message;
    }
    // A command number defined by hand in a source fails too, named with its place.
    WriteAll(strings, names);
    // With the inputs good again, the source file added below is the only cause left for a
    // failure.
    WriteAll(schema, section);
    WriteAll(menus / "21.txt", "");
    WriteAll(sources / "view" / "zoom.h", "enum : unsigned { ID_ZOOM = 6536 };\n");
    EXPECT_NE(generate(errors), 0);
    // Searched for in the output as it comes, without joining lines, so the script must print the
    // offending line unbroken.
    EXPECT_NE(errors.find("zoom.h: enum : unsigned { ID_ZOOM = 6536 };"), std::string::npos) << errors;
    EXPECT_EQ(ReadAll(commandHeader), commandIds);
}

TEST(CatalogTable, ParsesRowsCommentsAndEscapes) {
    std::vector<CatalogRow> rows;
    std::string error;
    ASSERT_TRUE(ParseCatalogTable("\xEF\xBB\xBF# comment\r\n  \t\r\n 5 \\s 1 # a space\r\n6\t#\t0\n7 \\x41\\\\ 2", "t",
                                  rows, error))
        << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, 5u);
    EXPECT_EQ(rows[0].name, " ");
    EXPECT_EQ(rows[0].value, 1u);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[1].name, "#") << "a # in the name field is the name";
    EXPECT_EQ(rows[2].name, "A\\");
    EXPECT_EQ(rows[2].line, 5);
}

TEST(CatalogTable, EveryKindOfBadRowIsReported) {
    // The id bounds follow from the format: 0 is the answer for an unknown name and 65535 marks an
    // empty slot. Class 99999999999 is too big for 32 bits and must be reported as written, not
    // wrapped into range.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 a\n", "t:1: expected three fields: id, name and class (found 2)"},
        {"1 a 2 3\n", "t:1: expected three fields: id, name and class (found 4)"},
        {"\n1 a 2 #\n# c\n1x b 2\n", "t:4: the id '1x' is not a decimal number"},
        {"0 a 1\n", "t:1: the id 0 is out of range (1 to 65534)"},
        {"65535 a 1\n", "t:1: the id 65535 is out of range (1 to 65534)"},
        {"123456 a 1\n", "t:1: the id 123456 is out of range (1 to 65534)"},
        {"1 a 99999999999\n", "t:1: the class 99999999999 is out of range (0 to 255)"},
        {"1 a -1\n", "t:1: the class '-1' is not a decimal number"},
        {"1 a 256\n", "t:1: the class 256 is out of range (0 to 255)"},
        {"1 a\\q 1\n", "t:1: the name has an unknown escape (use \\\\, \\s, \\t or \\xHH)"},
        {"1 a\\x4 1\n", "t:1: the name has an unknown escape (use \\\\, \\s, \\t or \\xHH)"},
        {"1 a\\x00 1\n", "t:1: the name holds a zero byte"},
        {"1 \xC3\x28 1\n", "t:1: the name is not valid UTF-8"},
        {"1 \xC3 1\n", "t:1: the name is not valid UTF-8"},
        {"1 \xE2\x88\x9A 1\n", "t:1: the name's character U+221A has no windows-1252 byte"},
        {"1 a\x7F 1\n", "t:1: the name holds a control character (write it as \\xHH)"},
        {"1 " + std::string(127, 'a') + " 1\n", "t:1: the name is 127 bytes long (at most 126)"},
        {"7 a 1\n7 b 1\n", "t:2: the id 7 comes twice (first on line 1)"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<CatalogRow> rows;
        std::string error;
        EXPECT_FALSE(ParseCatalogTable(text, "t", rows, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(CatalogTable, ImageLimits) {
    // Zero rows would ask for one slot, but 83, the first prime above the step 79, is the least
    // given. For 50 rows 2 × 50 + 1 = 101 is prime already.
    EXPECT_EQ(DefaultSlotCount(0), 83u);
    EXPECT_EQ(DefaultSlotCount(50), 101u);
    EXPECT_EQ(DefaultSlotCount(259), 521u);

    CByteBuffer image;
    std::string error;
    ASSERT_TRUE(BuildCatalogImage({}, image, error));
    EXPECT_EQ(image.GetLength(), 6u + 4 * (83 + 83)) << "an empty table has only empty slots";
    // With 79 slots a step of 79 leads back to the same slot, so a collision could not be
    // resolved.
    EXPECT_FALSE(BuildCatalogImage({}, image, error, 79));
    EXPECT_FALSE(BuildCatalogImage({}, image, error, 158)) << "a multiple of the step never reaches every slot";
    // 70000 does not fit the 16-bit word that holds the slot count.
    EXPECT_FALSE(BuildCatalogImage({}, image, error, 0, 70000));
    // 80 is not prime but shares no factor with 79, which is enough. The image is 6 + 4 × 65615 =
    // 262466 bytes long, allowed here because the size limit concerns where records start, and
    // there are none.
    EXPECT_TRUE(BuildCatalogImage({}, image, error, 80, 65535));

    // Names are built with append: GCC 12 at -O3 takes a prepending operator+ for an overlapping copy (-Wrestrict).
    std::vector<CatalogRow> full;
    // One row more than the 83 key slots; the 200 name slots leave room, so the key table is what
    // fills up. Each row's line equals its id, which gives the "84:" in the message.
    for (unsigned i = 1; i <= 84; ++i)
        full.push_back({i, std::string("n").append(std::to_string(i)), 0, static_cast<int>(i)});
    EXPECT_FALSE(BuildCatalogImage(full, image, error, 83, 200));
    EXPECT_EQ(error, "84: the catalogue's tables are full");

    std::vector<CatalogRow> large;
    // Each record needs at least 103 bytes: class, name and closing zero. 600 of them take 61800
    // or more, after 6 + 2 × 4 × 1201 = 9614 bytes of header and tables, which goes past 65536.
    for (unsigned i = 1; i <= 600; ++i)
        large.push_back({i, std::string(100, 'a').append(std::to_string(i)), 0, 0});
    EXPECT_FALSE(BuildCatalogImage(large, image, error));
    EXPECT_EQ(error, "the catalogue is too large: every record must start within its first 65536 bytes");
}

/*
 * Checks the way from a command line to startup options: the text is split into tokens, a token is
 * classed as plain, known switch or other switch, and the tokens are read into CStartupOptions.
 * The switch table hands in a function that says which settings folder exists, so it needs no real
 * folders. The classification of absolute paths runs against real files in a temporary folder.
 */
#include "app/command_line.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const char* text) {
    std::vector<std::string> tokens;
    for (const CCharString& token : SplitCommandLine(text))
        tokens.emplace_back(token.GetString());
    return tokens;
}

// Only "/Ihave" exists.
CStartupOptions Read(const char* text) {
    // The function is given the folder without its "/I": "/Ihave" asks for "have" and is accepted,
    // "/Imissing" is refused.
    return ReadStartupOptions(SplitCommandLine(text), [](const CCharString& folder) { return folder == "have"; });
}

} // namespace

TEST(CommandLine, Tokens) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"  a.tex\tb.tex  ", {"a.tex", "b.tex"}},
        {"\"my file.tex\" next", {"my file.tex", "next"}},
        // A quoted part inside a word ends the token; what follows its closing quote starts the next.
        {"ab\"c d\"ef g", {"abc d", "ef", "g"}},
        {"-q \"/Imy folder\"", {"-q", "/Imy folder"}},
        // An opening quote never closed runs to the end.
        {"a \"b c", {"a", "b c"}},
        {"\"", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(CommandLine, TokenPositions) {
    const CCharString text("x\"y z\"w");
    // The position is carried from call to call: each call reads from it and moves it past the
    // token it returns.
    int position = 0;
    EXPECT_STREQ(NextCommandLineToken(text, position).GetString(), "xy z");
    // The closing quote has index 5, so the next token starts at 6 although no blank separates the
    // two.
    EXPECT_EQ(position, 6) << "past the closing quote";
    EXPECT_STREQ(NextCommandLineToken(text, position).GetString(), "w");
    EXPECT_TRUE(NextCommandLineToken(text, position).IsEmpty()) << "an empty token is the end";
}

TEST(CommandLine, Classification) {
    struct Case {
        const char* token;
        int kind;
    };
    // A lone "/" or "-" has nothing after it to name a switch, so it stays plain.
    const Case cases[] = {
        {"a.tex", TOKEN_PLAIN},
        {"/", TOKEN_PLAIN},
        {"-", TOKEN_PLAIN},
        {"/q", TOKEN_KNOWN_SWITCH},
        {"-I", TOKEN_KNOWN_SWITCH},
        {"/NOOLE", TOKEN_KNOWN_SWITCH},
        {"/REGSERVER", TOKEN_KNOWN_SWITCH},
        {"/Embedding", TOKEN_OTHER_SWITCH},
        {"/dde", TOKEN_OTHER_SWITCH},
        // An absolute path of the file system is a document, not a switch.
        {"/tmp", TOKEN_PLAIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyCommandLineToken(c.token), c.kind) << c.token;
}

using CommandLineFiles = TempFolderTest;

// A file named by its whole path is a document whether or not it can be read, so that opening it names the file
// that is missing; only the forms of switches are switches.
TEST_F(CommandLineFiles, AnAbsolutePathIsADocumentWhetherOrNotItsFileExists) {
    WriteFile("a.tex", "");
    // The link points to itself, so resolving it fails with an error other than a missing file. It
    // covers a path whose file cannot even be examined.
    std::filesystem::create_symlink(Path("loop.tex"), Path("loop.tex"));
    // Of the three paths with "#intro", only the first has an existing file before the mark. All
    // three are plain, so the result does not hang on the file.
    const struct {
        std::string token;
        int kind;
    } cases[] = {
        {Path("a.tex#intro"), TOKEN_PLAIN},
        {Path("b.tex#intro"), TOKEN_PLAIN},
        {Path("a.tex") + "x#intro", TOKEN_PLAIN},
        {Path("missing.tex"), TOKEN_PLAIN},
        {Path("loop.tex"), TOKEN_PLAIN},
        {"/missing.tex", TOKEN_PLAIN},
        {"/I" + Path("settings"), TOKEN_KNOWN_SWITCH},
        {"/Q", TOKEN_KNOWN_SWITCH},
        {"/Embedding", TOKEN_OTHER_SWITCH},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyCommandLineToken(c.token.c_str()), c.kind) << c.token;
}

TEST(CommandLine, Switches) {
    struct Case {
        const char* line;
        const char* folder;
        // The rows fill these flags by position, so their order here must match the columns of the
        // table.
        bool startupWindow, registerOnly, oleServer, newDocument, documentsNamed, userControl;
    };
    // The first row holds the defaults, and the others show what their tokens change. "/Q" works
    // in either case but only as the whole token, so "/Qx" changes nothing, while "/noole",
    // "/regserver" and "/embedding" have no effect in small letters. A refused folder does not
    // stop the reading: "/Imissing a.tex" leaves the folder empty and still finds the document,
    // which turns the new document off.
    const Case cases[] = {
        {"", "", true, false, true, true, false, true},
        {"-q", "", false, false, true, true, false, true},
        {"/Q", "", false, false, true, true, false, true},
        {"/Qx", "", true, false, true, true, false, true},
        {"/noole", "", true, false, true, true, false, true},
        {"/NOOLE", "", true, false, false, true, false, true},
        {"/N", "", true, false, true, false, false, true},
        {"/R", "", false, true, true, true, false, true},
        {"/REGSERVER", "", false, true, true, true, false, true},
        {"/regserver", "", true, false, true, true, false, true},
        // "/I" alone stops the reading: the later "/N" and the document are not seen.
        {"/I /N a.tex", "", true, false, true, true, false, true},
        {"/Imissing a.tex", "", true, false, true, false, true, true},
        {"/Ihave", "have", true, false, true, true, false, true},
        {"/Embedding", "", false, false, true, true, false, true},
        {"/embedding", "", true, false, true, true, false, true},
        {"/dde", "", true, false, true, false, false, false},
        {"a.tex \"b c.tex\"", "", true, false, true, false, true, true},
        {"-Automation", "", true, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        const CStartupOptions options = Read(c.line);
        EXPECT_STREQ(options.m_settingsFolder.GetString(), c.folder) << c.line;
        EXPECT_EQ(options.m_showStartupWindow, c.startupWindow) << c.line;
        EXPECT_EQ(options.m_registerOnly, c.registerOnly) << c.line;
        EXPECT_EQ(options.m_oleServer, c.oleServer) << c.line;
        EXPECT_EQ(options.m_newDocument, c.newDocument) << c.line;
        EXPECT_EQ(options.m_documentsNamed, c.documentsNamed) << c.line;
        EXPECT_EQ(options.m_userControl, c.userControl) << c.line;
    }
    EXPECT_TRUE(Read("/Automation").m_automation);
    // Without its leading sign the word is no switch.
    EXPECT_FALSE(Read("Automation").m_automation);
}

/*
 * Checks how a scanner finds a \FRAME command and then the picture command in the eighth brace
 * group after it. The scanner keeps a position, so FindCommand has to come first and FindSpecial
 * next. What FindSpecial answers decides whether ExtractGroup takes the block or FindFileName
 * gives the picture's name.
 */
#include "graphics/store/special_scanner.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The answer -1 means that no \FRAME was found at all; FOUND_NONE comes from a frame that was
// found but gave no picture command.
int FindFrameAndSpecial(const std::string& text, size_t* position = nullptr) {
    CSpecialScanner scanner(text.data(), text.size());
    if (!scanner.FindCommand(CSpecialScanner::FRAME_NAMES))
        return -1;
    const int found = scanner.FindSpecial();
    if (position)
        *position = scanner.GetPosition();
    return found;
}

TEST(SpecialScannerTest, OnlyWholeControlWordsMatch) {
    // In the last row the braces of {a\{}} count 1, 2, 1, 0, so that is the first group and {g}
    // the seventh.
    const struct {
        const char* text;
        int found;
    } cases[] = {
        {"\\FRAMEX{a}{b}{c}{d}{e}{f}{g}{\\special{x}}", -1},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{x}}", CSpecialScanner::FOUND_SPECIAL},
        {"\\FRAME {a}{b}{c}{d}{e}{f}{g}{\\specialx{x}}", CSpecialScanner::FOUND_NONE},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSPS{x}\\FILENAME{p.eps}}", CSpecialScanner::FOUND_GRAPHICS_PS},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSHP{x}}", CSpecialScanner::FOUND_GRAPHICS_HP},
        // Fewer than eight groups.
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}", CSpecialScanner::FOUND_NONE},
        // An escaped brace still counts, so the eighth group is the one after it.
        {"\\FRAME{a\\{}}{b}{c}{d}{e}{f}{g}{\\special{x}}", CSpecialScanner::FOUND_SPECIAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFrameAndSpecial(c.text), c.found) << c.text;
}

TEST(SpecialScannerTest, TheBlockRunsThroughTheBraceThatClosesTheFrame) {
    const std::string text =
        "\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Lu}me\";text 'x{';\\TEXUX{{b}}}} tail";
    CSpecialScanner scanner(text.data(), text.size());
    ASSERT_EQ(scanner.FindCommand(CSpecialScanner::FRAME_NAMES), 1);
    ASSERT_EQ(scanner.FindSpecial(), CSpecialScanner::FOUND_SPECIAL);
    // The block starts at the brace after \special. The braces in "Lu}me" and 'x{' are quoted and
    // do not count; of the last four, two close \TEXUX, one the special and one the frame's eighth
    // group.
    std::string block;
    ASSERT_TRUE(scanner.ExtractGroup(block));
    EXPECT_EQ(block, "{language \"Lu}me\";text 'x{';\\TEXUX{{b}}}}");
    EXPECT_EQ(text.substr(scanner.GetPosition()), " tail");
    // A text that ends inside the block gives none.
    const std::string cut = text.substr(0, text.size() - 8);
    // The eight characters cut off are the five of " tail" and three of the four closing braces,
    // so groups are still open at the end.
    CSpecialScanner short_scanner(cut.data(), cut.size());
    short_scanner.FindCommand(CSpecialScanner::FRAME_NAMES);
    short_scanner.FindSpecial();
    block.clear();
    EXPECT_FALSE(short_scanner.ExtractGroup(block));
}

TEST(SpecialScannerTest, AnOlderPictureCommandGivesItsFileName) {
    const std::string text = "\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSPS{x}\\FILENAME{pics/p.eps}}";
    CSpecialScanner scanner(text.data(), text.size());
    scanner.FindCommand(CSpecialScanner::FRAME_NAMES);
    ASSERT_EQ(scanner.FindSpecial(), CSpecialScanner::FOUND_GRAPHICS_PS);
    size_t start = 0;
    size_t length = 0;
    size_t command = 0;
    // The start and length mark the text between the braces, while command is the offset of the
    // backslash of \FILENAME.
    ASSERT_TRUE(scanner.FindFileName(start, length, command));
    EXPECT_EQ(text.substr(start, length), "pics/p.eps");
    EXPECT_EQ(text.substr(command, 9), "\\FILENAME");
}

} // namespace

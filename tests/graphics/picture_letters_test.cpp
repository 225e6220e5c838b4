#include "foundation/frame_defaults_record.h"
#include "graphics/pictures/file_state_letters.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GraphicsOptionLetters, EveryLetterWrittenIsReadBack) {
    EXPECT_EQ(ParseOptionLetters("fbcm"), 0xF);
    // The bits of the option word that the letters carry; "s" stands for the pair 0x3000.
    const int bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x400, 0x800, 0x3000};
    constexpr int kCount = sizeof bits / sizeof bits[0];
    for (int subset = 0; subset < (1 << kCount); ++subset) {
        int flags = 0;
        for (int n = 0; n < kCount; ++n)
            flags |= (subset >> n & 1) ? bits[n] : 0;
        const std::string letters = FormatOptionLetters(flags);
        ASSERT_EQ(ParseOptionLetters(letters.c_str()), flags) << letters;
    }
    // The letter other writers used for 0x10 is read as well; unknown letters are ignored.
    EXPECT_EQ(ParseOptionLetters("wq"), 0x10);
}

TEST(FileStateLetters, ParseAndFormat) {
    struct Case {
        const char* text;
        int flags;
    };
    const Case parsed[] = {{"", 0}, {"PT", 0}, {"TP", 0x4}, {"XNPEUMDR", 0x1DF}, {"xZ", 0}, {"R", 0x100}};
    for (const Case& c : parsed)
        EXPECT_EQ(ParseFileStateLetters(c.text), c.flags) << c.text;
    const Case formatted[] = {{"T", 0}, {"P", 0x4}, {"XNPEUMDR", 0x1DF}, {"XT", 0x21}, {"TR", 0x100}};
    for (const Case& c : formatted)
        EXPECT_EQ(FormatFileStateLetters(c.flags), c.text) << c.flags;
}

} // namespace

/*
 * Runs FindParagraphBreak over a table of TeX snippets and checks both of its answers: the length
 * of the first paragraph and the offset where the following text resumes. Both offsets are turned
 * back into substrings, so the table can state its expectations as plain text.
 */
#include "editing/paragraph_break.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct BreakCase {
    const char* text;
    const char* first; // the first paragraph's text
    const char* rest;  // where the next one begins
};

TEST(ParagraphBreak, PastedLatexEndsItsFirstParagraphWhereTexWould) {
    const BreakCase cases[] = {
        {"one two", "one two", ""},
        {"one\n\ntwo", "one", "two"},
        {"one\n \t\n\n  two", "one", "two"},
        {"one\\par two", "one", "two"},
        {"one\\par\n\n\\par two", "one", "two"},
        {"one\\partial x\n\ntwo", "one\\partial x", "two"},
        {"a {b\n\nc} d\n\ne", "a {b\n\nc} d", "e"},
        {"$a\n\nb$ c\n\nd", "$a\n\nb$ c", "d"},
        {"\\[a\n\nb\\] c\\par d", "\\[a\n\nb\\] c", "d"},
        {"\\begin{itemize}\\item a\n\n\\item b\\end{itemize}\n\nc",
         "\\begin{itemize}\\item a\n\n\\item b\\end{itemize}", "c"},
        {"a % b\n\nc", "a % b", "c"},
        {"a % b\\par\nc", "a % b\\par\nc", ""},
        {"a \\{ b\n\nc", "a \\{ b", "c"},
        {"a \\% b\n\nc", "a \\% b", "c"},
        {"\n\nx", "", "x"},
        {"x\n\n", "x", ""},
        {"unclosed {\n\nx", "unclosed {\n\nx", ""},
        {"stray }\n\nx", "stray }", "x"},
        {"ends in a backslash\\", "ends in a backslash\\", ""},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        uint32_t resume = 0;
        const uint32_t first = FindParagraphBreak(text.data(), static_cast<uint32_t>(text.size()), resume);
        EXPECT_EQ(text.substr(0, first), c.first);
        // The bound is asserted before the cut because substr throws when its start lies past the
        // size. An offset equal to the size is legal and gives the empty rest expected where no
        // text follows.
        ASSERT_LE(resume, text.size());
        EXPECT_EQ(text.substr(resume), c.rest);
    }
}

} // namespace

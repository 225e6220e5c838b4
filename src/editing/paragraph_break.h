#pragma once

#include <cstdint>

// Where pasted LaTeX leaves its first paragraph: at a blank line or a "\par" outside braces and comments, as TeX
// ends a paragraph. Answers the length of the first paragraph's text (the whole length when there is no break) and
// sets `resume` to where the next paragraph's text begins, past the break and the blanks after it.
uint32_t FindParagraphBreak(const char* text, uint32_t length, uint32_t& resume);

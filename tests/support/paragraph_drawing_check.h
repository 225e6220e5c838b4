#pragma once

#include <cstdint>
#include <string>

class CTexParagraphImpl;
class CTestFormatState;
class CTestOutputDevice;

// Lays the paragraph out line by line at the width on the test device, as the display lays it out, draws each line
// below the one before, and answers what is wrong (empty when nothing): every character object (a word or a symbol,
// wherever it stands: scripts, fractions, radicals, fences, matrices, display lines) and every piece of a display
// line's number (its text, a tag's parentheses and the tag's characters) must be drawn by exactly one run or unit
// call, each inside the box of its line and within the width.
std::string CheckParagraphDrawing(CTexParagraphImpl& paragraph, CTestFormatState& state, CTestOutputDevice& device,
                                  int32_t width);

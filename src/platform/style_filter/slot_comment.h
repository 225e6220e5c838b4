#pragma once

#include <string>
#include <string_view>

// The comment line of ours that carries a preamble slot without a LaTeX form: "%tesvik-slot <n>=<text>". The text
// is escaped so that any byte survives on one comment line and leaves the file's encoding as it was: line ends and
// other control bytes, bytes from 0x80 on and "^" itself are written as "^^" and two lower-case hex digits.
inline constexpr std::string_view kSlotComment = "%tesvik-slot ";

// Whether the slot is written on such a line: not the slots with a LaTeX form of their own (the other lines, the class
// line as the program keeps it and as written, the packages, what follows the document, the file's encoding and
// byte-order mark, the mark of a file without a class line), nor the save stamp, which changes with every save and
// would change the user's file beyond the user's edits, nor the slots whose value is a number.
bool IsCommentSlot(int slot);
// Whether the slot's value is a number, carried as its length: it has no text, whatever pointer comes with it.
bool IsNumberSlot(int slot);
// The number slot written on such a line as its decimal digits: the bibliography mode (1 manual, 2 BibTeX), which the
// user chooses and which has no LaTeX form. Another number there, or none, is not written.
inline constexpr int kBibliographyModeSlot = 8;
bool IsWrittenMode(int value);

std::string EscapeSlotText(std::string_view text);
// The text back; "^" not followed by an escape stands for itself.
std::string UnescapeSlotText(std::string_view escaped);

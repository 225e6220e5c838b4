#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Walks the raw text of a paragraph for the frames in it without parsing it: finds each \FRAME command, steps over
// the frame's argument groups by counting braces, and hands back the frame's property block (behind \special) or
// the file name of an older picture command. The text is not owned; a zero byte also ends it.
class CSpecialScanner {
public:
    // What FindSpecial met in the frame's eighth argument.
    enum : int { FOUND_NONE = 0, FOUND_SPECIAL = 1, FOUND_GRAPHICS_PS = 2, FOUND_GRAPHICS_HP = 3 };

    CSpecialScanner(const char* text, size_t length) : m_text(text), m_position(0), m_end(length) {}

    // Name lists: zero-terminated names closed by an empty name.
    static const char* const FRAME_NAMES;
    static const char* const SPECIAL_NAMES;
    static const char* const FILENAME_NAMES;

    // The 1-based index of the listed command found next, 0 when the text ends first; the position is then just
    // after the name and the last command at its backslash.
    int FindCommand(const char* names);
    // The 1-based index of the first name that the text at the position spells as a whole control word (a letter
    // after it belongs to a longer word, which does not match); the position moves past it. 0 when none matches.
    int MatchNames(const char* names);
    // Steps into the n-th group that opens at the current depth; false (position and depth unchanged) when the
    // group closing around the position or the text ends first.
    bool SkipGroups(int n);
    // Right after \FRAME: the eighth argument's \special or older picture command (FOUND_*).
    int FindSpecial();
    // The text from the position through the brace that closes the group the position is in, appended to out
    // (quoted strings that start a token are passed over whole); false when the text ends first.
    bool ExtractGroup(std::string& out);
    // After an older picture command: the file name of its \FILENAME group, and the command's offset.
    bool FindFileName(size_t& start, size_t& length, size_t& command);

    size_t GetPosition() const { return m_position; }

private:
    bool AtEnd(size_t position) const { return position >= m_end || m_text[position] == '\0'; }

    const char* m_text;
    size_t m_position;
    size_t m_lastCommand = 0;
    int16_t m_depth = 0;
    size_t m_end;
};

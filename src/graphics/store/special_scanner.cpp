/*
 * Finds commands and brace groups in raw paragraph text with one cursor, made of a position and a
 * brace depth, that moves only forward. A caller finds a frame with FindCommand, calls FindSpecial
 * right behind it, and then takes the property block with ExtractGroup or the name with
 * FindFileName. Each step starts where the last one stopped, so the order matters. A FindCommand
 * without a match leaves the cursor at the end of the text.
 */
#include "graphics/store/special_scanner.h"

#include <cctype>
#include <cstring>

const char* const CSpecialScanner::FRAME_NAMES = "FRAME\0";
// The order gives the FOUND_* values, as MatchNames counts from 1. The literal's own terminator
// supplies the empty name that closes the list.
const char* const CSpecialScanner::SPECIAL_NAMES = "special\0GRAPHICSPS\0GRAPHICSHP\0";
const char* const CSpecialScanner::FILENAME_NAMES = "FILENAME\0";

int CSpecialScanner::FindCommand(const char* names) {
    while (!AtEnd(m_position)) {
        const char c = m_text[m_position];
        if (c == '{') {
            ++m_depth;
        } else if (c == '}') {
            --m_depth;
        } else if (c == '\\') {
            m_lastCommand = m_position;
            ++m_position;
            if (const int found = MatchNames(names))
                return found;
            // The character after the backslash is still examined: an escaped brace counts.
            continue;
        }
        ++m_position;
    }
    return 0;
}

int CSpecialScanner::MatchNames(const char* names) {
    int index = 1;
    for (const char* name = names; *name; name += strlen(name) + 1, ++index) {
        const size_t length = strlen(name);
        size_t n = 0;
        while (n < length && !AtEnd(m_position + n) && m_text[m_position + n] == name[n])
            ++n;
        // A control word runs to the first non-letter: a longer word is another command.
        const size_t after = m_position + length;
        if (n == length && (AtEnd(after) || !isalpha(static_cast<unsigned char>(m_text[after])))) {
            m_position = after;
            return index;
        }
    }
    return 0;
}

// With n = 2 and "{a{b}}{c}", the inner brace opens one level deeper and is not counted; the third
// opening brace is the second group, and the position ends at "c".
bool CSpecialScanner::SkipGroups(int n) {
    const int16_t start = m_depth;
    int16_t depth = m_depth;
    int groups = 0;
    for (size_t position = m_position; !AtEnd(position); ++position) {
        const char c = m_text[position];
        if (c == '{') {
            if (depth == start && ++groups == n) {
                // The member depth and position are written only on success; until then the walk
                // uses local copies.
                m_depth = static_cast<int16_t>(depth + 1);
                m_position = position + 1;
                return true;
            }
            ++depth;
        } else if (c == '}') {
            if (--depth < start)
                break;
        }
    }
    return false;
}

int CSpecialScanner::FindSpecial() {
    if (!SkipGroups(8))
        return FOUND_NONE;
    return FindCommand(SPECIAL_NAMES);
}

bool CSpecialScanner::ExtractGroup(std::string& out) {
    int depth = 0;
    bool tokenStart = true;
    for (size_t position = m_position; !AtEnd(position); ++position) {
        const char c = m_text[position];
        if ((c == '"' || c == '\'') && tokenStart) {
            // A backslash escapes the quote inside a string (and, in a double-quoted one, any character).
            size_t close = position + 1;
            // A step of 2 passes over an escaped character. In single quotes only \' counts as
            // escaped, so a backslash before another character is stepped over alone.
            while (!AtEnd(close) && m_text[close] != c)
                close += m_text[close] == '\\' && !AtEnd(close + 1) && (c == '"' || m_text[close + 1] == c) ? 2 : 1;
            if (AtEnd(close))
                return false;
            position = close;
            tokenStart = false;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            // The closing brace is included: from "a={b}; c} d" the text "a={b}; c}" is appended.
            out.append(m_text + m_position, position + 1 - m_position);
            m_position = position + 1;
            --m_depth;
            return true;
        }
        // A quote opens a string only at the start of a token, so the apostrophe in "don't" is
        // plain text.
        tokenStart = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '{' || c == '}';
    }
    return false;
}

bool CSpecialScanner::FindFileName(size_t& start, size_t& length, size_t& command) {
    if (!SkipGroups(1) || FindCommand(FILENAME_NAMES) == 0)
        return false;
    // Saved as the backslash of \FILENAME. The name then runs to the first closing brace, or to
    // the end of the text.
    command = m_lastCommand;
    if (!SkipGroups(1))
        return false;
    start = m_position;
    size_t end = start;
    while (!AtEnd(end) && m_text[end] != '}')
        ++end;
    length = end - start;
    return true;
}

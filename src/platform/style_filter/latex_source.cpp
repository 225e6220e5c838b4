/*
 * Finds where pieces of LaTeX source end, working on a view and an offset and keeping no state
 * between calls. The finders return the offset just past the construct, or npos when it never
 * closes, so a caller must test for npos before using the result as a position. The scanners step
 * over a control sequence as one unit and over a comment to its line end, so braces, brackets and
 * dollars inside those don't count. Larger constructs build on smaller ones: options and math jump
 * over whole groups, and a "\\begin" leads to a search for its matching "\\end".
 */
#include "latex_source.h"

#include <algorithm>
#include <array>
#include <string>

namespace latex_source {

// The line break belongs to the comment: "%a\nb" read from 0 gives 3. A comment on an unended last
// line stops at the source's size, not npos.
size_t CommentEnd(std::string_view source, size_t at) {
    const size_t end = source.find('\n', at);
    return end == npos ? source.size() : end + 1;
}

// Loops because the line after a comment may open with blanks and another comment.
size_t BlanksAndCommentsEnd(std::string_view source, size_t at) {
    for (at = BlanksEnd(source, at); at < source.size() && source[at] == '%';)
        at = BlanksEnd(source, CommentEnd(source, at));
    return at;
}

// Rescans the line up to, but not including, the given offset, so a '%' standing exactly there is
// not yet in a comment.
bool InComment(std::string_view source, size_t at) {
    const size_t line = source.rfind('\n', at == 0 ? 0 : at - 1);
    for (size_t i = line == npos ? 0 : line + 1; i < at; ++i) {
        if (source[i] == '%')
            return true;
        // The character after a backslash is passed over, so "\\%" opens no comment.
        if (source[i] == '\\')
            ++i;
    }
    return false;
}

// Expects the offset of the opening brace, which brings the depth to 1: "{a{b}c}" from 0 gives 7.
size_t GroupEnd(std::string_view source, size_t at) {
    int depth = 0;
    for (size_t i = at; i < source.size();) {
        const char c = source[i];
        if (c == '\\') {
            i = ControlSequenceEnd(source, i);
        } else if (c == '%') {
            i = CommentEnd(source, i);
        } else {
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                return i + 1;
            ++i;
        }
    }
    return npos;
}

size_t OptionEnd(std::string_view source, size_t at) {
    for (size_t i = at + 1; i < source.size();) {
        const char c = source[i];
        if (c == '\\') {
            i = ControlSequenceEnd(source, i);
        } else if (c == '%') {
            i = CommentEnd(source, i);
        } else if (c == '{') {
            // A bracket inside braces closes nothing: "[a={]}]" ends at 7, not 5.
            i = GroupEnd(source, i);
            if (i == npos)
                return npos;
        } else if (c == '}') {
            // A bare closing brace ends a group around the option, so the option can't go on past
            // it.
            return npos;
        } else if (c == ']') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return npos;
}

size_t MathShiftEnd(std::string_view source, size_t at) {
    const bool display = source.substr(at, 2) == "$$";
    for (size_t i = at + (display ? 2 : 1); i < source.size();) {
        const char c = source[i];
        if (IsBlank(c)) {
            // Math never goes on over a blank line.
            const size_t next = BlanksEnd(source, i);
            if (HoldsBlankLine(source, i, next))
                return npos;
            i = next;
        } else if (c == '\\') {
            i = ControlSequenceEnd(source, i);
        } else if (c == '%') {
            i = CommentEnd(source, i);
        } else if (c == '{') {
            // Math inside a group ("\\hbox{$x$}") is the group's own.
            i = GroupEnd(source, i);
            if (i == npos)
                return npos;
        } else if (c == '}') {
            return npos;
        } else if (c == '$') {
            if (!display)
                return i + 1;
            // A single dollar inside display math is no closing, and the scan gives up there.
            return source.substr(i, 2) == "$$" ? i + 2 : npos;
        } else {
            ++i;
        }
    }
    return npos;
}

size_t FindClosing(std::string_view source, size_t at, std::string_view closing) {
    for (size_t i = at; i < source.size();) {
        // Tested before the backslash branch, which would otherwise step over a closing that
        // itself starts with a backslash.
        if (source.substr(i, closing.size()) == closing)
            return i + closing.size();
        const char c = source[i];
        if (c == '\\')
            i = ControlSequenceEnd(source, i);
        else if (c == '%')
            i = CommentEnd(source, i);
        else
            ++i;
    }
    return npos;
}

bool StartsControlWord(std::string_view source, size_t at, std::string_view word) {
    // The second test rejects longer names: "\\beginx" starts with "\\begin" but its control
    // sequence ends later.
    return source.compare(at, word.size(), word) == 0 && ControlSequenceEnd(source, at) == at + word.size();
}

// Returns the delimiter's own offset, not the end of the text: for "\\verb*|x|" it is 6, after the
// star.
size_t VerbDelimiter(std::string_view source, size_t at, size_t nameEnd, size_t end) {
    size_t open = nameEnd;
    if (open < end && source[open] == '*')
        ++open;
    if (open >= end || IsLetter(source[open]) || IsBlank(source[open]) || (at > 0 && source[at - 1] == source[open]))
        return npos;
    return open;
}

size_t EnvironmentEnd(std::string_view source, size_t at, std::string_view name, EnvironmentText text) {
    const std::string begin = "\\begin{" + std::string(name) + "}";
    const std::string end = "\\end{" + std::string(name) + "}";
    // The scan starts after the opening "\\begin", which already counts as one level; only
    // environments of the same name nest.
    int depth = 1;
    for (size_t i = at; i < source.size();) {
        if (source.compare(i, end.size(), end) == 0) {
            i += end.size();
            if (--depth == 0)
                return i;
        } else if (source.compare(i, begin.size(), begin) == 0) {
            i += begin.size();
            // In text other than Latex, backslashes and percent signs are plain characters, so an
            // "\\end" behind a '%' still closes.
            ++depth;
        } else if (text == EnvironmentText::Latex && source[i] == '\\') {
            i = ControlSequenceEnd(source, i);
        } else if (text == EnvironmentText::Latex && source[i] == '%') {
            i = CommentEnd(source, i);
        } else {
            ++i;
        }
    }
    return npos;
}

size_t CommandOrEnvironmentEnd(std::string_view source, size_t at) {
    const size_t next = ControlSequenceEnd(source, at);
    if (!StartsControlWord(source, at, "\\begin") || next >= source.size() || source[next] != '{')
        return next;
    const size_t close = source.find('}', next);
    const std::string_view name = close == npos ? std::string_view() : source.substr(next + 1, close - next - 1);
    // Without a usable name or a matching end, only the "\\begin" word itself is passed.
    if (name.empty() || name.find_first_of("\\{%") != npos)
        return next;
    const size_t end = EnvironmentEnd(source, close + 1, name, EnvironmentText::Latex);
    return end != npos ? end : next;
}

bool HoldsBlankLine(std::string_view source, size_t at, size_t end) {
    const std::string_view blanks = source.substr(at, end - at);
    const size_t first = blanks.find('\n');
    if (first == npos)
        return false;
    // The range must hold blanks only. One line break is enough when another stands just before
    // the range.
    return (at > 0 && source[at - 1] == '\n') || blanks.find('\n', first + 1) != npos;
}

bool HasEmptyLine(std::string_view text) {
    for (size_t at = text.find('\n'); at != npos; at = text.find('\n', at + 1)) {
        size_t next = at + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r'))
            ++next;
        if (next < text.size() && text[next] == '\n')
            return true;
    }
    return false;
}

bool IsPlainLength(std::string_view length) {
    size_t at = !length.empty() && length[0] == '-' ? 1 : 0;
    const size_t digits = at;
    while (at < length.size() && (IsDigit(length[at]) || length[at] == '.'))
        ++at;
    static constexpr std::array<std::string_view, 12> units = {"pt", "em", "ex", "cm", "mm", "in",
                                                               "bp", "pc", "dd", "cc", "sp", "mu"};
    const std::string_view unit = length.substr(at);
    // The unit must be all that remains: "12.5pt" passes, while "2 cm", "pt" and "0.8\\textwidth"
    // fail.
    return at > digits && std::find(units.begin(), units.end(), unit) != units.end();
}

} // namespace latex_source

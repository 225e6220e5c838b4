/*
 * Decides which math environments may be split into cells, and finds where those cells and the
 * arrows between them end. The math writer looks an environment up with FrameKindOf, reads its
 * arguments by the letters of the entry it gets, and has a column spec checked by ColumnsHoldMath,
 * for nicematrix with the marks NiceColumnMarks collects. It then cuts the body with
 * FindAtTopLevel and, in a commutative diagram, steps over arrows with ArrowEnd. Nothing here
 * keeps state between calls: positions are indexes into the text passed in.
 */
#include "math_frames.h"

#include "latex_source.h"

#include <algorithm>
#include <iterator>

using namespace latex_source;

namespace math_frames {

// The result points into a static table, so callers may keep it and must not free it. Entries
// flagged `amsmath` are read as frames at once; the math writer tries the others as an objects'
// matrix first and comes here for the fallback.
const CFrameKind* FrameKindOf(std::string_view environment) {
    // The package environments take their options past blanks, as their packages look for them; the matrices and
    // arrays are frames where the objects' matrix cannot hold their rows or columns.
    static constexpr CFrameKind kinds[] = {{"split", "", true},
                                           {"aligned", "O", true},
                                           {"gathered", "O", true},
                                           {"alignedat", "Om", true},
                                           {"subarray", "c", true},
                                           {"array", "Odc"},
                                           {"matrix", ""},
                                           {"pmatrix", ""},
                                           {"bmatrix", ""},
                                           {"Bmatrix", ""},
                                           {"vmatrix", ""},
                                           {"Vmatrix", ""},
                                           {"smallmatrix", ""},
                                           {"cases", ""},
                                           {"matrix*", "O"},
                                           {"pmatrix*", "O"},
                                           {"bmatrix*", "O"},
                                           {"Bmatrix*", "O"},
                                           {"vmatrix*", "O"},
                                           {"Vmatrix*", "O"},
                                           {"dcases", ""},
                                           {"rcases", ""},
                                           {"NiceMatrix", "O", false, true},
                                           {"pNiceMatrix", "O", false, true},
                                           {"bNiceMatrix", "O", false, true},
                                           {"BNiceMatrix", "O", false, true},
                                           {"vNiceMatrix", "O", false, true},
                                           {"VNiceMatrix", "O", false, true},
                                           {"NiceArray", "OnO", false, true},
                                           {"pNiceArray", "OnO", false, true},
                                           {"bNiceArray", "OnO", false, true},
                                           {"BNiceArray", "OnO", false, true},
                                           {"vNiceArray", "OnO", false, true},
                                           {"VNiceArray", "OnO", false, true},
                                           {"WithArrows", "O"},
                                           {"prfenv", ""},
                                           {"NiceArrayWithDelims", "mmnO", false, true},
                                           {"CD", ""}};
    // The whole name must match, so starred forms such as "matrix*" need entries of their own.
    const auto found = std::find_if(std::begin(kinds), std::end(kinds),
                                    [environment](const CFrameKind& kind) { return kind.environment == environment; });
    return found == std::end(kinds) ? nullptr : found;
}

namespace {

// Past one argument of a column spec at `at`: a braced group or a single character.
size_t ColumnArgumentEnd(std::string_view spec, size_t at) {
    at = BlanksEnd(spec, at);
    if (at >= spec.size())
        return npos;
    return spec[at] == '{' ? GroupEnd(spec, at) : at + 1;
}

} // namespace

// Reads the spec left to right, one column or mark per turn, and gives up at the first character
// it cannot place. An empty spec passes.
bool ColumnsHoldMath(std::string_view spec, std::string_view marks) {
    for (size_t at = 0; at < spec.size();) {
        const char c = spec[at];
        size_t next = at + 1;
        if (c == '\\') {
            // A backslash counts only as half of a brace delimiter, so both characters are taken
            // together.
            if (marks.find(c) == npos || at + 1 >= spec.size() || (spec[at + 1] != '{' && spec[at + 1] != '}'))
                return false;
            next = at + 2;
        } else if (c == '@' || c == '!' || c == '>' || c == '<') {
            next = ColumnArgumentEnd(spec, next);
        } else if (c == 'w' || c == 'W') {
            // These columns take two arguments, an alignment and a width, as in "w{c}{2cm}".
            next = ColumnArgumentEnd(spec, next);
            next = next == npos ? npos : ColumnArgumentEnd(spec, next);
        } else if (c == '*') {
            // In "*{3}{lc}" the count ends at 4 and the columns at 8, so `inner` is 4 and the text
            // checked is the two characters from 5, "lc". Unbraced, "*3c" checks "c".
            const size_t count = ColumnArgumentEnd(spec, next);
            next = count == npos ? npos : ColumnArgumentEnd(spec, count);
            if (next != npos) {
                const size_t inner = BlanksEnd(spec, count);
                const std::string_view columns =
                    spec[inner] == '{' ? spec.substr(inner + 1, next - inner - 2) : spec.substr(inner, 1);
                // The repeated columns are checked once, whatever the count, and may hold repeats
                // themselves.
                if (!ColumnsHoldMath(columns, marks))
                    return false;
            }
        } else if (!IsBlank(c) && c != 'l' && c != 'c' && c != 'r' && c != '|' && c != ':' && marks.find(c) == npos) {
            return false;
        }
        // Without this test an unclosed argument would set `at` to npos, end the loop and let the
        // spec pass.
        if (next == npos)
            return false;
        at = next;
    }
    return true;
}

// With "vlines-in-sub-matrix = I," the result is the five fixed marks followed by "I".
std::string NiceColumnMarks(std::string_view options) {
    std::string marks = "()[]\\";
    static constexpr std::string_view key = "vlines-in-sub-matrix";
    for (size_t at = options.find(key); at != npos; at = options.find(key, at + 1)) {
        const size_t equals = BlanksEnd(options, at + key.size());
        const size_t letter = equals < options.size() && options[equals] == '=' ? BlanksEnd(options, equals + 1) : npos;
        const size_t end = letter < options.size() ? BlanksEnd(options, letter + 1) : npos;
        // The value must be a single letter up to a comma or the end of the options; "=Iq" adds
        // nothing.
        if (end != npos && IsLetter(options[letter]) && (end == options.size() || options[end] == ','))
            marks += options[letter];
    }
    return marks;
}

// Marks are tried before anything is skipped, so a "\\\\" that is sought is found rather than
// passed over as a command.
size_t FindAtTopLevel(std::string_view source, size_t from, size_t to, std::initializer_list<std::string_view> marks) {
    for (size_t at = from; at < to;) {
        for (const std::string_view mark : marks) {
            // The second character of "\\\\" is no letter, so the line break is compared as plain
            // text, while "\\Body" is matched as a control word.
            const bool word = mark.size() > 1 && mark[0] == '\\' && IsLetter(mark[1]);
            if (word ? StartsControlWord(source, at, mark) : source.substr(at, mark.size()) == mark)
                return at;
        }
        const char c = source[at];
        if (c == '{') {
            at = GroupEnd(source, at);
        } else if (c == '\\') {
            // A nested environment's cells and rows are its own.
            at = CommandOrEnvironmentEnd(source, at);
        } else if (c == '%') {
            at = CommentEnd(source, at);
        } else {
            ++at;
        }
        // A group or environment that does not close hides the rest of the range, which gives the
        // same answer as finding no mark.
        if (at == npos)
            return to;
    }
    return to;
}

// For "@>f>g>" at 0 the search starts at 2, finds the marks at 3 and 5, and returns 6. "@VVV" has
// two empty labels and returns 4.
size_t ArrowEnd(std::string_view source, size_t at, size_t to) {
    if (at + 1 >= to)
        return npos;
    const char c = source[at + 1];
    if (c == '=' || c == '|' || c == '.')
        return at + 2;
    if (c != '>' && c != '<' && c != 'V' && c != 'A')
        return npos;
    const std::string_view mark = source.substr(at + 1, 1);
    size_t next = at + 2;
    for (int label = 0; label < 2; ++label) {
        // Since groups are skipped, a label can hold the arrow's own character in braces, as in
        // "@>{a>b}>>".
        next = FindAtTopLevel(source, next, to, {mark});
        if (next == to)
            return npos;
        ++next;
    }
    return next;
}

} // namespace math_frames

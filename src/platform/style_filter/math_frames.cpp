#include "math_frames.h"

#include "latex_source.h"

#include <algorithm>
#include <iterator>

using namespace latex_source;

namespace math_frames {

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
                                           {"NiceMatrix", "O"},
                                           {"pNiceMatrix", "O"},
                                           {"bNiceMatrix", "O"},
                                           {"BNiceMatrix", "O"},
                                           {"vNiceMatrix", "O"},
                                           {"VNiceMatrix", "O"},
                                           {"NiceArray", "OcO"},
                                           {"pNiceArray", "OcO"},
                                           {"bNiceArray", "OcO"},
                                           {"BNiceArray", "OcO"},
                                           {"vNiceArray", "OcO"},
                                           {"VNiceArray", "OcO"},
                                           {"WithArrows", "O"},
                                           {"prfenv", ""},
                                           {"NiceArrayWithDelims", "mmcO"},
                                           {"CD", ""}};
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

bool ColumnsHoldMath(std::string_view spec) {
    for (size_t at = 0; at < spec.size();) {
        const char c = spec[at];
        size_t next = at + 1;
        if (c == '@' || c == '!' || c == '>' || c == '<') {
            next = ColumnArgumentEnd(spec, next);
        } else if (c == 'w' || c == 'W') {
            next = ColumnArgumentEnd(spec, next);
            next = next == npos ? npos : ColumnArgumentEnd(spec, next);
        } else if (c == '*') {
            const size_t count = ColumnArgumentEnd(spec, next);
            next = count == npos ? npos : ColumnArgumentEnd(spec, count);
            if (next != npos) {
                const size_t inner = BlanksEnd(spec, count);
                const std::string_view columns =
                    spec[inner] == '{' ? spec.substr(inner + 1, next - inner - 2) : spec.substr(inner, 1);
                if (!ColumnsHoldMath(columns))
                    return false;
            }
        } else if (!IsBlank(c) && c != 'l' && c != 'c' && c != 'r' && c != '|' && c != ':') {
            return false;
        }
        if (next == npos)
            return false;
        at = next;
    }
    return true;
}

size_t FindAtTopLevel(std::string_view source, size_t from, size_t to, std::initializer_list<std::string_view> marks) {
    for (size_t at = from; at < to;) {
        for (const std::string_view mark : marks) {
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
        if (at == npos)
            return to;
    }
    return to;
}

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
        next = FindAtTopLevel(source, next, to, {mark});
        if (next == to)
            return npos;
        ++next;
    }
    return next;
}

} // namespace math_frames

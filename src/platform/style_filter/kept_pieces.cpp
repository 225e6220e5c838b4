#include "kept_pieces.h"

#include "latex_source.h"
#include "markup_latex.h"

#include <algorithm>

namespace {

using latex_source::IsBlank;

// Whether the pieces stand in order, their markup up to the body's end and their source within the span.
bool InOrder(const std::vector<CPieceSpan>& pieces, CSourceSpan span, size_t bodySize) {
    size_t markup = 0;
    size_t source = span.begin;
    for (const CPieceSpan& piece : pieces) {
        if (piece.markupEnd < markup || piece.source.begin < source || piece.source.end < piece.source.begin ||
            piece.source.end > span.end)
            return false;
        markup = piece.markupEnd;
        source = piece.source.end;
    }
    return !pieces.empty() && markup == bodySize;
}

} // namespace

std::optional<std::string> WithOldPieces(std::string_view text, CSourceSpan span, const std::vector<CPieceSpan>& pieces,
                                         std::string_view before, std::string_view now, std::string_view encoding) {
    if (span.end > text.size() || span.begin > span.end || !InOrder(pieces, span, before.size()))
        return std::nullopt;
    const size_t count = pieces.size();
    const auto markupBegin = [&pieces](size_t k) { return k == 0 ? size_t{0} : pieces[k - 1].markupEnd; };
    // The pieces the new body begins with, then those it ends with, not reaching into them.
    const size_t most = std::min(before.size(), now.size());
    size_t front = 0;
    while (front < most && before[front] == now[front])
        ++front;
    size_t kept = 0;
    while (kept < count && pieces[kept].markupEnd <= front)
        ++kept;
    const size_t head = markupBegin(kept);
    size_t back = 0;
    while (back < most - head && before[before.size() - 1 - back] == now[now.size() - 1 - back])
        ++back;
    size_t from = count;
    while (from > kept && before.size() - markupBegin(from - 1) <= back)
        --from;
    if (kept == 0 && from == count)
        return std::nullopt;
    const size_t tail = before.size() - markupBegin(from);
    // The old bytes the middle replaces: its pieces; where none changed, the place after the blanks that follow the
    // piece before it (before the bytes, such as a closing brace, that still belong to that piece's command).
    size_t cutBegin = 0;
    size_t cutEnd = 0;
    if (kept < from) {
        cutBegin = pieces[kept].source.begin;
        cutEnd = pieces[from - 1].source.end;
    } else if (kept == 0) {
        cutBegin = cutEnd = pieces[0].source.begin;
    } else {
        const size_t next = kept < count ? pieces[kept].source.begin : span.end;
        cutBegin = pieces[kept - 1].source.end;
        while (cutBegin < next && IsBlank(text[cutBegin]))
            ++cutBegin;
        cutEnd = cutBegin;
    }
    // A change that reaches the record's start replaces the blanks its span opens with (the indentation of its line):
    // the new body's own blanks, or none, stand there instead.
    if (kept == 0 && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(span.begin),
                                 text.begin() + static_cast<std::ptrdiff_t>(cutBegin), IsBlank))
        cutBegin = span.begin;
    std::string middle = MarkupToLatex(now.substr(head, now.size() - head - tail), encoding);
    // A blank the old bytes beside it already give is not doubled; the blanks a body opens with are its own.
    const size_t opening = kept == 0 ? static_cast<size_t>(std::find_if_not(middle.begin(), middle.end(), IsBlank) -
                                                           middle.begin())
                                     : 0;
    if (cutEnd < span.end && IsBlank(text[cutEnd])) {
        while (middle.size() > opening && IsBlank(middle.back()))
            middle.pop_back();
    }
    if (cutBegin > span.begin && IsBlank(text[cutBegin - 1]))
        middle.erase(0, static_cast<size_t>(std::find_if_not(middle.begin(), middle.end(), IsBlank) - middle.begin()));
    std::string result(text.substr(span.begin, cutBegin - span.begin));
    result += middle;
    result += text.substr(cutEnd, span.end - cutEnd);
    return result;
}

#include "kept_pieces.h"

#include "latex_source.h"
#include "line_up.h"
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

// An old piece the new body keeps, and where its markup stands in the new body.
struct CKeptPiece {
    size_t piece;
    size_t begin;
    size_t end;
};

// The old pieces the new body keeps, in order: those it begins and ends with, not reaching into each other, and
// between them those that a longest common subsequence lines up with the new markup's elements, so that each edit
// of a body changed in several places leaves what lies between them alone.
std::vector<CKeptPiece> KeptPieces(const std::vector<CPieceSpan>& pieces, std::string_view before,
                                   std::string_view now) {
    const size_t count = pieces.size();
    const auto markupBegin = [&pieces](size_t k) { return k == 0 ? size_t{0} : pieces[k - 1].markupEnd; };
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
    const size_t middleEnd = now.size() - (before.size() - markupBegin(from));
    std::vector<CKeptPiece> result;
    for (size_t k = 0; k < kept; ++k)
        result.push_back({k, markupBegin(k), pieces[k].markupEnd});
    std::vector<std::string_view> old;
    for (size_t k = kept; k < from; ++k)
        old.push_back(before.substr(markupBegin(k), pieces[k].markupEnd - markupBegin(k)));
    // The blanks the new body opens or ends with are its own (the old pieces hold none): they line up with no old
    // blank between words.
    const size_t ownFirst = static_cast<size_t>(std::find_if_not(now.begin(), now.end(), IsBlank) - now.begin());
    const size_t ownLast = static_cast<size_t>(now.rend() - std::find_if_not(now.rbegin(), now.rend(), IsBlank));
    std::vector<std::string_view> fresh;
    for (size_t at = std::max(head, ownFirst); at < std::min(middleEnd, ownLast);) {
        const size_t next = std::min(MarkupElementEnd(now, at), middleEnd);
        fresh.push_back(now.substr(at, next - at));
        at = next;
    }
    const std::vector<size_t> match = LineUp(old, fresh);
    for (size_t e = 0; e < fresh.size(); ++e) {
        if (match[e] != kNoMatch) {
            const size_t begin = static_cast<size_t>(fresh[e].data() - now.data());
            result.push_back({kept + match[e], begin, begin + fresh[e].size()});
        }
    }
    for (size_t k = from; k < count; ++k)
        result.push_back(
            {k, now.size() - (before.size() - markupBegin(k)), now.size() - (before.size() - pieces[k].markupEnd)});
    return result;
}

} // namespace

std::optional<CKeptPiecesText> WithOldPieces(std::string_view text, CSourceSpan span,
                                             const std::vector<CPieceSpan>& pieces, std::string_view before,
                                             std::string_view now, std::string_view encoding) {
    if (span.end > text.size() || span.begin > span.end || !InOrder(pieces, span, before.size()))
        return std::nullopt;
    const std::vector<CKeptPiece> kept = KeptPieces(pieces, before, now);
    if (kept.empty())
        return std::nullopt;
    const size_t count = pieces.size();
    CKeptPiecesText result;
    size_t copied = span.begin;
    // Between two kept pieces (or an end of the body), the new markup in place of the old pieces there.
    for (size_t n = 0; n <= kept.size(); ++n) {
        const bool first = n == 0;
        const size_t oldFrom = first ? 0 : kept[n - 1].piece + 1;
        const size_t oldTo = n == kept.size() ? count : kept[n].piece;
        const size_t newFrom = first ? 0 : kept[n - 1].end;
        const size_t newTo = n == kept.size() ? now.size() : kept[n].begin;
        if (oldFrom == oldTo && newFrom == newTo)
            continue;
        // The old bytes the new markup replaces: its pieces; where none changed, the place after the blanks that
        // follow the piece before it (before the bytes, such as a closing brace, that still belong to that piece's
        // command).
        size_t cutBegin = 0;
        size_t cutEnd = 0;
        // New words typed after the blanks that end a line before a display end that line: the display keeps the
        // lines it began.
        bool endTheLine = false;
        if (oldFrom < oldTo) {
            cutBegin = pieces[oldFrom].source.begin;
            cutEnd = pieces[oldTo - 1].source.end;
        } else if (first) {
            cutBegin = cutEnd = pieces[0].source.begin;
        } else {
            const size_t next = oldTo < count ? pieces[oldTo].source.begin : span.end;
            cutBegin = pieces[oldFrom - 1].source.end;
            while (cutBegin < next && IsBlank(text[cutBegin]))
                ++cutBegin;
            size_t lineEnd = cutBegin;
            while (lineEnd > copied && IsBlank(text[lineEnd - 1]))
                --lineEnd;
            endTheLine = oldTo < count && before.substr(pieces[oldTo - 1].markupEnd).starts_with("\\DISPLAY{") &&
                         text.substr(lineEnd, cutBegin - lineEnd).find('\n') != std::string_view::npos;
            cutBegin = endTheLine ? lineEnd : cutBegin;
            cutEnd = cutBegin;
        }
        // A change that reaches the record's start replaces the blanks its span opens with (the indentation of its
        // line): the new body's own blanks, or none, stand there instead.
        if (first && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(span.begin),
                                 text.begin() + static_cast<std::ptrdiff_t>(cutBegin), IsBlank))
            cutBegin = span.begin;
        std::string middle = MarkupToLatex(now.substr(newFrom, newTo - newFrom), encoding);
        if (endTheLine && !middle.empty() && IsBlank(middle.back()) && !IsBlank(middle.front())) {
            middle.pop_back();
            middle.insert(0, " ");
        }
        // A blank the old bytes beside it already give is not doubled; the blanks a body opens with are its own.
        const size_t opening =
            first ? static_cast<size_t>(std::find_if_not(middle.begin(), middle.end(), IsBlank) - middle.begin()) : 0;
        if (cutEnd < span.end && IsBlank(text[cutEnd])) {
            while (middle.size() > opening && IsBlank(middle.back()))
                middle.pop_back();
        }
        if (cutBegin > span.begin && IsBlank(text[cutBegin - 1]))
            middle.erase(0,
                         static_cast<size_t>(std::find_if_not(middle.begin(), middle.end(), IsBlank) - middle.begin()));
        result.text += text.substr(copied, cutBegin - copied);
        result.laidOut.push_back({result.text.size(), result.text.size() + middle.size()});
        result.text += middle;
        copied = cutEnd;
    }
    result.text += text.substr(copied, span.end - copied);
    return result;
}

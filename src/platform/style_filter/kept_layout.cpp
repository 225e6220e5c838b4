#include "kept_layout.h"

#include "kept_breaks.h"
#include "frame_preamble.h"
#include "kept_pieces.h"
#include "latex_source.h"
#include "line_up.h"
#include "record_text.h"

#include "foundation/tex_lexer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr size_t kNoRecord = kNoMatch;
// Kept bytes that still read back otherwise after this many rounds of giving up some of them are given up whole.
constexpr int kRounds = 16;

// How a new record is written.
struct CPlacement {
    // The old record it equals or whose place it takes.
    size_t old = kNoRecord;
    // Written as the old record's bytes.
    bool oldText = false;
    // In the old record's place: the gap it shares with a neighbour in the old place beside it is the old gap.
    bool oldPlace = false;
    // Changed in the old record's place: written with the old record's line breaks.
    bool oldBreaks = false;
    // And with the old source of the pieces at its start and end that the change left as they were.
    bool oldPieces = false;
};

// What of the old file a save keeps.
struct CPlan {
    std::vector<CPlacement> records;
    bool oldHead = true;
    bool oldTail = true;
};

// Equal records keep their text and place; between two of them (or an end), as many changed records as old ones
// take the old ones' places one by one.
std::vector<CPlacement> Place(const std::vector<size_t>& match, size_t oldCount) {
    std::vector<CPlacement> placements(match.size());
    size_t oldFrom = 0;
    size_t newFrom = 0;
    for (size_t k = 0; k <= match.size(); ++k) {
        if (k < match.size() && match[k] == kNoRecord)
            continue;
        const size_t oldTo = k < match.size() ? match[k] : oldCount;
        if (oldTo - oldFrom == k - newFrom) {
            for (size_t j = 0; j < k - newFrom; ++j)
                placements[newFrom + j] = {oldFrom + j, false, true, true, true};
        }
        if (k < match.size()) {
            placements[k] = {match[k], true, true, false, false};
            oldFrom = match[k] + 1;
            newFrom = k + 1;
        }
    }
    return placements;
}

// Whether the spans stand in order within the text, after its head.
bool IsLaidOut(const CLaidOutText& laid) {
    if (laid.spans.size() != laid.records.size() || laid.bodyBegin > laid.text.size())
        return false;
    size_t previous = laid.bodyBegin;
    for (const CSourceSpan& span : laid.spans) {
        if (span.begin < previous || span.end < span.begin || span.end > laid.text.size())
            return false;
        previous = span.end;
    }
    return true;
}

std::string_view Slice(const CLaidOutText& laid, size_t begin, size_t end) {
    return std::string_view(laid.text).substr(begin, end - begin);
}

// The bytes before record k, from the end of the one before it or the head; the tail for k past the last.
std::string_view GapBefore(const CLaidOutText& laid, size_t k) {
    return Slice(laid, k == 0 ? laid.bodyBegin : laid.spans[k - 1].end,
                 k == laid.spans.size() ? laid.text.size() : laid.spans[k].begin);
}

std::string_view OwnText(const CLaidOutText& laid, size_t k) {
    return Slice(laid, laid.spans[k].begin, laid.spans[k].end);
}

// The record's text as written in an old record's place: with that record's line breaks where its words stayed,
// and, with `oldPieces` and the same header, the old bytes of the pieces the change left.
std::string ChangedText(const CLaidOutText& before, const CLaidOutText& now, size_t k, size_t old, bool oldPieces) {
    const size_t begin = before.spans[old].begin;
    const size_t line = begin == 0 ? std::string::npos : before.text.rfind('\n', begin - 1);
    const CRecordParts was = SplitRecord(before.records[old]);
    const CRecordParts is = SplitRecord(now.records[k]);
    std::optional<CKeptPiecesText> pieces;
    if (oldPieces && old < before.pieces.size() && was.tag == is.tag && was.environments == is.environments)
        pieces = WithOldPieces(before.text, before.spans[old], before.pieces[old], was.body, is.body, before.encoding);
    const std::string_view own = OwnText(now, k);
    return KeepLineBreaks(OwnText(before, old), pieces ? pieces->text : own,
                          line == std::string::npos ? begin : begin - line - 1,
                          pieces ? pieces->laidOut : std::vector<CSourceSpan>{{0, own.size()}});
}

std::string Compose(const CLaidOutText& before, const CLaidOutText& now, const CPlan& plan) {
    std::string text(plan.oldHead ? Slice(before, 0, before.bodyBegin) : Slice(now, 0, now.bodyBegin));
    const std::vector<CPlacement>& records = plan.records;
    for (size_t k = 0; k < records.size(); ++k) {
        const CPlacement& at = records[k];
        const bool oldGap =
            at.oldPlace && (k == 0 ? at.old == 0 : records[k - 1].oldPlace && records[k - 1].old + 1 == at.old);
        text += oldGap ? GapBefore(before, at.old) : GapBefore(now, k);
        const std::string own = at.oldText     ? std::string(OwnText(before, at.old))
                                : at.oldBreaks ? ChangedText(before, now, k, at.old, at.oldPieces)
                                               : std::string(OwnText(now, k));
        // An old gap that ends in a control word ("\\par") keeps a changed text that opens with a letter apart from it.
        if (!at.oldText && tex_lexer::EndsInControlWord(text) && !own.empty() && latex_source::IsLetter(own.front()))
            text += ' ';
        text += own;
    }
    const bool oldTail =
        plan.oldTail && (records.empty() ? before.records.empty()
                                         : records.back().oldPlace && records.back().old + 1 == before.records.size());
    text += oldTail ? GapBefore(before, before.records.size()) : GapBefore(now, records.size());
    return text;
}

// Gives up keeping the old pieces, line breaks, place or text of the record or, when it keeps none, of one before it;
// false when none is left to give up.
bool GiveUpRecord(CPlan& plan, size_t record) {
    for (size_t k = std::min(record + 1, plan.records.size()); k-- > 0;) {
        CPlacement& at = plan.records[k];
        if (at.oldPieces) {
            at.oldPieces = false;
            return true;
        }
        if (at.oldBreaks) {
            at.oldBreaks = false;
            return true;
        }
        if (at.oldPlace) {
            at.oldPlace = false;
            return true;
        }
        if (at.oldText) {
            at.oldText = false;
            return true;
        }
    }
    return false;
}

bool SameFront(const CLatexDocument& a, const CLatexDocument& b) {
    return std::equal(a.front.begin(), a.front.end(), b.front.begin(), b.front.end(),
                      [](const CFrontItem& x, const CFrontItem& y) {
                          return x.kind == y.kind && x.caption == y.caption && x.text == y.text;
                      });
}

// Where a text reads otherwise than expected first.
enum class Part { None, Encoding, Head, Front, Records, Trailer };

// The frames' definitions are in order where the body (of `text`) holds a frame in the program's form and only there:
// a frame kept as its author wrote it needs none.
Part FirstDifference(const CLatexDocument& expected, const CLatexDocument& read, std::string_view text,
                     size_t& record) {
    if (read.encoding != expected.encoding)
        return Part::Encoding;
    if (read.byteOrderMark != expected.byteOrderMark || read.classLine != expected.classLine ||
        read.documentClass != expected.documentClass || read.packages != expected.packages ||
        read.otherLines != expected.otherLines || read.slots != expected.slots ||
        read.definitions != expected.definitions ||
        read.framesBlock != BodyHoldsFrame(text.substr(std::min(read.bodyBegin, text.size()))))
        return Part::Head;
    if (!SameFront(read, expected))
        return Part::Front;
    const auto differs =
        std::mismatch(read.records.begin(), read.records.end(), expected.records.begin(), expected.records.end());
    record = static_cast<size_t>(differs.first - read.records.begin());
    if (differs.first != read.records.end() || differs.second != expected.records.end())
        return Part::Records;
    return read.trailer != expected.trailer ? Part::Trailer : Part::None;
}

// Gives up what made the part read otherwise; false when nothing is left to give up.
bool GiveUp(CPlan& plan, Part part, size_t record) {
    switch (part) {
    case Part::Head:
        return std::exchange(plan.oldHead, false);
    case Part::Front:
        // The front matter stands in the head but for the abstract, which opens the body before the first record or
        // after it.
        return std::exchange(plan.oldHead, false) || GiveUpRecord(plan, 1);
    case Part::Records:
        // Records read past the last come from the tail; records reading otherwise from their own text, their gaps
        // or the definitions of the head.
        if (record >= plan.records.size() && std::exchange(plan.oldTail, false))
            return true;
        return GiveUpRecord(plan, record) || std::exchange(plan.oldHead, false) || std::exchange(plan.oldTail, false);
    case Part::Trailer:
        return std::exchange(plan.oldTail, false);
    case Part::Encoding:
    case Part::None:
        break;
    }
    return false;
}

} // namespace

std::string KeepLayout(const CLaidOutText& before, const CLaidOutText& now, const LatexReading& read) {
    if (!IsLaidOut(before) || !IsLaidOut(now))
        return now.text;
    const auto views = [](const std::vector<std::string>& records) {
        return std::vector<std::string_view>(records.begin(), records.end());
    };
    CPlan plan{Place(LineUp(views(before.records), views(now.records)), before.records.size())};
    const CLatexDocument expected = read(now.text);
    for (int round = 0; round < kRounds; ++round) {
        std::string text = Compose(before, now, plan);
        if (text == now.text)
            return text;
        size_t record = 0;
        const Part differs = FirstDifference(expected, read(text), text, record);
        if (differs == Part::None)
            return text;
        if (!GiveUp(plan, differs, record))
            break;
    }
    return now.text;
}

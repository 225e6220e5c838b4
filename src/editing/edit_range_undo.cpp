#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/para_cursor.h"

#include <optional>

namespace {

// The replay mode of the head of a paragraph split again.
constexpr int kSplitHeadMode = 2;

// Puts two ranges of one table in document order.
void PutInOrder(CEditRange& first, CEditRange& second) {
    if (!CEditRange::IsBefore(second, first))
        return;
    const CEditRange earlier(second);
    second = first;
    first = earlier;
}

// The deletions undo makes itself run under a hold of the step, so that they do not replace the step being undone.
bool DeleteStretch(CEditRange& from, CEditRange& to, CLayoutUpdates& layout, bool callerRedraws) {
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    if (callerRedraws)
        message.SetInt(5, 1);
    CParaCursor* cursor = from.GetCursor();
    cursor->HoldUndoStep(true);
    const bool deleted = from.ApplyEditThrough(to, message, layout);
    cursor->HoldUndoStep(false);
    return deleted;
}

// What an insertion joined at the join of two paragraphs goes back with the span record, which gives back the
// paragraph the deletion had made of them.
bool PutBackSpan(CEditRange& at, CEditMaterial& span, CLayoutUpdates& layout, int& report) {
    int changed = 0;
    const bool replaced = at.GetParagraph()->ReplaceRange(at.GetMark(), 0, CUndoRecord::UNDO_REPLACE_OBJECT, &span,
                                                          layout.GetFormatState(), changed);
    report |= changed;
    return replaced;
}

// The range at a position text, found from `from`'s place; none when the text is empty or names no position.
std::optional<CEditRange> RangeAtPosition(const CEditRange& from, const CCharString& text) {
    std::optional<CEditRange> range;
    if (text.IsEmpty())
        return range;
    range.emplace(from);
    if (!range->SetFromPositionText(text.GetString()))
        range.reset();
    return range;
}

// A move gives its material back as the deletion that removed it would.
int ReplayKind(int kind) {
    return kind == CUndoRecord::UNDO_MOVE ? CUndoRecord::UNDO_DELETE_RIGHT : kind;
}

// The removed material goes back where it was: one record in one paragraph; for an edit that joined paragraphs the
// join is split again, the first record goes back to the end of the first paragraph and the second to the start of
// the second, and the whole paragraphs between come back from the step.
bool Reinsert(int kind, CEditMaterial& material, bool restoreCopies, CEditRange& a, CEditRange& b,
              CLayoutUpdates& layout, int& report) {
    CFormatState* state = layout.GetFormatState();
    const bool joined = material.next != nullptr;
    if (joined) {
        // The paragraphs come apart again even when neither lost content at the join.
        CCommandMessage split(CMD_SPLIT, nullptr);
        split.SetInt(5, 1);
        if (!b.Split(split, layout, true))
            return false;
        // The record the split made is bare; it takes the header the join removed (without a tag when that had
        // none, whatever tag the paragraph shows).
        const CCharString& header = material.next->recordHeader;
        if (!header.IsEmpty())
            b.GetCursor()->ReplaceRecordHeader(CByteBuffer(header.GetString()));
        a = b;
        a.StepParagraph(false);
    }
    const int endMark = !joined && a.GetParagraph() == b.GetParagraph() ? b.GetMark() : 0;
    int changed = 0;
    bool undone = a.GetParagraph()->ReplaceRange(a.GetMark(), endMark, ReplayKind(kind), &material, state, changed);
    undone |= joined;
    report |= changed;
    if (joined) {
        changed = 0;
        undone |= b.GetParagraph()->ReplaceRange(0, b.GetMark(), kSplitHeadMode, material.next.get(), state, changed);
        report |= changed;
    }
    if (restoreCopies) {
        // The copies go in after the first paragraph; a cursor of its own keeps a where it stands.
        CParaCursor after(*a.GetCursor());
        undone |= after.RestoreUndoStep();
    }
    return undone;
}

// Tag changes are replayed paragraph by paragraph from a's to b's, each taking the next record of the chain.
bool ReplayParagraphs(int kind, CEditMaterial& material, CEditRange& a, CEditRange& b, CLayoutUpdates& layout,
                      int& report) {
    bool undone = false;
    CEditRange walker(a);
    for (CEditMaterial* record = &material; record; record = record->next.get()) {
        CTexParagraphImpl* paragraph = walker.GetParagraph();
        const int start = paragraph == a.GetParagraph() ? a.GetMark() : 0;
        const int end = paragraph == b.GetParagraph() ? b.GetMark() : 0;
        int changed = 0;
        undone |= paragraph->ReplaceRange(start, end, kind, record, layout.GetFormatState(), changed);
        report |= changed;
        if (paragraph == b.GetParagraph() || !walker.StepParagraph(true))
            break;
    }
    return undone;
}

} // namespace

bool CEditRange::Undo(std::unique_ptr<CEditRange>& anchor, CLayoutUpdates& layout) {
    if (!m_cursor || !m_paragraph)
        return false;
    const auto* step = dynamic_cast<const CUndoRecord*>(m_cursor->GetUndoRecord());
    if (!step || step->GetKind() == CUndoRecord::UNDO_NONE || !step->GetMaterial())
        return false;
    CEditRange a(*this);
    if (!a.SetFromPositionText(step->GetFirstPosition().GetString()))
        return false;
    // Past this point the step is used up, whatever happens: what it needs is taken out of it first.
    const int kind = step->GetKind();
    const int extentCount = step->GetExtentCount();
    const bool restoreCopies = step->RestoresCopies();
    CEditMaterial joinSpan;
    joinSpan.text = step->GetJoinSpan();
    const std::unique_ptr<CEditMaterial> material = step->GetMaterial()->Clone();
    CEditRange b(a);
    const bool twoPositions = b.SetFromPositionText(step->GetSecondPosition().GetString());
    if (!twoPositions)
        b = a;
    const CCharString thirdPosition = step->GetThirdPosition();
    std::optional<CEditRange> c = RangeAtPosition(a, thirdPosition);
    std::optional<CEditRange> d = RangeAtPosition(b, step->GetFourthPosition());
    step = nullptr;

    int report = 0;
    bool undone = false;
    const bool deletesInserted =
        kind == CUndoRecord::UNDO_PASTE || kind == CUndoRecord::UNDO_COPY_IN || kind == CUndoRecord::UNDO_REPLACE_TEXT;
    const bool reinserts = kind == CUndoRecord::UNDO_DELETE_RIGHT || kind == CUndoRecord::UNDO_DELETE_LEFT ||
                           kind == CUndoRecord::UNDO_REPLACE_OBJECT || kind == CUndoRecord::UNDO_MOVE;
    if (twoPositions) {
        PutInOrder(a, b);
        bool more = true;
        if (deletesInserted) {
            if (joinSpan.text.IsEmpty()) {
                undone = DeleteStretch(a, b, layout, false);
            } else {
                undone = PutBackSpan(a, joinSpan, layout, report);
                // The join lay in children the span replaced: it is found in those put back, even where what the
                // insertion left there had no such position.
                c = RangeAtPosition(a, thirdPosition);
            }
            if (kind == CUndoRecord::UNDO_COPY_IN && extentCount == 4 && c && d) {
                a = *c;
                b = *d;
            } else if (kind != CUndoRecord::UNDO_COPY_IN && c) {
                // The join of the paragraphs the replaced selection spanned.
                a = *c;
                b = *c;
            }
            more = !material->IsEmpty();
        }
        if (more && (deletesInserted || reinserts)) {
            undone |= Reinsert(kind, *material, restoreCopies, a, b, layout, report);
            if (kind == CUndoRecord::UNDO_MOVE && extentCount == 4 && c && d) {
                PutInOrder(*c, *d);
                undone |= DeleteStretch(*c, *d, layout, true);
            }
        } else if (more) {
            undone = ReplayParagraphs(kind, *material, a, b, layout, report);
        }
    } else {
        int changed = 0;
        undone = a.GetParagraph()->ReplaceRange(a.GetMark(), b.GetMark(), ReplayKind(kind), material.get(),
                                                layout.GetFormatState(), changed);
        report |= changed;
    }

    if (undone) {
        *this = a;
        if (extentCount > 1 && twoPositions) {
            if (anchor)
                *anchor = b;
            else
                anchor = std::make_unique<CEditRange>(b);
        } else {
            anchor.reset();
        }
        CEditRange from(IsBefore(b, *this) ? b : *this);
        CEditRange to(IsBefore(b, *this) ? *this : b);
        if (c && IsBefore(*c, from))
            from = *c;
        if (d && IsBefore(to, *d))
            to = *d;
        int extent = 0;
        to.ExtendOverEnvironment(extent, 5);
        layout.UpdateAfterEdit(from, to, report, 0, nullptr);
        if (!twoPositions && kind == CUndoRecord::UNDO_DELETE_LEFT)
            *this = b;
        m_cursor->SetModified();
    }
    m_cursor->DiscardUndoStep();
    return undone;
}

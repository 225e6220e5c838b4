/*
 * Turns an edit inside one paragraph into a replace step built from a span taken beforehand.
 * CaptureEditSpan runs before the edit and KeepSpanStep after it, with the same span and a range
 * in the same paragraph.
 */
#include "editing/span_step.h"

#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "editing/undo_span.h"
#include "foundation/char_string.h"
#include "storage/para_cursor.h"

#include <memory>

bool CaptureEditSpan(const CEditRange& start, const CEditRange& end, CUndoSpan& span) {
    CTexParagraphImpl* paragraph = start.GetParagraph();
    return paragraph && start.GetCursor() && end.GetParagraph() == paragraph &&
           paragraph->CaptureUndoSpan(start.GetMark(), end.GetMark(), span);
}

bool KeepSpanStep(CEditRange& at, const CUndoSpan& span, const CCharString& start) {
    CTexParagraphImpl* paragraph = at.GetParagraph();
    CParaCursor* cursor = at.GetCursor();
    if (!paragraph || !cursor)
        return false;
    CEditMaterial material;
    const bool kept = paragraph->KeepSpanRecord(span, material);
    // Success with empty text is the answer for unchanged content; it must not reach the branch
    // below, which discards a step.
    if (kept && material.text.IsEmpty())
        return false;
    if (!kept) {
        // The step before no longer describes the paragraph.
        cursor->DiscardUndoStep();
        return false;
    }
    // The new step replaces the one before, which goes only once this record stands.
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_REPLACE_OBJECT, material.Clone(), start);
    record->SetExtentCount(1);
    return cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
}

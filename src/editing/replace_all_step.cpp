/*
 * Gathers what a Replace All changes, paragraph by paragraph, and turns it into a single undo
 * step. ForPass picks the step to record into, Enter saves a paragraph before its first edit,
 * Leave turns that into an undo record if the paragraph changed, and Keep puts the chain of
 * records into the table. Leave relies on the ordinal and content saved by the Enter before it.
 * One failure to record a change gives up the whole step.
 */
#include "editing/replace_all_step.h"

#include "editing/edit_range.h"
#include "editing/span_step.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/search_state.h"
#include "storage/para_cursor.h"

#include <utility>

namespace {

// The ordinal of the range's paragraph in its table, 0 when it has none.
int OrdinalOf(const CEditRange& at) {
    CParaCursor cursor(*at.GetCursor());
    int ordinal = 0;
    int count = 0;
    return cursor.GetOrdinal(ordinal, count) ? ordinal : 0;
}

} // namespace

CReplaceAllStep& CReplaceAllStep::ForPass(CSearchState& search, const CParaCursor& cursor) {
    // The cast gives null for a missing record and for one of another kind. m_kept is compared as
    // an address and not followed, so it may outlive its record.
    auto* held = dynamic_cast<CReplaceAllStep*>(search.m_replaceAllRecord.get());
    // Anything that replaced or took the step meanwhile ends the Replace All it recorded.
    if (!held || held->m_failed || held->m_kept != cursor.GetUndoRecord()) {
        search.m_replaceAllRecord = std::make_unique<CReplaceAllStep>();
        held = static_cast<CReplaceAllStep*>(search.m_replaceAllRecord.get());
    }
    return *held;
}

void CReplaceAllStep::Enter(const CEditRange& at) {
    m_entered = Changed();
    m_ordinal = OrdinalOf(at);
    // A paragraph an earlier pass changed keeps what it held before that pass.
    if (m_ordinal == 0 || m_changed.count(m_ordinal))
        return;
    CEditRange start(at);
    start.SetToEdge(true);
    CEditRange end(at);
    end.SetToEdge(false);
    // A failed capture just leaves the span empty; it matters only if Leave finds the paragraph
    // changed.
    if (!CaptureEditSpan(start, end, m_entered.span) || !at.GetParagraph()->GetFormatText(m_entered.format))
        m_entered.span = CUndoSpan();
}

void CReplaceAllStep::Leave(const CEditRange& at, bool changed) {
    if (!changed || m_failed)
        return;
    // Set before the failure tests, so that Keep removes the outdated step even when nothing can
    // replace it.
    m_unkept = true;
    if (m_ordinal == 0) {
        m_failed = true;
        return;
    }
    const auto earlier = m_changed.find(m_ordinal);
    // An earlier entry keeps its original content and format, while its record and positions are
    // made anew from the paragraph as it is now.
    Changed entry = earlier != m_changed.end() ? std::move(earlier->second) : std::move(m_entered);
    auto record = std::make_unique<CEditMaterial>();
    CTexParagraphImpl* paragraph = at.GetParagraph();
    CCharString format;
    if (!entry.span.IsCaptured() || !paragraph->KeepSpanRecord(entry.span, *record) ||
        !paragraph->GetFormatText(format)) {
        m_failed = true;
        return;
    }
    if (format != entry.format)
        record->secondText = entry.format;
    CEditRange start(at);
    start.SetToEdge(true);
    CEditRange end(at);
    end.SetToEdge(false);
    entry.record = std::move(record);
    entry.start = start.GetPositionText();
    entry.end = end.GetPositionText();
    m_changed[m_ordinal] = std::move(entry);
}

void CReplaceAllStep::Keep(CParaCursor& cursor) {
    if (!m_unkept)
        return;
    m_unkept = false;
    cursor.DiscardUndoStep();
    m_kept = nullptr;
    if (m_failed)
        return;
    std::unique_ptr<CEditMaterial> chain;
    CEditMaterial* last = nullptr;
    // There is at least one entry here: a change either failed, which returned above, or was
    // stored.
    int ordinal = m_changed.begin()->first;
    for (const auto& [changedOrdinal, entry] : m_changed) {
        // Changes in paragraphs 3 and 6 give four records: 3, two empty ones for 4 and 5, and 6.
        for (; ordinal <= changedOrdinal; ++ordinal) {
            // Cloned because a later pass builds the whole chain again from m_changed.
            std::unique_ptr<CEditMaterial> record =
                ordinal == changedOrdinal ? entry.record->Clone() : std::make_unique<CEditMaterial>();
            CEditMaterial* added = record.get();
            (last ? last->next : chain) = std::move(record);
            last = added;
        }
    }
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_REPLACE_ALL, std::move(chain),
                                                m_changed.begin()->second.start, m_changed.rbegin()->second.end);
    record->SetExtentCount(1);
    const CUndoStepRecord* made = record.get();
    // If the step is not accepted, m_kept stays null.
    if (cursor.BeginUndoStep(std::move(record), nullptr, nullptr))
        m_kept = made;
}

#include "editing/edit_range.h"
#include "editing/mark_fixup.h"
#include "editing/tex_paragraph.h"
#include "storage/paragraph_change_list.h"

// An edit range across a structural edit made through two other ranges (merging, splitting or deleting whole
// paragraphs): the document content saves the range's mark relative to the edit before and restores it after.

namespace {

enum : int { MARK_BEFORE = 1, MARK_EQUAL = 2, MARK_AFTER = 3 };

// The paragraph a range follows when its own was replaced: ranges stand only in the editing engine's paragraphs.
CTexParagraphImpl* EditedParagraph(CParagraph* paragraph) {
    return dynamic_cast<CTexParagraphImpl*>(paragraph);
}

} // namespace

void CEditRange::SaveMarkState(CParagraphChange* change, const CRegisteredRange& startRange,
                               const CRegisteredRange& endRange) {
    DropMarkState();
    if (!m_paragraph)
        return;
    const auto& start = static_cast<const CEditRange&>(startRange);
    const auto& end = static_cast<const CEditRange&>(endRange);
    const uint16_t side = change ? change->side : 0;
    uint8_t relation = CMarkFixup::TOUCHED | CMarkFixup::INSIDE;
    if (side != CParagraphChange::SIDE_BETWEEN) {
        relation = CMarkFixup::TOUCHED;
        if (side & CParagraphChange::SIDE_START) {
            const int order = m_paragraph->CompareMarks(start.m_mark, m_mark);
            relation = order == MARK_EQUAL ? CMarkFixup::AT_START : order == MARK_BEFORE ? CMarkFixup::TOUCHED : 0;
        }
        if (side & CParagraphChange::SIDE_END) {
            const int order = m_paragraph->CompareMarks(m_mark, end.m_mark);
            relation += order == MARK_EQUAL    ? CMarkFixup::AT_END
                        : order == MARK_BEFORE ? CMarkFixup::INSIDE
                        : order == MARK_AFTER  ? CMarkFixup::AFTER
                                               : 0;
        } else {
            relation += CMarkFixup::INSIDE;
        }
    }
    m_markState = std::make_unique<CSavedMarkState>();
    m_markState->change = change;
    m_markState->fixup = m_paragraph->SnapshotMarkValue(m_mark, relation);
}

void CEditRange::RestoreMarkState(const CRegisteredRange& startRange, const CRegisteredRange& endRange, bool free) {
    if (!m_markState)
        return;
    const auto& start = static_cast<const CEditRange&>(startRange);
    const auto& end = static_cast<const CEditRange&>(endRange);
    const CParagraphChange* change = m_markState->change;
    if (change && (change->kind != CParagraphChange::KIND_UNKNOWN || change->replacement != m_paragraph)) {
        CTexParagraphImpl* target = EditedParagraph(change->replacement);
        if (!target || target->IsDetached())
            target = change->side == CParagraphChange::SIDE_START ? start.m_paragraph : end.m_paragraph;
        // A new mark in the paragraph the content went to; the kept chain is rebuilt into it below.
        if (target && target != m_paragraph && m_cursor)
            Set(m_cursor.get(), target, m_editorId);
    }
    if (m_paragraph) {
        const int startMark = start.m_paragraph == m_paragraph ? start.m_mark : 0;
        const int endMark = end.m_paragraph == m_paragraph ? end.m_mark : 0;
        CMarkFixup* fixup = m_markState->fixup.get();
        if (!fixup || !m_paragraph->RestoreMark(*fixup, startMark, endMark, m_mark))
            Set(end.m_cursor.get(), end.m_paragraph, m_editorId, end.m_mark);
    }
    if (free)
        DropMarkState();
}

void CEditRange::DropMarkState() {
    if (m_markState && m_markState->fixup && m_paragraph)
        m_paragraph->FreeMarkSnapshot(std::move(m_markState->fixup));
    m_markState.reset();
}

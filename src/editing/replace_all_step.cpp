#include "editing/replace_all_step.h"

#include "editing/edit_range.h"
#include "editing/span_step.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "storage/para_cursor.h"

void CReplaceAllStep::Enter(const CEditRange& at) {
    m_span = CUndoSpan();
    m_format = CCharString();
    CEditRange start(at);
    start.SetToEdge(true);
    CEditRange end(at);
    end.SetToEdge(false);
    if (!CaptureEditSpan(start, end, m_span) || !at.GetParagraph()->GetFormatText(m_format))
        m_span = CUndoSpan();
}

void CReplaceAllStep::Leave(const CEditRange& at, bool changed) {
    if (!changed) {
        if (m_chain)
            ++m_unchanged;
        return;
    }
    m_changed = true;
    auto record = std::make_unique<CEditMaterial>();
    CTexParagraphImpl* paragraph = at.GetParagraph();
    CCharString format;
    if (!m_span.IsCaptured() || !paragraph->KeepSpanRecord(m_span, *record) || !paragraph->GetFormatText(format)) {
        m_failed = true;
        return;
    }
    if (format != m_format)
        record->secondText = m_format;
    CEditRange start(at);
    start.SetToEdge(true);
    CEditRange end(at);
    end.SetToEdge(false);
    if (!m_chain) {
        m_first = start.GetPositionText();
        m_chain = std::move(record);
        m_last = m_chain.get();
    } else {
        for (; m_unchanged > 0; --m_unchanged) {
            m_last->next = std::make_unique<CEditMaterial>();
            m_last = m_last->next.get();
        }
        m_last->next = std::move(record);
        m_last = m_last->next.get();
    }
    m_end = end.GetPositionText();
}

void CReplaceAllStep::Keep(CParaCursor& cursor) {
    if (!m_changed)
        return;
    cursor.DiscardUndoStep();
    if (m_failed || !m_chain)
        return;
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_REPLACE_ALL, std::move(m_chain), m_first, m_end);
    record->SetExtentCount(1);
    cursor.BeginUndoStep(std::move(record), nullptr, nullptr);
}

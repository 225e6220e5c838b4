#include "document/objects/numbering_events.h"
#include "document/objects/output_device.h"
#include "editing/busy_scope.h"
#include "editing/display_position.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "editing/tex_paragraph.h"
#include "storage/doc_content.h"
#include "storage/para_cursor.h"

#include <optional>

namespace {

// The count of the content's numbering events; 0 without a content.
uint64_t NumberingEventsOf(const CDocContent* content) {
    return content ? content->GetNumberingEvents()->GetCount() : 0;
}

} // namespace

CFormatState* CLayoutManager::GetFormatState() {
    return m_state.get();
}

void CLayoutManager::UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int flags, int extent,
                                     const CEditRange* rebuild) {
    // The equation numbers counted for the records after the edit may have changed.
    if (m_content && start.GetParagraph())
        m_content->ForgetEquationNumbersAfter(*start.GetParagraph());
    if (!m_block)
        return;
    CBusyScope busy(GetMessageService());
    const uint64_t eventsBefore = NumberingEventsOf(m_content);
    RelayoutAfterEdit(start, end, flags, extent, rebuild);
    // Numbers of displays after the edit that it did not lay out follow what the edit did to those before them;
    // an edit that neither laid out a display nor took one away (typing text) changed none.
    const uint64_t events = NumberingEventsOf(m_content);
    if (events != m_numberingEventsSeen && m_block->RenumberDisplays(*m_state, start.GetParagraph(), eventsBefore))
        m_caretDirty = true;
    m_numberingEventsSeen = NumberingEventsOf(m_content);
}

void CLayoutManager::RelayoutAfterEdit(const CEditRange& start, const CEditRange& end, int flags, int /*extent*/,
                                       const CEditRange* rebuild) {
    DevicePoint origin = Origin();
    m_caretDirty = true;
    int kind = CParaBlock::REBUILD_ALWAYS;
    // What is brought into view: the range start, the rebuild range, or after stale lines the window's top line.
    const CEditRange* target = flags & UPDATE_SHOW_REBUILD ? (rebuild ? rebuild : &end) : &start;
    std::optional<CEditRange> topLine;
    if (!(flags & UPDATE_REBUILD)) {
        int answer = CParaBlock::RELAYOUT_DONE;
        if (flags & UPDATE_STALE) {
            // Taken before the lines change: the text at the window's top stays there.
            if (const CDisplayPosition* first = m_block->GetStartPosition()) {
                topLine.emplace(*first);
                target = &*topLine;
            }
            answer = m_block->RelayoutStale(*m_state, flags, origin);
        } else {
            int relayoutFlags = flags;
            answer = m_block->Relayout(*m_state, start, end, relayoutFlags, origin, false);
        }
        if (answer == CParaBlock::RELAYOUT_DONE)
            return;
        if (answer != CParaBlock::RELAYOUT_REBUILD) {
            if (flags & UPDATE_NO_SHOW)
                return;
            kind = CParaBlock::REBUILD_SHOW;
        }
    }
    BringIntoView(*target, SCROLL_BY_LINES, kind);
}

void CLayoutManager::EnsureVisible(const CEditRange& range, int kind) {
    if (!m_block)
        return;
    CBusyScope busy(GetMessageService());
    BringIntoView(range, SCROLL_BY_LINES, kind);
}

void CLayoutManager::EnsureVisible(const CEditRange& range) {
    EnsureVisible(range, CParaBlock::REBUILD_SHOW);
}

void CLayoutManager::RelayoutCaretOnly(const CEditRange& range) {
    if (!m_block)
        return;
    CBusyScope busy(GetMessageService());
    DevicePoint origin = Origin();
    int flags = 1;
    m_block->Relayout(*m_state, range, range, flags, origin, true);
    m_caretDirty = true;
}

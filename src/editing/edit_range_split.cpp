#include "document/objects/tag_handle.h"
#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "storage/para_record.h"

#include <memory>

namespace {

// Where a refused split stood, as a position text the range writes into the split's message.
constexpr int kRefusedSplitSlot = 2;

} // namespace

bool CEditRange::Split(CCommandMessage& message, CLayoutUpdates& layout, bool force) {
    if (!m_paragraph || !m_cursor)
        return false;
    CFormatState* state = layout.GetFormatState();
    // The ranges at the split point and after it in the paragraph follow the content into the new paragraph.
    CRangeList moved;
    CParagraphChangeList changes;
    const bool collected = m_cursor->UpdateRanges(nullptr, this, &moved, &changes);
    int changed = 0;
    unsigned probe = 0;
    const bool probing = message.GetUnsigned(0, probe);
    // Undo's forced split takes apart the paragraphs a deletion joined: it is never a structure's own split.
    bool handled = !force && m_paragraph->EditAtMark(m_mark, message, changed, state, nullptr);
    if (probing) {
        message.SetUnsigned(0, handled ? 1 : 0);
    } else if (!handled) {
        handled = SplitParagraph(message, layout, force, changes);
        if (!handled && !force)
            message.SetString(kRefusedSplitSlot, GetPositionText());
    }
    if (collected)
        m_cursor->RebindRanges(&moved, &changes, nullptr, this);
    if (changed) {
        m_cursor->SetModified();
        CEditRange start(*this);
        start.SetToEdge(true);
        CEditRange end(*this);
        end.SetToEdge(false);
        layout.UpdateAfterEdit(start, end, changed, 0, nullptr);
    }
    return handled;
}

bool CEditRange::SplitParagraph(CCommandMessage& message, CLayoutUpdates& layout, bool force,
                                CParagraphChangeList& changes) {
    const CTagHandle* tag = m_paragraph->GetTag();
    if (!force && !(tag && tag->TestProperty5613(CTexParagraphImpl::TAG_SPLITS_AT_START)) &&
        m_paragraph->IsMarkAtParagraphStart(m_mark))
        return false;
    CParaCursor inserted(*m_cursor);
    if (!inserted.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr))
        return false;
    CTexParagraphImpl* fresh = LoadParagraph(inserted);
    const bool split = fresh && m_paragraph->Split(m_mark, fresh, message);
    if (!split && !force) {
        // The paragraph refused: the empty record made for the split goes again rather than stay in the document.
        if (fresh)
            inserted.DeleteParagraph(fresh);
        else
            inserted.DeleteAndMove(false);
        return false;
    }
    changes.Note(m_paragraph, 0, true, fresh, CParagraphChange::KIND_SPLIT);
    CEditRange next(*this);
    next.BindTo(inserted, true);
    int report = 0;
    if (!HasMessageBit(message, 5, 1)) {
        CEditRange end(next);
        int extent = 0;
        report = end.ExtendOverEnvironment(extent, 1) ? 1 : REPORT_CARET_LINE;
        const CEditRange rebuild(next);
        layout.UpdateAfterEdit(*this, end, report, extent, &rebuild);
    }
    *this = next;
    m_cursor->SetModified();
    return true;
}

void CEditRange::KeepInsertionBeforeSplit(const CCommandMessage& message) {
    CCharString refusedAt;
    if (!message.GetString(kRefusedSplitSlot, refusedAt) || refusedAt.IsEmpty())
        return;
    // Undo deletes from where the split was refused to the new paragraph's start: what went in and the split.
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PASTE, std::make_unique<CEditMaterial>(),
                                                GetPositionText(), refusedAt);
    m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
}

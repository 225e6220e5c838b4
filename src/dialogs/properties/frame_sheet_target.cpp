/*
 * Remembers where a frame stands while its modeless sheet is open, and selects it again for the
 * answer. Keep copies the two ends of the selection, Reach uses them once the selection has moved,
 * and Release or the view's destruction discards them.
 */
#include "dialogs/properties/frame_sheet_target.h"

#include "app/program_messages.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "graphics/frames/frame_placement.h"
#include "view/tesvik_view.h"

#include <QObject>

namespace {

// Whether the editor's selection holds the frame alone.
bool SelectionHoldsFrame(const CEditController& editor, const void* frame) {
    // Both ends must lie in one paragraph with the frame as the single object between their marks;
    // a null frame or a bare caret gives false.
    const CEditRange* caret = editor.GetCaret();
    const CEditRange* other = editor.HasSelection() ? editor.GetOther() : nullptr;
    return frame && caret && other && caret->GetParagraph() && caret->GetParagraph() == other->GetParagraph() &&
           caret->GetParagraph()->SingleObjectBetween(caret->GetMark(), other->GetMark()) == frame;
}

} // namespace

CFrameSheetTarget::CFrameSheetTarget() = default;
CFrameSheetTarget::~CFrameSheetTarget() {
    QObject::disconnect(m_viewGone);
}

void CFrameSheetTarget::Keep(CTesvikView& view, const void* frame) {
    const CEditController* editor = view.GetEditor();
    if (!editor || !SelectionHoldsFrame(*editor, frame))
        return;
    m_first = std::make_unique<CEditRange>(*editor->GetOther());
    m_last = std::make_unique<CEditRange>(*editor->GetCaret());
    // An earlier connection is cut first, so a second Keep leaves one. The lambda holds this,
    // which is why the destructor disconnects too.
    QObject::disconnect(m_viewGone);
    m_viewGone = QObject::connect(&view, &QObject::destroyed, [this] {
        m_first.reset();
        m_last.reset();
    });
}

void CFrameSheetTarget::Release() {
    QObject::disconnect(m_viewGone);
    m_first.reset();
    m_last.reset();
}

bool CFrameSheetTarget::Reach(CTesvikView& view, const void* frame) const {
    CEditController* editor = view.GetEditor();
    if (!editor)
        return false;
    // The present selection is tried first, so a frame still selected is reached even when Keep
    // stored nothing.
    return SelectionHoldsFrame(*editor, frame) ||
           (m_first && m_last && editor->SelectObjectBetween(*m_first, *m_last, frame));
}

void CFrameSheetTarget::DropUnreached(CFramePlacement* record) {
    // Takes ownership, so the record is freed with or without the message.
    const std::unique_ptr<CFramePlacement> dropped(record);
    if (dropped && (dropped->m_changeMask & CFramePlacement::CHANGE_APPLY))
        ShowMessage(1, MSG_FRAME_GONE);
}

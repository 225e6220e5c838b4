// A paste onto a selected plot frame: the frame takes the material as a new item of its plot, where any other paste
// replaces the selection.
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/paragraph.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paste_source.h"
#include "editing/span_step.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_span.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "storage/para_cursor.h"

bool CEditController::IsPlotFrameSelected() const {
    if (!HasSelection())
        return false;
    const CEditRange& first = EarlierEnd();
    const CEditRange& last = LaterEnd();
    const CTexParagraphImpl* paragraph = first.GetParagraph();
    if (!paragraph || paragraph != last.GetParagraph())
        return false;
    const CDocObject* object = paragraph->SingleObjectBetween(first.GetMark(), last.GetMark());
    return object && object->GetKind() == GEOSPACE;
}

bool CEditController::PasteOntoPlotFrame(CCommandMessage& message) {
    CByteBuffer material;
    if (!ReadPasteSource(message, ClipboardOf(AppServicesOf(EarlierEnd().GetParagraph())), material) ||
        material.GetLength() == 0)
        return false;
    CEditRange& first = EarlierEnd();
    CEditRange& last = LaterEnd();
    // The frame's own command leaves no step that gives it back: the step puts back the span it stood in. A copy of
    // the earlier end follows the edit; undo finds the paragraph by its start.
    CEditRange start(first);
    CUndoSpan span;
    const bool captured = CaptureEditSpan(start, last, span);
    CEditRange paragraphStart(start);
    paragraphStart.SetToEdge(true);
    const CCharString at = paragraphStart.GetPositionText();
    // The frame reads the material as a text.
    message.SetUnsigned(PASTE_ONTO_OBJECT_ARGUMENT, 1);
    message.SetInt(3, CEditRange::PASTE_TEXT);
    message.SetString(
        4, CCharString(reinterpret_cast<const char*>(material.GetData()), static_cast<int>(material.GetLength())));
    const CUndoStepRecord* before = start.GetCursor()->GetUndoRecord();
    int changed = 0;
    const bool taken = first.GetParagraph()->EditBetweenMarks(first.GetMark(), last.GetMark(), message, changed,
                                                              m_layout->GetFormatState(), nullptr);
    if (!taken || !changed)
        return false;
    first.GetCursor()->SetModified();
    m_layout->UpdateAfterEdit(first, last, changed, 0, nullptr);
    const CUndoStepRecord* after = start.GetCursor()->GetUndoRecord();
    if (captured && (after == nullptr || after == before) && KeepSpanStep(start, span, at))
        PublishInputState();
    return true;
}

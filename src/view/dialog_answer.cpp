#include "view/dialog_answer.h"

#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/span_step.h"
#include "editing/undo_span.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "storage/para_cursor.h"
#include "view/tesvik_view.h"

bool ExecuteAnswer(CTesvikView& view, CCommandMessage& answer) {
    CEditController* editor = view.GetEditor();
    const CEditRange* caret = editor ? editor->GetCaret() : nullptr;
    if (!caret || !caret->GetCursor())
        return view.ExecuteRequest(answer) != 0;
    const CEditRange& other = editor->HasSelection() ? *editor->GetOther() : *caret;
    const bool caretFirst = CEditRange::IsAtOrBefore(*caret, other);
    // A copy of the earlier end follows the edit in its paragraph.
    CEditRange start(caretFirst ? *caret : other);
    CUndoSpan span;
    const bool captured = CaptureEditSpan(start, caretFirst ? other : *caret, span);
    // Undo finds the paragraph by its start, which an edit inside a word does not move; the span's own record says
    // where in it the content goes back.
    CEditRange paragraphStart(start);
    paragraphStart.SetToEdge(true);
    const CCharString at = paragraphStart.GetPositionText();
    const CUndoStepRecord* before = start.GetCursor()->GetUndoRecord();
    const bool ran = view.ExecuteRequest(answer) != 0;
    // An object over a selection leaves a step of its own, which stays.
    const CUndoStepRecord* after = start.GetCursor()->GetUndoRecord();
    if (ran && captured && (after == nullptr || after == before) && KeepSpanStep(start, span, at))
        editor->PublishInputState();
    return ran;
}

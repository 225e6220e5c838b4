// Caret and selection actions: moves by item, object, line, page, paragraph and field, and their extending forms.
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"
#include "editing/action_target.h"
#include "foundation/command_codes.h"

namespace {

// Move kinds of CMD_EXTEND_SELECTION.
enum : int {
    EXTEND_LEFT = 1,
    EXTEND_RIGHT = 2,
    EXTEND_UP = 3,
    EXTEND_DOWN = 6,
    EXTEND_START_OF_LINE = 9,
    EXTEND_END_OF_LINE = 10,
    EXTEND_OBJECT_LEFT = 11,
    EXTEND_OBJECT_RIGHT = 12,
};
// Ends of CMD_DOCUMENT_END, and the bit that extends the selection to them.
enum : int { DOCUMENT_START = 1, DOCUMENT_FINISH = 2, DOCUMENT_EXTENDING = 0x10000 };

constexpr FixedAction kFixedMoves[] = {
    {ACT_MOVE_LEFT, CMD_MOVE_LEFT, {}},
    {ACT_MOVE_RIGHT, CMD_MOVE_RIGHT, {}},
    {ACT_MOVE_UP, CMD_MOVE_UP, {}},
    {ACT_MOVE_DOWN, CMD_MOVE_DOWN, {}},
    {ACT_MOVE_OBJECT_LEFT, CMD_MOVE_OBJECT_LEFT, {}},
    {ACT_MOVE_OBJECT_RIGHT, CMD_MOVE_OBJECT_RIGHT, {}},
    // One paragraph back (slot 2 = 0) or forward (1).
    {ACT_PREVIOUS_PARAGRAPH, CMD_PARAGRAPH_STEP, {Unsigned(1), Signed(1), Unsigned(0)}},
    {ACT_NEXT_PARAGRAPH, CMD_PARAGRAPH_STEP, {Unsigned(1), Signed(1), Unsigned(1)}},
    {ACT_PREVIOUS_FIELD, CMD_PREVIOUS_FIELD, {}},
    {ACT_START_OF_LINE, CMD_START_OF_LINE, {}},
    {ACT_END_OF_LINE, CMD_END_OF_LINE, {}},
    {ACT_PAGE_UP, CMD_PAGE_STEP, {Unsigned(0), Unsigned(0)}},
    {ACT_PAGE_DOWN, CMD_PAGE_STEP, {Unsigned(1), Unsigned(0)}},
    {ACT_START_OF_DOCUMENT, CMD_DOCUMENT_END, {Unsigned(DOCUMENT_START)}},
    {ACT_END_OF_DOCUMENT, CMD_DOCUMENT_END, {Unsigned(DOCUMENT_FINISH)}},
    {ACT_EXTEND_LEFT, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_LEFT)}},
    {ACT_EXTEND_RIGHT, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_RIGHT)}},
    {ACT_EXTEND_UP, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_UP)}},
    {ACT_EXTEND_DOWN, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_DOWN)}},
    {ACT_EXTEND_OBJECT_LEFT, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_OBJECT_LEFT)}},
    {ACT_EXTEND_OBJECT_RIGHT, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_OBJECT_RIGHT)}},
    {ACT_EXTEND_START_OF_LINE, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_START_OF_LINE)}},
    {ACT_EXTEND_END_OF_LINE, CMD_EXTEND_SELECTION, {Unsigned(EXTEND_END_OF_LINE)}},
    {ACT_EXTEND_PAGE_UP, CMD_PAGE_STEP, {Unsigned(0), Unsigned(1)}},
    {ACT_EXTEND_PAGE_DOWN, CMD_PAGE_STEP, {Unsigned(1), Unsigned(1)}},
    {ACT_EXTEND_START_OF_DOCUMENT, CMD_DOCUMENT_END, {Unsigned(DOCUMENT_EXTENDING | DOCUMENT_START)}},
    {ACT_EXTEND_END_OF_DOCUMENT, CMD_DOCUMENT_END, {Unsigned(DOCUMENT_EXTENDING | DOCUMENT_FINISH)}},
};

// Moves to the paragraph of a number (slot 0 = 0), 1 unless a count is given.
class CParagraphStepCountAction : public CEditAction {
public:
    bool SetIntParam(int count) override {
        m_count = count;
        return true;
    }
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_PARAGRAPH_STEP, target);
        message.SetUnsigned(0, 0);
        message.SetInt(1, m_count);
        DispatchNow(message);
    }

private:
    int m_count = 1;
};

// Moves to the next input field; after the last one a writable document gets the default space of that situation.
class CNextFieldAction : public CEditAction {
public:
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_NEXT_FIELD, target);
        if (DispatchNow(message) || IsTargetReadOnly(target))
            return;
        message.SetCode(CMD_DEFAULT_SPACE);
        message.SetUnsigned(0, DEFAULT_SPACE_NO_FIELD);
        DispatchNow(message);
    }
};

} // namespace

std::unique_ptr<CEditAction> MakeCaretAction(int code, CSettingsStore*) {
    switch (code) {
    case ACT_PARAGRAPH_STEP_COUNT:
        return NewAction<CParagraphStepCountAction>();
    case ACT_NEXT_FIELD:
        return NewAction<CNextFieldAction>();
    default:
        return MakeFixedAction(kFixedMoves, code);
    }
}

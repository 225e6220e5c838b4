#pragma once

#include "foundation/command_message.h"
#include "foundation/saved_range.h"
#include "foundation/search_walk_record.h"

#include <cstdint>
#include <memory>

// The state of a find-and-replace walk. The find and replace dialogs create it and send it in slot 2 of a
// CMD_FIND_REPLACE message; paragraph editing fills it in, one paragraph at a time, and the editor keeps the
// selection to restore in it. The two dialog words mean what those dialogs make of them.
class CSearchState {
public:
    // Values of m_status. Within a paragraph it says what the marks hold (nothing, a match, a replaced stretch);
    // after a pass it is the pass's result: a paragraph's find code, or where the pass ended without one.
    enum : int32_t {
        STATUS_NONE = 0,
        STATUS_FOUND = 1,
        STATUS_CHANGED = 2,
        // Nothing found up to a limit at the table's edge in the search direction.
        STATUS_TABLE_END = 3,
        // Nothing found up to a limit elsewhere; the dialogs also set it when the search ended.
        STATUS_ENDED = 4,
        // The objects refused a replacement: replacing stops.
        STATUS_REFUSED = 5,
    };
    // The code of the pending request (m_message) by which a Replace All hands the user a match it could not
    // replace as it stands: slot 0 the match, slot 1 the replacement, as paragraph bodies.
    enum : int { REQUEST_CONFIRM_REPLACEMENT = 112 };
    // Values of m_operation.
    enum : int32_t { OPERATION_END = 0, OPERATION_FIND = 1, OPERATION_REPLACE = 2, OPERATION_REPLACE_ALL = 3 };
    // Values of m_format: whether this paragraph's format was compared with the pattern's, or replaced.
    enum : int32_t { FORMAT_PENDING = 0, FORMAT_COMPARED = 1, FORMAT_REPLACED = 2 };
    // m_replaceMode for the match at hand, from the user's answer: 2 it is passed over; 3 and 4 it takes the
    // replacement the user gave (3 the Replace All then goes on, 4 it does not). The format is left as it is.
    enum : int32_t { REPLACE_MODE_SKIP = 2, REPLACE_MODE_GIVEN = 3, REPLACE_MODE_GIVEN_ONLY = 4 };
    // Option bits: the pattern must match whole (runs, environment stacks entry for entry); search backwards.
    enum : uint16_t { OPTION_WHOLE = 0x2, OPTION_BACKWARD = 0x4 };

    CSearchState() = default;
    CSearchState(const CSearchState&) = delete;
    CSearchState& operator=(const CSearchState&) = delete;

    void DeleteMessage() { m_message.reset(); }
    // Status, format word and replace mode back to 0: what a walk clears when it moves to another paragraph.
    void Reset();
    // A new walk after the user's answer: 1 means the search wrapped around.
    void Restart(int answer);
    void SetOptions(uint16_t options);
    void NoteFound(bool found);
    // 1: the operation becomes 0; 3: one more change; 4: one more change that settles the pending one.
    void NoteChange(int kind);
    bool IsBackward() const { return (m_options & OPTION_BACKWARD) != 0; }

    int32_t m_status = STATUS_NONE;
    int32_t m_format = FORMAT_PENDING;
    int32_t m_operation = 0;
    // Set by the replace dialog from the answers of its replacement panel (0 normal).
    int32_t m_replaceMode = 0;
    // 1 to 6: what a replacement applies (content, format, runs), as the pattern's paragraph judged the
    // replacement; set by the dialogs, 0 when the pattern changed.
    int32_t m_replaceKind = 0;
    uint16_t m_options = 0;
    // The options that changed with the last SetOptions: non-zero, the walk goes on from the end of the last match,
    // and with OPTION_BACKWARD among them the limit moves to the edge of the new direction.
    uint16_t m_changedOptions = 0;
    int32_t m_foundCount = 0;
    int32_t m_changedCount = 0;
    uint8_t m_pendingChange = 0;
    // Set by the sender to begin the walk again from the current match (and, meanwhile, to start the counts over
    // when the options change); the editor clears it once it has begun again.
    uint8_t m_restartOnOptionChange = 0;
    uint8_t m_dialogFlag = 0;
    // The user answered to go on from the other end of the document: the walk wrapped. Answering to go on past the
    // limit of a selection clears it.
    uint8_t m_wrapped = 0;
    uint8_t m_selectionPresent = 0;
    // Set by the editor at the walk's first step, which fixes where the walk began and where it ends.
    uint8_t m_started = 0;
    int32_t m_dialogWord1 = 0;
    int32_t m_dialogWord2 = 0;
    // The dialog's own message.
    std::unique_ptr<CCommandMessage> m_message;
    // The selection to bring back when the walk ends: its caret and its other end (none without a selection).
    std::unique_ptr<CSavedRange> m_savedCaret;
    std::unique_ptr<CSavedRange> m_savedOtherEnd;
    // The undo step of the walk's Replace All, which a pass that goes on after the user's answer (from the other end
    // of the document, or past the selection) extends, so that one undo gives back every pass.
    std::unique_ptr<CSearchWalkRecord> m_replaceAllRecord;
};

#pragma once

#include "foundation/command_message.h"

#include <cstdint>
#include <memory>

// The state of a find-and-replace walk. The find and replace dialogs create it and send it in slot 2 of a
// CMD_FIND_REPLACE message; paragraph editing fills it in. The words the dialogs keep for themselves (match,
// sub-mode, pattern, the third flag and the two dialog words) mean what those dialogs make of them.
class CSearchState {
public:
    // Values of m_status.
    enum : int32_t { STATUS_NONE = 0, STATUS_FOUND = 1, STATUS_CHANGED = 2, STATUS_ENDED = 4 };
    // m_operation of a plain search; other values are replace variants.
    enum : int32_t { OPERATION_FIND = 1 };

    CSearchState() = default;
    CSearchState(const CSearchState&) = delete;
    CSearchState& operator=(const CSearchState&) = delete;

    void DeleteMessage() { m_message.reset(); }
    // Status, match word and sub-mode word back to 0.
    void Reset();
    // A new walk after the user's answer: 1 means the search wrapped around.
    void Restart(int answer);
    void SetOptions(uint16_t options);
    void NoteFound(bool found);
    // 1: the operation becomes 0; 3: one more change; 4: one more change that settles the pending one.
    void NoteChange(int kind);

    int32_t m_status = STATUS_NONE;
    int32_t m_match = 0;
    int32_t m_operation = 0;
    int32_t m_subMode = 0;
    int32_t m_pattern = 0;
    uint16_t m_options = 0;
    uint16_t m_changedOptions = 0;
    int32_t m_foundCount = 0;
    int32_t m_changedCount = 0;
    uint8_t m_pendingChange = 0;
    uint8_t m_restartOnOptionChange = 0;
    uint8_t m_dialogFlag = 0;
    uint8_t m_wrapped = 0;
    uint8_t m_selectionPresent = 0;
    int32_t m_dialogWord1 = 0;
    int32_t m_dialogWord2 = 0;
    // The dialog's own message.
    std::unique_ptr<CCommandMessage> m_message;
};

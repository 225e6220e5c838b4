/*
 * Updates the status, counters and options of a find-and-replace walk as it restarts, finds or
 * changes something.
 */
#include "foundation/search_state.h"

namespace {

// Options that start the pattern over; they are consumed, not stored.
const uint16_t kOptionNewPattern = 0x10;
// The option that settles a pending change.
const uint16_t kOptionSettlesChange = 0x4;

} // namespace

void CSearchState::Reset() {
    m_status = STATUS_NONE;
    m_format = FORMAT_PENDING;
    m_replaceMode = 0;
}

void CSearchState::Restart(int answer) {
    m_changedOptions = 0;
    m_wrapped = answer == 1;
    Reset();
}

void CSearchState::SetOptions(uint16_t options) {
    // This compares before the new-pattern bit is taken off, so a request carrying that bit still
    // gets through when the other options are unchanged.
    if (options == m_options) {
        m_changedOptions = 0;
        return;
    }
    if (options & kOptionNewPattern) {
        m_replaceKind = 0;
        Reset();
        options &= ~kOptionNewPattern;
    }
    if (m_restartOnOptionChange) {
        m_wrapped = 0;
        m_foundCount = 0;
        m_changedCount = 0;
        // The bit is already gone here: with 0x2 stored, a request of 0x16 is reduced to 0x6,
        // giving 0x4 as changed.
        m_changedOptions = options ^ m_options;
    }
    if (m_pendingChange && (options & kOptionSettlesChange))
        m_pendingChange = 0;
    m_options = options;
}

void CSearchState::NoteFound(bool found) {
    if (found) {
        m_status = STATUS_FOUND;
        ++m_foundCount;
    } else {
        m_status = STATUS_NONE;
    }
}

void CSearchState::NoteChange(int kind) {
    switch (kind) {
    case 1:
        m_operation = 0;
        break;
    case 4:
        m_pendingChange = 0;
        // Kind 4 also counts as a change, so it shares the steps of kind 3.
        [[fallthrough]];
    case 3:
        m_status = STATUS_CHANGED;
        ++m_changedCount;
        break;
    default:
        break;
    }
}

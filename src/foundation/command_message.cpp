/*
 * Stores command arguments in variant slots whose alternative index doubles as the type tag, and
 * sorts command codes into groups. Setters check the index and replace the whole slot; getters go
 * through Find, which gives null for a bad index, and std::get_if turns both that and a wrong type
 * into a plain false. The group tests read the code and, for a few commands, also an argument
 * slot, so those slots must be filled before the question is asked. RunsWhileBusy builds on
 * IsEditCommand and DefersMessages.
 */
#include "foundation/command_message.h"

#include "foundation/command_codes.h"
#include "foundation/search_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

// Leaves m_target alone, so a message can take over another's command and still go to its own
// document host. Strings are copied, but pointer slots end up sharing their objects with `other`.
CCommandMessage& CCommandMessage::operator=(const CCommandMessage& other) {
    if (this != &other) {
        m_code = other.m_code;
        m_slots = other.m_slots;
    }
    return *this;
}

// Null data is accepted with length 0 and stores an empty string, which is still a SLOT_BYTES slot
// and not an empty one. Zero bytes inside the data are kept, as the length decides.
bool CCommandMessage::SetBytes(int n, const void* data, int length) {
    if (!IsValidSlot(n) || length < 0 || (length > 0 && !data))
        return false;
    m_slots[n].emplace<SLOT_BYTES>(static_cast<const char*>(data), static_cast<size_t>(length));
    return true;
}

bool CCommandMessage::SetString(int n, const CCharString& text) {
    return SetBytes(n, text.GetString(), text.GetLength());
}

bool CCommandMessage::SetWideString(int n, const char16_t* units, int count) {
    if (!IsValidSlot(n) || count < 0 || (count > 0 && !units))
        return false;
    m_slots[n].emplace<SLOT_WIDE_STRING>(units, static_cast<size_t>(count));
    return true;
}

bool CCommandMessage::SetPair(int n, const CValuePair& pair) {
    if (!IsValidSlot(n))
        return false;
    m_slots[n].emplace<SLOT_PAIR>(pair);
    return true;
}

bool CCommandMessage::SetInt(int n, int value) {
    if (!IsValidSlot(n))
        return false;
    m_slots[n].emplace<SLOT_INT>(value);
    return true;
}

bool CCommandMessage::SetPointer(int n, void* pointer) {
    if (!IsValidSlot(n))
        return false;
    m_slots[n].emplace<SLOT_POINTER>(pointer);
    return true;
}

bool CCommandMessage::SetUnsigned(int n, unsigned value) {
    if (!IsValidSlot(n))
        return false;
    m_slots[n].emplace<SLOT_UNSIGNED>(value);
    return true;
}

bool CCommandMessage::GetBytes(int n, void* buffer, int size) const {
    const std::string* bytes = std::get_if<SLOT_BYTES>(Find(n));
    if (!bytes)
        return false;
    // With no room the call only tells whether the slot holds bytes.
    if (size <= 0)
        return true;
    const size_t count = std::min(bytes->size(), static_cast<size_t>(size));
    std::memcpy(buffer, bytes->data(), count);
    // "abc" into 5 bytes gets a zero at index 3; into 3 bytes it fills the buffer with no
    // terminator, so the caller must not treat that as a C string.
    if (count < static_cast<size_t>(size))
        static_cast<char*>(buffer)[count] = 0;
    return true;
}

bool CCommandMessage::GetString(int n, CCharString& text) const {
    const std::string* bytes = std::get_if<SLOT_BYTES>(Find(n));
    if (!bytes)
        return false;
    text = bytes->c_str();
    return true;
}

bool CCommandMessage::GetWideString(int n, char16_t* buffer, int count) const {
    const std::u16string* units = std::get_if<SLOT_WIDE_STRING>(Find(n));
    if (!units)
        return false;
    if (count <= 0)
        return true;
    // One unit is kept for the terminator: 5 units into a buffer of 4 give 3 units and the zero.
    const size_t copied = std::min(units->size(), static_cast<size_t>(count - 1));
    std::copy_n(units->data(), copied, buffer);
    buffer[copied] = 0;
    return true;
}

namespace {

// Copies the value of alternative I of a slot into `out`; false when the slot holds another type.
template <size_t I, typename Slot, typename T>
bool GetValue(const Slot* slot, T& out) {
    const auto* value = std::get_if<I>(slot);
    if (!value)
        return false;
    out = *value;
    return true;
}

// A slot read as the other integer type than it was written as: harmless while the value fits, but writer and
// reader disagree about the argument, which a debug build stops at.
void ReportIntegerMismatch([[maybe_unused]] int code, [[maybe_unused]] int n, [[maybe_unused]] bool writtenSigned) {
#ifndef NDEBUG
    std::fprintf(stderr, "command message %d: slot %d written %s, read %s\n", code, n,
                 writtenSigned ? "signed" : "unsigned", writtenSigned ? "unsigned" : "signed");
    std::abort();
#endif
}

// The integer of alternative Wanted, or the other integer alternative's, converted when T can hold it.
template <size_t Wanted, size_t Other, typename Slot, typename T>
bool GetInteger(const Slot* slot, int code, int n, T& out) {
    // The matching type is tried first, so the mismatch report is reached only when the slot holds
    // the other integer type.
    if (GetValue<Wanted>(slot, out))
        return true;
    const auto* held = std::get_if<Other>(slot);
    if (!held)
        return false;
    ReportIntegerMismatch(code, n, std::is_signed_v<std::remove_cvref_t<decltype(*held)>>);
    // Refuses instead of wrapping: -1 read as unsigned and 4000000000 read as int both fail and
    // leave `out` untouched.
    if (!std::in_range<T>(*held))
        return false;
    out = static_cast<T>(*held);
    return true;
}

} // namespace

bool CCommandMessage::GetPair(int n, CValuePair& pair) const {
    return GetValue<SLOT_PAIR>(Find(n), pair);
}

bool CCommandMessage::GetInt(int n, int& value) const {
    return GetInteger<SLOT_INT, SLOT_UNSIGNED>(Find(n), m_code, n, value);
}

bool CCommandMessage::GetPointer(int n, void*& pointer) const {
    return GetValue<SLOT_POINTER>(Find(n), pointer);
}

bool CCommandMessage::GetUnsigned(int n, unsigned& value) const {
    return GetInteger<SLOT_UNSIGNED, SLOT_INT>(Find(n), m_code, n, value);
}

// The fallback also stands in for a signed value that unsigned cannot hold, such as -1.
unsigned CCommandMessage::GetUnsignedOr(int n, unsigned fallback) const {
    unsigned value = 0;
    return GetUnsigned(n, value) ? value : fallback;
}

int CCommandMessage::GetSlotType(int n) const {
    const Slot* slot = Find(n);
    return slot ? static_cast<int>(slot->index()) : SLOT_EMPTY;
}

// The size of a 16-bit string counts units, not bytes, so a buffer for GetWideString needs this
// many plus one.
int CCommandMessage::GetSlotSize(int n) const {
    const Slot* slot = Find(n);
    if (!slot)
        return 0;
    switch (slot->index()) {
    case SLOT_BYTES:
        return static_cast<int>(std::get<SLOT_BYTES>(*slot).size());
    case SLOT_WIDE_STRING:
        return static_cast<int>(std::get<SLOT_WIDE_STRING>(*slot).size());
    case SLOT_PAIR:
        return 8;
    case SLOT_INT:
    case SLOT_UNSIGNED:
        return 4;
    default:
        return 0;
    }
}

void CCommandMessage::ClearSlot(int n) {
    if (IsValidSlot(n))
        m_slots[n].emplace<SLOT_EMPTY>();
}

void CCommandMessage::ClearAll() {
    for (Slot& slot : m_slots)
        slot.emplace<SLOT_EMPTY>();
}

// Codes below 28 count as edits unless an exception below says otherwise, and that includes 0, the
// code of a default message. Above them only the range from CMD_ENGINE_TEXT to 136 edits.
bool CCommandMessage::IsEditCommand() const {
    if (m_code < 28) {
        if (m_code == CMD_DROP) {
            // A drop counts as an edit unless slot 0 holds an explicit 0; a slot with no readable
            // value is taken as an edit.
            unsigned value = 1;
            return !GetUnsigned(0, value) || value != 0;
        }
        if (m_code == CMD_FIND_REPLACE) {
            // Finding does not edit, replacing does; a message without its search state edits nothing.
            const CSearchState* state = nullptr;
            // Slot 2 carries a borrowed search state, which must still be alive here; operations 0
            // and 1 are the ones that leave the document alone.
            return GetPointer(2, state) && state && state->m_operation != 0 && state->m_operation != 1;
        }
        return true;
    }
    return m_code >= CMD_ENGINE_TEXT && m_code <= 136;
}

bool CCommandMessage::DefersMessages() const {
    switch (m_code) {
    case 20:
    case 43:
    case 44:
    case 54:
    case 56:
    case 58:
    case 60:
    case 64:
    case 129:
    case 130:
    case 147:
        return true;
    case CMD_KEY_MOVE: {
        // Either of the two bits in 0x300 is enough; a message without flags in slot 3 does not
        // defer.
        unsigned flags = 0;
        return GetUnsigned(3, flags) && (flags & 0x300) != 0;
    }
    default:
        return m_code <= 18 || (m_code >= 121 && m_code <= 127);
    }
}

// Edits and deferring commands are ruled out first, so the list below matters only for codes that
// are neither. A new code outside these groups runs while busy unless it is added here.
bool CCommandMessage::RunsWhileBusy() const {
    if (IsEditCommand() || DefersMessages())
        return false;
    switch (m_code) {
    case 26:
    case 98:
    case 100:
    case 101:
    case 115:
    case 116:
    case 118:
    case 119:
    case 146:
    case 147:
    case 148:
    case 160:
        return false;
    default:
        return true;
    }
}

// This range overlaps the other groups: 121 to 127, for instance, defer messages as well.
bool CCommandMessage::IsComputeCommand() const {
    return m_code >= 121 && m_code <= 160;
}

#pragma once

#include "foundation/char_string.h"
#include "foundation/value_pair.h"

#include <array>
#include <string>
#include <variant>

// The document's handle that every message is addressed to; the application shell defines it.
class CDocumentHost;

// The one message type of editing commands, view requests and dialog answers: a command code, the document host it
// is addressed to (borrowed) and eleven typed argument slots. Byte and 16-bit strings are owned copies; pointer slots
// borrow what they point to, so a copy shares those objects and must not outlive them.
//
// Slot indexes run from 0 to 10: a setter refuses any other index and stores nothing, a getter answers false.
class CCommandMessage {
public:
    enum : int { SLOT_COUNT = 11 };
    // Slot type tags, as GetSlotType answers them.
    enum : int {
        SLOT_EMPTY = 0,
        SLOT_BYTES = 1,
        SLOT_PAIR = 2,
        SLOT_INT = 3,
        SLOT_POINTER = 4,
        SLOT_UNSIGNED = 5,
        SLOT_WIDE_STRING = 6,
    };

    explicit CCommandMessage(CDocumentHost* target = nullptr) : m_target(target) {}
    CCommandMessage(int code, CDocumentHost* target) : m_code(code), m_target(target) {}
    // A deep copy addressed to the same target.
    CCommandMessage(const CCommandMessage& other) = default;
    // Copies code and slots; the target stays this message's own.
    CCommandMessage& operator=(const CCommandMessage& other);

    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }
    CDocumentHost* GetTarget() const { return m_target; }

    // Setters free what the slot held before; false when the index (or a negative length) is refused.
    bool SetBytes(int n, const void* data, int length);
    bool SetString(int n, const CCharString& text);
    bool SetWideString(int n, const char16_t* units, int count);
    bool SetPair(int n, const CValuePair& pair);
    bool SetInt(int n, int value);
    bool SetPointer(int n, void* pointer);
    bool SetUnsigned(int n, unsigned value);

    // Getters answer false and leave the output untouched when slot n holds another type. The two integer types are
    // one value to a reader: GetInt of an unsigned slot, and GetUnsigned of a signed one, convert the value when the
    // other type can hold it (else false). Writer and reader of a slot still disagree there, which a debug build
    // reports on stderr and aborts on, naming the code and the slot.
    // Copies min(length, size) bytes and adds a zero byte only when the string is shorter than size.
    bool GetBytes(int n, void* buffer, int size) const;
    // The bytes up to the first zero byte.
    bool GetString(int n, CCharString& text) const;
    // Copies min(length, count - 1) units and always ends them with a zero unit (nothing for a count below 1).
    bool GetWideString(int n, char16_t* buffer, int count) const;
    bool GetPair(int n, CValuePair& pair) const;
    bool GetInt(int n, int& value) const;
    bool GetPointer(int n, void*& pointer) const;
    template <typename T>
    bool GetPointer(int n, T*& pointer) const {
        void* value = nullptr;
        if (!GetPointer(n, value))
            return false;
        pointer = static_cast<T*>(value);
        return true;
    }
    bool GetUnsigned(int n, unsigned& value) const;
    // The unsigned value of slot n; `fallback` when the slot holds none.
    unsigned GetUnsignedOr(int n, unsigned fallback = 0) const;

    // SLOT_EMPTY for an index out of range.
    int GetSlotType(int n) const;
    // Length of a byte or 16-bit string, 8 for a pair, 4 for a signed or unsigned value, 0 otherwise.
    int GetSlotSize(int n) const;
    void ClearSlot(int n);
    void ClearAll();

    // The message changes the document: the view refuses it for a read-only document.
    bool IsEditCommand() const;
    // While it runs, message boxes and window updates are held back.
    bool DefersMessages() const;
    // The view runs it even while the message service is busy; other messages wait in the service.
    bool RunsWhileBusy() const;
    // A computation message.
    bool IsComputeCommand() const;

private:
    // Alternatives in the order of the slot type tags, so that the index of the alternative is the tag.
    using Slot = std::variant<std::monostate, std::string, CValuePair, int, void*, unsigned, std::u16string>;

    static bool IsValidSlot(int n) { return n >= 0 && n < SLOT_COUNT; }
    const Slot* Find(int n) const { return IsValidSlot(n) ? &m_slots[n] : nullptr; }

    int m_code = 0;
    CDocumentHost* m_target = nullptr;
    std::array<Slot, SLOT_COUNT> m_slots;
};

#pragma once

#include "document/objects/device_types.h"
#include "foundation/char_string.h"

#include <array>
#include <cstdint>

// What holds at the caret or in the selection, for menus, actions and the context menu: values 0-6 (value 0 the mode
// at a position, 1 math and 0 text; value 3 how the ends of a selection relate; values 5 and 6 an index and its
// neighbour flags), the editor the state belongs to as value 7 (null for the application's state), alternate values
// 0-2 (the object's value, the paragraph tag, the innermost environment tag), and the codes of what a context menu
// may offer. The producers give the values their meaning; the state only keeps them.
class CInputState {
public:
    static constexpr int MAX_ITEMS = 13;
    static constexpr int VALUE_COUNT = 7;
    static constexpr int ALT_VALUE_COUNT = 3;

    CInputState() = default;
    explicit CInputState(LayoutKey editor) { m_fields.editor = editor; }
    CInputState(const CInputState&) = delete;
    CInputState& operator=(const CInputState&) = delete;

    // Values 0-6; other numbers are ignored and read 0.
    void SetValue(int n, int32_t value);
    int32_t GetValue(int n) const;
    // Value 7.
    LayoutKey GetEditor() const { return m_fields.editor; }
    // Alternate values 0-2; other numbers are ignored and read 0.
    void SetAltValue(int n, int32_t value);
    int32_t GetAltValue(int n) const;
    // Appends an item code while fewer than 13 are held; the count afterwards.
    int AddTag(int code);
    bool HasTag(int code) const;
    int GetTagCount() const { return m_fields.itemCount; }
    // The item code at 0-based `index` in the order added; 0 outside the items held.
    int32_t GetTagAt(int index) const {
        return index >= 0 && index < m_fields.itemCount ? m_fields.items[static_cast<size_t>(index)] : 0;
    }
    void SetKind(int32_t kind) { m_fields.kind = kind; }
    int32_t GetKind() const { return m_fields.kind; }
    void SetName(const CCharString& name) { m_fields.name = name; }
    const CCharString& GetName() const { return m_fields.name; }

    // Copies every field, the editor included.
    void Assign(const CInputState& other) { m_fields = other.m_fields; }
    // Whether any field differs.
    bool Differs(const CInputState& other) const { return !(m_fields == other.m_fields); }

private:
    struct Fields {
        std::array<int32_t, VALUE_COUNT> values{};
        LayoutKey editor = nullptr;
        std::array<int32_t, ALT_VALUE_COUNT> altValues{};
        // Unused slots stay 0, so that the whole table compares.
        std::array<int32_t, MAX_ITEMS> items{};
        int itemCount = 0;
        int32_t kind = 0;
        CCharString name;

        bool operator==(const Fields&) const = default;
    };

    Fields m_fields;
};

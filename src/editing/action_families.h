#pragma once

#include "editing/edit_action.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "foundation/number_format.h"
#include "foundation/value_pair.h"

#include <array>
#include <memory>
#include <new>
#include <utility>

class CSettingsStore;

// The families of editor actions that the factory asks in turn; each makes the actions of its codes, which read
// their options from the settings store, and answers null for any other code.
std::unique_ptr<CEditAction> MakeInsertionAction(int code, CSettingsStore* settings);
std::unique_ptr<CEditAction> MakeCaretAction(int code, CSettingsStore* settings);
std::unique_ptr<CEditAction> MakeAccentAction(int code, CSettingsStore* settings);
std::unique_ptr<CEditAction> MakeModeAction(int code, CSettingsStore* settings);
std::unique_ptr<CEditAction> MakeComputationAction(int code, CSettingsStore* settings);
std::unique_ptr<CEditAction> MakeOptionAction(int code, CSettingsStore* settings);

// Values of CMD_SET_MATH_MODE.
enum : unsigned { SET_MODE_TEXT = 1, SET_MODE_MATH = 2 };
// Situations of CMD_DEFAULT_SPACE: a second smart space, a next field that finds none, a split that cannot split.
enum : unsigned { DEFAULT_SPACE_SECOND_SPACE = 3, DEFAULT_SPACE_NO_FIELD = 4, DEFAULT_SPACE_NO_SPLIT = 5 };

// Whether a parameter's value lies from first to last.
constexpr bool IsInRange(int value, int first, int last) {
    return value >= first && value <= last;
}
// The value of a decimal text parameter.
inline int DecimalValue(const CCharString& text) {
    return StringToDecimal(text.GetString());
}

// An action object, or null when it cannot be allocated.
template <typename T, typename... Args>
std::unique_ptr<CEditAction> NewAction(Args&&... args) {
    return std::unique_ptr<CEditAction>(new (std::nothrow) T(std::forward<Args>(args)...));
}

// One fixed argument of a message: unset, unsigned, signed or a pair.
struct FixedSlot {
    enum Kind : int { NONE, UNSIGNED, INT, PAIR };
    Kind kind = NONE;
    int first = 0;
    int second = 0;
};
constexpr FixedSlot Unsigned(int value) {
    return {FixedSlot::UNSIGNED, value, 0};
}
constexpr FixedSlot Signed(int value) {
    return {FixedSlot::INT, value, 0};
}
constexpr FixedSlot Pair(int first, int second) {
    return {FixedSlot::PAIR, first, second};
}

// An action that sends one message of fixed code and arguments (slots 0-3): most actions of every family.
struct FixedAction {
    int action;
    int command;
    std::array<FixedSlot, 4> slots;
    // Whether a text parameter is accepted (and not used).
    bool acceptsText = false;
};

// Writes the fixed arguments into the message.
void FillFixedSlots(CCommandMessage& message, const std::array<FixedSlot, 4>& slots);
// The action of the row whose code is `code` in the table; null when no row has it.
template <size_t N>
std::unique_ptr<CEditAction> MakeFixedAction(const FixedAction (&table)[N], int code);

class CFixedMessageAction : public CEditAction {
public:
    explicit CFixedMessageAction(const FixedAction& row) : m_row(row) {}
    void Execute(CDocumentHost* target) override;
    bool SetTextParam(const CCharString&) override { return m_row.acceptsText; }

private:
    const FixedAction& m_row;
};

template <size_t N>
std::unique_ptr<CEditAction> MakeFixedAction(const FixedAction (&table)[N], int code) {
    for (const FixedAction& row : table) {
        if (row.action == code)
            return NewAction<CFixedMessageAction>(row);
    }
    return nullptr;
}

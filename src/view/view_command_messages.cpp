/*
 * Turns a menu or tool-bar command number into the engine message that carries it out. The fixed
 * messages are searched first, then the table operations, and last a switch builds the messages
 * whose arguments depend on stored settings or a program option. A match clears the caller's
 * message before filling it, so arguments must be added after this call and not before. A number
 * found in none of the three gives false.
 */
#include "view/view_command_messages.h"

#include "app/program_settings.h"
#include "document/objects/object_factory.h"
#include "editing/action_families.h"
#include "foundation/command_codes.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <optional>

namespace {

// The display type of a new display while new displays are not edited as math.
constexpr unsigned kPlainDisplay = 6;

// The menu rows whose message is fixed; slot 0 holds the object selector of an insertion.
struct MenuMessage {
    unsigned command;
    int code;
    // The four entries stand for slots 0 to 3, and a shorter row leaves the rest at their default.
    // An operation in slot 7 does not fit here, so the table operations have their own list.
    std::array<FixedSlot, 4> slots;
};

// The first row with the command wins, so a number listed here hides the same number in the later
// table or in the switch. Several commands may share a code: 6591 to 6594 all send CMD_DROP and
// differ only in slot 0.
constexpr MenuMessage kFixedMessages[] = {
    {6491, CMD_PROPERTIES, {}},
    {6492, CMD_DELETE_RIGHT, {}},
    {6493, CMD_SELECT_ALL, {}},
    {6495, CMD_SET_MATH_MODE, {Unsigned(2)}},
    {6496, CMD_SET_MATH_MODE, {Unsigned(1)}},
    {6501, CMD_INSERT_OBJECT, {Pair(SELECT_SUPERSCRIPT, 1)}},
    {6502, CMD_INSERT_OBJECT, {Pair(SELECT_SUBSCRIPT, 1)}},
    {6609, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57472), Unsigned(57494)}},
    {6610, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57473), Unsigned(57493)}},
    {6611, CMD_INSERT_OBJECT, {Pair(SELECT_OPERATOR, 1), Unsigned(8721), Unsigned(0), Unsigned(0)}},
    {6612, CMD_INSERT_OBJECT, {Pair(SELECT_OPERATOR, 1), Unsigned(8747), Unsigned(0), Unsigned(0)}},
    {6589, CMD_ALIGNMENT_TAB, {}},
    {6590, CMD_PROPERTIES, {}},
    {6591, CMD_DROP, {Unsigned(1)}},
    {6592, CMD_DROP, {Unsigned(2)}},
    {6593, CMD_DROP, {Unsigned(3)}},
    {6594, CMD_DROP, {Unsigned(0)}},
    {6549, CMD_ACTIVATE_AT_POINT, {}},
    {57634, CMD_COPY, {}},
    {57635, CMD_CUT, {}},
    {57643, CMD_UNDO, {}},
};

// The table operations of a TABLE at the caret (slot 7 of a CMD_DECORATE).
constexpr struct {
    unsigned command;
    unsigned operation;
} kTableOperations[] = {{6586, 7}, {6587, 5}, {6588, 4}};

// A setting the user or the machine stores, as a number; none when it is not stored (a schema default does not
// count).
std::optional<unsigned> StoredSetting(int section, int key) {
    CCharString text;
    // The text itself is not used: this read only tests that the value is stored at the user or
    // machine level.
    if (!g_Settings || !g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE))
        return std::nullopt;
    int value = 0;
    // A stored value that can't be had as a number counts as not stored.
    if (!g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE))
        return std::nullopt;
    return static_cast<unsigned>(value);
}

void SetStoredSetting(CCommandMessage& message, int slot, int section, int key) {
    // The test is on the optional, not on its value, so a stored 0 still fills the slot while a
    // missing setting leaves it unset.
    if (const std::optional<unsigned> value = StoredSetting(section, key))
        message.SetUnsigned(slot, *value);
}

} // namespace

bool MakeViewCommandMessage(unsigned command, CCommandMessage& message) {
    for (const MenuMessage& row : kFixedMessages) {
        if (row.command == command) {
            message.ClearAll();
            message.SetCode(row.code);
            FillFixedSlots(message, row.slots);
            return true;
        }
    }
    for (const auto& row : kTableOperations) {
        if (row.command == command) {
            message.ClearAll();
            message.SetCode(CMD_DECORATE);
            message.SetPair(0, CValuePair(SELECT_TABLE, 1));
            // Command 6587, for example, becomes CMD_DECORATE with the table selector in slot 0
            // and 5 in slot 7.
            message.SetUnsigned(7, row.operation);
            return true;
        }
    }
    switch (command) {
    case 6499:
        message.ClearAll();
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_FRACTION, 1));
        SetStoredSetting(message, 1, SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR);
        SetStoredSetting(message, 2, SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE);
        return true;
    case 6500:
        message.ClearAll();
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_RADICAL, 1));
        SetStoredSetting(message, 1, SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND);
        return true;
    case 6503:
        message.ClearAll();
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_DISPLAY, 1));
        // Slot 1 is filled either way: 0 with the option on, 6 with it off.
        message.SetUnsigned(1, g_Option850 ? 0 : kPlainDisplay);
        return true;
    default:
        return false;
    }
}

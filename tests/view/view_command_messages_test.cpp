/*
 * These tests turn menu command numbers into editor messages with MakeViewCommandMessage and
 * compare each message's code and argument slots with what is expected. Build() makes the message,
 * MenuSlots() reads its slots into plain values, and Expected() lays out the wanted slots in the
 * same form, so that a whole message is compared at once, empty slots included. Some commands also
 * depend on the settings store or on the global g_Option850, which the tests set before building.
 */
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "app/tesvik_app.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/setting_ids.h"
#include "view/view_command_messages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A slot as the editor reads it: empty, an unsigned value or an object selector pair.
struct MenuSlot {
    int type = CCommandMessage::SLOT_EMPTY;
    int first = 0;
    int second = 0;
    bool operator==(const MenuSlot&) const = default;
};

MenuSlot UnsignedSlot(int value) {
    return {CCommandMessage::SLOT_UNSIGNED, value, 0};
}
// The second number of the pair is 1 for every object selector these commands send.
MenuSlot SelectorSlot(int selector) {
    return {CCommandMessage::SLOT_PAIR, selector, 1};
}

std::vector<MenuSlot> MenuSlots(const CCommandMessage& message) {
    std::vector<MenuSlot> slots(CCommandMessage::SLOT_COUNT);
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n) {
        slots[n].type = message.GetSlotType(n);
        // The type decides how a slot is read. An unsigned slot fills the first number only, a
        // pair fills both, and a slot of another type is compared by its type alone, with both
        // numbers left at 0.
        if (slots[n].type == CCommandMessage::SLOT_UNSIGNED)
            slots[n].first = static_cast<int>(message.GetUnsignedOr(n));
        CValuePair pair;
        if (message.GetPair(n, pair)) {
            slots[n].first = pair.m_first;
            slots[n].second = pair.m_second;
        }
    }
    return slots;
}

// The slots of a message: the given ones from slot 0, and slot 7 when given; the others empty.
std::vector<MenuSlot> Expected(std::vector<MenuSlot> slots, MenuSlot slot7 = {}) {
    // Filling up with empty slots makes an argument too many in a message fail the comparison just
    // as a missing one does.
    slots.resize(CCommandMessage::SLOT_COUNT);
    // Slot 7 is written in every case, so a value for it must come through the second parameter;
    // one in the list would be overwritten.
    slots[7] = slot7;
    return slots;
}

class ViewCommandMessagesTest : public SettingsTest {
protected:
    void TearDown() override {
        // The flag is global and outlives the test, so it is put back for the tests that run after
        // it.
        g_Option850 = false;
        SettingsTest::TearDown();
    }
    static CCommandMessage Build(unsigned command) {
        CCommandMessage message;
        // A refused command is reported with its number but does not stop the test; the message is
        // returned as it stands.
        EXPECT_TRUE(MakeViewCommandMessage(command, message)) << command;
        return message;
    }
};

} // namespace

TEST_F(ViewCommandMessagesTest, EachMenuCommandBuildsItsCodeAndArguments) {
    // The slots are given by position. For 6586 the table selector is in slot 0 and 7 is in slot
    // 7, with slots 1 to 6 empty; for 6611 the two zeros are real arguments and differ from empty
    // slots.
    const struct {
        unsigned command;
        int code;
        std::vector<MenuSlot> slots;
    } cases[] = {
        {6491, CMD_PROPERTIES, Expected({})},
        {6492, CMD_DELETE_RIGHT, Expected({})},
        {6493, CMD_SELECT_ALL, Expected({})},
        {6495, CMD_SET_MATH_MODE, Expected({UnsignedSlot(2)})},
        {6496, CMD_SET_MATH_MODE, Expected({UnsignedSlot(1)})},
        {6501, CMD_INSERT_OBJECT, Expected({SelectorSlot(SELECT_SUPERSCRIPT)})},
        {6502, CMD_INSERT_OBJECT, Expected({SelectorSlot(SELECT_SUBSCRIPT)})},
        {6609, CMD_INSERT_OBJECT, Expected({SelectorSlot(SELECT_FENCE), UnsignedSlot(57472), UnsignedSlot(57494)})},
        {6610, CMD_INSERT_OBJECT, Expected({SelectorSlot(SELECT_FENCE), UnsignedSlot(57473), UnsignedSlot(57493)})},
        {6611, CMD_INSERT_OBJECT,
         Expected({SelectorSlot(SELECT_OPERATOR), UnsignedSlot(8721), UnsignedSlot(0), UnsignedSlot(0)})},
        {6612, CMD_INSERT_OBJECT,
         Expected({SelectorSlot(SELECT_OPERATOR), UnsignedSlot(8747), UnsignedSlot(0), UnsignedSlot(0)})},
        {6586, CMD_DECORATE, Expected({SelectorSlot(SELECT_TABLE)}, UnsignedSlot(7))},
        {6587, CMD_DECORATE, Expected({SelectorSlot(SELECT_TABLE)}, UnsignedSlot(5))},
        {6588, CMD_DECORATE, Expected({SelectorSlot(SELECT_TABLE)}, UnsignedSlot(4))},
        {6589, CMD_ALIGNMENT_TAB, Expected({})},
        {6591, CMD_DROP, Expected({UnsignedSlot(1)})},
        {6594, CMD_DROP, Expected({UnsignedSlot(0)})},
        {6549, CMD_ACTIVATE_AT_POINT, Expected({})},
        {57634, CMD_COPY, Expected({})},
        {57635, CMD_CUT, Expected({})},
        {57643, CMD_UNDO, Expected({})},
    };
    for (const auto& c : cases) {
        const CCommandMessage message = Build(c.command);
        EXPECT_EQ(message.GetCode(), c.code) << c.command;
        EXPECT_TRUE(MenuSlots(message) == c.slots) << c.command;
    }
    // The message starts with a code of its own, so the check after the call shows that a refused
    // command leaves it unchanged.
    CCommandMessage untouched(CMD_COPY, nullptr);
    EXPECT_FALSE(MakeViewCommandMessage(57637, untouched)) << "paste reads the clipboard first";
    EXPECT_EQ(untouched.GetCode(), CMD_COPY);
}

TEST_F(ViewCommandMessagesTest, FractionAndRadicalTakeOnlyTheDefaultsThatAreStored) {
    // What counts is whether a key is stored, so the keys are removed first to begin from a store
    // without them.
    for (const int key : {KEY_FRACTION_DEFAULTS_FRACTION_BAR, KEY_FRACTION_DEFAULTS_FRACTION_SIZE})
        g_Settings->DeleteKey(CSettingsKey(SECTION_FRACTION_DEFAULTS, key));
    g_Settings->DeleteKey(CSettingsKey(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND));
    EXPECT_TRUE(MenuSlots(Build(6499)) == Expected({SelectorSlot(SELECT_FRACTION)})) << "the schema's defaults";
    EXPECT_TRUE(MenuSlots(Build(6500)) == Expected({SelectorSlot(SELECT_RADICAL)}));

    g_Settings->SetInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 2, SETTINGS_LEVEL_USER);
    g_Settings->SetInt(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, 1, SETTINGS_LEVEL_USER);
    // With only the size stored, slot 1 stays empty and the size keeps its place in slot 2; it
    // does not move up.
    EXPECT_TRUE(MenuSlots(Build(6499)) == Expected({SelectorSlot(SELECT_FRACTION), {}, UnsignedSlot(2)}));
    EXPECT_TRUE(MenuSlots(Build(6500)) == Expected({SelectorSlot(SELECT_RADICAL), UnsignedSlot(1)}));
    // A stored 0 is still a stored value: slot 1 becomes an unsigned 0, where before it was empty.
    g_Settings->SetInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, 0, SETTINGS_LEVEL_USER);
    EXPECT_TRUE(MenuSlots(Build(6499)) == Expected({SelectorSlot(SELECT_FRACTION), UnsignedSlot(0), UnsignedSlot(2)}));
}

TEST_F(ViewCommandMessagesTest, ADisplayIsPlainUnlessMathEditingWasOnAtStartUp) {
    // The setting counts as it was read at start-up, not as it stands now.
    g_Settings->SetInt(SECTION_MATH, KEY_MATH_EDITING, 1, SETTINGS_LEVEL_USER);
    // The store already says 1 here, but the flag is still false, so the display gets 6. Once the
    // flag is set, the same command gives 0 with the store unchanged.
    EXPECT_TRUE(MenuSlots(Build(6503)) == Expected({SelectorSlot(SELECT_DISPLAY), UnsignedSlot(6)}));
    g_Option850 = true;
    EXPECT_TRUE(MenuSlots(Build(6503)) == Expected({SelectorSlot(SELECT_DISPLAY), UnsignedSlot(0)}));
}

/*
 * Checks a state object that holds an editor pointer, two small arrays of numbers, a limited set
 * of codes, a kind and a name. Values are set and read back, including past both ends of the
 * arrays, and then one state is assigned to another and compared with it. The comparison must
 * notice a change in each field taken alone.
 */
#include "document/objects/input_state.h"

#include <gtest/gtest.h>

TEST(InputState, KeepsItsValuesAndIgnoresNumbersOutOfRange) {
    const int editor = 0;
    CInputState state(&editor);
    EXPECT_EQ(state.GetEditor(), &editor);
    for (int n = 0; n < 7; ++n)
        state.SetValue(n, 10 + n);
    // Valid indices are 0 to 6, so 7 and -1 are the nearest misses on either side.
    state.SetValue(7, 99);
    state.SetValue(-1, 99);
    for (int n = 0; n < 3; ++n)
        state.SetAltValue(n, 20 + n);
    state.SetAltValue(3, 99);
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(state.GetValue(n), 10 + n);
    EXPECT_EQ(state.GetValue(7), 0);
    EXPECT_EQ(state.GetValue(-1), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(state.GetAltValue(n), 20 + n);
    EXPECT_EQ(state.GetAltValue(3), 0);
    EXPECT_EQ(CInputState().GetEditor(), nullptr);
}

TEST(InputState, HoldsThirteenItems) {
    CInputState state;
    for (int code = 1; code <= 13; ++code)
        EXPECT_EQ(state.AddTag(code), code);
    // AddTag returns the count after the call: the thirteenth code gives 13, and a fourteenth
    // leaves it at 13.
    EXPECT_EQ(state.AddTag(14), 13);
    EXPECT_EQ(state.GetTagCount(), 13);
    EXPECT_TRUE(state.HasTag(13));
    EXPECT_FALSE(state.HasTag(14));
}

TEST(InputState, AssignCopiesWhatDiffersTells) {
    const int editor = 0;
    CInputState source(&editor);
    source.SetValue(3, 2);
    source.SetAltValue(2, 17);
    source.AddTag(8);
    source.SetKind(9);
    source.SetName(CCharString("item"));
    CInputState copy;
    EXPECT_TRUE(copy.Differs(source));
    copy.Assign(source);
    EXPECT_FALSE(copy.Differs(source));
    EXPECT_EQ(copy.GetEditor(), &editor);
    EXPECT_TRUE(copy.HasTag(8));
    EXPECT_STREQ(copy.GetName().GetString(), "item");

    // Each field on its own makes a difference.
    const auto changes = {
        +[](CInputState& s) { s.SetValue(6, 1); },
        +[](CInputState& s) { s.SetAltValue(0, 1); },
        +[](CInputState& s) { s.AddTag(1); },
        +[](CInputState& s) { s.SetKind(8); },
        +[](CInputState& s) { s.SetName(CCharString("x")); },
    };
    for (auto change : changes) {
        CInputState changed;
        changed.Assign(source);
        change(changed);
        EXPECT_TRUE(changed.Differs(source));
    }
    // Both states are otherwise at their defaults, so only the editor pointer can differ.
    EXPECT_TRUE(CInputState(nullptr).Differs(CInputState(&editor)));
}

/*
 * Tests the key map: looking up a stroke, running what it is bound to, adding bindings over the
 * built-in ones, and going back from an action to the name of its key. Each test gets a map with
 * its default bindings already in place, builds strokes with Key or Sequence, and reads what an
 * executed action did from Sent(), which lists the recorded commands as text. The order of the Add
 * calls matters, since later bindings can take the place of earlier ones.
 */
#include "action_fixture.h"

#include "editing/action_codes.h"
#include "editing/key_map.h"

#include <gtest/gtest.h>

namespace {

// A key the default map leaves free.
const int kFreeKey = KEY_PAD_0 + 5;

class KeyMapTest : public ActionTest {
protected:
    // Builds the stroke of a two-key sequence: key and modifiers describe the first key, while the
    // second key carries only a Shift flag of its own.
    CKeyStroke Sequence(int key, int modifiers, int second, bool secondShift) {
        CKeyStroke stroke = Key(key, modifiers);
        stroke.m_secondKey = second;
        stroke.m_secondShift = secondShift;
        return stroke;
    }

    // GoogleTest makes a new fixture object for each test, so bindings added in one test are gone
    // in the next.
    CKeyMap m_map;
};

TEST_F(KeyMapTest, FindBindingTellsSingleKeysPrefixesAndSequences) {
    EXPECT_EQ(m_map.FindBinding(Key(KEY_ENTER)), CKeyMap::FOUND_SINGLE);
    EXPECT_EQ(m_map.FindBinding(Key(LetterKey('G'), MOD_CTRL)), CKeyMap::FOUND_PREFIX);
    EXPECT_EQ(m_map.FindBinding(Sequence(LetterKey('G'), MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_SEQUENCE);
    // Shift is part of the second key's match: Ctrl+G, A is bound, Ctrl+G, Shift+A is not.
    EXPECT_EQ(m_map.FindBinding(Sequence(LetterKey('G'), MOD_CTRL, LetterKey('A'), true)), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(LetterKey('G'))), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(kFreeKey)), CKeyMap::FOUND_NONE);
    // Key numbers outside the map find nothing.
    EXPECT_EQ(m_map.FindBinding(Key(KEY_COUNT)), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(-3)), CKeyMap::FOUND_NONE);
}

TEST_F(KeyMapTest, APunctuationKeyMatchesWithoutShift) {
    // Ctrl+? is the Ctrl binding of the question-mark key even with Shift held.
    EXPECT_EQ(m_map.FindBinding(Key(PunctuationKey('?'), MOD_CTRL | MOD_SHIFT)), CKeyMap::FOUND_SINGLE);
    EXPECT_EQ(m_map.FindBinding(Key(PunctuationKey('"'), MOD_CTRL | MOD_SHIFT)), CKeyMap::FOUND_SINGLE);
}

TEST_F(KeyMapTest, ExecutingAPrefixWithoutItsSecondKeyRunsNothing) {
    // A prefix counts as handled, so true does not mean that a command was sent.
    EXPECT_TRUE(m_map.ExecuteBinding(Key(LetterKey('S'), MOD_CTRL)));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_map.ExecuteBinding(Sequence(LetterKey('S'), MOD_CTRL, PunctuationKey('.'), false)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (8,1) w[8901] 1 2"}));
    EXPECT_FALSE(m_map.ExecuteBinding(Key(kFreeKey)));
}

// The first stroke matches COPY and UNDO with id 0 and CUT with id 5; CUT runs and sends "3",
// although UNDO was added after it. DELETE_LEFT then joins with id 5 too, goes ahead of CUT and
// sends "8".
TEST_F(KeyMapTest, HigherMapIdsComeFirstAndEqualIdsGoBeforeOlderBindings) {
    m_map.AddBinding(0, kFreeKey, 0, ACT_COPY, "");
    m_map.AddBinding(5, kFreeKey, 0, ACT_CUT, "");
    m_map.AddBinding(0, kFreeKey, 0, ACT_EDIT_UNDO, "");
    m_map.ExecuteBinding(Key(kFreeKey));
    m_map.AddBinding(5, kFreeKey, 0, ACT_DELETE_LEFT, "");
    m_map.ExecuteBinding(Key(kFreeKey));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"3", "8"}));
}

TEST_F(KeyMapTest, ASingleBindingReplacesASequenceOfTheSameKeyAndBack) {
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_COPY, "");
    ASSERT_EQ(m_map.FindBinding(Key(kFreeKey, MOD_CTRL)), CKeyMap::FOUND_PREFIX);
    m_map.AddBinding(0, kFreeKey, MOD_CTRL, ACT_CUT, "");
    EXPECT_EQ(m_map.FindBinding(Key(kFreeKey, MOD_CTRL)), CKeyMap::FOUND_SINGLE);
    // The single binding decides on the first key alone, so the second key in the stroke makes no
    // difference.
    EXPECT_EQ(m_map.FindBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_SINGLE);
    // The prefix the builder remembered is gone with it: a new sequence makes a new one.
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('B'), true, ACT_EDIT_UNDO, "");
    EXPECT_EQ(m_map.FindBinding(Key(kFreeKey, MOD_CTRL)), CKeyMap::FOUND_PREFIX);
    // A belonged to the sequence that the single binding replaced; the new prefix knows only
    // Shift+B.
    EXPECT_EQ(m_map.FindBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_NONE);
    EXPECT_TRUE(m_map.ExecuteBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('B'), true)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"11"}));
}

TEST_F(KeyMapTest, ALaterEntryOfTheSameSecondKeyWins) {
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_COPY, "");
    // The text selects the symbol: "beta" gives 946, the code of the Greek small letter. The COPY
    // entry would have sent "38".
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_INSERT_TEX_CHAR, "beta");
    m_map.ExecuteBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (946,0) 0"}));
}

TEST_F(KeyMapTest, BindingsOfOtherModifiersStayApart) {
    m_map.AddBinding(0, kFreeKey, MOD_ALT, ACT_COPY, "");
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_CUT, "");
    m_map.ExecuteBinding(Key(kFreeKey, MOD_ALT));
    m_map.ExecuteBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"38", "3"}));
}

} // namespace

TEST_F(KeyMapTest, TheKeyOfAnActionIsTheFirstBuiltInSingleKeyThatStillRunsIt) {
    const struct {
        int action;
        const char* name; // empty: no single key runs it
    } cases[] = {
        {ACT_COPY, "Ctrl+C"},
        {ACT_EDIT_UNDO, "Ctrl+Z"},
        {ACT_DELETE_LEFT, "Backspace"},
        {ACT_RELAYOUT, "Shift+Esc"},
        {ACT_NEXT_PARAGRAPH, "Ctrl+Alt+Shift+F11"},
        {ACT_INSERT_FRACTION, "Ctrl+/"},
        // Keys of the sequences only, or none at all.
        {ACT_INSERT_TEX_CHAR, ""},
        {ACT_FILE_SAVE, ""},
        // A tag key carries its number as a text.
        {ACT_FKEY_TAG, ""},
    };
    for (const auto& c : cases) {
        int key = 0;
        int modifiers = 0;
        const bool found = m_map.FindDefaultKey(c.action, key, modifiers);
        EXPECT_EQ(found, *c.name != '\0') << c.action;
        // The key and modifiers are read only after a hit; a miss compares the empty text instead.
        EXPECT_STREQ(found ? KeyStrokeName(key, modifiers).GetString() : "", c.name) << c.action;
    }
    // A key that a later binding took runs the action no more.
    m_map.AddSequence(0, LetterKey('C'), MOD_CTRL, LetterKey('A'), false, ACT_INSERT_TEX_CHAR, "alpha");
    int key = 0;
    int modifiers = 0;
    // Ctrl+C is now a prefix, so the search passes over it to the next built-in key of ACT_COPY.
    ASSERT_TRUE(m_map.FindDefaultKey(ACT_COPY, key, modifiers));
    EXPECT_STREQ(KeyStrokeName(key, modifiers).GetString(), "Ctrl+Shift+C");
}

// The name lists the modifiers as Ctrl, Alt, Shift and then the key. A number without a key gives
// an empty name even when a modifier is set, so no bare "Ctrl+" comes out.
TEST(KeyStrokeName, NamesEveryKeyAsMenusShowIt) {
    const struct {
        int key;
        int modifiers;
        const char* name;
    } cases[] = {
        {LetterKey('Q'), MOD_CTRL, "Ctrl+Q"},
        {DigitKey(7), MOD_ALT | MOD_SHIFT, "Alt+Shift+7"},
        {KEY_PAD_0 + 8, MOD_CTRL, "Ctrl+Num+8"},
        {KEY_PAD_DIVIDE, 0, "Num+/"},
        {FunctionKey(24), 0, "F24"},
        {KEY_PAGE_DOWN, MOD_SHIFT, "Shift+PgDown"},
        {KEY_HELP, 0, "Help"},
        {KEY_SCROLL_LOCK, 0, "ScrollLock"},
        {PunctuationKey('?'), MOD_CTRL, "Ctrl+?"},
        {PunctuationKey('\\'), MOD_CTRL, "Ctrl+\\"},
        // Numbers that name no key.
        {KEY_NONE, MOD_CTRL, ""},
        {1, 0, ""},
        {64, 0, ""},
        {KEY_COUNT, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KeyStrokeName(c.key, c.modifiers).GetString(), c.name) << c.key;
}

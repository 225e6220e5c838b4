#include "action_fixture.h"

#include "editing/action_codes.h"
#include "editing/key_map.h"

#include <gtest/gtest.h>

namespace {

// A key the default map leaves free.
const int kFreeKey = KEY_PAD_0 + 5;

class KeyMapTest : public ActionTest {
protected:
    CKeyStroke Sequence(int key, int modifiers, int second, bool secondShift) {
        CKeyStroke stroke = Key(key, modifiers);
        stroke.m_secondKey = second;
        stroke.m_secondShift = secondShift;
        return stroke;
    }

    CKeyMap m_map;
};

TEST_F(KeyMapTest, FindBindingTellsSingleKeysPrefixesAndSequences) {
    EXPECT_EQ(m_map.FindBinding(Key(KEY_ENTER)), CKeyMap::FOUND_SINGLE);
    EXPECT_EQ(m_map.FindBinding(Key(LetterKey('G'), MOD_CTRL)), CKeyMap::FOUND_PREFIX);
    EXPECT_EQ(m_map.FindBinding(Sequence(LetterKey('G'), MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_SEQUENCE);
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
    EXPECT_TRUE(m_map.ExecuteBinding(Key(LetterKey('S'), MOD_CTRL)));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_map.ExecuteBinding(Sequence(LetterKey('S'), MOD_CTRL, PunctuationKey('.'), false)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (8,1) w[8901] 1 2"}));
    EXPECT_FALSE(m_map.ExecuteBinding(Key(kFreeKey)));
}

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
    EXPECT_EQ(m_map.FindBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_SINGLE);
    // The prefix the builder remembered is gone with it: a new sequence makes a new one.
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('B'), true, ACT_EDIT_UNDO, "");
    EXPECT_EQ(m_map.FindBinding(Key(kFreeKey, MOD_CTRL)), CKeyMap::FOUND_PREFIX);
    EXPECT_EQ(m_map.FindBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_NONE);
    EXPECT_TRUE(m_map.ExecuteBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('B'), true)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"11"}));
}

TEST_F(KeyMapTest, ALaterEntryOfTheSameSecondKeyWins) {
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_COPY, "");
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

/*
 * Follows a key from the stroke to its effect in three stages: the key map that finds a binding,
 * the translator that decides when to run it, and typed keys that end up changing paragraph text.
 * The translator keeps state between strokes, namely a pending prefix and the name being typed
 * with Ctrl held, so the order of the Press calls matters and Ctrl's release is often the step
 * that sends the command. The map and translator tests read recorded commands from Sent(); the
 * typing test passes them on to a controller and reads the text.
 */
#include "action_fixture.h"
#include "edit_controller_fixture.h"

#include "document/objects/input_state.h"
#include "editing/action_codes.h"
#include "editing/action_settings.h"
#include "editing/fragment_files.h"
#include "editing/key_map.h"
#include "editing/key_translator.h"
#include "foundation/setting_ids.h"
#include "support/fake_document.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <memory>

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
    // Ctrl+G by itself is a prefix; with A as second key it is complete, and with Shift+A it
    // matches nothing because Shift counts for letters.
    EXPECT_EQ(m_map.FindBinding(Sequence(LetterKey('G'), MOD_CTRL, LetterKey('A'), false)), CKeyMap::FOUND_SEQUENCE);
    EXPECT_EQ(m_map.FindBinding(Sequence(LetterKey('G'), MOD_CTRL, LetterKey('A'), true)), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(LetterKey('G'))), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(kFreeKey)), CKeyMap::FOUND_NONE);
    // Key numbers outside the map find nothing.
    EXPECT_EQ(m_map.FindBinding(Key(KEY_COUNT)), CKeyMap::FOUND_NONE);
    EXPECT_EQ(m_map.FindBinding(Key(-3)), CKeyMap::FOUND_NONE);
}

// On a US keyboard both characters are typed with Shift, so a match that counted Shift would miss
// their Ctrl bindings.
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
    // Key and modifiers are equal, so this takes over from the whole sequence and not only from
    // its entry for A.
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
    // There is one message, so the two entries do not both run: the later one sends 946 for beta,
    // and COPY's "38" is absent.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (946,0) 0"}));
}

// The modifiers are part of the first key's match, so a Ctrl sequence on a key leaves its Alt
// binding working.
TEST_F(KeyMapTest, BindingsOfOtherModifiersStayApart) {
    m_map.AddBinding(0, kFreeKey, MOD_ALT, ACT_COPY, "");
    m_map.AddSequence(0, kFreeKey, MOD_CTRL, LetterKey('A'), false, ACT_CUT, "");
    m_map.ExecuteBinding(Key(kFreeKey, MOD_ALT));
    m_map.ExecuteBinding(Sequence(kFreeKey, MOD_CTRL, LetterKey('A'), false));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"38", "3"}));
}

} // namespace

// FindDefaultKey searches the built-in bindings in their order, and a key counts only while it
// still leads to the action. Turning Ctrl+C into a prefix therefore moves the answer for ACT_COPY
// to Ctrl+Shift+C.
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
        EXPECT_STREQ(found ? KeyStrokeName(key, modifiers).GetString() : "", c.name) << c.action;
    }
    // A key that a later binding took runs the action no more.
    m_map.AddSequence(0, LetterKey('C'), MOD_CTRL, LetterKey('A'), false, ACT_INSERT_TEX_CHAR, "alpha");
    int key = 0;
    int modifiers = 0;
    ASSERT_TRUE(m_map.FindDefaultKey(ACT_COPY, key, modifiers));
    EXPECT_STREQ(KeyStrokeName(key, modifiers).GetString(), "Ctrl+Shift+C");
}

// Keypad keys carry "Num+" after the modifiers, so keypad 8 with Ctrl reads "Ctrl+Num+8" and
// cannot be mistaken for the digit key.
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

namespace {

class KeyTranslatorTest : public ActionTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the translator is built on the module it
        // prepares.
        ActionTest::SetUp();
        // Made at start-up, once the resource library with the prompt is loaded.
        m_translator = std::make_unique<CKeyTranslator>(&m_module);
    }
    // True means the translator used the key up; false leaves it to the view, which may then hand
    // over the typed character.
    bool Press(const CKeyStroke& stroke) { return m_translator->TranslateKey(stroke); }
    // Ctrl held while the keys go down, then released.
    void CtrlType(std::initializer_list<int> keys) {
        for (const int key : keys)
            EXPECT_TRUE(Press(Key(key, MOD_CTRL)));
        // Letters with Ctrl are only gathered; this release makes the translator act on them: a
        // lone letter runs its Ctrl binding or arms its prefix, and a longer run is looked up as a
        // name.
        EXPECT_TRUE(Press(CtrlRelease()));
    }
    std::string LastStatus() const {
        return m_app.m_statusTexts.empty() ? std::string() : m_app.m_statusTexts.back().text.GetString();
    }

    std::unique_ptr<CKeyTranslator> m_translator;
};

TEST_F(KeyTranslatorTest, CtrlGThenShiftYInsertsTheta) {
    // The release turns Ctrl+G into a pending prefix, so Y arrives as the second key without Ctrl.
    CtrlType({LetterKey('G')});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Press(Key(LetterKey('Y'), MOD_SHIFT)));
    EXPECT_EQ(Sent(), OneMessage("10 (920,0) 0"));
    EXPECT_EQ(m_presenter.m_beeps, 0);
}

TEST_F(KeyTranslatorTest, AnUnboundSecondKeyBeepsAndItsCharacterIsTyped) {
    CtrlType({LetterKey('G')});
    // Ctrl+G, O is not bound: the prefix is dropped with one beep, and false lets the key go on to
    // produce its character.
    EXPECT_FALSE(Press(Key(LetterKey('O'))));
    EXPECT_EQ(m_presenter.m_beeps, 1);
    EXPECT_TRUE(Sent().empty());
    // The view then hands over the character the key typed.
    EXPECT_TRUE(Press(Typed(u'o', LetterKey('O'))));
    EXPECT_EQ(Sent(), OneMessage("10 (111,0) 0"));
}

TEST_F(KeyTranslatorTest, CtrlSThenExclamationMarkInsertsRightarrowWhateverShiftSays) {
    CtrlType({LetterKey('S')});
    // As a punctuation key, the second key matches with Shift held too; 8658 is the code of the
    // double right arrow.
    EXPECT_TRUE(Press(Key(PunctuationKey('!'), MOD_SHIFT)));
    EXPECT_EQ(Sent(), OneMessage("10 (8,1) w[8658] 1 3"));
}

TEST_F(KeyTranslatorTest, APrefixStaysPendingUntilTheNextKeyOnly) {
    CtrlType({LetterKey('G')});
    // Home is no second key of Ctrl+G, yet it still uses the prefix up.
    EXPECT_FALSE(Press(Key(KEY_HOME)));
    EXPECT_EQ(m_presenter.m_beeps, 1);
    // The prefix is gone: A is an ordinary key again.
    EXPECT_FALSE(Press(Key(LetterKey('A'))));
    // Ctrl+G, A is a bound sequence, so a prefix that had survived would show here as a sent
    // message.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyTranslatorTest, CtrlHeldWhileTypingANameInsertsItsSymbolOnRelease) {
    for (const char c : std::string("alpha")) {
        // LetterKey takes the capital: 'l' is 108, and 108 - 97 + 65 gives 76, 'L'. Without Shift
        // the name still collects small letters.
        EXPECT_TRUE(Press(Key(LetterKey(static_cast<char>(c - 'a' + 'A')), MOD_CTRL)));
        EXPECT_TRUE(Sent().empty());
    }
    EXPECT_EQ(LastStatus(), "Name: alpha");
    // While the name grows its status text stays up; the text shown after the release is the one
    // marked to be cleared.
    EXPECT_FALSE(m_app.m_statusTexts.back().clear);
    EXPECT_TRUE(Press(CtrlRelease()));
    EXPECT_EQ(Sent(), OneMessage("10 (945,0) 0"));
    EXPECT_EQ(LastStatus(), "Name: ");
    EXPECT_TRUE(m_app.m_statusTexts.back().clear);
}

TEST_F(KeyTranslatorTest, BackspaceWithCtrlHeldRemovesTheLastLetter) {
    CtrlType({LetterKey('A'), LetterKey('L'), LetterKey('P'), LetterKey('H'), LetterKey('A'), LetterKey('X'),
              KEY_BACKSPACE});
    EXPECT_EQ(Sent(), OneMessage("10 (945,0) 0"));
}

// Shift counts for each letter by itself: held for G and not for the rest, it gives "Gamma", whose
// code 915 is the Greek capital.
TEST_F(KeyTranslatorTest, ShiftMakesTypedLettersUpperCase) {
    EXPECT_TRUE(Press(Key(LetterKey('G'), MOD_CTRL | MOD_SHIFT)));
    for (const char c : std::string("AMMA"))
        EXPECT_TRUE(Press(Key(LetterKey(c), MOD_CTRL)));
    EXPECT_TRUE(Press(CtrlRelease()));
    EXPECT_EQ(Sent(), OneMessage("10 (915,0) 0"));
}

// C could be the first letter of a name, so the binding has to wait until the release shows that
// no more letters follow.
TEST_F(KeyTranslatorTest, CtrlCSendsCopyOnlyWhenCtrlIsReleased) {
    EXPECT_TRUE(Press(Key(LetterKey('C'), MOD_CTRL)));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Press(CtrlRelease()));
    EXPECT_EQ(Sent(), OneMessage("38"));
}

TEST_F(KeyTranslatorTest, CtrlFThenReleaseInsertsAFraction) {
    CtrlType({LetterKey('F')});
    EXPECT_EQ(Sent(), OneMessage("10 (3,1) 1 0"));
}

TEST_F(KeyTranslatorTest, AnUnknownNameWithAFragmentFilePastesTheFile) {
    WriteFile("fragments/mytable.frg", "fragment");
    // The translator already exists here, so it reads the folder when a name needs it and not when
    // it is made.
    ASSERT_TRUE(Settings().SetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, Path("fragments").c_str(),
                                     SETTINGS_LEVEL_USER));
    m_document.m_flags = 1;
    // "mytable" is no keyword, so the name is tried as a file in the fragment folder.
    CtrlType({LetterKey('M'), LetterKey('Y'), LetterKey('T'), LetterKey('A'), LetterKey('B'), LetterKey('L'),
              LetterKey('E')});
    ASSERT_EQ(m_document.m_received.size(), 1u);
    EXPECT_EQ(m_document.m_received[0].mode, EDIT_MESSAGE_DEFERRED);
    EXPECT_EQ(Sent(), OneMessage(("17 \"" + Path("fragments/mytable.frg") + "\" 1").c_str()));
}

TEST_F(KeyTranslatorTest, AnUnknownNameWithoutAFragmentInsertsNothing) {
    ASSERT_TRUE(
        Settings().SetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, Path("").c_str(), SETTINGS_LEVEL_USER));
    // The test writes no file of this name, so both lookups come up empty; the name is cleared all
    // the same.
    CtrlType({LetterKey('Q'), LetterKey('Q'), LetterKey('Q')});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LastStatus(), "Name: ");
}

// Both files exist at the places that "../outside" and "sub/inner" point to, so it is the form of
// the name that makes these lookups fail, not an absent file.
TEST_F(KeyTranslatorTest, AFragmentNameThatIsNotABareFileNameIsNotLookedUp) {
    WriteFile("outside.frg", "outside");
    WriteFile("fragments/sub/inner.frg", "inner");
    CCharString folder(Path("fragments").c_str());
    for (const char* name : {"../outside", "sub/inner", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadFragmentFile(name, folder, Target()));
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyTranslatorTest, TheFragmentFolderComesFromTheSettingsOnce) {
    WriteFile("fragments/a.frg", "a");
    ASSERT_TRUE(Settings().SetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, Path("fragments").c_str(),
                                     SETTINGS_LEVEL_USER));
    // An empty folder string makes LoadFragmentFile read the setting and store the result in the
    // caller's string.
    CCharString folder;
    EXPECT_TRUE(LoadFragmentFile("a", folder, Target()));
    EXPECT_EQ(std::string(folder.GetString()), Path("fragments"));
    // A folder the caller holds is not read again.
    ASSERT_TRUE(Settings().SetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, Path("elsewhere").c_str(),
                                     SETTINGS_LEVEL_USER));
    // The file is still found although the setting now points elsewhere, because the string holds
    // the first folder.
    EXPECT_TRUE(LoadFragmentFile("a", folder, Target()));
    EXPECT_FALSE(LoadFragmentFile("missing", folder, Target()));
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(KeyTranslatorTest, AFragmentNameWithAnExtensionIsLookedUpWithFrg) {
    WriteFile("fragments/notes.frg", "notes");
    CCharString folder(Path("fragments").c_str());
    // The extension is replaced, not added to: notes.txt becomes notes.frg, and notes.frg does not
    // become notes.frg.frg.
    for (const char* name : {"notes.txt", "notes.frg", "notes"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LoadFragmentFile(name, folder, Target()));
    }
    const std::string sent = "17 \"" + Path("fragments/notes.frg") + "\" 0";
    EXPECT_EQ(Sent(), (std::vector<std::string>{sent, sent, sent}));
}

TEST_F(KeyTranslatorTest, ATypedCharacterWithoutCtrlDropsTheName) {
    EXPECT_TRUE(Press(Key(LetterKey('A'), MOD_CTRL)));
    EXPECT_TRUE(Press(Key(LetterKey('L'), MOD_CTRL)));
    // Ctrl's release was not seen; the next plain character types itself and the name is gone.
    EXPECT_TRUE(Press(Typed(u'x', LetterKey('X'))));
    // With the name "al" gone, the late release has nothing to look up, but it still counts as
    // handled.
    EXPECT_TRUE(Press(CtrlRelease()));
    EXPECT_EQ(Sent(), OneMessage("10 (120,0) 0"));
}

TEST_F(KeyTranslatorTest, CtrlStillHeldAfterThePrefixCollectsTheNextLetterIntoAName) {
    EXPECT_TRUE(Press(Key(LetterKey('G'), MOD_CTRL)));
    // There is no release between the two letters, so G does not become a prefix; both go into the
    // name "gd".
    EXPECT_TRUE(Press(Key(LetterKey('D'), MOD_CTRL)));
    EXPECT_TRUE(Press(CtrlRelease()));
    // "gd" is neither a keyword nor a fragment.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_presenter.m_beeps, 0);
}

TEST_F(KeyTranslatorTest, AltBypassesCtrlTyping) {
    // Ctrl+Alt+Left runs at once, without waiting for Ctrl's release.
    EXPECT_TRUE(Press(Key(KEY_LEFT, MOD_CTRL | MOD_ALT)));
    EXPECT_EQ(Sent(), OneMessage("52 1"));
}

TEST_F(KeyTranslatorTest, TypedCharactersAreInsertedUnlessAModifierIsHeld) {
    CKeyStroke converted = Typed(u'\u00e9', 0);
    // The converted flag shows up as the last number of the message: 1 here, 0 for the ordinary
    // typed characters in the other tests.
    converted.m_converted = true;
    EXPECT_TRUE(Press(converted));
    EXPECT_FALSE(Press(Typed(u'a', LetterKey('A'), MOD_ALT)));
    EXPECT_EQ(Sent(), OneMessage("10 (233,0) 1"));
}

TEST_F(KeyTranslatorTest, UnboundKeysAreLeftToTheView) {
    EXPECT_FALSE(Press(Key(FunctionKey(10))));
    EXPECT_FALSE(Press(Key(FunctionKey(1), MOD_SHIFT)));
    EXPECT_FALSE(Press(Key(KEY_NONE)));
    EXPECT_TRUE(Sent().empty());
}

// Function keys by modifiers: tags carry modifier bits x 256 + key number - 1; F1 alone runs action 5.
TEST_F(KeyTranslatorTest, FunctionKeysApplyTheirTags) {
    struct Case {
        int n;
        int modifiers;
        const char* sent;
    };
    // The modifier bits here are Alt 1, Ctrl 2 and Shift 4. Ctrl+Shift+F12 gives (2 + 4) x 256 +
    // 11 = 1547, and Alt+Shift+F4 gives (1 + 4) x 256 + 3 = 1283. The last four rows are keys
    // bound to other actions, so they send no tag.
    const Case cases[] = {
        {2, 0, "12 1"},
        {12, 0, "12 11"},
        {1, MOD_CTRL, "12 512"},
        {3, MOD_CTRL, "12 514"},
        {2, MOD_SHIFT, "12 1025"},
        {1, MOD_ALT, "12 256"},
        {5, MOD_ALT, "12 260"},
        {12, MOD_CTRL | MOD_SHIFT, "12 1547"},
        {7, MOD_CTRL | MOD_ALT, "12 774"},
        {4, MOD_ALT | MOD_SHIFT, "12 1283"},
        {1, MOD_CTRL | MOD_ALT | MOD_SHIFT, "12 1792"},
        {10, MOD_CTRL | MOD_ALT | MOD_SHIFT, "12 1801"},
        {1, 0, "57"},
        {5, MOD_CTRL, "42"},
        {11, MOD_CTRL | MOD_ALT | MOD_SHIFT, "49 1 i1 1"},
        {12, MOD_CTRL | MOD_ALT | MOD_SHIFT, "49 1 i1 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F" << c.n << " with " << c.modifiers);
        ClearSent();
        // Function keys run at once even with Ctrl held: no release is sent here, unlike with
        // letters.
        EXPECT_TRUE(Press(Key(FunctionKey(c.n), c.modifiers)));
        EXPECT_EQ(Sent(), OneMessage(c.sent));
    }
}

TEST_F(KeyTranslatorTest, FunctionKeysThatAreNoTagKeysDoNothing) {
    // These combinations are gaps in the tag scheme: false leaves each of them to the view, and
    // F10 alone does not send the tag 9 that the formula would give.
    const std::pair<int, int> keys[] = {{10, 0}, {1, MOD_SHIFT}, {4, MOD_CTRL}, {6, MOD_CTRL}, {4, MOD_ALT}};
    for (const auto& [n, modifiers] : keys)
        EXPECT_FALSE(Press(Key(FunctionKey(n), modifiers))) << "F" << n << " with " << modifiers;
    EXPECT_TRUE(Sent().empty());
}

// Every second key of the two sequence prefixes either beeps (unbound) or inserts something: a bound name that
// the keyword catalogue does not know would silently do nothing.
TEST_F(KeyTranslatorTest, EveryBoundSequenceInsertsSomething) {
    // Counted so that the loop cannot pass with each key merely beeping.
    int bound = 0;
    for (const char prefix : {'G', 'S'}) {
        for (int second = KEY_DIGIT_0; second <= KEY_PUNCTUATION_LAST; ++second) {
            for (const bool shift : {false, true}) {
                SCOPED_TRACE(testing::Message() << "Ctrl+" << prefix << " then " << second << " shift " << shift);
                ClearSent();
                const int beeps = m_presenter.m_beeps;
                CtrlType({LetterKey(prefix)});
                const bool consumed = Press(Key(second, shift ? MOD_SHIFT : 0));
                // Consumed and beeped exclude each other: a key that does both or neither fails
                // here.
                EXPECT_EQ(consumed, m_presenter.m_beeps == beeps);
                if (consumed) {
                    ++bound;
                    EXPECT_EQ(Sent().size(), 1u);
                }
            }
        }
    }
    // The punctuation keys ignore Shift, so each of their bindings answers twice.
    EXPECT_GT(bound, 100);
}

// The active document hands every command of an action to the view's controller, as the document will.
class CTypingDocument : public CFakeDocument {
public:
    // The base call comes first so that the fake document still sees the message; its result is
    // dropped, and the controller's answer, or 0 without a controller, is returned.
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        return m_controller && m_controller->ProcessMessage(message);
    }
    CEditController* m_controller = nullptr;
};

// Keys pressed on the keyboard reach the paragraphs: the translator finds the action, the action sends its command,
// the controller applies it at the caret.
class KeyTypingTest : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp, so without this check the
        // lines below could run on a half-built fixture.
        if (HasFatalFailure())
            return;
        m_host.m_app = &m_app;
        m_document.m_host = m_target;
        m_document.m_controller = m_controller.get();
        m_app.m_activeDocument = &m_document;
        m_app.m_inputState = &m_input;
        m_translator = std::make_unique<CKeyTranslator>(&m_module);
    }
    void TearDown() override {
        // The application must not keep pointers to members of this class, which are destroyed
        // before those of the base.
        m_app.m_activeDocument = nullptr;
        m_app.m_inputState = nullptr;
        EditControllerFixture::TearDown();
    }
    // Passes on Ctrl and Shift only; MOD_ALT in modifiers would have no effect.
    bool Press(int key, int modifiers = 0) {
        CKeyStroke stroke(key, m_target);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return m_translator->TranslateKey(stroke);
    }
    bool TypeCharacter(char16_t character) {
        CKeyStroke stroke(character, m_target);
        // Small letters get the key of their capital: 'n' is 110, less 32 is 78, 'N'. Other
        // characters, the space among them, get key 0.
        stroke.m_characterKey = character >= u'a' && character <= u'z' ? LetterKey(char(character - 32)) : 0;
        return m_translator->TranslateKey(stroke);
    }

    CRecordingDocumentHost m_host;
    CDocumentHost* m_target = &m_host;
    CTypingDocument m_document;
    CInputState m_input;
    std::unique_ptr<CKeyTranslator> m_translator;
};

TEST_F(KeyTypingTest, TypedKeysEditTheParagraphAtTheCaret) {
    for (const char16_t character : std::u16string(u"new "))
        EXPECT_TRUE(TypeCharacter(character));
    EXPECT_EQ(Body(1), "new alpha beta gamma");
    // Backspace takes the space back; Ctrl+End goes to the document's end, where Backspace deletes the last letter
    // and Delete finds nothing to delete.
    EXPECT_TRUE(Press(KEY_BACKSPACE));
    EXPECT_EQ(Body(1), "newalpha beta gamma");
    // Ctrl+End moves the caret without waiting for a release, as the next Backspace already acts
    // at the new place.
    EXPECT_TRUE(Press(KEY_END, MOD_CTRL));
    EXPECT_TRUE(Press(KEY_BACKSPACE));
    Press(KEY_DELETE);
    EXPECT_EQ(Text(), "newalpha beta gamma|delta epsilon|zeta eta theta|iota kapp");
}

} // namespace

/*
 * Runs editor actions by code through CActionRef and checks the messages that come out of them,
 * mostly in the text form that Sent() returns: the message number first, then its arguments. A
 * test prepares the state an action may consult (settings, input state, clipboard, scripted
 * answers of the document), executes the action on Target() and compares what the document
 * received, or the application when no document is active. That state belongs to the fixture and
 * outlives a loop iteration, so the table-driven tests that execute actions call ClearSent() and
 * set their inputs again for every case. Some tests feed the message on to the object factory or
 * count beeps as well.
 */
#include "action_fixture.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_factory.h"
#include "document/objects/style_properties.h"
#include "editing/action_codes.h"
#include "editing/action_messages.h"
#include "editing/action_ref.h"
#include "editing/action_settings.h"
#include "foundation/setting_ids.h"
#include "support/test_style_table.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The message every action of fixed arguments sends.
TEST_F(ActionTest, FixedActionsSendTheirMessages) {
    struct Case {
        int code;
        const char* sent;
    };
    // The text shows how related actions differ. Moving to the start of the document sends 64 1
    // and extending to it sends 64 65537, which is the same 1 with 65536 added. The page keys
    // carry the extension as a separate last argument instead: 100 0 0 moves and 100 0 1 extends.
    const Case cases[] = {
        {ACT_REPAINT, "46 1"},
        {ACT_RELAYOUT, "46"},
        {ACT_SEND_48, "48"},
        {ACT_SEND_57, "57"},
        {ACT_INSERT_SPACE, "10 (10,1) 0"},
        {ACT_INSERT_THIN_SPACE, "10 (10,1) 5"},
        {ACT_INSERT_THICK_SPACE, "10 (10,1) 6"},
        {ACT_INSERT_QUAD_SPACE, "10 (10,1) 3"},
        {ACT_INSERT_NEW_LINE, "10 (10,1) 39"},
        {ACT_PROPERTIES, "42"},
        {ACT_COPY, "38"},
        {ACT_CUT, "3"},
        {ACT_EDIT_UNDO, "11"},
        {ACT_DELETE_RIGHT, "6"},
        {ACT_DELETE_LEFT, "8"},
        {ACT_MOVE_LEFT, "29"},
        {ACT_MOVE_RIGHT, "28"},
        {ACT_MOVE_UP, "30"},
        {ACT_MOVE_DOWN, "31"},
        {ACT_MOVE_OBJECT_LEFT, "34"},
        {ACT_MOVE_OBJECT_RIGHT, "35"},
        {ACT_PREVIOUS_PARAGRAPH, "49 1 i1 0"},
        {ACT_NEXT_PARAGRAPH, "49 1 i1 1"},
        {ACT_PARAGRAPH_STEP_COUNT, "49 0 i1"},
        {ACT_PREVIOUS_FIELD, "41"},
        {ACT_START_OF_LINE, "32"},
        {ACT_END_OF_LINE, "33"},
        {ACT_PAGE_UP, "100 0 0"},
        {ACT_PAGE_DOWN, "100 1 0"},
        {ACT_START_OF_DOCUMENT, "64 1"},
        {ACT_END_OF_DOCUMENT, "64 2"},
        {ACT_EXTEND_LEFT, "36 1"},
        {ACT_EXTEND_RIGHT, "36 2"},
        {ACT_EXTEND_UP, "36 3"},
        {ACT_EXTEND_DOWN, "36 6"},
        {ACT_EXTEND_OBJECT_LEFT, "36 11"},
        {ACT_EXTEND_OBJECT_RIGHT, "36 12"},
        {ACT_EXTEND_START_OF_LINE, "36 9"},
        {ACT_EXTEND_END_OF_LINE, "36 10"},
        {ACT_EXTEND_PAGE_UP, "100 0 1"},
        {ACT_EXTEND_PAGE_DOWN, "100 1 1"},
        {ACT_EXTEND_START_OF_DOCUMENT, "64 65537"},
        {ACT_EXTEND_END_OF_DOCUMENT, "64 65538"},
        {ACT_NEGATE, "13 (0,0) w[0,824] 2"},
        {ACT_ADD_ACCENT_ACUTE_LEFT, "13 (0,0) w[0,769] 2"},
        {ACT_ADD_ACCENT_UMLAUTE_LEFT, "13 (0,0) w[0,776] 2"},
        {ACT_ADD_ACCENT_CIRCUMFLEX_LEFT, "13 (0,0) w[0,770] 2"},
        {ACT_ADD_ACCENT_GRAVE_LEFT, "13 (0,0) w[0,768] 2"},
        {ACT_ADD_ACCENT_TILDE_LEFT, "13 (0,0) w[0,771] 2"},
        {ACT_ADD_ACCENT_BAR_LEFT, "13 (0,0) w[0,772] 2"},
        {ACT_ADD_ACCENT_VECTOR_LEFT, "13 (0,0) w[0,8407] 2"},
        {ACT_ADD_ACCENT_DOT_LEFT, "13 (0,0) w[0,775] 2"},
        {ACT_SET_MATH_MODE, "27 2"},
        {ACT_SET_TEXT_MODE, "27 1"},
        {ACT_INSERT_SUPERSCRIPT, "10 (1,1)"},
        {ACT_INSERT_SUBSCRIPT, "10 (0,1)"},
        {ACT_INSERT_EXPANDING_PARENS, "10 (4,1) 57472 57494"},
        {ACT_INSERT_EXPANDING_BRACKETS, "10 (4,1) 57473 57493"},
        {ACT_INSERT_EXPANDING_BRACES, "10 (4,1) 57474 57492"},
        {ACT_INSERT_EXPANDING_VERTS, "10 (4,1) 57478 57478"},
        {ACT_INSERT_SUM, "10 (6,1) 8721"},
        {ACT_INSERT_PRODUCT, "10 (6,1) 8719"},
        {ACT_INSERT_INTEGRAL, "10 (6,1) 8747 0 0"},
        {ACT_INSERT_MATRIX, "10 (2,1)"},
        {ACT_PARAGRAPH_CURSOR_BACK, "52 1"},
        {ACT_PARAGRAPH_CURSOR_FORWARD, "52 0"},
        {ACT_FILE_NEW, "161"},
        {ACT_FILE_OPEN, "162"},
        {ACT_FILE_SAVE, "163"},
        {ACT_APP_EXIT, "166"},
        {ACT_FILE_164, "164"},
        {ACT_FILE_CLOSE, "165"},
        {ACT_SELECT_ALL, "167"},
        {ACT_FIND, "168"},
        {ACT_USER_SETUP, "169"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the messages of earlier cases would still be listed, and the demand for
        // exactly one message would fail from the second case on.
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent));
        // An ASSERT, because the next lines index element 0. A failure here leaves the whole test,
        // so the remaining cases are not run.
        ASSERT_EQ(m_document.m_received.size(), 1u);
        // The mode and the target are compared separately because the text form does not show
        // them: a relayout, for instance, reads just 46.
        EXPECT_EQ(m_document.m_received[0].mode, EDIT_MESSAGE_NOW);
        EXPECT_EQ(m_document.m_received[0].message.GetTarget(), Target());
    }
}

// The object factory reads every insertion as the object the action names, with its values.
TEST_F(ActionTest, InsertionsAreRequestsTheObjectFactoryUnderstands) {
    // value1 is compared with values[1] of the decoded request, which is where the first argument
    // after the bracketed pair arrives. The thin space is sent as 10 (10,1) 5 and gives 5 there.
    struct Case {
        int code;
        int kind;
        unsigned value1;
    };
    // The matrix is the case where the decoder adds something: its message is 10 (2,1) with no
    // further arguments, yet values[1] must come out as 2.
    const Case cases[] = {
        {ACT_INSERT_THIN_SPACE, SPACE, 5},     {ACT_INSERT_NEW_LINE, SPACE, 39},
        {ACT_INSERT_SUPERSCRIPT, SCRIPT, 0},   {ACT_INSERT_FRACTION, FRACTION, 1},
        {ACT_INSERT_RADICAL, RADICAL, 0},      {ACT_INSERT_EXPANDING_BRACES, FENCE, 57474},
        {ACT_INSERT_INTEGRAL, OPERATOR, 8747}, {ACT_INSERT_SUM, OPERATOR, 8721},
        {ACT_INSERT_MATRIX, MATRIX, 2},        {ACT_INSERT_DISPLAY, DISPLAY, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        ASSERT_EQ(m_document.m_received.size(), 1u);
        CObjectRequest request;
        ASSERT_TRUE(DecodeObjectRequest(m_document.m_received[0].message, request, nullptr));
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.values[1], c.value1);
    }
    ClearSent();
    // A function name takes another way in, as keyword text instead of an action code, but must
    // end in the same kind of request. The decoder returns the word in the name field.
    ASSERT_TRUE(InsertKeywordText("sin", Target()));
    CObjectRequest function;
    ASSERT_TRUE(DecodeObjectRequest(m_document.m_received[0].message, function, nullptr));
    EXPECT_EQ(function.kind, FUNCTION);
    EXPECT_EQ(function.name, "sin");
}

TEST_F(ActionTest, ActionsReachTheApplicationWithoutADocument) {
    // With no active document the message must fall through to the application itself, which keeps
    // its own list of received messages.
    m_app.m_activeDocument = nullptr;
    CActionRef(ACT_FILE_NEW, &Settings()).Execute(Target());
    ASSERT_EQ(m_app.m_received.size(), 1u);
    EXPECT_EQ(Describe(m_app.m_received[0].message), "161");
}

TEST_F(ActionTest, TheFractionRadicalAndDisplayTakeTheirSettings) {
    struct Case {
        int code;
        const char* sent;
    };
    // The schema's defaults first.
    for (const Case& c : {Case{ACT_INSERT_FRACTION, "10 (3,1) 1 0"}, Case{ACT_INSERT_RADICAL, "10 (5,1) 0"},
                          Case{ACT_INSERT_DISPLAY, "10 (14,1) 6"}}) {
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent)) << c.code;
    }
    // The same settings object is changed between the two rounds, so new references must pick up
    // the new values. Bar 2 and size 1 become the fraction's two arguments in that order, 10 (3,1)
    // 2 1, and turning the math setting on changes the display's argument from 6 to 0.
    SetSetting(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, 2);
    SetSetting(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 1);
    SetSetting(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, 3);
    SetSetting(SECTION_MATH, KEY_MATH_EDITING, 1);
    for (const Case& c : {Case{ACT_INSERT_FRACTION, "10 (3,1) 2 1"}, Case{ACT_INSERT_RADICAL, "10 (5,1) 3"},
                          Case{ACT_INSERT_DISPLAY, "10 (14,1) 0"}}) {
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent)) << c.code;
    }
}

TEST_F(ActionTest, WithoutSettingsTheFractionIsBarredAndTheDisplayPlain) {
    // A null settings pointer is allowed. The actions then use built-in values, which must match
    // the schema's defaults checked in the test above: 1 0 for the fraction, 0 for the radical and
    // 6 for the display.
    CActionRef(ACT_INSERT_FRACTION, nullptr).Execute(Target());
    CActionRef(ACT_INSERT_RADICAL, nullptr).Execute(Target());
    CActionRef(ACT_INSERT_DISPLAY, nullptr).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (3,1) 1 0", "10 (5,1) 0", "10 (14,1) 6"}));
}

TEST_F(ActionTest, AParagraphStepCarriesItsCount) {
    CActionRef ref(ACT_PARAGRAPH_STEP_COUNT, &Settings());
    // Only the text setter is open to callers of a reference; the count stays 1.
    EXPECT_FALSE(ref.SetParamText("5"));
    // The refused parameter does not spoil the reference: it still executes, with its count of 1.
    // A refused matrix size behaves differently and sends nothing.
    ref.Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("49 0 i1"));
}

TEST_F(ActionTest, FKeyTagsSendTheirNumberAndNothingWithoutOne) {
    CActionRef tag(ACT_FKEY_TAG, &Settings());
    // The parameter is given as text but is sent as a number, the argument of message 12.
    ASSERT_TRUE(tag.SetParamText("1792"));
    tag.Execute(Target());
    CActionRef empty(ACT_FKEY_TAG, &Settings());
    // No parameter was set here, so executing must add nothing. The single message expected below
    // is the one from the first reference.
    empty.Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("12 1792"));
}

TEST_F(ActionTest, InsertTeXCharInsertsItsKeyword) {
    CActionRef ref(ACT_INSERT_TEX_CHAR, &Settings());
    ASSERT_TRUE(ref.SetParamText("Theta"));
    ref.Execute(Target());
    // The keyword is resolved to a character code: Theta gives 920, which is 398 in hexadecimal. A
    // character puts its code first in the pair and 0 second, while the object insertions above
    // have 1 in the second place.
    EXPECT_EQ(Sent(), OneMessage("10 (920,0) 0"));
}

// Smart space: what it becomes after the object at the caret, by the two settings and the mode.
TEST_F(ActionTest, SmartSpaceFollowsTheObjectAtTheCaret) {
    struct Case {
        const char* what;
        std::optional<CScriptedDocument::CaretObject> atCaret;
        int toggles;
        int width;
        bool math;
        const char* sent;
    };
    // Toggling is decided before the width: a type 0 space in math with width 2 still sends 27 1,
    // the switch to text. Only types 0 and 6 show this reaction; after type 7 an ordinary space is
    // inserted. When toggling is off, a type 6 space leads to 87 3. The width is added as a second
    // argument in math only, so width 2 after a character gives 10 (10,1) 0 2 there and 10 (10,1)
    // 0 in text.
    const Case cases[] = {
        {"nothing at the caret, text", std::nullopt, 0, 0, false, "10 (10,1) 0"},
        {"a space of type 6, toggling, text", CScriptedDocument::CaretObject{10, 6}, 1, 0, false, "27 2"},
        {"a space of type 0, toggling, math", CScriptedDocument::CaretObject{10, 0}, 1, 2, true, "27 1"},
        {"a space of type 6, not toggling", CScriptedDocument::CaretObject{10, 6}, 0, 0, false, "87 3"},
        {"a space of type 7", CScriptedDocument::CaretObject{10, 7}, 1, 0, false, "10 (10,1) 0"},
        {"a character, math, width 2", CScriptedDocument::CaretObject{8, 1}, 0, 2, true, "10 (10,1) 0 2"},
        {"a character, text, width 2", CScriptedDocument::CaretObject{8, 1}, 0, 2, false, "10 (10,1) 0"},
        {"a character, math, width 4", CScriptedDocument::CaretObject{8, 1}, 0, 4, true, "10 (10,1) 0 4"},
        {"a space of type 7, math, width 1", CScriptedDocument::CaretObject{10, 7}, 0, 1, true, "10 (10,1) 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSent();
        // Assigned for every case, also when empty, so that the object of the case before does not
        // stay at the caret.
        m_document.m_caretObject = c.atCaret;
        SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, c.toggles);
        SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, c.width);
        // Value 0 of the input state is the mode at the caret: 1 for math, 0 for text.
        m_input.SetValue(0, c.math ? 1 : 0);
        CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
        // Message 45 1 comes before the outcome in all these cases, even when there is nothing at
        // the caret.
        EXPECT_EQ(Sent(), (std::vector<std::string>{"45 1", c.sent}));
    }
}

TEST_F(ActionTest, SmartSpaceInAPlainSpaceTagIsAlwaysOrdinary) {
    CTestStyleTable styles;
    m_document.m_styles = &styles;
    const uint16_t tag = styles.FindOrAddTag("verbatimlike");
    // Makes the new tag the one in force at the caret, so that its class flags can influence the
    // action. The mode, caret object and settings that follow are chosen so that smart space would
    // normally toggle.
    m_input.SetAltValue(1, tag);
    m_input.SetValue(0, 1);
    m_document.m_caretObject = CScriptedDocument::CaretObject{10, 0};
    SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, 1);
    SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 2);
    styles.SetTagProperty(tag, PROP_CLASS_FLAGS, 0x001, 0);
    CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"45 1", "27 1"}));

    ClearSent();
    // Only bit 0x100 differs from the first run, so it alone turns toggling off. The action then
    // skips message 45 as well, and leaves out the width although math is on and the width setting
    // is 2.
    styles.SetTagProperty(tag, PROP_CLASS_FLAGS, 0x101, 0);
    CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("10 (10,1) 0"));
}

TEST_F(ActionTest, SplitTriesADefaultSpaceWhereItCannotSplit) {
    // The scripted answer stands for the document's result: 1 means that the split was carried
    // out, and the action stops there.
    m_document.m_answers[CMD_SPLIT] = 1;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("22"));

    ClearSent();
    m_document.m_answers[CMD_SPLIT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    // After a refusal the action sends 87 5 and then tries the split once more. This path must not
    // beep.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "87 5", "22"}));
    EXPECT_EQ(m_presenter.m_beeps, 0);
}

TEST_F(ActionTest, SplitInAReadOnlyDocumentClicksAndBeepsWhenThatFailsToo) {
    m_document.m_readOnly = true;
    m_document.m_answers[CMD_SPLIT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    // A read-only document cannot take the space, so the second attempt is message 115 and neither
    // 87 5 nor another split follows.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "115"}));
    EXPECT_EQ(m_presenter.m_beeps, 0);

    ClearSent();
    // The split still answers 0 from above. Now the fallback fails too, and only then does the
    // action beep, once.
    m_document.m_answers[CMD_ACTIVATE_AT_POINT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "115"}));
    EXPECT_EQ(m_presenter.m_beeps, 1);
}

TEST_F(ActionTest, NextFieldAfterTheLastFieldInsertsTheDefaultSpaceOnlyWhenWritable) {
    // An answer of 0 means there is no further field. The three parts vary one condition at a
    // time: no field and writable sends 87 4, no field and read-only stops after 40, and a field
    // that was found needs no fallback.
    m_document.m_answers[CMD_NEXT_FIELD] = 0;
    CActionRef(ACT_NEXT_FIELD, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"40", "87 4"}));

    ClearSent();
    m_document.m_readOnly = true;
    CActionRef(ACT_NEXT_FIELD, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("40"));

    ClearSent();
    m_document.m_readOnly = false;
    m_document.m_answers[CMD_NEXT_FIELD] = 1;
    CActionRef(ACT_NEXT_FIELD, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("40"));
}

TEST_F(ActionTest, PasteSendsWhatTheClipboardHoldsBest) {
    struct Case {
        const char* what;
        uint32_t format;
        unsigned documentFlags;
        std::vector<std::string> sent;
    };
    // The last argument of message 17 follows bit 0 of the document's flags: 0x801 has it set and
    // gives 1, while 0x800 has only the higher bit and gives 0. A bitmap goes in as an object
    // insertion instead, and an empty clipboard sends nothing.
    const Case cases[] = {
        {"nothing", 0, 0, {}},
        {"a bitmap", CClipboard::MASK_BITMAP, 0, {"10 (17,1)"}},
        {"text", CClipboard::MASK_TEXT, 0, {"17 - 0"}},
        {"text into a document with flag bit 0", CClipboard::MASK_TEXT, 0x801, {"17 - 1"}},
        {"own material", CClipboard::MASK_OWN, 0x800, {"17 - 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSent();
        m_clipboard.Empty();
        // A format of 0 leaves the clipboard empty, which is the case called nothing.
        if (c.format)
            m_clipboard.PutForeign(c.format, "x");
        m_document.m_flags = c.documentFlags;
        CActionRef(ACT_PASTE, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
        // The action must leave the clipboard closed on every path, including the one where it
        // finds nothing to paste.
        EXPECT_FALSE(m_clipboard.IsOpen());
    }
}

TEST_F(ActionTest, ModeKeysRunTheActionTheirSettingChooses) {
    // The same value can mean different things for different keys: 2 sends 27 2 for the math key
    // but nothing for the text key. Value 3 of the text key sends 27 1 although the mode is
    // already text, which tells it apart from a toggle.
    struct Case {
        int code;
        int key;
        int value;
        std::vector<std::string> sent;
    };
    // In text mode a toggle goes to math (27 2).
    const Case cases[] = {
        {ACT_MATH_KEY, KEY_INPUT_MATH_KEY, 1, {"27 2"}},   {ACT_MATH_KEY, KEY_INPUT_MATH_KEY, 2, {"27 2"}},
        {ACT_MATH_KEY, KEY_INPUT_MATH_KEY, 0, {}},         {ACT_MATH_KEY, KEY_INPUT_MATH_KEY, 3, {}},
        {ACT_TEXT_KEY, KEY_INPUT_TEXT_KEY, 1, {"27 2"}},   {ACT_TEXT_KEY, KEY_INPUT_TEXT_KEY, 3, {"27 1"}},
        {ACT_TEXT_KEY, KEY_INPUT_TEXT_KEY, 2, {}},         {ACT_INSERT_KEY, KEY_INPUT_INSERT_KEY, 1, {"27 2"}},
        {ACT_INSERT_KEY, KEY_INPUT_INSERT_KEY, 3, {"40"}}, {ACT_INSERT_KEY, KEY_INPUT_INSERT_KEY, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with " << c.value);
        ClearSent();
        SetSetting(SECTION_INPUT, c.key, c.value);
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ActionTest, TheInsertKeyPastesWhenItsSettingSaysSo) {
    // Paste sends nothing from an empty clipboard, which would look the same as a setting that
    // does nothing, so there has to be some text to paste.
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "x");
    SetSetting(SECTION_INPUT, KEY_INPUT_INSERT_KEY, 2);
    CActionRef(ACT_INSERT_KEY, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("17 - 0"));
}

TEST_F(ActionTest, ModeKeysFallBackWhenTheSettingCannotBeRead) {
    // Math mode makes the fallback visible: the math key sends 27 1, so without settings it
    // toggles; setting math mode would have sent 27 2. The insert key falls back to moving to the
    // next field, message 40.
    m_input.SetValue(0, 1);
    CActionRef(ACT_MATH_KEY, nullptr).Execute(Target());
    CActionRef(ACT_TEXT_KEY, nullptr).Execute(Target());
    CActionRef(ACT_INSERT_KEY, nullptr).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"27 1", "27 1", "40"}));
}

TEST_F(ActionTest, HeadingMovesGoOnlyWhereTheInputStateAllows) {
    struct Case {
        int code;
        int moves;
        std::vector<std::string> sent;
    };
    // The moves are a bit mask: 4 allows going to a heading, 2 the next one and 1 the previous
    // one. Each refused case sets the two other bits, for example 3 = 2 + 1 for going to a
    // heading, so an action that tested for any nonzero value would fail.
    const Case cases[] = {
        {ACT_GOTO_HEADING, 4, {"51 0 3"}},     {ACT_GOTO_HEADING, 3, {}},
        {ACT_NEXT_HEADING, 2, {"51 1 7"}},     {ACT_NEXT_HEADING, 5, {}},
        {ACT_PREVIOUS_HEADING, 1, {"51 2 7"}}, {ACT_PREVIOUS_HEADING, 6, {}},
    };
    // Value 5 of the input state is passed on as the last argument by the next and previous moves,
    // hence 51 1 7. Going to a heading sends its own parameter there, the 3 set below.
    m_input.SetValue(5, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with moves " << c.moves);
        ClearSent();
        m_input.SetValue(6, c.moves);
        CActionRef ref(c.code, &Settings());
        if (c.code == ACT_GOTO_HEADING) {
            ASSERT_TRUE(ref.SetParamText("3"));
        }
        ref.Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ActionTest, ToggleFollowsTheModeAtTheCaret) {
    // The mode is looked up anew for each action: math (1) leads to text, 27 1, and text (0) leads
    // to math, 27 2.
    m_input.SetValue(0, 1);
    CActionRef(ACT_TOGGLE_MATH_TEXT, &Settings()).Execute(Target());
    m_input.SetValue(0, 0);
    CActionRef(ACT_TOGGLE_MATH_TEXT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"27 1", "27 2"}));
}

TEST_F(ActionTest, InsertMatrixChecksItsSizeAgainstTheLargestMatrix) {
    struct Case {
        std::array<const char*, 4> list;
        bool accepted;
    };
    // The first two entries are the size and must lie between 1 and the largest matrix, 10 by
    // default, so 10 passes while 11 and 0 fail. The last two are choices counted from 0: 3 is
    // accepted, 4 and -1 are not. Each refused list breaks one rule only.
    const Case cases[] = {
        {{"10", "10", "0", "3"}, true}, {{"11", "2", "0", "0"}, false}, {{"2", "11", "0", "0"}, false},
        {{"0", "2", "0", "0"}, false},  {{"2", "2", "4", "0"}, false},  {{"2", "2", "0", "-1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list[0]);
        const CCharString list[4] = {c.list[0], c.list[1], c.list[2], c.list[3]};
        CActionRef ref(ACT_INSERT_MATRIX, &Settings());
        EXPECT_EQ(ref.SetParamList(list), c.accepted);
    }
    const CCharString list[4] = {"3", "4", "1", "2"};
    CActionRef ref(ACT_INSERT_MATRIX, &Settings());
    ASSERT_TRUE(ref.SetParamList(list));
    ref.Execute(Target());
    // The size is sent as given, but the two choices go out one higher than in the list: 1 and 2
    // become 2 and 3.
    EXPECT_EQ(Sent(), OneMessage("10 (2,1) 3 4 2 3"));
}

TEST_F(ActionTest, ARefusedMatrixIsNotInserted) {
    // Raising the limit to 12 makes 11 rows acceptable, which the default refuses, so the check
    // reads the setting and not a fixed number. 13 rows are still too many.
    SetSetting(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 12);
    const CCharString rows11[4] = {"11", "2", "0", "0"};
    CActionRef allowed(ACT_INSERT_MATRIX, &Settings());
    EXPECT_TRUE(allowed.SetParamList(rows11));
    const CCharString rows13[4] = {"13", "2", "0", "0"};
    CActionRef ref(ACT_INSERT_MATRIX, &Settings());
    ASSERT_FALSE(ref.SetParamList(rows13));
    ref.Execute(Target());
    // A refused list must not fall back to the plain insertion 10 (2,1) that the action sends when
    // no list was given at all.
    EXPECT_TRUE(Sent().empty());
}

} // namespace

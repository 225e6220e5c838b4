/*
 * Runs editing actions by their code and compares the messages they send with expected texts. A
 * typical test builds a CActionRef from a code and the settings, may give it a text or list
 * parameter, and then calls Execute on a target. The message ends in a recording document, and
 * Sent turns the record into lines such as "10 (10,1) 5". Record, input state and settings live
 * for a whole test, so the record is cleared before a new case is compared. Further groups ask a
 * target about its application, send keystrokes through the key translator into real paragraphs,
 * and check that option actions store settings and inform a scripted engine session.
 */
#include "action_fixture.h"
#include "edit_range_edit_fixture.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/space_descriptor.h"
#include "document/objects/style_properties.h"
#include "editing/action_codes.h"
#include "editing/action_factory.h"
#include "editing/action_messages.h"
#include "editing/action_ref.h"
#include "editing/action_settings.h"
#include "editing/action_target.h"
#include "editing/key_translator.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/keyword_catalog.h"
#include "foundation/setting_ids.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"
#include "support/test_style_table.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The message every action of fixed arguments sends.
TEST_F(ActionTest, FixedActionsSendTheirMessages) {
    struct Case {
        int code;
        // The expected message as text: its number first, then its arguments in order. In an
        // insertion the pair in parentheses names what is inserted, so "10 (10,1) 5" is message 10
        // for a space with the value 5.
        const char* sent;
    };
    // Moving and extending share a message where the last number tells them apart. Page up is "100
    // 0 0" and extends as "100 0 1"; start of document is "64 1" and extends as 65537, which is
    // 65536 + 1. A changed number here changes what the receiver of the message does.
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
        // The record grows across the loop. Without this the second case would find two messages
        // and the size check below would fail.
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent));
        // This must stop the test rather than just report, because the next lines read element 0.
        ASSERT_EQ(m_document.m_received.size(), 1u);
        EXPECT_EQ(m_document.m_received[0].mode, EDIT_MESSAGE_NOW);
        // An action passes on the target it was executed for, so the receiver knows which host
        // asked.
        EXPECT_EQ(m_document.m_received[0].message.GetTarget(), Target());
    }
}

// The object factory reads every insertion as the object the action names, with its values.
TEST_F(ActionTest, InsertionsAreRequestsTheObjectFactoryUnderstands) {
    // value1 is compared with values[1] of the decoded request, the first value after the pair:
    // 57474 for the braces, whose message is "10 (4,1) 57474 57492".
    struct Case {
        int code;
        int kind;
        unsigned value1;
    };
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
        // The matrix action sends no values when it has no parameter ("10 (2,1)"), yet 2 is
        // expected here, so the decoder supplies a default for what the message leaves out.
        EXPECT_EQ(request.values[1], c.value1);
    }
    ClearSent();
    // A function goes by its name and not by a number alone, so the keyword route is used and the
    // decoded name is compared too.
    ASSERT_TRUE(InsertKeywordText("sin", Target()));
    CObjectRequest function;
    ASSERT_TRUE(DecodeObjectRequest(m_document.m_received[0].message, function, nullptr));
    EXPECT_EQ(function.kind, FUNCTION);
    EXPECT_EQ(function.name, "sin");
}

TEST_F(ActionTest, ActionsReachTheApplicationWithoutADocument) {
    // With an active document the same action is recorded by the document, as the table of fixed
    // actions shows. Without one it must still arrive, this time at the application itself.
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
        // Both loops run the same three codes, so a difference between the two expected lists
        // comes from the settings changed between them.
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent)) << c.code;
    }
    // The bar setting becomes the fraction's first value and the size setting its second, so "1 0"
    // turns into "2 1".
    SetSetting(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, 2);
    SetSetting(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 1);
    SetSetting(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, 3);
    // Math editing changes the display's value from 6 to 0; the other two actions take their
    // values from their own sections.
    SetSetting(SECTION_MATH, KEY_MATH_EDITING, 1);
    for (const Case& c : {Case{ACT_INSERT_FRACTION, "10 (3,1) 2 1"}, Case{ACT_INSERT_RADICAL, "10 (5,1) 3"},
                          Case{ACT_INSERT_DISPLAY, "10 (14,1) 0"}}) {
        ClearSent();
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), OneMessage(c.sent)) << c.code;
    }
}

// Null settings are allowed. The results equal those of the schema's defaults, so the built-in
// values and the schema have to be changed together. The record is not cleared between the three
// calls, which lets one list check their order as well.
TEST_F(ActionTest, WithoutSettingsTheFractionIsBarredAndTheDisplayPlain) {
    CActionRef(ACT_INSERT_FRACTION, nullptr).Execute(Target());
    CActionRef(ACT_INSERT_RADICAL, nullptr).Execute(Target());
    CActionRef(ACT_INSERT_DISPLAY, nullptr).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (3,1) 1 0", "10 (5,1) 0", "10 (14,1) 6"}));
}

TEST_F(ActionTest, AParagraphStepCarriesItsCount) {
    CActionRef ref(ACT_PARAGRAPH_STEP_COUNT, &Settings());
    // Only the text setter is open to callers of a reference; the count stays 1.
    EXPECT_FALSE(ref.SetParamText("5"));
    // A refused text does not disable this action: it still runs with the count it was made with.
    // A refused matrix size behaves differently and sends nothing.
    ref.Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("49 0 i1"));
}

TEST_F(ActionTest, FKeyTagsSendTheirNumberAndNothingWithoutOne) {
    CActionRef tag(ACT_FKEY_TAG, &Settings());
    ASSERT_TRUE(tag.SetParamText("1792"));
    tag.Execute(Target());
    // The second reference never gets a number. The expected list holds one message, which shows
    // that executing it added nothing.
    CActionRef empty(ACT_FKEY_TAG, &Settings());
    empty.Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("12 1792"));
}

TEST_F(ActionTest, InsertTeXCharInsertsItsKeyword) {
    CActionRef ref(ACT_INSERT_TEX_CHAR, &Settings());
    ASSERT_TRUE(ref.SetParamText("Theta"));
    ref.Execute(Target());
    // A character has its own code as the first number of the pair and 0 as the second, where the
    // objects have 1. Theta is 920, hexadecimal 398.
    EXPECT_EQ(Sent(), OneMessage("10 (920,0) 0"));
}

// Smart space: what it becomes after the object at the caret, by the two settings and the mode.
TEST_F(ActionTest, SmartSpaceFollowsTheObjectAtTheCaret) {
    struct Case {
        const char* what;
        // The object the document reports at the caret, as its kind and its type: {10, 6} is a
        // space of type 6. No value means nothing is there.
        std::optional<CScriptedDocument::CaretObject> atCaret;
        int toggles;
        int width;
        bool math;
        const char* sent;
    };
    // The expected text is the second of two messages. With toggling on, a space of type 6 or 0 at
    // the caret switches the mode instead of adding a space: text goes to math (27 2), math to
    // text (27 1). With toggling off, the type 6 space gives "87 3". Otherwise an ordinary space
    // is inserted, and the width is added in math only: width 2 gives "10 (10,1) 0 2" in math but
    // "10 (10,1) 0" in text.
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
        // Both settings, the mode and the caret object are set anew for each case, so no case
        // depends on the one before it.
        m_document.m_caretObject = c.atCaret;
        SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, c.toggles);
        SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, c.width);
        // Value 0 of the input state is the mode at the caret: 1 for math, 0 for text.
        m_input.SetValue(0, c.math ? 1 : 0);
        CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
        // The message "45 1" goes out before the smart space is decided, whatever the outcome.
        EXPECT_EQ(Sent(), (std::vector<std::string>{"45 1", c.sent}));
    }
}

TEST_F(ActionTest, SmartSpaceInAPlainSpaceTagIsAlwaysOrdinary) {
    CTestStyleTable styles;
    m_document.m_styles = &styles;
    const uint16_t tag = styles.FindOrAddTag("verbatimlike");
    // The action finds the tag at the caret through this input state value and then looks up the
    // tag's class flags in the document's style table.
    m_input.SetAltValue(1, tag);
    m_input.SetValue(0, 1);
    m_document.m_caretObject = CScriptedDocument::CaretObject{10, 0};
    SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, 1);
    SetSetting(SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 2);
    // First the control run: without flag 0x100 the space at the caret toggles math back to text,
    // as in the table above.
    styles.SetTagProperty(tag, PROP_CLASS_FLAGS, 0x001, 0);
    CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"45 1", "27 1"}));

    ClearSent();
    // Only bit 0x100 is added; caret, mode and settings stay. The action now inserts an ordinary
    // space without sending "45 1" first, and it leaves out the width 2 although the mode is math.
    styles.SetTagProperty(tag, PROP_CLASS_FLAGS, 0x101, 0);
    CActionRef(ACT_INSERT_SMART_SPACE, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("10 (10,1) 0"));
}

TEST_F(ActionTest, SplitTriesADefaultSpaceWhereItCannotSplit) {
    // A scripted answer of 1 means that the document carried the command out, so no further
    // message follows.
    m_document.m_answers[CMD_SPLIT] = 1;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("22"));

    ClearSent();
    m_document.m_answers[CMD_SPLIT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    // After a refused split the action sends "87 5" and then tries the split once more. It does
    // not beep, although the scripted answer refuses the second try too.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "87 5", "22"}));
    EXPECT_EQ(m_presenter.m_beeps, 0);
}

TEST_F(ActionTest, SplitInAReadOnlyDocumentClicksAndBeepsWhenThatFailsToo) {
    // Being read-only replaces the default space by another fallback: "115" is sent instead of "87
    // 5", and the split is not tried again.
    m_document.m_readOnly = true;
    m_document.m_answers[CMD_SPLIT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "115"}));
    EXPECT_EQ(m_presenter.m_beeps, 0);

    ClearSent();
    // The document had no scripted answer for this command in the first half, and the action took
    // that as success. Answering 0 makes the fallback fail as well, which is the one case here
    // that beeps.
    m_document.m_answers[CMD_ACTIVATE_AT_POINT] = 0;
    CActionRef(ACT_SPLIT, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"22", "115"}));
    EXPECT_EQ(m_presenter.m_beeps, 1);
}

TEST_F(ActionTest, NextFieldAfterTheLastFieldInsertsTheDefaultSpaceOnlyWhenWritable) {
    // An answer of 0 tells the action that there is no further field, and that opens the way to
    // "87 4".
    m_document.m_answers[CMD_NEXT_FIELD] = 0;
    CActionRef(ACT_NEXT_FIELD, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"40", "87 4"}));

    ClearSent();
    // The refusal scripted above is still in force, so the read-only state alone holds back the
    // second message.
    m_document.m_readOnly = true;
    CActionRef(ACT_NEXT_FIELD, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("40"));

    ClearSent();
    m_document.m_readOnly = false;
    // When the move succeeds the fallback must not run, even though the document is writable
    // again.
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
    // The last number of the paste message is bit 0 of the document's flags: 0x801 gives 1, while
    // 0x800 gives 0. A bitmap is not pasted with message 17 but inserted as an object, "10
    // (17,1)".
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
        // The format 0 stands for an empty clipboard, so nothing is put there.
        if (c.format)
            m_clipboard.PutForeign(c.format, "x");
        m_document.m_flags = c.documentFlags;
        CActionRef(ACT_PASTE, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
        // The clipboard is a shared resource, so the action has to leave it closed on every path,
        // including the one that finds nothing to paste.
        EXPECT_FALSE(m_clipboard.IsOpen());
    }
}

TEST_F(ActionTest, ModeKeysRunTheActionTheirSettingChooses) {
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
    // Setting values do not mean the same for each key: 3 does nothing for the math key, sets text
    // mode for the text key and goes to the next field (40) for the insert key. Value 1 is the
    // toggle for all three. In text mode the math key's 1 and 2 send the same message, so these
    // cases cannot tell them apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with " << c.value);
        ClearSent();
        SetSetting(SECTION_INPUT, c.key, c.value);
        CActionRef(c.code, &Settings()).Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ActionTest, TheInsertKeyPastesWhenItsSettingSaysSo) {
    // The paste needs something on the clipboard; with an empty one it would send nothing and look
    // like a key without an action.
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "x");
    SetSetting(SECTION_INPUT, KEY_INPUT_INSERT_KEY, 2);
    CActionRef(ACT_INSERT_KEY, &Settings()).Execute(Target());
    EXPECT_EQ(Sent(), OneMessage("17 - 0"));
}

TEST_F(ActionTest, ModeKeysFallBackWhenTheSettingCannotBeRead) {
    // Math mode makes the math key's fallback visible: a toggle sends "27 1" from here, while
    // setting math mode would send "27 2". The insert key falls back to the next field.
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
    // The moves are bits, one for each direction: 4 allows going to a heading, 2 the next and 1
    // the previous. The refusing cases set the other two bits, such as 3 = 2 + 1 for going to a
    // heading, so a test for "not zero" would not pass.
    const Case cases[] = {
        {ACT_GOTO_HEADING, 4, {"51 0 3"}},     {ACT_GOTO_HEADING, 3, {}},
        {ACT_NEXT_HEADING, 2, {"51 1 7"}},     {ACT_NEXT_HEADING, 5, {}},
        {ACT_PREVIOUS_HEADING, 1, {"51 2 7"}}, {ACT_PREVIOUS_HEADING, 6, {}},
    };
    // Input state value 5 is what the next and previous moves carry as their last number. Going to
    // a heading carries its own parameter instead, hence "51 0 3" without a 7.
    m_input.SetValue(5, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with moves " << c.moves);
        ClearSent();
        m_input.SetValue(6, c.moves);
        CActionRef ref(c.code, &Settings());
        // The next and previous moves refuse a text parameter, so only this code may be given one.
        if (c.code == ACT_GOTO_HEADING) {
            ASSERT_TRUE(ref.SetParamText("3"));
        }
        ref.Execute(Target());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ActionTest, ToggleFollowsTheModeAtTheCaret) {
    // Starting in math gives "27 1" and starting in text gives "27 2". The action reads the mode
    // when it runs and keeps no state of its own between the two references.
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
    // The first two numbers are the size, accepted from 10 by 10 here and refused at 11 or 0. The
    // last two are choices counted from 0: 3 is still accepted, 4 and -1 are not.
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
    // The two choices are sent one higher than they were given, so the list 3, 4, 1, 2 arrives as
    // 3 4 2 3.
    EXPECT_EQ(Sent(), OneMessage("10 (2,1) 3 4 2 3"));
}

TEST_F(ActionTest, ARefusedMatrixIsNotInserted) {
    // The limit comes from the settings: with 12 the 11 rows that were refused by default are
    // accepted, and 13 is now the size that is too large.
    SetSetting(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 12);
    const CCharString rows11[4] = {"11", "2", "0", "0"};
    CActionRef allowed(ACT_INSERT_MATRIX, &Settings());
    EXPECT_TRUE(allowed.SetParamList(rows11));
    const CCharString rows13[4] = {"13", "2", "0", "0"};
    CActionRef ref(ACT_INSERT_MATRIX, &Settings());
    ASSERT_FALSE(ref.SetParamList(rows13));
    // The result of Execute matters here because a matrix action without a parameter does insert
    // one. A refused list must not fall back to that default matrix.
    ref.Execute(Target());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, CodesWithoutAnActionGiveEmptyReferencesThatDoNothing) {
    // The list takes the gap 11 to 14, codes at and past the edges of the editing range, and
    // values far outside it. A code that gets an action later has to leave this list.
    for (const int code : {0, 11, 12, 13, 14, 83, 84, 155, 205, -1, 100000}) {
        SCOPED_TRACE(code);
        CActionRef ref(code, &Settings());
        EXPECT_TRUE(ref.IsEmpty());
        // An empty reference still remembers the code it was asked for, so a caller can tell which
        // one had no action.
        EXPECT_EQ(ref.GetCode(), code);
        EXPECT_FALSE(ref.SetParamText("1"));
        EXPECT_FALSE(ref.SetParamList(nullptr));
        ref.Execute(Target());
        // The string starts with text so that an answer which merely left the caller's value alone
        // would be noticed.
        CCharString value("stale");
        EXPECT_TRUE(ref.GetValueText(value, Target(), 0).IsEmpty());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, EveryEditingCodeHasAnAction) {
    // The gaps agree with the test above: 11 to 14 are skipped here and expected to be empty
    // there. Both places change together when a code is added.
    for (int code = 1; code <= 82; ++code) {
        if (code >= 11 && code <= 14)
            continue;
        EXPECT_FALSE(CActionRef(code, &Settings()).IsEmpty()) << code;
    }
    for (int code = 191; code <= 204; ++code)
        EXPECT_FALSE(CActionRef(code, &Settings()).IsEmpty()) << code;
}

TEST_F(ActionTest, InsertCharTakesItsCodeAsDecimalText) {
    CActionRef ref(ACT_INSERT_CHAR, &Settings());
    ASSERT_TRUE(ref.SetParamText("65"));
    ref.Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (65,0) 0"}));
}

TEST_F(ActionTest, InsertCharWithoutACodeInsertsNothing) {
    // An empty text keeps the code, which is still none: a zero character must not enter the document.
    CActionRef ref(ACT_INSERT_CHAR, &Settings());
    // An empty text is accepted without setting anything, whereas "0" is refused. The guard
    // against inserting nothing therefore has to sit in Execute too.
    EXPECT_TRUE(ref.SetParamText(""));
    ref.Execute(Target());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, InsertCharRefusesCodesThatAreNotOneCharacter) {
    // A code point beyond 16 bits would otherwise be cut to another character.
    for (const char* text : {"0", "-5", "70000", "119808"}) {
        SCOPED_TRACE(text);
        CActionRef ref(ACT_INSERT_CHAR, &Settings());
        // Cut to 16 bits, 70000 would become 4464, 119808 would become 54272 and -5 would become
        // 65531, each a different character from the one asked for.
        EXPECT_FALSE(ref.SetParamText(text));
    }
}

// Which codes take a text parameter: any text, a refused one, or none at all.
TEST_F(ActionTest, TextParametersAreAcceptedWhereTheActionHasOne) {
    struct Case {
        int code;
        bool accepted;
    };
    // The matrix is refused here because it takes its parameter as a list. The fixed insertions
    // such as scripts, fences and the thin space have nothing a text could change.
    const Case cases[] = {
        {ACT_FKEY_TAG, true},
        {ACT_INSERT_TEX_CHAR, true},
        {ACT_INSERT_DISPLAY, true},
        {ACT_INSERT_FRACTION, true},
        {ACT_INSERT_RADICAL, true},
        {ACT_INSERT_SUM, true},
        {ACT_INSERT_PRODUCT, true},
        {ACT_INSERT_INTEGRAL, true},
        {ACT_GOTO_HEADING, true},
        {ACT_INSERT_SUPERSCRIPT, false},
        {ACT_INSERT_SUBSCRIPT, false},
        {ACT_INSERT_EXPANDING_PARENS, false},
        {ACT_INSERT_EXPANDING_VERTS, false},
        {ACT_INSERT_THIN_SPACE, false},
        {ACT_COPY, false},
        {ACT_NEXT_HEADING, false},
        {ACT_INSERT_MATRIX, false},
        {ACT_FILE_SAVE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CActionRef(c.code, &Settings()).SetParamText("7"), c.accepted) << c.code;
}

TEST_F(ActionTest, KeywordTextsInsertWhatTheirKeywordsName) {
    struct Case {
        const char* name;
        const char* sent;
    };
    // Keywords and actions do not send quite the same for one object. The keyword frac sends no
    // bar or size while the fraction action sends "1 0", int lacks the two zeros of the integral
    // action, and a space ends in p, the pointer to its descriptor, which the space actions do not
    // send.
    const Case cases[] = {
        {"Theta", "10 (920,0) 0"},              // a letter
        {"Rightarrow", "10 (8,1) w[8658] 1 3"}, // a relation symbol
        {"acute", "13 (0,0) w[0,769] 2"},       // an accent decorates the item before the caret
        {"vec", "13 (0,0) w[0,8407] 2"},
        {"sum", "10 (6,1) 8721"}, // big operators by their symbols
        {"prod", "10 (6,1) 8719"},
        {"int", "10 (6,1) 8747"},
        {"overline", "10 (9,1) 63078 1"}, // decorations above, and below without the above flag
        {"underline", "10 (9,1) 63085 0"},
        {"underbrace", "10 (9,1) 63089 0"},
        {"fbox", "10 (9,1) 63090 1"},
        {"frac", "10 (3,1)"},
        {"sin", "10 (7,1) \"sin\" 63221"}, // a function carries its name and id
        {"quad", "10 (10,1) 3 p"},         // spaces carry their descriptor
        {"thinspace", "10 (10,1) 5 p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSent();
        EXPECT_TRUE(InsertKeywordText(c.name, Target()));
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.sent}));
    }
}

TEST_F(ActionTest, KeywordTextsWithoutAMeaningHereSendNothing) {
    // Unknown names, big operators outside the inserted range and other class-1 keywords, keywords of no
    // insertable kind.
    for (const char* name : {"nosuchname", "", "TEXTint", "func", "hspace", "root"}) {
        SCOPED_TRACE(name);
        // False tells the caller that the text was not used as a keyword. The check after the loop
        // makes sure that no name sent a message before failing.
        EXPECT_FALSE(InsertKeywordText(name, Target()));
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, ANewLineKeywordInsertsASpaceOfType39WithItsDescriptor) {
    CCharString name;
    // The name is looked up from the id, so the test follows the catalog if the keyword is spelled
    // differently there.
    ASSERT_GT(KeywordIdToString(&m_catalog.Get(), 63112, name), 0);
    ASSERT_TRUE(InsertKeywordText(name, Target()));
    ASSERT_EQ(m_document.m_received.size(), 1u);
    const CCommandMessage& message = m_document.m_received[0].message;
    EXPECT_EQ(Describe(message), "10 (10,1) 39 p");
    CSpaceDescriptor* descriptor = nullptr;
    // The pair is argument 0 and the type argument 1, so the descriptor is argument 2. It is read
    // after the insertion has returned and so has to outlive that call.
    ASSERT_TRUE(message.GetPointer(2, descriptor));
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetType(), 39);
}

// The tests compare just this address. Code under test may hand the pointer on but must not look
// inside it.
CStyleTable* const kStyles = reinterpret_cast<CStyleTable*>(0x3000);

// The questions an action asks about its target reach the application that the target's host answers.
class ActionTargetTest : public ::testing::Test {
protected:
    // The host is left without an application, which the first test relies on; the others connect
    // it themselves. The editor state 5 and the input value 7 differ from the default 0, so a real
    // answer cannot be mistaken for a missing one.
    void SetUp() override {
        m_view.m_editorState = 5;
        m_document.m_styles = kStyles;
        m_document.m_host = &m_host;
        m_input.SetValue(2, 7);
        m_app.m_activeView = &m_view;
        m_app.m_activeDocument = &m_document;
        m_app.m_inputState = &m_input;
    }

    CFakeApp m_app;
    CFakeView m_view;
    CFakeDocument m_document;
    CInputState m_input;
    CRecordingDocumentHost m_host;
};

} // namespace

TEST_F(ActionTargetTest, AHostWithoutApplicationGetsTheDefaults) {
    // A null target and a host without an application must give the same defaults, so callers need
    // no check of their own before asking.
    for (CDocumentHost* target : {static_cast<CDocumentHost*>(nullptr), static_cast<CDocumentHost*>(&m_host)}) {
        EXPECT_EQ(DocumentOfTarget(target), nullptr);
        EXPECT_EQ(TargetInputState(target), nullptr);
        EXPECT_EQ(InputStateValue(target, 2), 0);
        EXPECT_EQ(ActiveStyleTable(target), nullptr);
        EXPECT_EQ(ActiveEditorState(target), 0);
        // There is nowhere to show the text, so the call has to do nothing. The application's list
        // is checked after the loop.
        ShowTargetStatus(target, 3, "shown", false);
    }
    EXPECT_TRUE(m_app.m_statusTexts.empty());
}

TEST_F(ActionTargetTest, TheHostsApplicationAnswers) {
    m_host.m_app = &m_app;
    EXPECT_EQ(DocumentOfTarget(&m_host), &m_document);
    EXPECT_EQ(TargetInputState(&m_host), &m_input);
    EXPECT_EQ(InputStateValue(&m_host, 2), 7);
    EXPECT_EQ(ActiveStyleTable(&m_host), kStyles);
    EXPECT_EQ(ActiveEditorState(&m_host), 5);
    ShowTargetStatus(&m_host, 3, "shown", false);
    ASSERT_EQ(m_app.m_statusTexts.size(), 1u);
    EXPECT_EQ(m_app.m_statusTexts[0].pane, 3);
    EXPECT_EQ(m_app.m_statusTexts[0].text, "shown");
}

TEST_F(ActionTargetTest, TheActiveDocumentIsTheTargetsOnlyWhenItsHostIsTheTarget) {
    // This host shares the application, but the active document belongs to m_host. The document is
    // therefore not this target's, and the read-only question is answered with false. Styles and
    // input state are reached through the application, so the style table is still found.
    CRecordingDocumentHost other;
    other.m_app = &m_app;
    EXPECT_EQ(DocumentOfTarget(&other), nullptr);
    EXPECT_FALSE(IsTargetReadOnly(&other));
    EXPECT_EQ(ActiveStyleTable(&other), kStyles) << "the styles are the active document's";
}

namespace {

// A document whose view hands every editing message to one edit range, as the editor controller does with the
// messages that an edit range carries out.
class CRangeDocument : public CFakeDocument {
public:
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        // The base class is called to record the message. Its answer is dropped, because the edit
        // range decides whether the message was carried out, and actions such as the split choose
        // their fallback by that answer.
        CFakeDocument::HandleCommandMessage(mode, message);
        return m_range->ApplyEdit(message, *m_layout) ? 1 : 0;
    }

    // Both pointers are borrowed and used without a check, so they have to be set before the first
    // message arrives. The test fixture owns the range.
    CEditRange* m_range = nullptr;
    CLayoutUpdates* m_layout = nullptr;
};

// Keystrokes through the key translator and the editor actions into the paragraphs of a real document.
class ActionEditRangeTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        // The base fixture goes first: the paragraph edge taken next, the layout and the module
        // for the translator come from it.
        EditRangeEditFixture::SetUp();
        // This is the end of paragraph 3, whose text is "abcdef"; typed letters are expected after
        // the f.
        m_range = EdgeAt(3, false);
        m_host.m_app = &m_app;
        m_document.m_host = Target();
        m_document.m_range = m_range.get();
        // The chain is complete once the application knows the document: a stroke names the host,
        // the host leads to the application, and the application to the document that edits the
        // range.
        m_document.m_layout = &m_layout;
        m_app.m_activeDocument = &m_document;
        m_translator = std::make_unique<CKeyTranslator>(&m_module);
    }
    void TearDown() override {
        // The range lets its paragraph go before the document closes.
        m_range.reset();
        EditRangeEditFixture::TearDown();
    }

    CDocumentHost* Target() { return &m_host; }
    bool Type(char16_t c, int key) {
        CKeyStroke stroke(c, Target());
        // The stroke carries the character itself, and the key that produced it is given
        // separately, so the translator can look at either.
        stroke.m_characterKey = key;
        return m_translator->TranslateKey(stroke);
    }
    // One call is one stroke. Sequences are made of several calls, and the translator keeps what
    // it needs between them.
    bool Press(int key, int modifiers = 0) {
        CKeyStroke stroke(key, Target());
        stroke.SetAlt(modifiers & MOD_ALT);
        stroke.SetCtrl(modifiers & MOD_CTRL);
        stroke.SetShift(modifiers & MOD_SHIFT);
        return m_translator->TranslateKey(stroke);
    }

    std::unique_ptr<CEditRange> m_range;
    CRangeDocument m_document;
    std::unique_ptr<CKeyTranslator> m_translator;
    CRecordingDocumentHost m_host;
};

TEST_F(ActionEditRangeTest, TypingDeletingAndEnterEditTheParagraphs) {
    ASSERT_TRUE(Type(u'x', LetterKey('X')));
    ASSERT_TRUE(Type(u'y', LetterKey('Y')));
    EXPECT_EQ(Body(3), "abcdefxy");
    ASSERT_TRUE(Press(KEY_BACKSPACE));
    EXPECT_EQ(Body(3), "abcdefx");
    ASSERT_TRUE(Press(KEY_ENTER));
    // Enter splits at the caret, which stands at the end of paragraph 3. The new paragraph 4 is
    // empty and takes the z, and "middle" moves from 4 to 5.
    EXPECT_EQ(RecordCount(), 11);
    ASSERT_TRUE(Type(u'z', LetterKey('Z')));
    EXPECT_EQ(Body(3), "abcdefx");
    EXPECT_EQ(Body(4), "z");
    EXPECT_EQ(Body(5), "middle");
}

TEST_F(ActionEditRangeTest, TheParagraphKeysMoveToTheNextAndPreviousParagraph) {
    const int all = MOD_CTRL | MOD_ALT | MOD_SHIFT;
    ASSERT_TRUE(Press(FunctionKey(11), all));
    EXPECT_EQ(Ordinal(*m_range), 4);
    ASSERT_TRUE(Type(u'w', LetterKey('W')));
    // The caret arrives at the start of the paragraph, so the letter goes before its text.
    EXPECT_EQ(Body(4), "wmiddle");
    ASSERT_TRUE(Press(FunctionKey(12), all));
    // Two presses lead from paragraph 4 to 2 although the caret stood after the w. If the first
    // press merely went back to the start of paragraph 4, the second would end in 3.
    ASSERT_TRUE(Press(FunctionKey(12), all));
    EXPECT_EQ(Ordinal(*m_range), 2);
    ASSERT_TRUE(Type(u'v', LetterKey('V')));
    EXPECT_EQ(Body(2), "vp1");
}

TEST_F(ActionEditRangeTest, AnAccentKeyDecoratesTheLetterBeforeTheCaret) {
    ASSERT_TRUE(Type(u'e', LetterKey('E')));
    // The accent comes after its letter: the e is already in the paragraph and is replaced by one
    // character, hexadecimal e9, rather than followed by a second one.
    ASSERT_TRUE(Press(PunctuationKey('\''), MOD_CTRL));
    ASSERT_TRUE(Press(KEY_CTRL));
    // The paragraph's plain text names characters beyond ASCII by their code.
    EXPECT_EQ(Body(3), "abcdef\\U{e9}");
}

TEST_F(ActionEditRangeTest, AGreekSequenceInsertsItsLetter) {
    ASSERT_TRUE(Press(LetterKey('G'), MOD_CTRL));
    // The stroke of the Ctrl key on its own must not end the sequence begun by Ctrl+G, or the next
    // letter would be typed as a plain Y. Shift+Y gives hexadecimal 398, the same 920 that the
    // keyword Theta inserts.
    ASSERT_TRUE(Press(KEY_CTRL));
    ASSERT_TRUE(Press(LetterKey('Y'), MOD_SHIFT));
    // A Greek letter typed in text goes into math.
    EXPECT_EQ(Body(3), "abcdef$\\U{398}$");
}

// The option actions over the settings of the resource library's schema and a scripted engine.
class OptionActionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The option actions find the engine session through their target, so it is attached once
        // the base fixture has set the target up.
        Target()->m_session = &m_session;
    }
    int Setting(int section, int key) {
        // The value starts at -1 so that a setting which could not be read does not look like a
        // stored 0.
        int value = -1;
        EXPECT_TRUE(Settings().GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE));
        return value;
    }
    std::string SettingText(int section, int key) {
        CCharString text;
        Settings().GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    // Sets an engine option as the automation property does: executed only when the list is accepted.
    bool SetEngineOption(int option, int value) {
        const CCharString list[2] = {CCharString(std::to_string(option).c_str()),
                                     CCharString(std::to_string(value).c_str())};
        CActionRef ref(ACT_ENGINE_OPTION, &Settings());
        // The result says whether the list was accepted, not whether anything was stored: for
        // another engine the list is accepted and nothing changes.
        if (!ref.SetParamList(list))
            return false;
        ref.Execute(Target());
        return true;
    }
    std::string EngineOption(int option) {
        CCharString text;
        return CActionRef(ACT_ENGINE_OPTION, &Settings()).GetValueText(text, Target(), option).GetString();
    }
    // No caller asks an action for its document value but the test: it asks a fresh action made by the factory.
    std::string DocumentValue(int code) {
        CCharString text;
        // The returned string is built before the temporary action and the local text are
        // destroyed, so no pointer into them leaves the function.
        return MakeEditAction(code, &Settings())->GetDocumentValueText(text, Target()).GetString();
    }
    void RunText(int code, const char* text) {
        CActionRef ref(code, &Settings());
        // A failed assertion leaves just this helper. The calling test goes on, and its later
        // checks may fail as a result.
        ASSERT_TRUE(ref.SetParamText(CCharString(text)));
        ref.Execute(Target());
    }

    CScriptedCasSession m_session;
};

TEST_F(OptionActionTest, DisplayDigitsAreCheckedAgainstTheComputeDigitsLastSet) {
    // The order of calls is the point here. Compute digits of 10 make 20 and 11 too many for
    // options 2 and 3, while 10 itself is accepted. Raising the compute digits to 30 then lets
    // option 3 take 20.
    ASSERT_TRUE(SetEngineOption(1, 10));
    EXPECT_EQ(Setting(SECTION_MAPLE, 816), 10);
    EXPECT_EQ(EngineOption(1), "10");
    EXPECT_FALSE(SetEngineOption(2, 20));
    EXPECT_TRUE(SetEngineOption(2, 10));
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 799), 10);
    EXPECT_FALSE(SetEngineOption(3, 11));
    ASSERT_TRUE(SetEngineOption(1, 30));
    EXPECT_TRUE(SetEngineOption(3, 20));
    // Refused values leave no trace in the log. Option 1 reaches the engine as its option 8, and
    // options 2 and 3 are passed on as user options under their own numbers.
    EXPECT_EQ(m_session.Logged(""), (std::vector<std::string>{"engine 8 10", "user 2 10", "engine 8 30", "user 3 20"}));
}

TEST_F(OptionActionTest, EachOptionHasItsRange) {
    struct Case {
        int option;
        int value;
        bool accepted;
    };
    // Option 1 ends at 1000, option 4 at 100 and option 5 at 3, each tried at the limit and one
    // above it. Options 0 and 6 cannot be set through this action.
    const Case cases[] = {
        {1, 0, false}, {1, 1000, true}, {1, 1001, false}, {4, 100, true}, {4, 101, false},
        {5, 3, true},  {5, 4, false},   {5, -1, false},   {6, 1, false},  {0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetEngineOption(c.option, c.value), c.accepted) << c.option << "=" << c.value;
    // The refused 101 and 4 came after the accepted values, so reading 100 and 3 shows that a
    // refusal does not overwrite what is stored.
    EXPECT_EQ(Setting(SECTION_MAPLE, 817), 100);
    EXPECT_EQ(Setting(SECTION_MAPLE, 818), 3);
    EXPECT_EQ(EngineOption(4), "100");
    EXPECT_EQ(EngineOption(8), "");
    EXPECT_EQ(m_session.Logged("engine"), (std::vector<std::string>{"engine 8 1000", "engine 9 100", "engine 10 3"}));
}

TEST_F(OptionActionTest, EngineOptionsAreOnlySetForMaple) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_TRUE(SetEngineOption(1, 12));
    // The setting holds 10 and not the 12 that was accepted, and the session heard nothing.
    EXPECT_EQ(Setting(SECTION_MAPLE, 816), 10);
    EXPECT_TRUE(m_session.m_log.empty());
}

TEST_F(OptionActionTest, AComputationOptionIsSetWhenItChanges) {
    RunText(ACT_COMPUTE_OPTION_1, "1");
    // This option stores the text "1" as 2, and its document value reads back as the stored 2.
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 803), 2);
    // The text is accepted, but the stored 2 stays and the log gets no second entry for option 1.
    // The engine is told of changes only.
    RunText(ACT_COMPUTE_OPTION_1, "5");
    RunText(ACT_COMPUTE_OPTION_5, "1");
    RunText(ACT_COMPUTE_OPTION_0, "0");
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 805), 1);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 802), 0);
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"user 1 2", "user 5 1", "user 0 0"}));
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_1), "2");
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_4), "0");
    // This code accepts a text like its neighbours but has no option behind it, so its value stays
    // 0.
    RunText(ACT_COMPUTE_OPTION_NONE, "1");
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_NONE), "0");
}

TEST_F(OptionActionTest, PictureFlagsReportWhatWasSet) {
    RunText(ACT_PICTURE_OPTION_FLAGS, "3");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_OPTION_FLAGS), "3");
    // Going from 3 to 1 shows that the flags are replaced. If they were added to the old ones, the
    // value would still be 3.
    RunText(ACT_PICTURE_OPTION_FLAGS, "1");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_OPTION_FLAGS), "1");
    RunText(ACT_PICTURE_PLACEMENT, "2");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "2");
    RunText(ACT_PICTURE_PLACEMENT, "0");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "0");
    for (const char* mode : {"0", "1", "2"}) {
        RunText(ACT_PICTURE_DISPLAY_MODE, mode);
        EXPECT_EQ(DocumentValue(ACT_PICTURE_DISPLAY_MODE), mode);
    }
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "0") << "the display mode keeps the placement";
    // The refused values are tried on references that are never executed, so they add nothing to
    // the count of layout messages below: two for the flags, two for the placement and three for
    // the display mode make 7.
    EXPECT_FALSE(CActionRef(ACT_PICTURE_PLACEMENT, &Settings()).SetParamText(CCharString("3")));
    EXPECT_FALSE(CActionRef(ACT_PICTURE_UNIT, &Settings()).SetParamText(CCharString("0")));
    // Every change has the view laid out again.
    EXPECT_EQ(Sent().size(), 7u);
    EXPECT_EQ(Sent().back(), "46");
}

TEST_F(OptionActionTest, PictureSizesAreTakenInTheUnitOfTheDefaults) {
    // The list is width and then height, and an empty text keeps the stored value. Setting the
    // width to 3 leaves the height at 2.00in.
    const CCharString width[2] = {CCharString("3"), CCharString("")};
    CActionRef size(ACT_PICTURE_SIZE, &Settings());
    ASSERT_TRUE(size.SetParamList(width));
    size.Execute(Target());
    EXPECT_EQ(SettingText(824, 827), "ptb,3.00in,2.00in,0.00in");
    CCharString text;
    EXPECT_STREQ(CActionRef(ACT_PICTURE_SIZE, &Settings()).GetValueText(text, Target(), 0).GetString(), "3.00");
    EXPECT_STREQ(CActionRef(ACT_PICTURE_SIZE, &Settings()).GetValueText(text, Target(), 1).GetString(), "2.00");
    // The first two numbers lie outside the accepted range and the last is no number. The height
    // is left empty so that the width alone causes the refusal.
    for (const char* refused : {"0.01", "23", "x"}) {
        const CCharString list[2] = {CCharString(refused), CCharString("")};
        EXPECT_FALSE(CActionRef(ACT_PICTURE_SIZE, &Settings()).SetParamList(list)) << refused;
    }
    const CCharString none[2] = {CCharString(""), CCharString("")};
    // With neither side given there is nothing to set, and the list is refused instead of accepted
    // as a change without effect.
    EXPECT_FALSE(CActionRef(ACT_PICTURE_SIZE, &Settings()).SetParamList(none));

    RunText(ACT_PICTURE_UNIT, "2");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_UNIT), "2");
    const CCharString height[2] = {CCharString(""), CCharString("2.54")};
    CActionRef centimetres(ACT_PICTURE_SIZE, &Settings());
    ASSERT_TRUE(centimetres.SetParamList(height));
    centimetres.Execute(Target());
    // Changing the unit converts the sizes and does not just relabel them: 3.00in becomes 3 * 2.54
    // = 7.62cm. The new height is then read in centimetres.
    EXPECT_EQ(SettingText(824, 827), "ptb,7.62cm,2.54cm,0.00cm");
}

TEST_F(OptionActionTest, PictureDefaultsReadBackWhatTheyWrite) {
    struct Case {
        const char* value;
        const char* options;
        int placement;
        int unit;
        int width;
        int height;
        const char* saved;
    };
    // Sizes are held at 1440 to the inch: 3.00in is 4320, 4.00cm is 4 / 2.54 * 1440 = 2268 after
    // rounding, and 12.00bp is 240. In the bp case the height's 6.00pt counts as 6 bp and gives
    // 120. The word ptb reads as 0x00E0, also when it is missing beside d or i, which add 2 and 1;
    // saving then writes it out, so "d" comes back as "dptb".
    const Case cases[] = {
        {",,,", "", 0x00E0, 4150, 4320, 2880, "ptb,3.00in,2.00in,0.00in"},
        {"ptb,4.00cm,2.00cm,0.00cm", "s", 0x00E0, 4151, 2268, 1134, "ptb,4.00cm,2.00cm,0.00cm"},
        // The height and offset are read in the width's unit, whatever their own words say.
        {"ptb,4.00cm,2.00in,0.00in", "", 0x00E0, 4151, 2268, 1134, "ptb,4.00cm,2.00cm,0.00cm"},
        // Items a short value lacks take their defaults.
        {"d,1.00in", "", 0x00E2, 4150, 1440, 2880, "dptb,1.00in,2.00in,0.00in"},
        {"", "", 0x00E0, 4150, 4320, 2880, "ptb,3.00in,2.00in,0.00in"},
        {"i,12.00bp,6.00pt,0.00bp", "bc", 0x00E1, 4153, 240, 120, "iptb,12.00bp,6.00bp,0.00bp"},
        {"fhwX", "fmbcD", 0x0314, 4150, 4320, 2880, "fhwX,3.00in,2.00in,0.00in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Settings().SetString(824, 827, CCharString(c.value), SETTINGS_LEVEL_USER));
        ASSERT_TRUE(Settings().SetString(824, 829, CCharString(c.options), SETTINGS_LEVEL_USER));
        // A new record for each case keeps values of the previous one from filling the gaps of a
        // short text.
        CFrameDefaultsRecord defaults;
        defaults.Load(&Settings());
        EXPECT_EQ(defaults.GetPlacement(), c.placement);
        EXPECT_EQ(defaults.GetUnitId(), c.unit);
        EXPECT_EQ(defaults.GetWidth(), c.width);
        EXPECT_EQ(defaults.GetHeight(), c.height);
        EXPECT_TRUE(defaults.Save(&Settings()));
        // The saved text is the full form, with four items, two decimals and one unit throughout,
        // so it can differ from the text that was loaded. The options text has to come back
        // unchanged.
        EXPECT_EQ(SettingText(824, 827), c.saved);
        EXPECT_EQ(SettingText(824, 829), c.options);
    }
}

} // namespace

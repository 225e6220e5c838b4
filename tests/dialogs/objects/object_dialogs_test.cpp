/*
 * Checks the dialogs for spaces, rules, breaks, fractions and function names together with the
 * settings they remember. A test usually stores a text, opens a dialog through a command or
 * request, acts on its controls in m_answer, and then compares the stored text with the answer the
 * view recorded. The two are checked separately because a dialog may remember a value that it
 * leaves out of the answer. Answers add up over several runs within one test, so the second run is
 * read at index 1.
 */
#include "object_dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/tile_picker.h"
#include "dialogs/objects/horizontal_space_dlg.h"
#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

namespace {

// Of the eight comma-separated fields, the first is the type, the fifth the width, the sixth the
// fill flag and the eighth the fill style. In the first case these give 17, 65536, 1 and 2. A
// field that is missing or not a number falls back by itself: "17" keeps its type and takes width
// 65536, style 0 and no fill, while an unusable type, such as -1 or x, becomes 1.
TEST_F(ObjectDialogsTest, RememberedHorizontalValuesLoadTheirFieldsAndDefaultsForMissingOnes) {
    ASSERT_NE(OpenText(), nullptr);
    struct Case {
        const char* stored;
        int type;
        int32_t width;
        int style;
        uint8_t fill;
    };
    const Case cases[] = {
        {"17,1,0,0.50in,65536,1,0,2", 17, 65536, 2, 1},
        {"17", 17, 65536, 0, 0},
        {"17,1,0,1in,x,y,z,q", 17, 65536, 0, 0},
        {"-1", 1, 65536, 0, 0},
        {"", 1, 65536, 0, 0},
        {"x,1", 1, 65536, 0, 0},
    };
    for (const Case& c : cases) {
        Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE, c.stored);
        CSpaceDescriptor descriptor;
        CHorizontalSpaceDlg::LoadDefaults(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE, descriptor);
        EXPECT_EQ(descriptor.descType, c.type) << c.stored;
        EXPECT_EQ(descriptor.fillAmount, c.width) << c.stored;
        EXPECT_EQ(descriptor.fillKind, c.style) << c.stored;
        EXPECT_EQ(descriptor.isFill, c.fill) << c.stored;
    }
    // Unusable stored text is replaced silently, without a message.
    EXPECT_TRUE(Shown().empty());
}

// The width field is a factor scaled by 65536, so 65536 shows as "1.00" and typing 2.50 stores
// 163840. Accepting the first dialog unchanged must write back the same text and answer 26 in slot
// 1. With the factor 2.50 the style field drops from 2 to 0 and the answer becomes 21, though the
// fill flag stays 1.
TEST_F(ObjectDialogsTest, ARememberedDotFillOpensAsAFillAndAFactorOtherThanOneTurnsItIntoAPlainSpace) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE, "17,1,0,0.50in,65536,1,0,2");
    bool fillShown = false;
    QString factorShown;
    m_answer = [&](QDialog& dialog) {
        fillShown =
            Control<QRadioButton>(dialog, 6087)->isChecked() && Control<QRadioButton>(dialog, 6090)->isChecked();
        factorShown = Control<QLineEdit>(dialog, 6036)->text();
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_HORIZONTAL_SPACE));
    EXPECT_TRUE(fillShown);
    EXPECT_EQ(factorShown.toStdString(), "1.00");
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE), "17,1,0,0.50in,65536,1,0,2");
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 26u);

    // Starts as true so that the false expected below can only come from the dialog.
    bool stylesEnabled = true;
    m_answer = [&](QDialog& dialog) {
        auto* factor = Control<QLineEdit>(dialog, 6036);
        factor->selectAll();
        // Typed keys make the line edit emit textEdited as for a user, which setText would not;
        // selecting everything first makes them replace the old text.
        QTest::keyClicks(factor, "2.50");
        stylesEnabled = Control<QGroupBox>(dialog, 6002)->isEnabled();
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_HORIZONTAL_SPACE));
    EXPECT_FALSE(stylesEnabled);
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE), "17,1,0,0.50in,163840,1,0,0");
    ASSERT_EQ(view->m_answers.size(), 2u);
    EXPECT_EQ(Slot(view->m_answers[1], 1), 21u);
}

// OK is pressed twice in one dialog. 23 inches is over the limit, so the first press is rejected
// with a message and the dialog stays usable; -22 lies exactly on the lower limit and is accepted.
// Changing the unit in between converts the number, not the length: -22 inches times 72 is -1584
// points, which is also how it is remembered.
TEST_F(ObjectDialogsTest, ACustomLengthBeyondTheRangeIsRefusedNamingItsLabelAndAUnitChangeKeepsTheLength) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE, "17,1,0,1.00in,65536,0,0,0");
    std::vector<int> results;
    QString inPoints;
    m_answer = [&](QDialog& dialog) {
        auto* length = Control<QLineEdit>(dialog, 6035);
        length->selectAll();
        QTest::keyClicks(length, "23");
        results.push_back(PressOk(dialog));
        length->selectAll();
        QTest::keyClicks(length, "-22");
        auto* unit = Control<QComboBox>(dialog, 6132);
        unit->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        Q_EMIT unit->activated(3);
        inPoints = length->text();
        results.push_back(PressOk(dialog));
        return dialog.result();
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_HORIZONTAL_SPACE));
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "\"Length\" must be from -22.00 to 22.00 inches.");
    EXPECT_EQ(inPoints.toStdString(), "-1584");
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE), "17,1,0,-1584.00pt,65536,0,0,0");
}

// The test stores no sizes beforehand, so width 1 and height 12 are what a new rule offers. A
// height of -1 is refused and the dialog stays open for the correction to 12. The remembered text
// puts the raise before the other two: 0.00pt, then the width 1.00pt, then the height 12.00pt.
TEST_F(ObjectDialogsTest, ANewRuleOffersItsOwnSizesRemembersThemRaiseFirstAndRefusesANegativeHeight) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    QString width;
    QString height;
    int refused = -1;
    m_answer = [&](QDialog& dialog) {
        width = Control<QLineEdit>(dialog, 6036)->text();
        height = Control<QLineEdit>(dialog, 6037)->text();
        auto* edit = Control<QLineEdit>(dialog, 6037);
        edit->selectAll();
        QTest::keyClicks(edit, "-1");
        refused = PressOk(dialog);
        edit->selectAll();
        QTest::keyClicks(edit, "12");
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_RULE));
    EXPECT_EQ(width.toStdString(), "1");
    EXPECT_EQ(height.toStdString(), "12");
    EXPECT_EQ(refused, QDialog::Rejected);
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_RULE), "0.00pt,1.00pt,12.00pt");
}

// One request opens two dialogs in turn: template 6293, where radio 6075 is chosen and accepted,
// then template 6292, which is cancelled. The cancel has to undo the whole choice, so the stored
// "3,0,1" stays and no answer is recorded.
TEST_F(ObjectDialogsTest, ChoosingToInsertThenCancellingTheSpaceDialogKeepsTheClassValueAndInsertsNothing) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    Store(SECTION_INPUT, KEY_INPUT_SECOND_SPACE, "3,0,1");
    std::vector<int> templates;
    m_answer = [&](QDialog& dialog) {
        templates.push_back(static_cast<CZJCustomDlg&>(dialog).GetTemplateId());
        // The callback runs once for each dialog, and the number of templates noted so far tells
        // which one is open.
        if (templates.size() == 1) {
            Control<QRadioButton>(dialog, 6075)->click();
            return PressOk(dialog);
        }
        // The cast keeps both return statements of the lambda at type int, as its deduced return
        // type requires.
        return static_cast<int>(QDialog::Rejected);
    };
    CCommandMessage request(CMD_CHOOSE_SPACE_DEFAULTS, nullptr);
    request.SetUnsigned(0, 3);
    view->ExecuteRequest(request);
    EXPECT_EQ(templates, (std::vector<int>{6293, 6292}));
    EXPECT_EQ(StoredText(SECTION_INPUT, KEY_INPUT_SECOND_SPACE), "3,0,1");
    EXPECT_TRUE(view->m_answers.empty());
}

// Only slot 0 is set. The dialog must still open and, accepted as it stands, answer 1 in slot 1
// and 0 in slot 2.
TEST_F(ObjectDialogsTest, AFractionRequestWithoutItsSlotsAnswersAThinBarOfSizeZero) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    m_answer = PressOk;
    CCommandMessage request(CMD_FRACTION_VARIANT_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    view->ExecuteRequest(request);
    ASSERT_EQ(view->m_answers.size(), 1u);
    const CCommandMessage& answer = view->m_answers[0];
    CValuePair selector;
    answer.GetPair(0, selector);
    EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
    EXPECT_EQ(selector, CValuePair(3, 1));
    EXPECT_EQ(Slot(answer, 1), 1u);
    EXPECT_EQ(Slot(answer, 2), 0u);
}

// Selecting tile 1 on the left picker must select tile 1 on the right one as well, and both
// delimiters then go out in slots 3 and 4. The second run clicks checkbox 6100, after which those
// slots are absent from the answer and read as Slot's 0xDEAD.
TEST_F(ObjectDialogsTest, ALeftDelimiterChoosesItsPairAndDelimitersOffLeaveTheirSlotsOut) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    bool paired = false;
    m_answer = [&](QDialog& dialog) {
        Control<CTilePicker>(dialog, 6204)->Select(1, true);
        paired = Control<CTilePicker>(dialog, 6205)->IsSelected(1);
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_GENERALIZED_FRACTION));
    EXPECT_TRUE(paired);
    m_answer = [&](QDialog& dialog) {
        Control<QCheckBox>(dialog, 6100)->click();
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_GENERALIZED_FRACTION));
    ASSERT_EQ(view->m_answers.size(), 2u);
    EXPECT_EQ(Slot(view->m_answers[0], 3), 0xE081u);
    EXPECT_EQ(Slot(view->m_answers[0], 4), 0xE095u);
    EXPECT_EQ(Slot(view->m_answers[1], 3), 0xDEADu);
    EXPECT_EQ(Slot(view->m_answers[1], 4), 0xDEADu);
    // The remembered tiles are written with the delimiters off as well.
    int left = -1;
    // The second run picks no tile itself, so the 1 read here goes back to the choice made in the
    // first.
    ASSERT_TRUE(g_Settings->GetInt(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_LEFT_TILE, left,
                                   SETTINGS_LEVEL_USER));
    EXPECT_EQ(left, 1);
}

// The chosen break kind, 39, appears both in the answer's slot 1 and as the first stored field;
// the length field is written as "0in" rather than left out.
TEST_F(ObjectDialogsTest, ABreakWithoutALengthRemembersNoLength) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    m_answer = [&](QDialog& dialog) {
        Control<QRadioButton>(dialog, 6080)->click();
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_BREAK));
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_BREAK), "39,0in");
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 39u);
}

// A name of 29 letters enables OK, one of 30 does not, and neither does a name with a plus sign.
// OK is read straight after each setText, so the dialog has to validate on every text change.
// Accepting "erfc" with radio 6076 answers the name in slot 1 and 63230 in slot 2.
TEST_F(ObjectDialogsTest, OkWaitsForAValidNameAndANewFunctionNameJoinsTheUserList) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    std::vector<bool> okEnabled;
    m_answer = [&](QDialog& dialog) {
        auto* name = Control<QLineEdit>(dialog, 6035);
        for (const std::string& text : {std::string(29, 'a'), std::string(30, 'a'), std::string("a+b")}) {
            name->setText(QString::fromStdString(text));
            okEnabled.push_back(OkButton(dialog)->isEnabled());
        }
        name->setText("erfc");
        Control<QRadioButton>(dialog, 6076)->click();
        return PressOk(dialog);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_FUNCTION));
    EXPECT_EQ(okEnabled, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(view->m_answers.size(), 1u);
    CCharString name;
    view->m_answers[0].GetString(1, name);
    EXPECT_STREQ(name.GetString(), "erfc");
    EXPECT_EQ(Slot(view->m_answers[0], 2), 63230u);
    CCharString stored;
    // The new name is expected at index 0 of the user's list, with its kind after a comma.
    ASSERT_TRUE(g_Settings->ReadValue(CSettingsKey(SECTION_MATH_NAMES, CSettingsKey::NO_INDEX, KEY_MATH_NAMES_NAME, 0),
                                      stored, SETTINGS_LEVEL_USER));
    EXPECT_STREQ(stored.GetString(), "erfc,function");
}

} // namespace

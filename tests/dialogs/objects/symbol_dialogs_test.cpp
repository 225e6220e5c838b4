/*
 * Drives the symbol dialogs through a text view and checks the messages they send back. A test
 * first stores in m_answer a callback that plays the user, then opens the dialog by an insert
 * command or by a property request. The dialog has run and closed by the time that call returns,
 * so callbacks copy what they see into locals and the checks follow directly. Answers collect in
 * the view's m_answers, with a pair in slot 0 and the chosen values in the slots after it.
 */
#include "object_dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/tile_picker.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <string>

namespace {

// Clicks a tile as the user does.
void ClickTile(CTilePicker& picker, int tile) {
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, picker.TileRect(tile).center());
}

// Gives -1 when no tile is selected, because 0 is a valid tile.
int SelectedTile(QWidget& dialog, int id) {
    int tile = -1;
    return Control<CTilePicker>(dialog, id)->GetFirstSelected(tile) ? tile : -1;
}

// The fence, decoration, operator, label and accent dialogs as the program registers them; the answers the view
// executes are noted.
class SymbolDialogsTest : public ObjectDialogsTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use m_view without
    // checking it.
    void SetUp() override {
        ObjectDialogsTest::SetUp();
        m_view = OpenText();
        ASSERT_NE(m_view, nullptr);
    }
    static CValuePair Selector(const CCommandMessage& message) {
        CValuePair pair;
        message.GetPair(0, pair);
        return pair;
    }
    static void Remember(int section, int key, int value) {
        // A failed ASSERT leaves only this helper: the test goes on, already marked as failed.
        ASSERT_TRUE(g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }
    // A request of the object as the object sends it: 1 in slot 0 and its values after.
    void Request(int code, std::initializer_list<unsigned> values) {
        // The values fill the slots from 1 in list order: {0xE080, 0xE08B} puts 0xE080 in slot 1
        // and 0xE08B in slot 2.
        CCommandMessage request(code, nullptr);
        request.SetUnsigned(0, 1);
        int n = 1;
        for (unsigned value : values)
            request.SetUnsigned(n++, value);
        m_view->ExecuteRequest(request);
    }
    // The reference points into m_answers, so use it only until that list is cleared or grows.
    const CCommandMessage& OnlyAnswer() const {
        EXPECT_EQ(m_view->m_answers.size(), 1u);
        return m_view->m_answers.back();
    }

    CAnswerRecordingView* m_view = nullptr;
};

TEST_F(SymbolDialogsTest, ANewFenceOffersTheRememberedPairAndAFenceRequestAnswersItsRightCodeAgain) {
    Remember(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, 1);
    Remember(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_RIGHT_TILE, 1);
    std::string caption;
    m_answer = [&](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        return PressOk(dialog);
    };
    ASSERT_TRUE(m_view->GetCommands().Run(ID_INSERT_FENCE));
    EXPECT_EQ(caption, "Fence");
    {
        // The block ends this reference before the second request adds another answer.
        const CCommandMessage& answer = OnlyAnswer();
        EXPECT_EQ(answer.GetCode(), CMD_INSERT_OBJECT);
        EXPECT_EQ(Selector(answer), CValuePair(4, 1));
        EXPECT_EQ(Slot(answer, 1), 0xE081u);
        EXPECT_EQ(Slot(answer, 2), 0xE095u);
    }

    int rightShown = -1;
    m_answer = [&](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        rightShown = SelectedTile(dialog, 6205);
        return PressOk(dialog);
    };
    // Nothing is clicked this time, so OK must return the request's own codes; the remembered pair
    // would give 0xE081 and 0xE095. Right-hand tiles do not follow code order: tile 1 answered
    // 0xE095 above, while 0xE08B is shown as tile 11.
    Request(CMD_FENCE_PROPERTIES, {0xE080, 0xE08B});
    EXPECT_EQ(caption, "Fence Properties");
    EXPECT_EQ(rightShown, 11);
    ASSERT_EQ(m_view->m_answers.size(), 2u);
    EXPECT_EQ(m_view->m_answers[1].GetCode(), CMD_DECORATE);
    EXPECT_EQ(Slot(m_view->m_answers[1], 1), 0xE080u);
    EXPECT_EQ(Slot(m_view->m_answers[1], 2), 0xE08Bu);
}

TEST_F(SymbolDialogsTest, ChoosingALeftDelimiterChoosesItsPartnerAndCancelSendsNothing) {
    int rightShown = -1;
    m_answer = [&](QDialog& dialog) {
        ClickTile(*Control<CTilePicker>(dialog, 6204), 2);
        // Read inside the callback, while the dialog still exists. The start value -1 makes the
        // test fail if the dialog never opens.
        rightShown = SelectedTile(dialog, 6205);
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(m_view->GetCommands().Run(ID_INSERT_FENCE));
    EXPECT_EQ(rightShown, 2);
    EXPECT_TRUE(m_view->m_answers.empty());
}

TEST_F(SymbolDialogsTest, ADecorationAnswersItsKeywordAndWhetherItLiesAbove) {
    struct Case {
        int tile;
        unsigned keyword;
        unsigned above;
    };
    for (const Case& c : {Case{7, 63085, 0}, Case{6, 63084, 1}}) {
        m_answer = [&](QDialog& dialog) {
            ClickTile(*Control<CTilePicker>(dialog, 6204), c.tile);
            return PressOk(dialog);
        };
        // Each pass starts with an empty list, since OnlyAnswer expects exactly one answer.
        m_view->m_answers.clear();
        ASSERT_TRUE(m_view->GetCommands().Run(ID_INSERT_DECORATION));
        const CCommandMessage& answer = OnlyAnswer();
        EXPECT_EQ(Selector(answer), CValuePair(9, 1));
        EXPECT_EQ(Slot(answer, 1), c.keyword) << c.tile;
        EXPECT_EQ(Slot(answer, 2), c.above) << c.tile;
    }
}

TEST_F(SymbolDialogsTest, AnOperatorRequestShowsItsTileAndAnUnknownCodeAnswersTheIntegral) {
    struct Case {
        unsigned code;
        int tile;
        unsigned answered;
    };
    // 0x2211 selects tile 6 and comes back as it was. 0x41 matches no operator tile, so tile 0 is
    // shown and OK answers 0x222B in its place.
    for (const Case& c : {Case{0x2211, 6, 0x2211}, Case{0x41, 0, 0x222B}}) {
        int shown = -1;
        bool sizeShown = false;
        m_answer = [&](QDialog& dialog) {
            shown = SelectedTile(dialog, 6204);
            sizeShown = Control<QRadioButton>(dialog, 6079)->isChecked();
            return PressOk(dialog);
        };
        m_view->m_answers.clear();
        Request(CMD_OPERATOR_PROPERTIES, {c.code, 1, 2});
        EXPECT_EQ(shown, c.tile);
        EXPECT_TRUE(sizeShown);
        const CCommandMessage& answer = OnlyAnswer();
        EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
        EXPECT_EQ(Selector(answer), CValuePair(6, 1));
        EXPECT_EQ(Slot(answer, 1), c.answered);
        // The request's 1 and 2 come back in both cases, even when the operator code is replaced.
        EXPECT_EQ(Slot(answer, 2), 1u);
        EXPECT_EQ(Slot(answer, 3), 2u);
    }
}

TEST_F(SymbolDialogsTest, ALabelAnswersBelowForItsSecondChoice) {
    m_answer = [&](QDialog& dialog) {
        Control<QRadioButton>(dialog, 6075)->click();
        return PressOk(dialog);
    };
    // The request carries 0, so the 1 in the answer comes from the click.
    Request(CMD_LABEL_PROPERTIES, {0});
    const CCommandMessage& answer = OnlyAnswer();
    EXPECT_EQ(Selector(answer), CValuePair(11, 1));
    EXPECT_EQ(Slot(answer, 1), 1u);
}

// A character request: its units in slot 1, their count in slot 2.
void RequestCharacter(CTesvikView& view, const std::u16string& units) {
    CCommandMessage request(CMD_CHARACTER_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    request.SetWideString(1, units.data(), static_cast<int>(units.size()));
    request.SetUnsigned(2, static_cast<unsigned>(units.size()));
    view.ExecuteRequest(request);
}

std::u16string AnsweredText(const CCommandMessage& answer) {
    char16_t units[8] = {};
    const unsigned count = answer.GetUnsignedOr(2);
    // Eight units leave room for seven and one more after them, so a larger count is refused
    // before the read. A missing count or text gives "(none)", which matches no expected text.
    if (count == 0 || count > 7 || !answer.GetWideString(1, units, static_cast<int>(count) + 1))
        return u"(none)";
    return std::u16string(units, count);
}

TEST_F(SymbolDialogsTest, AnAccentAndItsNegationAnswerInOrderAndASecondClickClearsTheAccent) {
    m_answer = [&](QDialog& dialog) {
        // The accent is clicked before the negation, yet the answer puts U+0338 ahead of U+0301:
        // the order of the marks does not depend on the order of the clicks.
        ClickTile(*Control<CTilePicker>(dialog, 6204), 3);
        Control<QCheckBox>(dialog, 6100)->click();
        return PressOk(dialog);
    };
    RequestCharacter(*m_view, u"a");
    ASSERT_EQ(m_view->m_answers.size(), 1u);
    EXPECT_EQ(Selector(m_view->m_answers[0]), CValuePair('a', 0));
    EXPECT_EQ(AnsweredText(m_view->m_answers[0]), u"a\u0338\u0301");
    EXPECT_EQ(Slot(m_view->m_answers[0], 2), 3u);

    bool shownNegated = false;
    int shownLower = -1;
    m_answer = [&](QDialog& dialog) {
        shownNegated = Control<QCheckBox>(dialog, 6100)->isChecked();
        shownLower = SelectedTile(dialog, 6205);
        auto* upper = Control<CTilePicker>(dialog, 6204);
        // The first click selects upper tile 3 and drops the lower mark U+0327; the second
        // deselects that tile. Only the negation is left, so "a" and U+0338 are answered.
        ClickTile(*upper, 3);
        ClickTile(*upper, 3);
        return PressOk(dialog);
    };
    RequestCharacter(*m_view, u"a\u0338\u0327");
    EXPECT_TRUE(shownNegated);
    EXPECT_EQ(shownLower, 0);
    ASSERT_EQ(m_view->m_answers.size(), 2u);
    EXPECT_EQ(AnsweredText(m_view->m_answers[1]), u"a\u0338");

    // Choosing in one group clears the other.
    m_answer = [&](QDialog& dialog) {
        ClickTile(*Control<CTilePicker>(dialog, 6204), 0);
        return PressOk(dialog);
    };
    // The lower mark U+0327 must give way to the upper U+0302; if both groups kept their choice,
    // the answer would hold two marks.
    RequestCharacter(*m_view, u"a\u0327");
    ASSERT_EQ(m_view->m_answers.size(), 3u);
    EXPECT_EQ(AnsweredText(m_view->m_answers[2]), u"a\u0302");
}

TEST_F(SymbolDialogsTest, ACharacterRequestWithoutItsUnitCountOpensNothing) {
    // Built by hand because RequestCharacter would fill slot 2, the count this test leaves out.
    CCommandMessage request(CMD_CHARACTER_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    request.SetWideString(1, u"a", 1);
    m_view->ExecuteRequest(request);
    EXPECT_EQ(m_runs, 0);
    EXPECT_TRUE(m_view->m_answers.empty());
}

} // namespace

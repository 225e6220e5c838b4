/*
 * Sends property requests for fractions, radicals and matrices to a recording view and checks both
 * what the dialog shows and what the view is answered. Each test first sets m_answer, the callback
 * that plays the user while the dialog is open, then calls ExecuteRequest and reads m_answers. The
 * callback copies dialog state into locals of the test, because the checks run after the dialog
 * has finished. An accepted dialog must yield one CMD_DECORATE answer; a rejected one must yield
 * none.
 */
#include "object_dialogs_fixture.h"

#include "dialogs/controls/tile_picker.h"
#include "foundation/command_codes.h"
#include "foundation/setting_ids.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <initializer_list>
#include <string>

namespace {

// Values fill the slots in order from 0, so {1, 1, 1, part} puts the caption part in slot 3.
CCommandMessage Request(unsigned code, std::initializer_list<unsigned> slots) {
    CCommandMessage request(static_cast<int>(code), nullptr);
    int slot = 0;
    for (unsigned value : slots)
        request.SetUnsigned(slot++, value);
    return request;
}

// Answers hold a pair in slot 0: (3, 1) for the fraction here, (5, 1) for the radical, (2, 1) for
// the matrix.
CValuePair Selector(const CCommandMessage& message) {
    CValuePair selector;
    message.GetPair(0, selector);
    return selector;
}

// The caption part in slot 3 changes the window title alone: 0 gives "Fraction", 1 gives "Fraction
// Properties", and both rounds must produce the same answer. Clicking radio 6076 turns slot 1 from
// the requested 1 into 2, while the untouched slot 2 goes back as 1.
TEST_F(ObjectDialogsTest, AFractionRequestsCaptionPartNamesTheCaptionAndTheChangeIsStillAnswered) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    Store(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, "0");
    for (unsigned part : {0u, 1u}) {
        QString title;
        // The callback holds references to this round's locals, so it has to be set again before
        // each request.
        m_answer = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            Control<QRadioButton>(dialog, 6076)->click();
            return PressOk(dialog);
        };
        view->m_answers.clear();
        CCommandMessage request = Request(CMD_FRACTION_VARIANT_PROPERTIES, {1, 1, 1, part});
        view->ExecuteRequest(request);
        EXPECT_EQ(title.toStdString(), part == 0 ? "Fraction" : "Fraction Properties");
        ASSERT_EQ(view->m_answers.size(), 1u) << "caption part " << part;
        const CCommandMessage& answer = view->m_answers[0];
        EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
        EXPECT_EQ(Selector(answer), CValuePair(3, 1));
        EXPECT_EQ(Slot(answer, 1), 2u);
        EXPECT_EQ(Slot(answer, 2), 1u);
    }
    // The defaults the Insert menu's fraction reads are the options page's, not a changed object's.
    EXPECT_EQ(StoredText(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR), "0");
}

// The request carries the root kind in slot 1 and the caption part in slot 2. Kind n must open
// with tile n selected, and the tile selected at OK is answered: {0, 1, 1} opens on tile 0, picks
// tile 1 and answers 1.
TEST_F(ObjectDialogsTest, ARadicalShowsItsRootKindAndAnswersTheChosenTileOnlyOnOk) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    struct Case {
        unsigned kind;
        unsigned part;
        int choose; // the tile chosen, -1 to keep the one shown
        bool ok;
        const char* title;
        unsigned answered;
    };
    // The stored kind differs from the 0 that the last accepted case answers, so a dialog that
    // wrote its answer to the defaults would be caught at the end of the test.
    Store(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, "1");
    const Case cases[] = {
        {0, 0, -1, true, "Radical", 0}, {1, 0, -1, true, "Radical", 1}, {0, 1, 1, true, "Radical Properties", 1},
        {1, 0, 0, true, "Radical", 0},  {1, 0, 0, false, "Radical", 0},
    };
    for (const Case& c : cases) {
        QString title;
        bool shownSelected = false;
        m_answer = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            auto* picker = Control<CTilePicker>(dialog, 6204);
            shownSelected = picker->IsSelected(static_cast<int>(c.kind));
            if (c.choose >= 0)
                picker->Select(c.choose, true);
            return c.ok ? PressOk(dialog) : static_cast<int>(QDialog::Rejected);
        };
        view->m_answers.clear();
        CCommandMessage request = Request(CMD_RADICAL_PROPERTIES, {1, c.kind, c.part});
        view->ExecuteRequest(request);
        const std::string label = "kind " + std::to_string(c.kind) + " choose " + std::to_string(c.choose);
        EXPECT_EQ(title.toStdString(), c.title) << label;
        EXPECT_TRUE(shownSelected) << label;
        // A rejected case has no answer to index, so it must leave the round before m_answers[0]
        // is read.
        if (!c.ok) {
            EXPECT_TRUE(view->m_answers.empty()) << label;
            continue;
        }
        ASSERT_EQ(view->m_answers.size(), 1u) << label;
        EXPECT_EQ(view->m_answers[0].GetCode(), CMD_DECORATE) << label;
        EXPECT_EQ(Selector(view->m_answers[0]), CValuePair(5, 1)) << label;
        EXPECT_EQ(Slot(view->m_answers[0], 1), c.answered) << label;
    }
    EXPECT_EQ(StoredText(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND), "1");
}

// The alignment word packs the column choice in its high half and the matrix choice in its low
// half, both counted from 1. Radios 6074 to 6076 stand for columns 1 to 3 and 6077 to 6079 for
// matrix 1 to 3, so (2 << 16) | 3 shows 6075 and 6079. Picking 6074 and 6077 answers (1 << 16) |
// 1. In these cases the matrix group is enabled with flags 0x6 and disabled with 0x2.
TEST_F(ObjectDialogsTest, TheAlignmentDialogShowsTheAlignmentWordAndRewritesTheRequestIntoAMatrixChange) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    struct Case {
        unsigned flags;
        unsigned word;
        int columnShown, matrixShown;
        bool matrixEnabled;
        int columnPick, matrixPick; // 0: keep
        bool ok;
        unsigned answered;
    };
    const Case cases[] = {
        // The whole matrix: both groups, the column radio focused.
        {0x6, (2u << 16) | 3, 6075, 6079, true, 6074, 6077, true, (1u << 16) | 1},
        {0x6, (2u << 16) | 3, 6075, 6079, true, 0, 0, true, (2u << 16) | 3},
        // Some cells only: the matrix group is disabled and its old choice goes back.
        {0x2, (3u << 16) | 2, 6076, 6078, false, 6074, 0, true, (1u << 16) | 2},
        // Cells that differ (high half 0) and no matrix alignment read as the first radios.
        {0x6, 0, 6074, 6077, true, 0, 0, true, (1u << 16) | 1},
        {0x6, (2u << 16) | 3, 6075, 6079, true, 6076, 6078, false, 0},
    };
    for (const Case& c : cases) {
        int columnShown = -1;
        int matrixShown = -1;
        bool matrixEnabled = false;
        bool columnFocused = false;
        m_answer = [&](QDialog& dialog) {
            // Two radios are checked at once, one in each group; ids below 6077 belong to the
            // column group. The state is read before the picks below change it.
            for (int id = 6074; id <= 6079; ++id)
                if (Control<QRadioButton>(dialog, id)->isChecked())
                    (id < 6077 ? columnShown : matrixShown) = id;
            matrixEnabled = Control<QRadioButton>(dialog, 6077)->isEnabled() &&
                            Control<QRadioButton>(dialog, 6079)->isEnabled() &&
                            Control<QLabel>(dialog, 6143)->isEnabled();
            // A dialog's focusWidget() is the child that last asked for the focus, so this holds
            // even if the window is not active. The comparison is with the expected id, not with
            // the one just found.
            columnFocused = dialog.focusWidget() == Control<QRadioButton>(dialog, c.columnShown);
            if (c.columnPick)
                Control<QRadioButton>(dialog, c.columnPick)->click();
            if (c.matrixPick)
                Control<QRadioButton>(dialog, c.matrixPick)->click();
            return c.ok ? PressOk(dialog) : static_cast<int>(QDialog::Rejected);
        };
        view->m_answers.clear();
        CCommandMessage request = Request(CMD_ARRAY_PROPERTIES, {c.flags, 0, 0, c.word});
        view->ExecuteRequest(request);
        const std::string label = "word " + std::to_string(c.word) + " flags " + std::to_string(c.flags);
        EXPECT_EQ(columnShown, c.columnShown) << label;
        EXPECT_EQ(matrixShown, c.matrixShown) << label;
        EXPECT_EQ(matrixEnabled, c.matrixEnabled) << label;
        // The focus is checked only when the high half names a column alignment.
        if (c.word >> 16) {
            EXPECT_TRUE(columnFocused) << label;
        }
        // Cancelling must also leave the request's own code as it was, since accepting is what
        // turns it into a matrix change.
        if (!c.ok) {
            EXPECT_TRUE(view->m_answers.empty()) << label;
            EXPECT_EQ(request.GetCode(), CMD_ARRAY_PROPERTIES) << label;
            continue;
        }
        ASSERT_EQ(view->m_answers.size(), 1u) << label;
        const CCommandMessage& answer = view->m_answers[0];
        EXPECT_EQ(answer.GetCode(), CMD_DECORATE) << label;
        EXPECT_EQ(Selector(answer), CValuePair(2, 1)) << label;
        EXPECT_EQ(Slot(answer, 1), c.flags) << label;
        EXPECT_EQ(Slot(answer, 7), 2u) << label;
        EXPECT_EQ(Slot(answer, 8), c.answered) << label;
    }
}

} // namespace

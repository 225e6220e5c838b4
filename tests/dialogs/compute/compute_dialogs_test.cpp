/*
 * Drives the compute dialogs and panels as a user would and checks what they refuse, store and
 * send on. Modal dialogs run inside a menu command: a test sets `m_answer` first, runs the
 * command, then reads the messages from `Shown()` and the values from `g_Settings`. Some dialogs
 * are instead built directly, and then go through `InitDialog`, the typed controls and `PressOk`.
 * Panels are framed windows that stay open after the command returns, so the tests call `Settle`
 * before looking for the frame and again after `Send` or `Close`. Settings and the computation
 * session are reached through globals, and tests that select an engine or add definitions undo
 * that at their end.
 */
#include "../dialogs_fixture.h"

#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "compute/engines/computation_session.h"
#include "dialogs/compute/compute_commands.h"
#include "dialogs/compute/compute_panels.h"
#include "dialogs/compute/definition_check.h"
#include "dialogs/compute/definition_panels.h"
#include "dialogs/compute/fill_matrix_dlg.h"
#include "dialogs/compute/matrix_dlgs.h"
#include "dialogs/compute/statistics_dlgs.h"
#include "dialogs/controls/spin_edit.h"
#include "editing/range_compute.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

namespace {

// Compared as a whole message. A test that accepts a dialog expects this text last, which shows
// that the command went on after the dialog closed.
const char* const NOTHING_TO_COMPUTE =
    "There is no mathematics here to compute. Select it, or place the insertion point in a formula or a display.";

// The controls carry their numeric id in decimal as object name, so id 6035 is looked up as
// "6035". The result is null when no child of type T has that name; most callers dereference it at
// once, while the cancel test uses the null to skip ids a dialog lacks.
template <typename T>
T* ComputeControl(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// The ASSERT leaves only this helper, not the test that called it, so after a wrong id the test
// runs on with the field unchanged. The text replaces whatever the field held.
void TypeComputeText(QWidget& dialog, int id, const char* text) {
    auto* edit = ComputeControl<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromUtf8(text));
}

// Reads at the user level only. "(none)" keeps a value that was never stored apart from one stored
// as empty text.
std::string StoredComputeText(int section, int key) {
    CCharString text;
    if (!g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER))
        return "(none)";
    return text.GetString();
}

// The integer counterpart of `StoredComputeText`; the number comes back as text so that "(none)"
// can stand for a value that is not stored.
std::string StoredComputeInt(int section, int key) {
    int value = 0;
    return g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER) ? std::to_string(value) : "(none)";
}

// The panel of the framed dialog that is open, or null.
template <typename T>
T* OpenPanel(const std::vector<CDlgFrameWnd*>& frames) {
    // Exactly one frame must be open. With none, with two, or with a panel of another type the
    // result is null, so a panel left over from an earlier step makes the next lookup fail.
    return frames.size() == 1 ? dynamic_cast<T*>(frames.front()->GetDialog()) : nullptr;
}

// The paragraph records of the panel's pane, as the pane holds them.
std::string PaneRecords(CDlgView& panel) {
    // Reads pane 0. The length is passed along because the buffer is not taken to end in a zero
    // byte.
    CByteBuffer records;
    panel.Panes().GetPaneRecords(0, records);
    return std::string(reinterpret_cast<const char*>(records.GetData()), records.GetLength());
}

// The compute dialogs as the program installs them, over a document window; each modal run is answered by
// `m_answer`, as a user would.
class ComputeDialogsTest : public AnsweredDialogsTest {
protected:
    // Runs the menu command in the view as the menu does.
    void RunComputeCommand(CTesvikView& view, unsigned command) {
        // The modal dialog opens and closes inside `Run`, so `m_answer` has to be set before this
        // call, and the results can be read as soon as it returns.
        ASSERT_TRUE(view.GetCommands().Run(command)) << command;
    }
};

// Checks the commands that need no dialog: `MakeComputeCommandMessage` alone must fill in the
// message code, the operation in slot 4 and, for some rows, a 1 in slots 0 and 2.
TEST(ComputeCommandTable, EachCommandSendsItsCodeOperationAndSlots) {
    const struct {
        unsigned command;
        int code;
        unsigned operation;
        bool markedSlots; // slots 0 and 2 hold 1
    } cases[] = {
        {7018, CMD_COMPUTE, 20001, false},
        {7021, CMD_COMPUTE, 20005, false},
        {7023, CMD_COMPUTE, 20066, false},
        {7071, REQUEST_POLYNOMIAL_VARIABLES, 20062, false},
        {7077, CMD_COMPUTE, 20072, false},
        {7089, CMD_COMPUTE, 20049, false},
        {7109, CMD_COMPUTE, 20038, false},
        {7078, CMD_PLOT, 20142, true},
        {7086, CMD_PLOT, 20153, true},
        {7110, CMD_PLOT, 20147, false},
        {7117, CMD_PLOT, 20141, false},
        {7008, CMD_CLEAR_DEFINITIONS, 20083, false},
        {7009, CMD_SAVE_DEFINITIONS, 20082, false},
        {7010, CMD_RESTORE_DEFINITIONS, 20078, false},
        {7017, CMD_ENGINE_TEXT, 20166, true},
    };
    for (const auto& row : cases) {
        CCommandMessage message;
        ASSERT_TRUE(MakeComputeCommandMessage(row.command, message)) << row.command;
        EXPECT_EQ(message.GetCode(), row.code) << row.command;
        EXPECT_EQ(message.GetUnsignedOr(4), row.operation) << row.command;
        // Both directions are tested: a row without marked slots must leave slot 0 empty, not
        // merely hold another number there.
        EXPECT_EQ(message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY, row.markedSlots) << row.command;
        if (row.markedSlots) {
            EXPECT_EQ(message.GetUnsignedOr(0), 1u);
            EXPECT_EQ(message.GetUnsignedOr(2), 1u);
        }
    }
    // The commands with dialogs and panels build their messages there.
    for (unsigned command : {7000u, 7001u, 7002u, 7006u, 7011u, 7013u, 7016u, 7087u, 7088u, 7118u}) {
        // A false result tells the caller that no message can be made from the command code alone.
        CCommandMessage message;
        EXPECT_FALSE(MakeComputeCommandMessage(command, message)) << command;
    }
}

// `CheckDefinition` gets the pane's TeX and the engine's text, and answers 0 when they fit. The
// arguments must agree in order as well as in name: f(x,y) with g(y,x) is refused, while a space
// after the comma makes no difference. A function without arguments fits only an engine function
// without arguments.
TEST(ComputeDefinitionCheck, TheFunctionAndTheEngineFunctionTakeTheSameArguments) {
    const struct {
        const char* pane;
        const char* engine;
        unsigned message;
        const char* name;
    } cases[] = {
        {"$f\\left( x,y\\right) $", "g(y,x)", MSG_ID_ARGUMENTS_DIFFER, ""},
        {"$f\\left( x,y\\right) $", "g(x,y)", 0, ""},
        {"$f\\left( x, y\\right) $", "g(x,y)", 0, ""},
        {"$f\\left( x\\right) $", "g(x", MSG_ID_NOT_CLOSED, ""},
        {"$f(x$", "g(x)", MSG_ID_NOT_CLOSED, ""},
        {"$\\func{my2}\\left( t\\right) $", "h(t)", 0, ""},
        {"$\\func{2a}(t)$", "h(t)", MSG_ID_BAD_NAME, "2a"},
        {"$ab(x)$", "h(x)", MSG_ID_BAD_NAME, "ab"},
        {"$\\alpha \\left( s\\right) $", "a(s)", 0, ""},
        {"$\\alpha2(s)$", "a(s)", MSG_ID_BAD_NAME, "\\alpha2"},
        {"$f$", "g", 0, ""},
        {"$f$", "g(x)", MSG_ID_ARGUMENTS_DIFFER, ""},
    };
    for (const auto& row : cases) {
        // `name` is compared on all rows, so it has to be empty unless the function's name itself
        // is refused, as with "2a" or "ab".
        const DefinitionCheck check = CheckDefinition(row.pane, row.engine);
        EXPECT_EQ(check.message, row.message) << row.pane << " " << row.engine;
        EXPECT_EQ(check.name, row.name) << row.pane;
    }
}

TEST_F(ComputeDialogsTest, QuantileRefusesZeroAndOneKeepsTheDialogAndStoresAnAcceptedProbability) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    std::vector<int> results;
    // One run of the dialog takes several presses of OK. A refused press leaves the dialog usable,
    // so the next text can be typed into the same instance.
    m_answer = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "6332");
        for (const char* text : {"0", "1", "half", "0.5"}) {
            TypeComputeText(dialog, CQuantileDlg::EDIT_ID, text);
            results.push_back(PressOk(dialog));
            if (results.back() == QDialog::Accepted)
                break;
            // Clears the result before the next try, so that an acceptance can only come from that
            // press. After "0.5" the loop is left first, and the accepted result is what the modal
            // run returns.
            dialog.setResult(0);
        }
        return dialog.result();
    };
    RunComputeCommand(*view, 7014);
    // A refused press yields 0, so the list reads as three refusals, for "0", "1" and "half",
    // followed by the acceptance of "0.5".
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, QDialog::Accepted}));
    // The caret stands before the formula, so the accepted command finds nothing to compute and says so.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The probability must lie strictly between 0 and 1.",
                                                 "The probability must lie strictly between 0 and 1.",
                                                 "The probability must be a number.", NOTHING_TO_COMPUTE}));
    // The probability is stored as the text that was typed.
    EXPECT_EQ(StoredComputeText(SECTION_QUANTILE, KEY_QUANTILE_PROBABILITY), "0.5");
}

// Runs six dialogs, fills in whatever number fields they have and cancels. Stored values, the
// document and the messages must all be as they were.
TEST_F(ComputeDialogsTest, CancelWritesNothingAndLeavesTheDocumentAlone) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    m_answer = [](QDialog& dialog) {
        // The ids are tried in turn on whichever dialog is open; one that it does not have, or
        // that is not a line edit, is passed over.
        for (const int id : {6035, 6036, 6037, 6038})
            if (auto* edit = ComputeControl<QLineEdit>(dialog, id))
                edit->setText("0.25");
        dialog.reject();
        return dialog.result();
    };
    const std::vector<std::pair<int, int>> stored = {
        {SECTION_QUANTILE, KEY_QUANTILE_PROBABILITY},
        {SECTION_RESHAPE_MATRIX, KEY_RESHAPE_MATRIX_COLUMNS},
        {SECTION_FIT_CURVE, KEY_FIT_CURVE_KIND},
        {SECTION_MOMENT, KEY_MOMENT_ABOUT},
        {SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_FIRST_PARAMETER},
        {SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_LOW},
    };
    // The values are recorded first instead of being assumed absent, so the test holds whatever
    // the settings contain at the start. Integer settings are read as text too, which is enough
    // for a comparison of before and after.
    std::vector<std::string> before;
    for (const auto& [section, key] : stored)
        before.push_back(StoredComputeText(section, key));
    for (unsigned command : {7002u, 7013u, 7014u, 7015u, 7016u, 7087u})
        RunComputeCommand(*view, command);
    // Without this count the test would also pass if the commands opened no dialog at all.
    EXPECT_EQ(m_runs, 6);
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(StoredComputeText(stored[i].first, stored[i].second), before[i]) << stored[i].first;
    auto* document = dynamic_cast<CTesvikDoc*>(view->GetDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsModified());
    // A cancelled command must end silently, without even the message that there is nothing to
    // compute.
    EXPECT_TRUE(Shown().empty());
}

// Only kind 1 evens the count: 5 boxes become 6, while kind 0 keeps 5 and kind 2 keeps 7. Equal
// bounds such as 2 and 2 pass; a low bound of 2 over a high bound of 1, a bound that is no number,
// and a count of 1001 are refused. `storedCount` is not looked at in refused rows.
TEST_F(ComputeDialogsTest, ApproximateAreaEvensTheCountForItsEvenKindAndOrdersTheBounds) {
    const struct {
        int kind;
        const char* count;
        const char* low;
        const char* high;
        bool accepted;
        int storedCount;
    } cases[] = {
        {1, "5", "0", "1", true, 6},  {0, "5", "0", "1", true, 5},  {2, "7", "2", "2", true, 7},
        {0, "5", "2", "1", false, 0}, {0, "5", "a", "1", false, 0}, {0, "1001", "0", "1", false, 0},
    };
    for (const auto& row : cases) {
        // A fresh dialog for each row keeps values from one row out of the next. It is never run
        // modally; `InitDialog` prepares the controls and `PressOk` gives the verdict.
        CApproxAreaDlg dialog(nullptr);
        dialog.InitDialog();
        ComputeControl<QComboBox>(dialog, CApproxAreaDlg::KIND_ID)->setCurrentIndex(row.kind);
        TypeComputeText(dialog, CApproxAreaDlg::COUNT_ID, row.count);
        TypeComputeText(dialog, CApproxAreaDlg::LOW_ID, row.low);
        TypeComputeText(dialog, CApproxAreaDlg::HIGH_ID, row.high);
        EXPECT_EQ(PressOk(dialog) == QDialog::Accepted, row.accepted) << row.count << " " << row.high;
        if (row.accepted) {
            EXPECT_EQ(dialog.BoxCount, row.storedCount);
            EXPECT_EQ(dialog.BoxKind, row.kind);
            EXPECT_EQ(std::string(dialog.HighText.GetString()), row.high);
        }
    }
    // The messages add up over the loop: one for each of the three refused rows and none for the
    // accepted ones.
    EXPECT_EQ(Shown().size(), 3u);
    // Without bounds the bound fields are gone and OK needs nothing more.
    CApproxAreaDlg integral(nullptr);
    // Has to be set before `InitDialog`, which lays out the dialog according to it.
    integral.NoBounds = true;
    integral.InitDialog();
    // `isHidden` is asked because the dialog itself is never shown: `isVisible` would be false for
    // its children in any case and would prove nothing.
    EXPECT_TRUE(ComputeControl<QLineEdit>(integral, CApproxAreaDlg::LOW_ID)->isHidden());
    EXPECT_TRUE(integral.OkButton()->isEnabled());
}

// The same two fields mean different things for each entry of the list, so the limits change with
// `distribution`. The rows try the edges: probability 1 is allowed for entry 1, equal parameters 2
// and 2 are refused for entry 10 but 2 and 3 pass, and 0 is refused where a value must be above 0.
TEST_F(ComputeDialogsTest, RandomNumbersCheckEachDistributionsParameters) {
    const struct {
        int distribution;
        const char* first;
        const char* second;
        const char* refusal; // empty: accepted
    } cases[] = {
        {1, "3", "1", ""},
        {1, "3.5", "1", "The number of trials must be a whole number, 0 or more."},
        {1, "3", "1.5", "The probability must lie between 0 and 1."},
        {10, "2", "2", "The second parameter must be above the first."},
        {10, "2", "3", ""},
        {7, "0", "0", "The second parameter must be above 0."},
        {3, "4", "", ""},
        {3, "0", "", "The parameter must be above 0."},
        {9, "2.5", "", "The degrees of freedom must be a positive whole number."},
        {5, "2", "3.5", "Both parameters must be positive whole numbers."},
        {0, "1", "-1", "Both parameters must be above 0."},
        {4, "x", "", "The parameters must be numbers."},
    };
    for (const auto& row : cases) {
        CRandomNumbersDlg dialog(nullptr);
        dialog.InitDialog();
        ComputeControl<QComboBox>(dialog, CRandomNumbersDlg::LIST_ID)->setCurrentIndex(row.distribution);
        TypeComputeText(dialog, CRandomNumbersDlg::FIRST_ID, row.first);
        TypeComputeText(dialog, CRandomNumbersDlg::SECOND_ID, row.second);
        const bool accepted = PressOk(dialog) == QDialog::Accepted;
        // An empty `refusal` marks a row that must be accepted.
        EXPECT_EQ(accepted, *row.refusal == '\0') << row.distribution << " " << row.first;
        const std::vector<std::string> shown = Shown();
        if (!accepted) {
            // `back()` on an empty list would be undefined, hence the ASSERT. The list also holds
            // the messages of earlier rows, so only its last entry belongs to this one.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), row.refusal);
        } else {
            EXPECT_EQ(dialog.Distribution, row.distribution);
            // A one-parameter distribution stores no second parameter.
            EXPECT_EQ(std::string(dialog.SecondParameter.GetString()), row.second);
        }
    }
}

TEST_F(ComputeDialogsTest, MomentAboutTheMeanStoresMAndAPointMustBeANumber) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    // Both tries happen in one run of the dialog. The value field still holds "a" when the mean is
    // chosen, and OK passes all the same, which shows that the disabled field is no longer
    // checked.
    m_answer = [](QDialog& dialog) {
        ComputeControl<QRadioButton>(dialog, CMomentDlg::POINT_ID)->setChecked(true);
        TypeComputeText(dialog, CMomentDlg::VALUE_ID, "a");
        EXPECT_NE(PressOk(dialog), QDialog::Accepted);
        ComputeControl<QRadioButton>(dialog, CMomentDlg::MEAN_ID)->setChecked(true);
        EXPECT_FALSE(ComputeControl<QLineEdit>(dialog, CMomentDlg::VALUE_ID)->isEnabled());
        return PressOk(dialog);
    };
    RunComputeCommand(*view, 7015);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The point of the moment must be a number.", NOTHING_TO_COMPUTE}));
    // The letter M takes the place of the number that would be stored for a point, so one key
    // holds both choices.
    EXPECT_EQ(StoredComputeText(SECTION_MOMENT, KEY_MOMENT_ABOUT), "M");
    EXPECT_EQ(StoredComputeInt(SECTION_MOMENT, KEY_MOMENT_ORDER), "1");
}

// The stored kinds 0 and 5 match no choice of the dialog and must come back as 1 after OK, while 3
// is kept. The degree field tells which kind the dialog started with, since among these cases it
// is enabled only for 3.
TEST_F(ComputeDialogsTest, AStoredFitKindOutsideTheDialogsStartsOnTheFirst) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    for (const int stored : {0, 5, 3}) {
        g_Settings->SetInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_KIND, stored, SETTINGS_LEVEL_USER);
        bool degreeEnabled = false;
        m_answer = [&](QDialog& dialog) {
            // Copied to a local variable while the dialog is open, because the check comes after
            // the command has returned.
            degreeEnabled = ComputeControl<CSpinEdit>(dialog, CFitCurveDlg::DEGREE_ID)->isEnabled();
            return PressOk(dialog);
        };
        RunComputeCommand(*view, 7013);
        EXPECT_EQ(StoredComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_KIND), stored == 3 ? "3" : "1") << stored;
        EXPECT_EQ(degreeEnabled, stored == 3);
    }
}

// An unreadable bound must stop OK instead of being treated as left out. Leaving both fields empty
// is allowed, and so are equal bounds such as 1 and 1.
TEST_F(ComputeDialogsTest, RandomMatrixBoundsThatAreNotNumbersAreRefusedNotDropped) {
    const struct {
        const char* low;
        const char* high;
        const char* refusal;
    } cases[] = {
        {"a", "5", "The bounds must be numbers."},
        {"1", "x", "The bounds must be numbers."},
        {"5", "1", "The upper bound must not be below the lower bound."},
        {"1", "1", ""},
        {"", "", ""},
    };
    for (const auto& row : cases) {
        CRandomMatrixDlg dialog(nullptr);
        // The starting bounds differ from everything the rows type. After a refusal -3 must still
        // be there, and after an accepted row with empty fields it must have given way to the
        // empty text.
        dialog.LowText = "-3";
        dialog.HighText = "3";
        dialog.InitDialog();
        TypeComputeText(dialog, CRandomMatrixDlg::LOW_ID, row.low);
        TypeComputeText(dialog, CRandomMatrixDlg::HIGH_ID, row.high);
        const bool accepted = PressOk(dialog) == QDialog::Accepted;
        EXPECT_EQ(accepted, *row.refusal == '\0') << row.low << " " << row.high;
        if (accepted) {
            EXPECT_EQ(std::string(dialog.LowText.GetString()), row.low);
        } else {
            EXPECT_EQ(std::string(dialog.LowText.GetString()), "-3");
            EXPECT_EQ(Shown().back(), row.refusal);
        }
    }
}

// The plot commands among them: they insert plot frames.
TEST_F(ComputeDialogsTest, EveryComputeCommandHasAHandler) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    CCommandTarget& commands = view->GetCommands();
    // Walks all 117 codes from 7001 to 7117 without gaps. `HasHandler` only asks, so no dialog
    // opens and no command runs.
    for (unsigned command = 7001; command <= 7117; ++command)
        EXPECT_TRUE(commands.HasHandler(command)) << command;
}

// Follows one request from the view to its panel: the panel copies the request's slots into its
// answer, waits for a variable to be typed, sends, and closes.
TEST_F(ComputeDialogsTest, TheVariablesPanelAnswersItsRequestOnceWithTheRequestsSlots) {
    CTesvikView* view = OpenView("$x+y=3$");
    ASSERT_NE(view, nullptr);
    CCommandMessage request(REQUEST_EXTREMA_VARIABLES, view->GetDocumentEngine());
    // Slot 4 holds the operation, as in the command messages checked above. Slot 7 is set so that
    // its arrival in `panel->Answer` can be tested.
    request.SetUnsigned(4, 20089);
    request.SetUnsigned(7, 1);
    ASSERT_TRUE(view->ExecuteRequest(request));
    Settle();
    const std::vector<CDlgFrameWnd*> frames = OpenFrames();
    ASSERT_EQ(frames.size(), 1u);
    auto* panel = dynamic_cast<CComputeVariablesDlg*>(frames.front()->GetDialog());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), "6331");
    EXPECT_EQ(panel->Purpose, 7);
    EXPECT_EQ(panel->Answer.GetUnsignedOr(7), 1u);
    // OK stays off while the pane is empty and comes on once a variable has been typed.
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    CTesvikView* pane = panel->Panes().GetPaneView(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->hasFocus() || QApplication::focusWidget() == pane);
    QTest::keyClicks(pane, "x");
    Settle();
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    // Sending may delete the panel at once or later. The QPointer turns null when that happens, so
    // the lines after `Send` can tell the two cases apart without touching a deleted object.
    QPointer<CComputeVariablesDlg> watched = panel;
    panel->Send();
    EXPECT_TRUE(!watched || watched->WasSent());
    // A second `Send` in the moment before the frame has closed stands for a double press of OK;
    // it must not keep the panel open.
    if (watched)
        watched->Send();
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(ComputeDialogsTest, IteratesRefusesAStartValueThatIsNotANumber) {
    CTesvikView* view = OpenView("$x^2$");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetCommands().Run(7006));
    Settle();
    ASSERT_EQ(OpenFrames().size(), 1u);
    auto* panel = dynamic_cast<CIteratesDlg*>(OpenFrames().front()->GetDialog());
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->Panes().GetPaneView(0), "x");
    Settle();
    // Mathematics in the pane is not enough here, since the start value is still empty. Any text
    // in that field turns OK on; whether it is a number is checked only in `Send`.
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    TypeComputeText(*panel, CIteratesDlg::START_ID, "a");
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    panel->Send();
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The start value must be a number."}));
    // The refusal keeps the frame open and the panel unsent, which is why `panel` may be used
    // again below for the corrected value.
    ASSERT_EQ(OpenFrames().size(), 1u);
    EXPECT_FALSE(panel->WasSent());
    TypeComputeText(*panel, CIteratesDlg::START_ID, "0.5");
    panel->Send();
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
}

// For a selected matrix the size fields show its shape and are locked, and sending leaves the
// stored size alone. Without a selection the fields start from the stored size and the size sent
// is stored. The order of the two rows matters: the second expects the 2 by 2 size to have
// survived the first.
TEST_F(ComputeDialogsTest, FillingASelectedMatrixKeepsItsShapeAndStoresNoSize) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    g_Settings->SetInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_ROWS, 2, SETTINGS_LEVEL_USER);
    g_Settings->SetInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_COLUMNS, 2, SETTINGS_LEVEL_USER);
    const struct {
        bool selected;
        const char* rows;
        const char* columns;
        const char* storedRows;
    } cases[] = {{true, "3", "4", "2"}, {false, "2", "2", "5"}};
    for (const auto& row : cases) {
        auto panel = std::make_unique<CFillMatrixDlg>(*view);
        if (row.selected) {
            // The editor's answer for a selected 3 by 4 matrix: rows 1 to 3, columns 1 to 4.
            const unsigned answer[] = {2, 0, 1, 1, 3, 4};
            // Slot 1 stays unset. Slots 2 and 3 hold the first row and column and slots 4 and 5
            // the last, which gives 3 - 1 + 1 = 3 rows and 4 - 1 + 1 = 4 columns.
            for (int slot = 0; slot < 6; ++slot)
                if (slot != 1)
                    panel->SelectionAnswer.SetUnsigned(slot, answer[slot]);
        }
        // Taken before the `std::move` below, which hands the panel over and leaves `panel` null.
        // It also shows whether the panel is still alive after `Settle`.
        QPointer<CFillMatrixDlg> opened = panel.get();
        ASSERT_TRUE(CComputePanel::Open(std::move(panel), *view));
        Settle();
        ASSERT_TRUE(opened);
        auto* rows = ComputeControl<CSpinEdit>(*opened, CFillMatrixDlg::ROWS_ID);
        auto* columns = ComputeControl<CSpinEdit>(*opened, CFillMatrixDlg::COLUMNS_ID);
        EXPECT_EQ(rows->text().toStdString(), row.rows);
        EXPECT_EQ(columns->text().toStdString(), row.columns);
        EXPECT_EQ(rows->isEnabled(), !row.selected);
        EXPECT_EQ(columns->isEnabled(), !row.selected);
        // The kinds without an expression need no math in the pane.
        EXPECT_TRUE(opened->OkButton()->isEnabled());
        if (!row.selected)
            rows->setText("5");
        opened->Send();
        Settle();
        EXPECT_TRUE(OpenFrames().empty());
        EXPECT_EQ(StoredComputeInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_ROWS), row.storedRows);
    }
}

TEST_F(ComputeDialogsTest, ShowDefinitionsListsTheDocumentsDefinitionsInAPaneThatCannotBeEdited) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    auto* session = dynamic_cast<CComputationSession*>(g_CasSession);
    ASSERT_NE(session, nullptr);
    const uint16_t docId = static_cast<uint16_t>(session->GetDocumentId(view->GetDocumentEngine()));
    // The first pass, before anything is defined, must show an empty pane; the second must show
    // the one definition stored for this document.
    for (bool defined : {false, true}) {
        // The definition is put straight into the session under this document's id, and its name
        // contains that id too, so no engine is needed.
        if (defined)
            session->StoreDefinition("q" + std::to_string(docId) + "a", 1, "$a=2$", 0, 0, 0, docId, false);
        ASSERT_TRUE(view->GetCommands().Run(7007));
        Settle();
        auto* panel = OpenPanel<CDefinitionsViewDlg>(OpenFrames());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), "6321");
        EXPECT_EQ(panel->Panes().IsPaneEmpty(0), !defined);
        EXPECT_EQ(PaneRecords(*panel).find("$a=2$") != std::string::npos, defined);
        // Typing changes nothing there; OK only closes.
        QTest::keyClicks(panel->Panes().GetPaneView(0), "zz");
        EXPECT_EQ(PaneRecords(*panel).find("zz"), std::string::npos);
        EXPECT_TRUE(panel->OkButton()->isEnabled());
        panel->Send();
        Settle();
        EXPECT_TRUE(OpenFrames().empty());
    }
    // The definitions are held by the session, not by the view, so they are taken out here by
    // document id.
    session->RemoveDocumentDefinitions(docId);
}

// The pane starts with x,y,z. After ",w" is added and sent, the session must hold [x,y,z,w], and
// the reopened panel must show the same records as before sending.
TEST_F(ComputeDialogsTest, TheVectorBasisPanelOpensWithTheBasisAndThenWithWhatWasSent) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    ASSERT_TRUE(view->GetCommands().Run(7012));
    Settle();
    auto* panel = OpenPanel<CVectorBasisDlg>(OpenFrames());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), "6329");
    EXPECT_NE(PaneRecords(*panel).find("$x,y,z$"), std::string::npos) << PaneRecords(*panel);
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    CTesvikView* pane = panel->Panes().GetPaneView(0);
    QTest::keyClick(pane, Qt::Key_End);
    QTest::keyClicks(pane, ",w");
    Settle();
    // Copied now because the panel closes after `Send` and can no longer be asked.
    const std::string typed = PaneRecords(*panel);
    panel->Send();
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
    // The vector operations take the basis sent.
    auto* session = dynamic_cast<CComputationSession*>(g_CasSession);
    EXPECT_EQ(session->GetVectorBasis(), "[x,y,z,w]");
    ASSERT_TRUE(view->GetCommands().Run(7012));
    Settle();
    panel = OpenPanel<CVectorBasisDlg>(OpenFrames());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PaneRecords(*panel), typed);
    panel->Close(true);
    Settle();
    // Puts the session back to an empty panel text and the basis of three variables, so that the
    // added w does not outlive the test.
    session->SetBasisPanelText({});
    session->SetVectorBasis("[x,y,z]");
    m_app->SelectEngine(CCasSession::ENGINE_NONE);
}

TEST_F(ComputeDialogsTest, TheEngineFunctionPanelChecksTheDefinitionAndTheLibraryFileAtOnce) {
    CTesvikView* view = OpenView("$x$");
    ASSERT_NE(view, nullptr);
    // Without an engine nothing opens.
    ASSERT_TRUE(view->GetCommands().Run(7088));
    // The command counts as handled even though it opens nothing, so the check is on the frames
    // and not on the result of `Run`.
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The two files have the same content and differ only in their folder. The refusal of the one
    // in "elsewhere" therefore depends on where it lies.
    WriteFile("docs/differ.mpl", "vmrdiffer := proc(a, b) a - b end:\n");
    WriteFile("elsewhere/differ.mpl", "vmrdiffer := proc(a, b) a - b end:\n");
    auto* session = dynamic_cast<CComputationSession*>(g_CasSession);
    const uint16_t docId = static_cast<uint16_t>(session->GetDocumentId(view->GetDocumentEngine()));
    // The accepted row has to stay last: it leaves vmrdiffer defined, and the refused rows check
    // that the name is not in the listing.
    const struct {
        const char* engineText;
        const char* file;    // null: no library
        const char* refusal; // null: defined
    } cases[] = {
        {"vmrdiffer(y,x)", nullptr, "The arguments of the function differ from those of the engine function."},
        {"vmrdiffer(x", nullptr, "The selected mathematics cannot be computed."},
        {"vmrdiffer(x,y)", "docs/missing.mpl", "cannot be loaded"},
        {"vmrdiffer(x,y)", "elsewhere/differ.mpl", "is not read"},
        {"vmrdiffer(x,y)", "docs/differ.mpl", nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.engineText);
        // Emptied for each row, so that the count of one message below concerns this row alone.
        m_presenter->m_shown.clear();
        ASSERT_TRUE(view->GetCommands().Run(7088));
        Settle();
        auto* panel = OpenPanel<CMapleFunctionDlg>(OpenFrames());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), "6335");
        QTest::keyClicks(panel->Panes().GetPaneView(0), "f(x,y)");
        TypeComputeText(*panel, CEngineFunctionDlg::FUNCTION_ID, row.engineText);
        // The fourth source button, `FIRST_SOURCE` + 3, chooses a library file, and only then is a
        // file set. The first two rows leave the source as the panel offers it.
        if (row.file) {
            ComputeControl<QRadioButton>(*panel, CEngineFunctionDlg::FIRST_SOURCE + 3)->click();
            panel->SetLibraryFile(QString::fromStdString(Path(row.file)));
        }
        Settle();
        ASSERT_TRUE(panel->OkButton()->isEnabled());
        QPointer<CMapleFunctionDlg> watched = panel;
        panel->Send();
        Settle();
        CByteBuffer listing;
        session->ListDefinitions(listing, docId);
        const std::string listed(reinterpret_cast<const char*>(listing.GetData()), listing.GetLength());
        if (row.refusal) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_NE(Shown()[0].find(row.refusal), std::string::npos) << Shown()[0];
            // A refused `Send` must leave the panel open and unsent. The test then closes it
            // itself, because a second frame in the next row would make `OpenPanel` return null.
            EXPECT_TRUE(watched && !watched->WasSent());
            EXPECT_EQ(listed.find("vmrdiffer"), std::string::npos);
            if (watched)
                watched->Close(true);
        } else {
            EXPECT_TRUE(Shown().empty()) << Shown().front();
            EXPECT_NE(listed.find("vmrdiffer"), std::string::npos) << listed;
        }
        Settle();
        EXPECT_TRUE(OpenFrames().empty());
    }
    // The last row's definition is cleared while the engine is still selected; only then is the
    // engine let go.
    session->ClearDefinitions(view->GetDocumentEngine());
    m_app->SelectEngine(CCasSession::ENGINE_NONE);
}

} // namespace

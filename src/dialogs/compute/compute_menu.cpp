/*
 * Runs the compute menu's commands and answers the view's requests for further input. A command
 * that MakeComputeCommandMessage can fill is sent at once; the rest go to a dialog function or to
 * a panel. The dialog functions that remember their entries share one course: load the settings
 * into the dialog's public fields, run it, leave on cancel, then store the entries and pack them
 * into a message. SendComputeMessage is their common way out; the Ask functions hand its result
 * back to the requester, while the menu functions drop it.
 */
#include "dialogs/compute/compute_menu.h"

#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/tesvik_app.h"
#include "compute/engines/computation_session.h"
#include "dialogs/compute/compute_commands.h"
#include "dialogs/compute/compute_panels.h"
#include "dialogs/compute/compute_settings.h"
#include "dialogs/compute/matrix_dlgs.h"
#include "dialogs/compute/statistics_dlgs.h"
#include "editing/range_compute.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialog>

namespace {

// The status bar's message pane.
constexpr int kMessagePane = 6;

// Indexed by the dialog's FitKind less one, so kind 1 sends 20108 and kind 3 sends 20117. The
// order of the entries must follow the numbering of the kinds.
constexpr unsigned kFitOperations[] = {20108, 20109, 20117, 20118};

// InitDialog builds the controls from the dialog's public fields, so a caller must have set them
// all before coming here; a field set later would not show.
int RunDialog(CTesvikView& view, CComputeDlg& dialog) {
    dialog.InitDialog();
    return view.DoModalDialog(dialog);
}

// Slot 4 carries the operation number for every message built through here. The other slots have
// no fixed use: their meaning depends on the code, so each caller fills its own.
CCommandMessage MessageFor(CTesvikView& view, int code, unsigned operation) {
    CCommandMessage message(code, view.GetDocumentEngine());
    message.SetUnsigned(4, operation);
    return message;
}

void Reshape(CTesvikView& view) {
    CReshapeMatrixDlg dialog(&view);
    // The dialog's own initial value goes in as the fallback for the setting, so the default is
    // kept in the dialog class and not repeated here.
    dialog.Columns =
        static_cast<uint16_t>(ReadComputeInt(SECTION_RESHAPE_MATRIX, KEY_RESHAPE_MATRIX_COLUMNS, dialog.Columns));
    // Leaving before the first write keeps the stored settings as they were when the user cancels.
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeInt(SECTION_RESHAPE_MATRIX, KEY_RESHAPE_MATRIX_COLUMNS, dialog.Columns);
    CCommandMessage message = MessageFor(view, CMD_RESHAPE_MATRIX, 20045);
    message.SetUnsigned(5, dialog.Columns);
    SendComputeMessage(view, message);
}

void FitCurve(CTesvikView& view) {
    CFitCurveDlg dialog(&view);
    dialog.FitKind = static_cast<uint16_t>(ReadComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_KIND, dialog.FitKind));
    dialog.Degree = static_cast<uint16_t>(ReadComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_DEGREE, dialog.Degree));
    dialog.FitChoice = static_cast<uint16_t>(ReadComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_CHOICE, dialog.FitChoice));
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_KIND, dialog.FitKind);
    WriteComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_DEGREE, dialog.Degree);
    WriteComputeInt(SECTION_FIT_CURVE, KEY_FIT_CURVE_CHOICE, dialog.FitChoice);
    // The dialog answers one of its kinds, so the message always names a fit.
    CCommandMessage message = MessageFor(view, CMD_FIT_CURVE, kFitOperations[dialog.FitKind - 1]);
    // The degree and the choice are stored and sent for every kind of fit, not just for the kind
    // that was picked.
    message.SetUnsigned(5, dialog.Degree);
    message.SetUnsigned(6, dialog.FitChoice);
    SendComputeMessage(view, message);
}

void Quantile(CTesvikView& view) {
    CQuantileDlg dialog(&view);
    dialog.ProbabilityText = ReadComputeText(SECTION_QUANTILE, KEY_QUANTILE_PROBABILITY);
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeText(SECTION_QUANTILE, KEY_QUANTILE_PROBABILITY, dialog.ProbabilityText);
    CCommandMessage message = MessageFor(view, CMD_QUANTILE, 20116);
    // The probability travels as the text the user typed; nothing here turns it into a number.
    message.SetString(6, dialog.ProbabilityText);
    SendComputeMessage(view, message);
}

void Moment(CTesvikView& view) {
    CMomentDlg dialog(&view);
    dialog.Order = static_cast<uint16_t>(ReadComputeInt(SECTION_MOMENT, KEY_MOMENT_ORDER, dialog.Order));
    // An empty setting must not wipe out the text the dialog starts with, so the stored one
    // replaces it only when it holds something.
    if (CCharString about = ReadComputeText(SECTION_MOMENT, KEY_MOMENT_ABOUT); !about.IsEmpty())
        dialog.AboutText = about;
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeInt(SECTION_MOMENT, KEY_MOMENT_ORDER, dialog.Order);
    WriteComputeText(SECTION_MOMENT, KEY_MOMENT_ABOUT, dialog.AboutText);
    CCommandMessage message = MessageFor(view, CMD_MOMENT, 20115);
    message.SetUnsigned(5, dialog.Order);
    message.SetString(6, dialog.AboutText);
    SendComputeMessage(view, message);
}

void RandomNumbers(CTesvikView& view) {
    CRandomNumbersDlg dialog(&view);
    dialog.Count =
        static_cast<uint16_t>(ReadComputeInt(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_COUNT, dialog.Count));
    dialog.Distribution = ReadComputeInt(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_DISTRIBUTION, dialog.Distribution);
    dialog.FirstParameter = ReadComputeText(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_FIRST_PARAMETER);
    dialog.SecondParameter = ReadComputeText(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_SECOND_PARAMETER);
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeInt(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_COUNT, dialog.Count);
    WriteComputeInt(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_DISTRIBUTION, dialog.Distribution);
    CCommandMessage message = MessageFor(view, CMD_RANDOM_NUMBER, 20110);
    // The count goes into slot 3, since slots 5 to 7 are taken by the distribution and its two
    // parameters.
    message.SetUnsigned(3, dialog.Count);
    message.SetUnsigned(5, static_cast<unsigned>(dialog.Distribution));
    // A parameter left empty is neither stored nor sent: slot 6 stays unset, and the text
    // remembered from an earlier run survives for the next opening. The second parameter is
    // treated alike with slot 7.
    if (!dialog.FirstParameter.IsEmpty()) {
        WriteComputeText(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_FIRST_PARAMETER, dialog.FirstParameter);
        message.SetString(6, dialog.FirstParameter);
    }
    if (!dialog.SecondParameter.IsEmpty()) {
        WriteComputeText(SECTION_RANDOM_NUMBERS, KEY_RANDOM_NUMBERS_SECOND_PARAMETER, dialog.SecondParameter);
        message.SetString(7, dialog.SecondParameter);
    }
    SendComputeMessage(view, message);
}

void RandomMatrix(CTesvikView& view) {
    CRandomMatrixDlg dialog(&view);
    dialog.Rows = ReadComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_ROWS, dialog.Rows);
    dialog.Columns = ReadComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_COLUMNS, dialog.Columns);
    dialog.EntryKind = ReadComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_ENTRY_KIND, dialog.EntryKind);
    dialog.LowText = ReadComputeText(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_LOW);
    dialog.HighText = ReadComputeText(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_HIGH);
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return;
    WriteComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_ROWS, dialog.Rows);
    WriteComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_COLUMNS, dialog.Columns);
    WriteComputeInt(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_ENTRY_KIND, dialog.EntryKind);
    CCommandMessage message = MessageFor(view, CODE_COMPUTE_108, 20044);
    // The slots do not follow the order of the fields: rows go into 7, columns into 1 and the
    // entry kind into 5. Whoever reads the message relies on these numbers.
    message.SetUnsigned(7, static_cast<unsigned>(dialog.Rows));
    message.SetUnsigned(1, static_cast<unsigned>(dialog.Columns));
    message.SetUnsigned(5, static_cast<unsigned>(dialog.EntryKind));
    // As with the random numbers, an empty limit leaves its slot unset and the earlier setting in
    // place. Here the low text uses slot 3 and the high text slot 6.
    if (!dialog.LowText.IsEmpty()) {
        WriteComputeText(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_LOW, dialog.LowText);
        message.SetString(3, dialog.LowText);
    }
    if (!dialog.HighText.IsEmpty()) {
        WriteComputeText(SECTION_RANDOM_MATRIX, KEY_RANDOM_MATRIX_HIGH, dialog.HighText);
        message.SetString(6, dialog.HighText);
    }
    SendComputeMessage(view, message);
}

// Serves two requests with one dialog. The request is read just for its code; the answer is a new
// message, not the request completed. False means that the user cancelled or that the computation
// did not run.
bool AskApproxArea(CTesvikView& view, const CCommandMessage& request) {
    CApproxAreaDlg dialog(&view);
    dialog.BoxCount =
        static_cast<uint16_t>(ReadComputeInt(SECTION_APPROX_AREA, KEY_APPROX_AREA_BOX_COUNT, dialog.BoxCount));
    dialog.BoxKind =
        static_cast<uint16_t>(ReadComputeInt(SECTION_APPROX_AREA, KEY_APPROX_AREA_BOX_KIND, dialog.BoxKind));
    // Must be settled before the dialog runs, because it decides whether bounds are loaded now,
    // and stored and sent afterwards.
    dialog.NoBounds = request.GetCode() == REQUEST_APPROX_INTEGRAL;
    if (!dialog.NoBounds) {
        dialog.LowText = ReadComputeText(SECTION_APPROX_AREA, KEY_APPROX_AREA_LOW_BOUND);
        dialog.HighText = ReadComputeText(SECTION_APPROX_AREA, KEY_APPROX_AREA_HIGH_BOUND);
    }
    if (RunDialog(view, dialog) != QDialog::Accepted)
        return false;
    WriteComputeInt(SECTION_APPROX_AREA, KEY_APPROX_AREA_BOX_COUNT, dialog.BoxCount);
    WriteComputeInt(SECTION_APPROX_AREA, KEY_APPROX_AREA_BOX_KIND, dialog.BoxKind);
    // The operations of the box kinds follow one another from 20091, so kind 1 sends 20092.
    // Renumbering the kinds would change the computation.
    const unsigned operation = 20091 + dialog.BoxKind;
    CCommandMessage message = MessageFor(view, dialog.NoBounds ? CMD_APPROX_INT : CMD_APPROX_AREA, operation);
    message.SetUnsigned(5, dialog.BoxCount);
    // Unlike the limits of the random matrix, both bounds are stored and sent without a test for
    // emptiness.
    if (!dialog.NoBounds) {
        WriteComputeText(SECTION_APPROX_AREA, KEY_APPROX_AREA_LOW_BOUND, dialog.LowText);
        WriteComputeText(SECTION_APPROX_AREA, KEY_APPROX_AREA_HIGH_BOUND, dialog.HighText);
        message.SetString(6, dialog.LowText);
        message.SetString(7, dialog.HighText);
    }
    return SendComputeMessage(view, message);
}

bool AskDefinitionStyle(CTesvikView& view) {
    CDefinitionStyleDlg dialog(&view);
    if (RunDialog(view, dialog) != QDialog::Accepted) {
        // Cancelling also resets the session's definition style to 0, so a style set earlier does
        // not stay in force. The cast gives null when there is no session or it is of another
        // type, and then there is nothing to reset.
        if (auto* session = dynamic_cast<CComputationSession*>(g_CasSession))
            session->SetDefinitionStyle(0);
        return false;
    }
    CCommandMessage message = MessageFor(view, CODE_DEFINE_ANSWER, 20078);
    message.SetUnsigned(0, 1);
    // The chosen style travels in the message; this function does not set it on the session
    // itself.
    message.SetUnsigned(5, static_cast<unsigned>(dialog.DefinitionStyle));
    return SendComputeMessage(view, message);
}

} // namespace

bool SendComputeMessage(CTesvikView& view, CCommandMessage& message) {
    if (view.ExecuteRequest(message))
        return true;
    // The status line is written only when the application services exist; the caller gets false
    // either way.
    if (CAppServices* app = g_App)
        app->SetStatusText(kMessagePane, ResString(MSG_COMPUTE_NOT_RUN), false);
    return false;
}

bool ServesComputeCommand(unsigned command) {
    // The range is open below and closed above: the settings command itself is refused, the last
    // compute command is let through to the next test.
    if (command <= COMPUTE_SETTINGS_COMMAND || command > COMPUTE_COMMAND_LAST)
        return false;
    CCommandMessage probe;
    // The probe is filled only to learn whether the command has a ready message, then thrown away.
    // The commands named here must match the switch in RunComputeCommand: one that is missing here
    // is not registered, even if the switch handles it.
    return MakeComputeCommandMessage(command, probe) || command == ID_COMPUTE_RESHAPE ||
           command == ID_COMPUTE_FIT_CURVE || command == ID_COMPUTE_QUANTILE || command == ID_COMPUTE_MOMENT ||
           command == ID_COMPUTE_RANDOM_NUMBERS || command == ID_COMPUTE_RANDOM_MATRIX || IsPanelCommand(command);
}

void RunComputeCommand(CTesvikView& view, unsigned command) {
    // Made for the document's engine before it is filled. When the command has no ready message
    // this one is dropped, and the dialog or panel makes its own.
    CCommandMessage message(view.GetDocumentEngine());
    if (MakeComputeCommandMessage(command, message)) {
        SendComputeMessage(view, message);
        return;
    }
    switch (command) {
    case ID_COMPUTE_RESHAPE:
        Reshape(view);
        return;
    case ID_COMPUTE_FIT_CURVE:
        FitCurve(view);
        return;
    case ID_COMPUTE_QUANTILE:
        Quantile(view);
        return;
    case ID_COMPUTE_MOMENT:
        Moment(view);
        return;
    case ID_COMPUTE_RANDOM_NUMBERS:
        RandomNumbers(view);
        return;
    case ID_COMPUTE_RANDOM_MATRIX:
        RandomMatrix(view);
        return;
    // What is left belongs to the panels. OpenCommandPanel returns false for a command it does not
    // know, so such a command does nothing.
    default:
        OpenCommandPanel(view, command);
        return;
    }
}

bool AnswerComputeRequest(CTesvikView& view, CCommandMessage& request) {
    switch (request.GetCode()) {
    // Both go to one function, which tells them apart by the request's code.
    case REQUEST_APPROX_AREA:
    case REQUEST_APPROX_INTEGRAL:
        return AskApproxArea(view, request);
    case REQUEST_DEFINE:
        return AskDefinitionStyle(view);
    case REQUEST_SOLVE_VARIABLES:
    case REQUEST_EXTREMA_VARIABLES:
    case REQUEST_FIELD_VARIABLES:
    case REQUEST_POLYNOMIAL_VARIABLES:
    case REQUEST_ODE_VARIABLES:
        return OpenVariablesPanel(view, request);
    default:
        return false;
    }
}

/*
 * Warns about a bad field entry, naming the field by its label. The public functions collect the
 * texts or numbers for one message each and pass them to Report, which keeps the dialog disabled
 * until the box closes. FieldName derives the name from the label's text.
 */
#include "dialogs/controls/entry_reports.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QLabel>

namespace {

constexpr int kLabelLength = 127;

// The label as the field's name: "&Zoom (%):" names the field "Zoom (%)".
CCharString FieldName(const QLabel* label) {
    // Without a label the message gets an empty name.
    if (!label)
        return CCharString();
    QString text = label->text();
    // A doubled ampersand stands for a real one, so it is parked as a private-use character while
    // the mnemonic marks are removed: "Cut && &Paste:" becomes "Cut & Paste:".
    text.replace("&&", QChar(0xE000)).remove('&').replace(QChar(0xE000), "&");
    text = text.trimmed();
    if (text.endsWith(':'))
        text.chop(1);
    return ToAnsi(text.left(kLabelLength));
}

// Shows the warning for the dialog, which takes no input while the box is up.
template <typename... Arguments>
void Report(QWidget* dialog, unsigned id, Arguments... arguments) {
    // Remembered so that a dialog that was already disabled is not enabled afterwards.
    const bool enabled = dialog && dialog->isEnabled();
    if (enabled)
        dialog->setEnabled(false);
    ShowMessageFor(dialog, MSG_WARNING, id, arguments...);
    if (enabled) {
        // The box closed while the dialog could not take the activation back.
        dialog->setEnabled(true);
        dialog->activateWindow();
    }
}

} // namespace

void ReportInvalidEntry(QWidget* dialog, const QLabel* label) {
    // The temporary name lives until the end of this statement, so its text stays valid while the
    // box is up.
    Report(dialog, MSG_INVALID_ENTRY, FieldName(label).GetString());
}

void ReportNotInteger(QWidget* dialog, const QLabel* label) {
    Report(dialog, MSG_NOT_WHOLE_NUMBER, FieldName(label).GetString());
}

void ReportRange(QWidget* dialog, const QLabel* label, const CSpinEdit& field) {
    int32_t minimum = 0;
    int32_t maximum = 0;
    field.GetRange(minimum, maximum);
    Report(dialog, MSG_OUT_OF_RANGE, FieldName(label).GetString(), static_cast<int>(minimum),
           static_cast<int>(maximum));
}

void ReportRangeWithUnit(QWidget* dialog, const QLabel* label, const CSpinEdit& field) {
    CCharString minimum;
    CCharString maximum;
    int mode = 0;
    field.GetRangeTexts(minimum, maximum, mode);
    // An id of 0 means the mode has no unit name; the message then gets an empty unit.
    const int unitName = UnitNameStringId(mode);
    const CCharString unit = unitName ? ResString(static_cast<unsigned>(unitName)) : CCharString();
    Report(dialog, MSG_OUT_OF_RANGE_UNITS, FieldName(label).GetString(), minimum.GetString(), maximum.GetString(),
           unit.GetString());
}

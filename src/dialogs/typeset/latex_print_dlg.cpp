/*
 * Carries a typesetting print from the user's choices to the start of the run. RunPrintCommand
 * picks a driver, copies its capabilities into a TypesetRequest and shows the dialog over it. The
 * dialog disables what the capabilities lack, and accept gathers the controls into a PrintChoices
 * from which FillPrintRequest fills that same request. The dialog holds the request by reference,
 * so the request has to outlive it and carry its capabilities before the dialog is built. After OK
 * the printer and driver number are stored and the job is started. ChoosePrintFile needs a request
 * that is already filled, because it tests the requested features.
 */
#include "dialogs/typeset/latex_print_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/typeset/typeset_commands.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "platform/resources/control_label.h"
#include "storage/preamble.h"
#include "typeset/typeset_program.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace {

// Five digits are enough for both limits in use, 65535 for pages and 9999 for copies.
enum : int { kDefaultLastPage = 9999, kPageDigits = 5 };

QCheckBox* PrintCheck(QWidget* parent, unsigned text, int id) {
    auto* box = new QCheckBox(ResText(text), parent);
    box->setObjectName(QString::number(id));
    return box;
}

} // namespace

// Queues other than the default keep the order Qt reports: with A, B and C installed and B the
// default, the result is B, A, C. Without a queue the vector is empty, and the dialog then
// disables its printer combo.
std::vector<PrinterDeviceNames> CLaTeXPrintDlg::InstalledPrinters() {
    std::vector<PrinterDeviceNames> printers;
    const QString preferred = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // The default printer first: it is offered when the one printed to last is gone.
        if (info.printerName() == preferred)
            printers.insert(printers.begin(), PrinterNamesOf(info));
        else
            printers.push_back(PrinterNamesOf(info));
    }
    return printers;
}

// Page and copy fields share 1 as their lowest value, the same number ValueOf falls back to.
CSpinEdit* CLaTeXPrintDlg::PageEdit(QWidget* parent, int id, int value, int maximum) {
    auto* edit = new CSpinEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaxLength(kPageDigits);
    edit->SetValues(1, maximum, value, false, 0, UNIT_TWIPS);
    return edit;
}

// A field that fails validation or cannot be read counts as 1, so accept goes on with that number
// instead of keeping the dialog open.
int32_t CLaTeXPrintDlg::ValueOf(CSpinEdit& edit) {
    CCharString text;
    if (!edit.Validate() || !edit.GetValueText(text, 0))
        return 1;
    return std::atoi(text.GetString());
}

// The printers are moved into m_printers before the body runs, so the body has to use the member
// and not the parameter. The two radio buttons exclude each other because they share this dialog
// as their parent.
CLaTeXPrintDlg::CLaTeXPrintDlg(const CCharString& title, TypesetRequest& request, const PrinterDeviceNames& initial,
                               QWidget* parent, std::vector<PrinterDeviceNames> printers)
    : QDialog(parent), m_request(request), m_printers(std::move(printers)), m_printer(new QComboBox(this)),
      m_all(new QRadioButton(ResText(STRING_PRINT_ALL), this)),
      m_range(new QRadioButton(ResText(STRING_PRINT_RANGE), this)), m_first(PageEdit(this, FIRST_ID, 1, MAX_PAGE)),
      m_last(PageEdit(this, LAST_ID, kDefaultLastPage, MAX_PAGE)), m_third(PageEdit(this, THIRD_ID, 1, MAX_PAGE)),
      m_copies(PageEdit(this, COPIES_ID, 1, kDefaultLastPage)),
      m_reverse(PrintCheck(this, STRING_PRINT_REVERSE, REVERSE_ID)),
      m_toFile(PrintCheck(this, STRING_PRINT_TO_FILE, TO_FILE_ID)),
      m_collate(PrintCheck(this, STRING_PRINT_COLLATE, COLLATE_ID)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_PRINT_TITLE));
    auto* heading = new QLabel(ResText(STRING_PRINT_DOCUMENT_FORMAT).replace("%s", FromAnsi(title)), this);
    heading->setObjectName(QString::number(TITLE_ID));
    m_printer->setObjectName(QString::number(PRINTER_ID));
    for (const PrinterDeviceNames& printer : m_printers)
        m_printer->addItem(FromAnsi(printer.device));
    // This entry has no counterpart in m_printers, which is why GetPrinter tests the vector before
    // it uses the combo's index.
    if (m_printers.empty()) {
        m_printer->addItem(ResText(STRING_PRINT_NO_PRINTER));
        m_printer->setEnabled(false);
    }
    // Only the device name is compared, so a queue whose driver or port has changed is still
    // found. Without a match the combo stays on its first entry.
    const auto remembered = std::find_if(m_printers.begin(), m_printers.end(),
                                         [&](const PrinterDeviceNames& p) { return p.device == initial.device; });
    if (remembered != m_printers.end())
        m_printer->setCurrentIndex(static_cast<int>(remembered - m_printers.begin()));
    auto* properties = new QPushButton(ResText(STRING_PRINT_PROPERTIES), this);
    properties->setObjectName(QString::number(PROPERTIES_ID));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Properties
    // instead of OK.
    properties->setAutoDefault(false);
    properties->setEnabled(!m_printers.empty());
    QObject::connect(properties, &QPushButton::clicked, this, [this] { ShowProperties(); });
    m_all->setObjectName(QString::number(ALL_ID));
    m_range->setObjectName(QString::number(RANGE_ID));
    m_all->setChecked(true);

    // What the driver's command line cannot do is not offered.
    const uint32_t capabilities = request.m_capabilities;
    // With the range button disabled, m_all stays checked and the whole document is the only
    // choice left.
    const bool range = OffersPrintFeature(capabilities, TypesetRequest::WANT_PAGE_RANGE);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_range, m_first, m_last, m_third})
        widget->setEnabled(range);
    m_collate->setEnabled(OffersPrintFeature(capabilities, TypesetRequest::WANT_COLLATE));
    m_toFile->setEnabled(OffersPrintFeature(capabilities, TypesetRequest::WANT_PRINT_FILE));
    m_copies->setEnabled(OffersPrintFeature(capabilities, TypesetRequest::WANT_COPIES));

    // Each number field's spin control stands at its right, in a column of its own.
    enum : int { LABELS, FIRST_FIELD, FIRST_SPIN, TO, LAST_FIELD, LAST_SPIN, RIGHT, COLUMNS };
    // The columns count from 0 to 6, so COLUMNS is 7 and the spans follow from the names: the
    // printer takes RIGHT - FIRST_FIELD = 5 columns, 1 to 5, and leaves column 6 to Properties,
    // while Collate takes COLUMNS - TO = 4, columns 3 to 6.
    auto* grid = new QGridLayout;
    grid->addWidget(heading, 0, LABELS, 1, COLUMNS);
    grid->addWidget(ControlLabel(ResText(STRING_PRINT_PRINTER_LABEL), m_printer, this), 1, LABELS);
    grid->addWidget(m_printer, 1, FIRST_FIELD, 1, RIGHT - FIRST_FIELD);
    grid->addWidget(properties, 1, RIGHT);
    grid->addWidget(m_all, 2, LABELS, 1, COLUMNS);
    grid->addWidget(m_range, 3, LABELS);
    grid->addWidget(m_first, 3, FIRST_FIELD);
    grid->addWidget(new QLabel(ResText(STRING_PRINT_RANGE_TO), this), 3, TO);
    grid->addWidget(m_last, 3, LAST_FIELD);
    grid->addWidget(ControlLabel(ResText(STRING_PRINT_STEP), m_third, this), 4, LABELS);
    grid->addWidget(m_third, 4, FIRST_FIELD);
    grid->addWidget(ControlLabel(ResText(STRING_PRINT_COPIES), m_copies, this), 5, LABELS);
    grid->addWidget(m_copies, 5, FIRST_FIELD);
    grid->addWidget(m_collate, 5, TO, 1, COLUMNS - TO);
    grid->addWidget(m_reverse, 6, LABELS, 1, TO);
    grid->addWidget(m_toFile, 6, TO, 1, COLUMNS - TO);
    // No widget is placed in these two columns alone, so they need a minimum width to keep room
    // for the spin controls.
    for (const int spin : {FIRST_SPIN, LAST_SPIN})
        grid->setColumnMinimumWidth(spin, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// The combo's index also indexes m_printers, because the constructor fills the combo in the
// vector's order. Sorting or filtering one of them alone would return the wrong printer.
PrinterDeviceNames CLaTeXPrintDlg::GetPrinter() const {
    const int index = m_printer->currentIndex();
    return m_printers.empty() || index < 0 ? PrinterDeviceNames() : m_printers[static_cast<size_t>(index)];
}

void CLaTeXPrintDlg::ShowProperties() {
    // The print system's page setup of the printer; only its orientation reaches the run.
    QPrinter printer(QPrinterInfo::printerInfo(FromAnsi(GetPrinter().device)));
    // Set before the setup opens, so that a second visit starts from the orientation chosen in the
    // first. Cancel leaves m_landscape as it was.
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog setup(&printer, this);
    if (RunModal(setup) == QDialog::Accepted)
        m_landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void CLaTeXPrintDlg::accept() {
    const PrinterDeviceNames printer = GetPrinter();
    PrintChoices choices;
    choices.device = printer.device.GetString();
    choices.driver = printer.driver.GetString();
    choices.port = printer.port.GetString();
    choices.reverse = m_reverse->isChecked();
    // The enabled state is tested along with the check mark, so a choice the driver does not offer
    // is passed on as off. Copies follow the same rule and fall back to 1.
    choices.pageRange = m_range->isChecked() && m_range->isEnabled();
    choices.collate = m_collate->isChecked() && m_collate->isEnabled();
    choices.landscape = m_landscape;
    choices.printToFile = m_toFile->isChecked() && m_toFile->isEnabled();
    choices.firstPage = ValueOf(*m_first);
    choices.lastPage = ValueOf(*m_last);
    choices.thirdPage = ValueOf(*m_third);
    choices.copies = m_copies->isEnabled() ? ValueOf(*m_copies) : 1;
    // Cancel does not come through here, so the caller's request is then left as it was passed in.
    FillPrintRequest(choices, ResString(STRING_TYPESET_PORT_FILE).GetString(), m_request);
    QDialog::accept();
}

bool ChoosePrintFile(TypesetRequest& request) {
    // The bit has to be set in both masks, wanted by the run and offered by the driver. Otherwise
    // there is nothing to ask, and true lets the caller go on with m_printFile untouched.
    if (!(request.m_requested & request.m_capabilities & TypesetRequest::WANT_PRINT_FILE))
        return true;
    QWidget* owner = QApplication::activeWindow();
    QFileDialog dialog(owner, ResText(STRING_PRINT_FILE_TITLE),
                       QString::fromUtf8(request.m_texPath.GetFolder().GetOsText().GetString()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: report becomes report.pdf.
    dialog.setDefaultSuffix("pdf");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.m_printFile = CPathName::FromNative(ToAnsi(dialog.selectedFiles().front()));
    return true;
}

void RunPrintCommand(CTesvikDoc& document, const CCharString& formatterName) {
    CCharString remembered;
    if (!g_Settings || !g_Settings->GetString(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION, remembered,
                                              SETTINGS_LEVEL_USER_MACHINE))
        remembered.Empty();
    int number = 0;
    PrinterDeviceNames initial;
    ParsePrinterEntry(remembered, number, initial);
    CTypesetProgramList drivers(*g_Settings, CTypesetProgram::KIND_PRINT_DRIVER);
    drivers.Load();
    if (drivers.GetEntries().empty()) {
        ShowMessage(MSG_WARNING, MSG_NO_PRINT_DRIVER);
        return;
    }
    // The list owns its programs, so driver must not be used after drivers is gone. The cast gives
    // null for an entry that is not a CDviProgram, which leads to the fallback below.
    auto* driver = dynamic_cast<CDviProgram*>(drivers.Find(number));
    // Number 0 is the starting value and counts as no driver remembered, so the first entry is
    // taken whatever Find returned.
    if (number == 0 || !driver)
        driver = dynamic_cast<CDviProgram*>(drivers.GetEntries().front().get());
    if (!driver)
        return;
    TypesetRequest request;
    request.m_capabilities = driver->GetCapabilities();
    QWidget* owner = QApplication::activeWindow();
    CLaTeXPrintDlg dialog(formatterName, request, initial, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    if (!accepted)
        return;
    CCharString selection;
    // The dialog is closed but still exists, so its combo can be read. The entry joins printer and
    // driver number, the two parts ParsePrinterEntry takes apart at the next print, and is stored
    // before the run, whatever the run's outcome.
    FormatPrinterEntry(dialog.GetPrinter(), static_cast<uint16_t>(driver->GetNumber()), selection);
    if (g_Settings)
        g_Settings->SetString(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION, selection, SETTINGS_LEVEL_USER);
    TypesetJob job;
    job.m_show = 0;
    job.m_action = TypesetJob::ACTION_PRINT;
    const CPreamble* preamble = document.GetPreamble();
    // At least one pass is made: a stored 0 or a missing preamble gives 1, a stored 3 gives 3.
    job.m_passes = std::max(1, preamble ? preamble->GetSecondWord() : 1);
    job.m_program = driver;
    TypesetRun(document, job, request);
}

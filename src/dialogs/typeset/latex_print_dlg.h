#pragma once

#include "app/printer_entry.h"
#include "typeset/print_choices.h"

#include <QDialog>
#include <vector>

class CSpinEdit;
class CTesvikDoc;
class QCheckBox;
class QComboBox;
class QRadioButton;
struct TypesetRequest;

// The print dialog of a typesetting print: the printer (a queue of the print system), the pages, the copies, the
// order and printing to a file. It offers only what the chosen print driver's command line can do: the printer's own
// defaults are never changed for a run. OK fills the run's request.
class CLaTeXPrintDlg : public QDialog {
public:
    enum : int {
        TEMPLATE_ID = 6285,
        TITLE_ID = 6011,
        PRINTER_ID = 1139,
        PROPERTIES_ID = 1024,
        ALL_ID = 1056,
        RANGE_ID = 1058,
        FIRST_ID = 1152,
        LAST_ID = 1153,
        THIRD_ID = 6035,
        COPIES_ID = 1154,
        REVERSE_ID = 6100,
        TO_FILE_ID = 1040,
        COLLATE_ID = 1041,
    };
    enum : int { MAX_PAGE = 65535 };

    // The printers offered: the given ones (the installed queues by default); the initial one first selected when
    // it is among them, else the default printer.
    CLaTeXPrintDlg(const CCharString& title, TypesetRequest& request, const PrinterDeviceNames& initial,
                   QWidget* parent, std::vector<PrinterDeviceNames> printers = InstalledPrinters());

    static std::vector<PrinterDeviceNames> InstalledPrinters();
    // The printer chosen (empty names without one).
    PrinterDeviceNames GetPrinter() const;
    void accept() override;

private:
    void ShowProperties();
    static CSpinEdit* PageEdit(QWidget* parent, int id, int value, int maximum);
    static int32_t ValueOf(CSpinEdit& edit);

    TypesetRequest& m_request;
    std::vector<PrinterDeviceNames> m_printers;
    QComboBox* m_printer;
    QRadioButton* m_all;
    QRadioButton* m_range;
    CSpinEdit* m_first;
    CSpinEdit* m_last;
    CSpinEdit* m_third;
    CSpinEdit* m_copies;
    QCheckBox* m_reverse;
    QCheckBox* m_toFile;
    QCheckBox* m_collate;
    bool m_landscape = false;
};

// The document's print command: the print dialog over the print driver chosen last (the first one when none was),
// then the run with that driver. The printer chosen is remembered for the next print.
void RunPrintCommand(CTesvikDoc& document, const CCharString& formatterName);
// Asks for the file a driver prints into when the request wants one; false when the user cancelled.
bool ChoosePrintFile(TypesetRequest& request);

#pragma once

#include "dialog_tables/edit/paste_special_dlg.h"

#include "dialogs/framework/described_dlg.h"

#include <QListWidget>
#include <QRadioButton>
#include <cstdint>

class CClipboard;

// The clipboard's formats, each kind listed once (the program's own material, plain text, a picture); plain text
// pastes as text or as LaTeX markup. The answer is the clipboard kind the paste takes.
class CPasteSpecialDlg : public CDescribedDlg, public CPasteSpecialDlgTable {
public:
    // The formats are the clipboard's MASK_ bits.
    explicit CPasteSpecialDlg(uint32_t formats, QWidget* parent = nullptr);

    QListWidget& GetFormats() const { return GetControl<QListWidget>(CONTROL_FORMAT_LIST); }
    QRadioButton& GetAsText() const { return GetControl<QRadioButton>(CONTROL_AS_TEXT); }
    QRadioButton& GetAsMarkup() const { return GetControl<QRadioButton>(CONTROL_AS_MARKUP); }
    // The kind chosen: KIND_OWN, KIND_TEXT or KIND_PICTURE of the clipboard; KIND_NOTHING before OK.
    int GetKind() const { return m_kind; }

    void accept() override;

    // Runs the dialog over the active window on the clipboard (null: nothing to paste); the kind chosen, KIND_NOTHING
    // for Cancel.
    static int Choose(CClipboard* clipboard);

private:
    void FormatChosen(int row);
    // The clipboard kind of the listed row.
    int KindOfRow(int row) const;

    int m_kind = 0;
};

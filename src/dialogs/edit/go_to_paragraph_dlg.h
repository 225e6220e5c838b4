#pragma once

#include "dialog_tables/edit/go_to_paragraph_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/described_dlg.h"

class CTesvikView;

// The number of the paragraph to go to, from 1 to the document's count; a number out of range or no number is
// reported and keeps the dialog open.
class CGoToParagraphDlg : public CDescribedDlg, public CGoToParagraphDlgTable {
public:
    CGoToParagraphDlg(int number, int count, QWidget* parent);

    int GetNumber() const { return m_number; }
    CSpinEdit& GetEdit() { return GetControl<CSpinEdit>(CONTROL_NUMBER); }

    void accept() override;

    static bool Choose(CTesvikView& view, int& number, int count);

private:
    int m_number;
};

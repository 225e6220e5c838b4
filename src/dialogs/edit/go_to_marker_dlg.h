#pragma once

#include "dialog_tables/edit/go_to_marker_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"

#include <QComboBox>

class CTesvikView;

// The marker to go to: typed, or chosen from the document's keys (a double click in the list acts as OK). The text
// is answered as it stands; the view trims it.
class CGoToMarkerDlg : public CDescribedDlg, public CGoToMarkerDlgTable {
public:
    explicit CGoToMarkerDlg(CTesvikView& view);

    const CCharString& GetKey() const { return m_key; }
    QComboBox& GetCombo() { return GetControl<QComboBox>(CONTROL_KEY); }

    void accept() override;

    static bool Choose(CTesvikView& view, CCharString& marker);

private:
    CCharString m_key;
};

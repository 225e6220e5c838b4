#pragma once

#include "foundation/char_string.h"

#include <QDialog>

class CTesvikView;
class QComboBox;

// The marker to go to: typed, or chosen from the document's keys (a double click in the list acts as OK). The text
// is answered as it stands; the view trims it.
class CGoToMarkerDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6416, CONTROL_KEY = 6132 };

    explicit CGoToMarkerDlg(CTesvikView& view);

    const CCharString& GetKey() const { return m_key; }
    QComboBox& GetCombo() { return *m_combo; }

    void accept() override;

    static bool Choose(CTesvikView& view, CCharString& marker);

private:
    CCharString m_key;
    QComboBox* m_combo;
};

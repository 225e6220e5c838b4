#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class QComboBox;
class QPushButton;
class QRadioButton;

// A reference to a key of the document in one of two forms: the key from a combo of the document's keys, which must
// be a valid key name; OK is offered only while the combo holds text.
class CKeyReferenceDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6319, CONTROL_KEY = 6132, CONTROL_FIRST_FORM = 6074, CONTROL_OK = 1 };

    CKeyReferenceDlg(KeyOptionDialogData& data, CTesvikView& view);

    void accept() override;

    static bool Run(CTesvikView& view, KeyOptionDialogData& data);

private:
    KeyOptionDialogData& m_data;
    QComboBox* m_key;
    QRadioButton* m_forms[2];
    QPushButton* m_ok = nullptr;
};

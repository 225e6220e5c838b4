#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "dialogs/objects/face_picture.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The key of a citation (with its remark) in a document whose bibliography is kept by hand, or the key that a key
// field defines. The mode says which and whether an object is changed; a new key field's key must not be a key of
// the document already. Keys and remarks must be valid key names.
class CKeyNameDlg : public CZJCustomDlg {
public:
    enum : int {
        TEMPLATE_ID = 6281,
        CONTROL_KEY_LABEL = 6011,
        CONTROL_REMARK_LABEL = 6013,
        CONTROL_REMARK = 6036,
        CONTROL_KEY = 6132,
        CONTROL_PICTURE_SHOWN = 6055,
        CONTROL_PICTURE = 6067,
    };
    // Modes: a new citation, a new key field, a citation changed, a key field changed.
    enum : int { MODE_NEW_CITATION = 0, MODE_NEW_KEY = 1, MODE_CHANGE_CITATION = 5, MODE_CHANGE_KEY = 6 };

    CKeyNameDlg(KeyFieldDialogData& data, CTesvikView& view);

    QComboBox& GetKeyCombo() { return *m_key; }
    QLineEdit& GetRemark() { return *m_remark; }
    QPushButton* OkButton() const { return m_ok; }
    // The picture shown in place of the caption.
    CFacePicture& FacePicture() { return m_picture; }

    void accept() override;

    static bool Run(CTesvikView& view, KeyFieldDialogData& data);

private:
    bool IsCitation() const { return m_data.mode == MODE_NEW_CITATION || m_data.mode == MODE_CHANGE_CITATION; }

    KeyFieldDialogData& m_data;
    QComboBox* m_key;
    QLineEdit* m_remark;
    QPushButton* m_ok = nullptr;
    CFacePicture m_picture;
};

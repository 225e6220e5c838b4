#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "dialogs/objects/face_picture.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The name and TeX text of a TeX button. The name shows only while its box is ticked; a button that stands for a
// whole text (request kind 2) shows its text alone, with its name in the caption. Outside that mode OK waits for a
// text.
class CTexButtonDlg : public CZJCustomDlg {
public:
    enum : int {
        TEMPLATE_ID = 6305,
        CONTROL_NAME_LABEL = 6011,
        CONTROL_NAME = 6035,
        CONTROL_TEXT = 6036,
        CONTROL_SHOW_NAME = 6100,
        CONTROL_PICTURE_SHOWN = 6055,
        CONTROL_PICTURE = 6067,
    };
    // Request kinds (slot 0): a change of a button; a change of a whole-text button.
    enum : unsigned { KIND_CHANGE = 1, KIND_WHOLE_TEXT = 2 };

    CTexButtonDlg(TexButtonDialogData& data, CTesvikView& view);

    QLineEdit& GetName() { return *m_name; }
    QLineEdit& GetText() { return *m_text; }
    QCheckBox& GetShowName() { return *m_showName; }
    QPushButton* OkButton() const { return m_ok; }
    // The picture shown in place of the caption.
    CFacePicture& FacePicture() { return m_picture; }

    void accept() override;

    static bool Run(CTesvikView& view, TexButtonDialogData& data);

private:
    void ShowName(bool shown);

    TexButtonDialogData& m_data;
    bool m_wholeText;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QLineEdit* m_text;
    QCheckBox* m_showName;
    QPushButton* m_ok = nullptr;
    CFacePicture m_picture;
};

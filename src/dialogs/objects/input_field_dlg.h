#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "foundation/char_string.h"
#include "view/object_dialog_records.h"

class CSpinEdit;
class CTesvikDoc;
class CTesvikView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A form input field's name, type, size and default: a picture field takes an existing bitmap file, the text types
// a default text, which like the name must be a valid link name. A new field starts from the values remembered at
// the last insert, and its OK remembers them again.
class CInputFieldDlg : public CZJCustomDlg {
public:
    enum : int {
        TEMPLATE_ID = 6455,
        CONTROL_TEXT_LABEL = 6011,
        CONTROL_FILE_LABEL = 6012,
        CONTROL_VALUE_LABEL = 6013,
        CONTROL_SIZE_LABEL = 6014,
        CONTROL_TEXT = 6035,
        CONTROL_SIZE = 6036,
        CONTROL_BROWSE = 6064,
        CONTROL_TYPE = 6132,
        CONTROL_NAME = 6133,
        CONTROL_SIZE_SPIN = 6208,
    };
    // Type indexes (the type code less the first type's): the picture type, the type refused, the sized text type.
    enum : int { TYPE_PICTURE = 2, TYPE_REFUSED = 3, TYPE_TEXT = 6, TYPE_COUNT = 7 };
    enum : int { TEXT_LIMIT = 250, MIN_SIZE = 1, MAX_SIZE = 999, DEFAULT_SIZE = 20 };

    CInputFieldDlg(InputFieldDialogData& data, CTesvikView& view);

    QComboBox& GetNameCombo() { return *m_name; }
    QComboBox& GetTypeCombo() { return *m_type; }
    QLineEdit& GetText() { return *m_text; }
    CSpinEdit& GetSize() { return *m_size; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

    static bool Run(CTesvikView& view, InputFieldDialogData& data);

private:
    // Stores what the controls hold in the members of the type shown.
    void TakeControls();
    void ShowType(int type);
    void UpdateOk();
    void Browse();
    // Selects and focuses the text edit after a refused entry.
    void RefuseText(unsigned message, const CCharString& argument = CCharString(), int type = 2);

    InputFieldDialogData& m_data;
    CCharString m_fieldName;
    CCharString m_default;
    CCharString m_file;
    CCharString m_folder;
    int m_typeIndex = 0;
    int m_sizeValue = DEFAULT_SIZE;
    int m_shownType = -1;
    CTesvikDoc* m_document;
    QComboBox* m_name;
    QComboBox* m_type;
    QLineEdit* m_text;
    CSpinEdit* m_size;
    QLabel* m_labels[3];
    QLabel* m_sizeLabel;
    QPushButton* m_browse;
    QPushButton* m_ok = nullptr;
};

#pragma once

#include "dialogs/framework/property_sheet.h"

class CSpinEdit;
class QCheckBox;
class QLabel;
class QRadioButton;

// The editing options (automatic substitution and the mouse), what a double click does, the largest tables and
// matrices, and how each class of spaces is inserted.
class CEditPage : public CZJPropertyPage {
public:
    enum : int {
        FIRST_BOX_ID = 6100,
        LAST_BOX_ID = 6105,
        STARTUP_OFF_ID = 6074,
        STARTUP_ON_ID = 6075,
        ROWS_ID = 6035,
        COLUMNS_ID = 6036,
        ROWS_LABEL_ID = 6174,
        COLUMNS_LABEL_ID = 6175,
        FIRST_SPACE_BUTTON_ID = 6064,
    };
    enum : int { TABLE_LIMIT = 1000 };

    CEditPage();

    // The space-defaults dialog of the button's class of spaces (buttons 6064 to 6066); its choices are written at
    // once.
    void EditSpaceDefaults(int buttonId);
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QCheckBox* Box(int id) const { return m_boxes[id - FIRST_BOX_ID]; }

    QCheckBox* m_boxes[LAST_BOX_ID - FIRST_BOX_ID + 1] = {};
    QRadioButton* m_startup[2] = {};
    CSpinEdit* m_rows = nullptr;
    CSpinEdit* m_columns = nullptr;
    QLabel* m_rowsLabel = nullptr;
    QLabel* m_columnsLabel = nullptr;
};

#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CGridPreview;
class CSpinEdit;
class CTesvikView;
class QLabel;

// The size of a new matrix, with the alignment of its columns and of the matrix on its baseline, over a preview of
// its grid. A count out of range is reported naming its label and the dialog stays.
class CMatrixDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6272, ROWS_ID = 6035, ROWS_SPIN_ID = 6207, COLUMNS_ID = 6036, COLUMNS_SPIN_ID = 6208 };
    enum : int { HORIZONTAL_FIRST_ID = 6075, VERTICAL_FIRST_ID = 6079 };

    CMatrixDlg(ArraySizeDialogData& data, QWidget* parent);
    ~CMatrixDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, ArraySizeDialogData& data);

protected:
    // What differs for a table: its caption, the labels that name its fields, its vertical choices.
    struct Texts {
        unsigned caption;
        int captionPart;
        int captionLimit;
        int rowsLabelId;
        int columnsLabelId;
        unsigned verticalChoices;
    };
    CMatrixDlg(ArraySizeDialogData& data, QWidget* parent, const Texts& texts);

private:
    void OnCountEdited();

    ArraySizeDialogData& m_data;
    QLabel* m_rowsLabel;
    QLabel* m_columnsLabel;
    CSpinEdit* m_rows;
    CSpinEdit* m_columns;
    std::unique_ptr<CChoiceGroup> m_horizontal;
    std::unique_ptr<CChoiceGroup> m_vertical;
    CGridPreview* m_preview;
};

// The size of a new table, with the alignment of its columns and of the table on its baseline.
class CTableSizeDlg : public CMatrixDlg {
public:
    CTableSizeDlg(ArraySizeDialogData& data, QWidget* parent);

    static bool Run(CTesvikView& view, ArraySizeDialogData& data);
};

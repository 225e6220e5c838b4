/*
 * Declares four input dialogs whose public fields carry the values out after accept. Control ids
 * have meaning within one dialog only: 6036 is the column count in CRandomMatrixDlg but the lower
 * bound in CApproxAreaDlg.
 */
#pragma once

#include "dialogs/compute/compute_dlg.h"

#include <cstdint>

// The dialogs of the matrix computations that make or reshape a matrix, and of the approximate integral.

class CRandomMatrixDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6325, ROWS_ID = 6035, COLUMNS_ID = 6036, LOW_ID = 6037, HIGH_ID = 6038 };
    enum : int { KIND_FIRST = 6075, ORDER_TEXT = 6020, NUMBER_TEXT = 6019 };
    explicit CRandomMatrixDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    int32_t Rows = 3;
    int32_t Columns = 3;
    // Runs from 1 to 4 in the order of the radios that start at KIND_FIRST.
    int32_t EntryKind = 1;
    CCharString LowText;
    CCharString HighText;

private:
    CSpinEdit* m_rows = nullptr;
    CSpinEdit* m_columns = nullptr;
    QLabel* m_rowsLabel = nullptr;
    QLabel* m_columnsLabel = nullptr;
};

class CReshapeMatrixDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6330, COLUMNS_ID = 6035 };
    explicit CReshapeMatrixDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    uint16_t Columns = 2;

private:
    CSpinEdit* m_columns = nullptr;
    QLabel* m_label = nullptr;
};

class CApproxAreaDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6326, COUNT_ID = 6035, LOW_ID = 6036, HIGH_ID = 6037, KIND_ID = 6061 };
    // EVEN_KIND is a position in the list of kinds, counted from 0, so that entry must stay second
    // in the resource.
    enum : int { COUNT_LABEL = 6174, ORDER_TEXT = 6175, NUMBER_TEXT = 6176, EVEN_KIND = 1 };
    explicit CApproxAreaDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    uint16_t BoxKind = 0;
    uint16_t BoxCount = 10;
    // Set it before InitDialog. It hides the bounds, and accept then leaves LowText and HighText
    // untouched.
    bool NoBounds = false;
    CCharString LowText;
    CCharString HighText;

private:
    void OnKindChosen();
    void UpdateOk();
    int ChosenKind() const;
    CSpinEdit* m_count = nullptr;
    QLabel* m_countLabel = nullptr;
};

class CDefinitionStyleDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6427, FIRST_STYLE_ID = 6075 };
    explicit CDefinitionStyleDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    // 1 for the first style, 2 for the second.
    int32_t DefinitionStyle = 1;
};

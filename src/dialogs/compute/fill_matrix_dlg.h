#pragma once

#include "dialogs/compute/compute_panel.h"
#include "foundation/command_message.h"

#include <cstdint>

class QComboBox;

// Fills a matrix: the selected one in its place, or a new one of the rows and columns given. The kinds from the
// fourth on take an expression typed in the pane, which shows only for them.
class CFillMatrixDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6322, ROWS_ID = 6035, COLUMNS_ID = 6036, KIND_ID = 6061, KIND_TEXT = 6011 };
    enum : int { FIRST_EXPRESSION_KIND = 3, NARROW_KIND = 2, KIND_TEXTS = 6012 };
    explicit CFillMatrixDlg(CTesvikView& owner);

    // The editor's answer about the selection: a selected matrix's first and last row and column in slots 2-5.
    CCommandMessage SelectionAnswer;
    bool HasSelectedMatrix() const;

protected:
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;
    bool NeedsPane() const override;
    InitResult OnInitDialog() override;

private:
    void OnKindChosen();
    int Kind() const;
    QComboBox* m_kinds = nullptr;
    CSpinEdit* m_rows = nullptr;
    CSpinEdit* m_columns = nullptr;
    QLabel* m_rowsLabel = nullptr;
    QLabel* m_columnsLabel = nullptr;
    int32_t m_maxColumns = 1;
};

// Opens the panel over the view; a selected matrix is the one to fill.
bool OpenFillMatrix(CTesvikView& view);

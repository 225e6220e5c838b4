#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <memory>

class CChoiceGroup;
class CCommandMessage;
class CTesvikView;

// The alignment of a matrix's selected columns and, when the whole matrix is selected, of the matrix on its
// baseline. OK rewrites the request into the change of the matrix and executes it at once.
class CAlignmentDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6406 };
    enum : int { COLUMN_FIRST_ID = 6074, MATRIX_FIRST_ID = 6077, MATRIX_LABEL_ID = 6143 };

    CAlignmentDlg(CCommandMessage& request, QWidget* parent);
    ~CAlignmentDlg() override;

    void accept() override;

    static void Run(CTesvikView& view, CCommandMessage& request);

private:
    CCommandMessage& m_request;
    std::unique_ptr<CChoiceGroup> m_columns;
    std::unique_ptr<CChoiceGroup> m_matrix;
};

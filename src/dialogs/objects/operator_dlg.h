#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CTesvikView;
class CTilePicker;

// A big operator's symbol from eighteen tiles in two rows, with where its limits go and its size.
class COperatorDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6283, PICKER_ID = 6204, LIMITS_FIRST_ID = 6074, SIZE_FIRST_ID = 6077 };

    COperatorDlg(OperatorDialogData& data, QWidget* parent);
    ~COperatorDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, OperatorDialogData& data);

private:
    OperatorDialogData& m_data;
    CTilePicker* m_picker;
    std::unique_ptr<CChoiceGroup> m_limits;
    std::unique_ptr<CChoiceGroup> m_sizes;
};

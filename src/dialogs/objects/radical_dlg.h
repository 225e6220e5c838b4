#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class CTilePicker;

// A radical's kind from two tiles: the plain root and the root with an index.
class CRadicalDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6288, PICKER_ID = 6204 };

    CRadicalDlg(RadicalDialogData& data, QWidget* parent);

    void accept() override;

    static bool Run(CTesvikView& view, RadicalDialogData& data);

private:
    RadicalDialogData& m_data;
    CTilePicker* m_picker;
};

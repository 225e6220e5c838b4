#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class CTilePicker;

// A decoration over or under its base, chosen from fourteen tiles in two rows.
class CDecorationDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6284, PICKER_ID = 6204 };

    CDecorationDlg(DecorationDialogData& data, QWidget* parent);

    void accept() override;

    static bool Run(CTesvikView& view, DecorationDialogData& data);

private:
    DecorationDialogData& m_data;
    CTilePicker* m_picker;
};

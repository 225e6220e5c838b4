/*
 * Declares a dialog about a label's side; it works on the caller's record by reference, so that
 * record must outlive it.
 */
#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CTesvikView;

// Whether a label sits above or below its base.
class CLabelDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6277, SIDE_FIRST_ID = 6074 };

    CLabelDlg(LabelDialogData& data, QWidget* parent);
    // Needs CChoiceGroup complete, because the unique_ptr below deletes it.
    ~CLabelDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, LabelDialogData& data);

private:
    LabelDialogData& m_data;
    std::unique_ptr<CChoiceGroup> m_sides;
};

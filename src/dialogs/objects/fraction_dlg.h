/*
 * Declares a modal dialog that holds a reference to its caller's fraction record, which must
 * outlive it.
 */
#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CFractionPreview;
class CTesvikView;

// A fraction's bar and size with a preview of the result.
class CFractionDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6267 };
    enum : int { BAR_FIRST_ID = 6074, SIZE_FIRST_ID = 6077 };

    CFractionDlg(FractionDialogData& data, QWidget* parent);
    ~CFractionDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, FractionDialogData& data);

private:
    FractionDialogData& m_data;
    // The groups are owned through these pointers, while the preview is a child widget that Qt
    // deletes with the dialog.
    std::unique_ptr<CChoiceGroup> m_bars;
    std::unique_ptr<CChoiceGroup> m_sizes;
    CFractionPreview* m_preview;
};

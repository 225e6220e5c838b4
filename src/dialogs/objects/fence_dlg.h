#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class CTilePicker;
class QWidget;

// A fence's left and right delimiters from two tile rows with a preview of the pair. Choosing a left tile chooses
// its partner on the right, which the user may then change.
class CFenceDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6263, PREVIEW_ID = 6158, LEFT_ID = 6204, RIGHT_ID = 6205 };

    CFenceDlg(FenceDialogData& data, QWidget* parent);

    static bool Run(CTesvikView& view, FenceDialogData& data);

private:
    void OnTile(int controlId, int tile);

    FenceDialogData& m_data;
    CTilePicker* m_left;
    CTilePicker* m_right;
    QWidget* m_preview;
};

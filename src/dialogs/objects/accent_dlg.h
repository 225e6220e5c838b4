#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

class CTesvikView;
class CTilePicker;
class QCheckBox;

// The accent of a character from two tile groups (over it: fourteen tiles; under it: four) and its negation. One
// accent at most: choosing in one group clears the other, and choosing the chosen tile again leaves none.
class CAccentDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6264, UPPER_ID = 6204, LOWER_ID = 6205, NEGATED_ID = 6100 };
    // The upper group's tiles; the lower group's follow them in the accent numbering.
    enum : int { UPPER_TILES = 14 };

    CAccentDlg(AccentDialogData& data, QWidget* parent);

    void accept() override;

    static bool Run(CTesvikView& view, AccentDialogData& data);

private:
    void OnTile(int controlId);

    AccentDialogData& m_data;
    CTilePicker* m_upper;
    CTilePicker* m_lower;
    QCheckBox* m_negated;
};

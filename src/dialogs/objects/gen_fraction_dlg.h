#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CFractionPreview;
class CTesvikView;
class CTilePicker;
class QCheckBox;

// A generalized fraction: bar, size and, when on, its left and right delimiters from two tile rows. The right row
// mirrors the left, so that the same tile in both rows is a matching pair; choosing a left tile chooses its pair.
class CGenFractionDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6262 };
    enum : int { BAR_FIRST_ID = 6074, SIZE_FIRST_ID = 6077, DELIMITERS_ID = 6100, LEFT_ID = 6204, RIGHT_ID = 6205 };

    CGenFractionDlg(GenFractionDialogData& data, QWidget* parent);
    ~CGenFractionDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, GenFractionDialogData& data);

private:
    void OnTile(int controlId, int tile);
    void Redraw();

    GenFractionDialogData& m_data;
    std::unique_ptr<CChoiceGroup> m_bars;
    std::unique_ptr<CChoiceGroup> m_sizes;
    QCheckBox* m_delimiters;
    CTilePicker* m_left;
    CTilePicker* m_right;
    CFractionPreview* m_preview;
};

#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CTesvikView;

// How a class of spaces the editor raises is handled: insert the remembered space or nothing, and whether to ask
// again next time. The caption and the one visible label name the class.
class CSpaceDefaultsDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6293 };
    enum : int { INSERT_FIRST_ID = 6074, ASK_FIRST_ID = 6076, LABEL_FIRST_ID = 6011 };

    CSpaceDefaultsDlg(SpaceDefaultsDialogData& data, QWidget* parent);
    ~CSpaceDefaultsDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, SpaceDefaultsDialogData& data);

private:
    SpaceDefaultsDialogData& m_data;
    std::unique_ptr<CChoiceGroup> m_insert;
    std::unique_ptr<CChoiceGroup> m_ask;
};

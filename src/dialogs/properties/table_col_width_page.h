#pragma once

#include "dialogs/framework/property_sheet.h"

#include <memory>

class CChoiceGroup;
class CCommandMessage;
class CTesvikView;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;

// The kind and width of the selected columns: automatic, or a paragraph column ("p", "m" or "b") of a width. It
// answers only when the user changed something on it, so that opening the sheet never rewrites the columns.
class CTableColWidthPg : public CZJPropertyPage {
public:
    enum : int { TEMPLATE_ID = 6274, AUTOMATIC_ID = 6106, KIND_FIRST_ID = 6080, WIDTH_ID = 6036, SPIN_ID = 6207 };
    enum : int { UNIT_ID = 6132, WIDTH_LABEL_ID = 6174, UNIT_LABEL_ID = 6013, KIND_LABEL_ID = 6144 };

    // The view the table's request came from executes the page's answer.
    CTableColWidthPg(const CCommandMessage& request, CTesvikView& view);
    ~CTableColWidthPg() override;

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void EnableWidth(bool enabled);

    const CCommandMessage& m_request;
    CTesvikView& m_view;
    bool m_changed = false;
    QCheckBox* m_automatic = nullptr;
    std::unique_ptr<CChoiceGroup> m_kinds;
    QLabel* m_kindLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_unitLabel = nullptr;
    CSpinEdit* m_width = nullptr;
    CUnitCombo* m_unit = nullptr;
};
